/*
 * Keeps callbacks under names and runs them only when sections or a summary are asked for, so the
 * output shows the state at that moment. Whatever a callback captures by reference must therefore
 * live as long as its entry.
 */
#include "platform/json/ProcessStateRegistry.h"

#include <algorithm>

#include "platform/json/StateWriter.h"

namespace touchline::platform {

template <class Entry>
void ProcessStateRegistry::Put(std::vector<std::pair<std::string, Entry>>& entries,
                               std::string name, Entry entry) {
  // A replaced entry keeps its place: adding A, B and then A again still reports A before B.
  auto found = std::find_if(entries.begin(), entries.end(),
                            [&](const auto& existing) { return existing.first == name; });
  if (found != entries.end()) {
    found->second = std::move(entry);
  } else {
    entries.emplace_back(std::move(name), std::move(entry));
  }
}

void ProcessStateRegistry::AddSection(std::string name, SectionWriter write) {
  Put(sections, std::move(name), std::move(write));
}

void ProcessStateRegistry::AddSummaryPhrase(std::string name, SummaryPhrase phrase) {
  Put(phrases, std::move(name), std::move(phrase));
}

void ProcessStateRegistry::WriteSections(StateWriter& writer) const {
  for (const auto& [name, write] : sections) {
    writer.BeginObject(name);
    write(writer);
    writer.End();
  }
}

std::string ProcessStateRegistry::Summary() const {
  std::string summary;
  for (const auto& [name, phrase] : phrases) {
    std::string text = phrase();
    // Skipped before the separator is added, so "", "3 logos", "2 crests" gives "3 logos and 2
    // crests".
    if (text.empty()) continue;
    if (!summary.empty()) summary += " and ";
    summary += text;
  }
  return summary;
}

}  // namespace touchline::platform
