#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace touchline::platform {

class Component;

// Named one-shot and repeating calls per component, run in the update phase. Calls scheduled or
// cancelled while the calls run take effect after that pass.
class CallScheduler {
 public:
  void Schedule(const Component& owner, std::string name, double due, double period,
                std::function<void()> call);
  void Cancel(const Component& owner, std::string_view name);
  void CancelAll(const Component& owner);
  bool IsScheduled(const Component& owner, std::string_view name) const;
  std::size_t Count() const;

  // Runs every call due at `now`. A repeating call runs at most once per pass; occurrences it
  // fell behind on are skipped rather than run in a burst.
  void RunDue(double now);

 private:
  struct Entry {
    const Component* owner;
    std::string name;
    double due;
    double period;  // 0 for a one-shot call
    std::function<void()> call;
    bool cancelled = false;
  };

  void MarkCancelled(std::vector<Entry>& list, const Component& owner, std::string_view name,
                     bool anyName);

  std::vector<Entry> entries;
  std::vector<Entry> added;  // scheduled during a pass
  bool running = false;
};

}  // namespace touchline::platform
