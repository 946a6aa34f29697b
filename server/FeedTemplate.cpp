/*
 * Joins fixed pieces of text with vote counts, each the seed plus the stored votes for that target
 * and response. Fill changes nothing in the object, so one template can be filled again and again.
 */
#include "server/FeedTemplate.h"

#include <charconv>
#include <stdexcept>

namespace touchline::server {

FeedTemplate::FeedTemplate(std::vector<std::string> textPieces, std::vector<Count> openCounts)
    : pieces(std::move(textPieces)), counts(std::move(openCounts)) {
  if (pieces.size() != counts.size() + 1) throw std::logic_error("a feed template out of step");
  for (const std::string& piece : pieces) textBytes += piece.size();
}

std::string FeedTemplate::Fill(const VoteCounts& stored) const {
  std::string text;
  text.reserve(textBytes + counts.size() * 8);
  const std::string* lastTarget = nullptr;
  const std::map<std::string, int>* targetCounts = nullptr;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    text += pieces[i];
    const Count& count = counts[i];
    // Neighbouring counts of one target share a single lookup; any other order still gives the
    // right sums.
    if (lastTarget == nullptr || *lastTarget != count.targetName) {
      lastTarget = &count.targetName;
      auto found = stored.find(count.targetName);
      targetCounts = found == stored.end() ? nullptr : &found->second;
    }
    int votes = count.seedVotes;
    if (targetCounts != nullptr) {
      if (auto found = targetCounts->find(count.response); found != targetCounts->end()) {
        votes += found->second;
      }
    }
    // Room for any 32-bit int, at most 11 characters. to_chars writes no terminator, hence the
    // append up to its end pointer.
    char digits[16];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, votes).ptr);
  }
  text += pieces.back();
  return text;
}

}  // namespace touchline::server
