#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "server/Store.h"

namespace touchline::server {

// Plays a match live for whoever is watching: the match that would be in progress (else the
// next one) kicks off a minute after the start, ends a few minutes later with its most voted
// player as the scorer, and in between simulated fans vote at a steady rate. It all goes through
// the store as the admin requests and real votes do, so feeds, counts and standings move as
// they would on a match day.
class LiveDemo {
 public:
  static constexpr std::int64_t KickOffAfterMs = 60'000;
  static constexpr std::int64_t PlayedMs = 4 * 60'000;
  static constexpr std::int64_t VoteEveryMs = 500;

  // Schedules the match at once and plays it on a thread of its own.
  LiveDemo(Store& store, const platform::WallClock& clock, platform::Log& log);
  ~LiveDemo();
  LiveDemo(const LiveDemo&) = delete;
  LiveDemo& operator=(const LiveDemo&) = delete;

  // Loads the scenario afresh through `reload` and plays again from then; no vote of the match
  // before lands after the reload.
  void Restart(const std::function<void()>& reload);

 private:
  void Run();
  std::int64_t NowMilliseconds() const;
  void Schedule(std::int64_t nowMs);
  // Does whatever is due by `nowMs`; false once the match is over.
  bool Advance(std::int64_t nowMs);
  void CastVote(std::int64_t number, std::int64_t nowMs);
  std::vector<std::string> MostVoted() const;

  Store& store;
  const platform::WallClock& clock;
  platform::Log& log;

  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  std::string match;  // empty when the scenario has no match to play
  std::vector<std::string> offered;
  std::int64_t kickOffMs = 0;
  std::int64_t finalWhistleMs = 0;
  std::int64_t votesCast = 0;
  bool kickedOff = false;
  bool over = false;
  std::mt19937 dice;
  std::thread thread;
};

}  // namespace touchline::server
