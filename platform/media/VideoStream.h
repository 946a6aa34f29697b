#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <thread>

#include "platform/media/MediaDecoder.h"
#include "platform/media/SoundTimeline.h"
#include "platform/media/VideoFrameBudget.h"

namespace touchline::platform {

// A media file decoded on a thread of its own, a few pictures and a little sound ahead of
// playback, for one video player: pictures within the run's budget for all streams, one or two
// only while paused. Times are counted from the first start, growing across loops. Everything
// public is called from the main loop; the thread only decodes.
class VideoStream : private VideoFrameBudget::Watcher {
 public:
  enum class Status { Opening, Ready, Failed };

  VideoStream(std::filesystem::path file, bool looping, VideoFrameBudget budget,
              MediaLimits limits = {});
  // Stops the thread after the picture it is decoding.
  ~VideoStream();
  VideoStream(const VideoStream&) = delete;
  VideoStream& operator=(const VideoStream&) = delete;

  // Ready once the file is open and its first picture (or sound) decoded; Failed with the
  // reason otherwise, or when decoding breaks later.
  Status GetStatus(std::string* error) const;
  MediaInfo Info() const;
  void SetLooping(bool value);
  // Playing streams decode ahead; paused ones hold a picture or two.
  void SetPlaying(bool value);

  // The latest picture due at `time` (seconds of playback), older ones dropped; false when no
  // new one is due.
  bool TakeFrameDue(double time, VideoFrame& out);
  // Adds the stream's sound for the next out.size() / 2 frames of playback at `volume`; what
  // has not been decoded in time is silence.
  void MixSound(std::span<float> out, float volume);
  // Where the clip ends, in playback seconds: its length once known, 0 before. With looping it
  // is the end of the first pass.
  double Length() const;
  // How much is decoded ahead of playback: seconds of sound (of pictures for a silent video).
  double Ahead() const;
  // Playback seconds up to which pictures are decoded; infinite once the file is all decoded.
  double DecodedUntil() const;
  // Pictures decoded and not yet taken.
  std::size_t PicturesAhead() const;
  // Whether the thread holds all it may for now and waits (or has nothing more to decode).
  bool Settled() const;

 private:
  void Run();
  bool Wanted() const;  // under the lock: whether to decode more now
  void RoomMade() override;

  std::filesystem::path file;
  MediaLimits limits;
  VideoFrameBudget budget;
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  bool looping = false;
  bool playing = false;
  bool waiting = false;
  Status status = Status::Opening;
  std::string error;
  MediaInfo info;
  double length = 0;
  std::deque<VideoFrame> frames;
  // What `frames` hold, taken from the budget.
  std::size_t framesBytes = 0;
  std::size_t lastFrameBytes = 0;
  SoundTimeline sound;
  bool decoderEnded = false;
  double decodedUntil = 0;
  std::thread thread;
};

}  // namespace touchline::platform
