/*
 * Exposes a winners row's text as state, leaving out the headshot.
 */
#include "module/match/ui/WinnerRow.h"

#include "platform/json/StateWriter.h"
#include "platform/ui/Text.h"

namespace touchline {

namespace {
// The view points into the text component's own value, so use it at once; an unset component reads
// as empty.
std::string_view ValueOf(const platform::Text* text) {
  return text != nullptr ? std::string_view(text->Value()) : std::string_view();
}
}  // namespace

void WinnerRow::WriteState(platform::StateWriter& writer) const {
  writer.Field("playerNumberAndName", ValueOf(playerNumberAndName));
  writer.Field("playerPosition", ValueOf(playerPosition));
  writer.Field("votingPercent", ValueOf(votingPercent));
}

}  // namespace touchline
