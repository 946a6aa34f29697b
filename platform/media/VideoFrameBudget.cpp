/*
 * Keeps a shared count of picture bytes against a limit and wakes waiting streams when bytes come
 * back. Fits only looks and Take only adds, so a caller asks first and then takes. Give lowers the
 * count before it calls the watchers, so they already see the new room.
 */
#include "platform/media/VideoFrameBudget.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace touchline::platform {

struct VideoFrameBudget::State {
  std::atomic<std::size_t> limit{DefaultBytes};
  std::atomic<std::size_t> held{0};
  // Only the watchers: taking and giving bytes never waits for a lock.
  std::mutex mutex;
  std::vector<Watcher*> watchers;
};

VideoFrameBudget::VideoFrameBudget() : state(std::make_shared<State>()) {}

void VideoFrameBudget::SetLimit(std::size_t bytes) {
  state->limit = bytes;
}

std::size_t VideoFrameBudget::Limit() const {
  return state->limit;
}

std::size_t VideoFrameBudget::Held() const {
  return state->held;
}

bool VideoFrameBudget::Fits(std::size_t bytes) const {
  const std::size_t held = state->held, limit = state->limit;
  // Written as a subtraction so that nothing wraps: the first test guarantees that limit - held is
  // not negative, even after the limit was lowered below what is held.
  return held <= limit && bytes <= limit - held;
}

void VideoFrameBudget::Take(std::size_t bytes) {
  state->held += bytes;
}

void VideoFrameBudget::Give(std::size_t bytes) {
  std::size_t held = state->held.load();
  // A failed exchange reloads `held`, so the new value is worked out again. Giving 15 back with 10
  // held leaves 0.
  while (!state->held.compare_exchange_weak(held, held - std::min(held, bytes))) {
  }
  // Held during the calls, so a watcher is not called again once Unwatch returns. RoomMade must
  // not call Watch or Unwatch, which take the same mutex.
  std::lock_guard lock(state->mutex);
  for (Watcher* watcher : state->watchers) watcher->RoomMade();
}

void VideoFrameBudget::Watch(Watcher& watcher) {
  std::lock_guard lock(state->mutex);
  state->watchers.push_back(&watcher);
}

void VideoFrameBudget::Unwatch(Watcher& watcher) {
  std::lock_guard lock(state->mutex);
  std::erase(state->watchers, &watcher);
}

}  // namespace touchline::platform
