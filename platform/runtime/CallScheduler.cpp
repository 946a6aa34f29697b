/*
 * Keeps timed calls in a list and runs the due ones on each RunDue pass. During a pass the list
 * must neither grow nor shrink, since RunDue walks it by index and calls through a reference into
 * it. New calls therefore wait in `added` and cancelled ones are only marked, until the end of the
 * pass settles both.
 */
#include "platform/runtime/CallScheduler.h"

#include <algorithm>

namespace touchline::platform {

namespace {
// Absorbs rounding in summed times: ten steps of 0.1 give slightly less than 1.0, yet a call due
// at 1.0 runs.
constexpr double TimeEpsilon = 1e-9;
}

void CallScheduler::Schedule(const Component& owner, std::string name, double due, double period,
                             std::function<void()> call) {
  Entry entry{&owner, std::move(name), due, period, std::move(call)};
  (running ? added : entries).push_back(std::move(entry));
}

void CallScheduler::MarkCancelled(std::vector<Entry>& list, const Component& owner,
                                  std::string_view name, bool anyName) {
  for (Entry& entry : list) {
    if (entry.owner == &owner && (anyName || entry.name == name)) entry.cancelled = true;
  }
}

void CallScheduler::Cancel(const Component& owner, std::string_view name) {
  MarkCancelled(entries, owner, name, false);
  MarkCancelled(added, owner, name, false);
  if (!running) std::erase_if(entries, [](const Entry& e) { return e.cancelled; });
}

void CallScheduler::CancelAll(const Component& owner) {
  MarkCancelled(entries, owner, {}, true);
  MarkCancelled(added, owner, {}, true);
  if (!running) std::erase_if(entries, [](const Entry& e) { return e.cancelled; });
}

bool CallScheduler::IsScheduled(const Component& owner, std::string_view name) const {
  auto pending = [&](const Entry& e) {
    return e.owner == &owner && e.name == name && !e.cancelled;
  };
  return std::any_of(entries.begin(), entries.end(), pending) ||
         std::any_of(added.begin(), added.end(), pending);
}

std::size_t CallScheduler::Count() const {
  auto live = [](const Entry& e) { return !e.cancelled; };
  return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), live) +
                                  std::count_if(added.begin(), added.end(), live));
}

void CallScheduler::RunDue(double now) {
  running = true;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Checked at each entry's turn, so a call cancelled by an earlier one in the same pass does
    // not run.
    if (entries[i].cancelled || entries[i].due > now + TimeEpsilon) continue;
    // The entry is updated before its call runs, so the call can cancel itself or schedule its own
    // name again.
    if (entries[i].period > 0) {
      double next = entries[i].due + entries[i].period;
      // With due 1, period 0.5 and now 3, the next time would be 1.5, already past, so it becomes
      // 3.5.
      if (next <= now + TimeEpsilon) next = now + entries[i].period;
      entries[i].due = next;
    } else {
      entries[i].cancelled = true;
    }
    // The call may schedule (into `added`) but never reallocates `entries`.
    std::function<void()>& call = entries[i].call;
    call();
  }
  running = false;
  std::erase_if(entries, [](const Entry& e) { return e.cancelled; });
  for (Entry& entry : added) {
    if (!entry.cancelled) entries.push_back(std::move(entry));
  }
  added.clear();
}

}  // namespace touchline::platform
