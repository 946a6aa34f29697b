#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace touchline::platform {

class StateWriter;

// The process-wide state the experiences report: the named sections of a dump's "process"
// object and the phrases of the closing summary line. Kept in the runtime's process context;
// scenes register theirs when they are built. A name registered again replaces the earlier
// entry, so a scene opened twice reports once.
class ProcessStateRegistry {
 public:
  // Writes the members of the section's object.
  using SectionWriter = std::function<void(StateWriter&)>;
  // A phrase for the summary, such as "36 headshots and logos"; empty leaves it out.
  using SummaryPhrase = std::function<std::string()>;

  void AddSection(std::string name, SectionWriter write);
  void AddSummaryPhrase(std::string name, SummaryPhrase phrase);

  // Each section as a member object of the writer's open object, in registration order.
  void WriteSections(StateWriter& writer) const;
  // The phrases joined with " and "; empty when there are none.
  std::string Summary() const;

 private:
  template <class Entry>
  static void Put(std::vector<std::pair<std::string, Entry>>& entries, std::string name,
                  Entry entry);

  std::vector<std::pair<std::string, SectionWriter>> sections;
  std::vector<std::pair<std::string, SummaryPhrase>> phrases;
};

}  // namespace touchline::platform
