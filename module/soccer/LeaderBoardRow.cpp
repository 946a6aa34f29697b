/*
 * Writes the row's three texts into the state, with an explicit null for each one that the
 * template left unset.
 */
#include "module/soccer/LeaderBoardRow.h"

#include "platform/json/StateWriter.h"
#include "platform/ui/Text.h"

namespace touchline {

void LeaderBoardRow::WriteState(platform::StateWriter& writer) const {
  const auto write = [&writer](std::string_view key, const platform::Text* text) {
    if (text != nullptr) {
      writer.Field(key, text->Value());
    } else {
      writer.NullField(key);
    }
  };
  write("rank", Rank);
  write("userName", UserName);
  write("score", Score);
}

}  // namespace touchline
