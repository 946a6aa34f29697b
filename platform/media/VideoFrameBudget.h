#pragma once

#include <cstddef>
#include <memory>

namespace touchline::platform {

// The bytes of decoded pictures that all video streams of a run hold ahead of playback,
// together. A stream decodes another picture only while the budget has room for it, except its
// first one (so no stream starves behind another that holds pictures while paused): what all
// hold stays under the limit plus one picture a stream. Copies share one budget; the run keeps
// one in its process context. Safe to use from any thread.
class VideoFrameBudget {
 public:
  static constexpr std::size_t DefaultBytes = std::size_t{64} << 20;

  // Called when pictures were given back, for a stream that may wait for room.
  class Watcher {
   public:
    virtual ~Watcher() = default;
    virtual void RoomMade() = 0;
  };

  VideoFrameBudget();

  void SetLimit(std::size_t bytes);
  std::size_t Limit() const;
  std::size_t Held() const;

  // Whether `bytes` more fit beside what is held.
  bool Fits(std::size_t bytes) const;
  void Take(std::size_t bytes);
  // Gives back what was taken and tells every watcher. Not called under a watcher's own lock:
  // RoomMade may take it.
  void Give(std::size_t bytes);

  void Watch(Watcher& watcher);
  void Unwatch(Watcher& watcher);

 private:
  struct State;
  std::shared_ptr<State> state;
};

}  // namespace touchline::platform
