/*
 * Fills one table row whenever a model is raised on its event, keeping a copy and passing texts,
 * style and panel sprite to whichever widgets are set.
 */
#include "module/match/ui/UserScoreTableRow.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline {

void UserScoreTableRow::Awake() {
  SetDataModel.Subscribe(*this, [this](const UserScoreTableRowModel& model) { Fill(model); });
}

void UserScoreTableRow::Fill(const UserScoreTableRowModel& model) {
  currentModel = model;
  const platform::FontStyle style =
      model.IsBold ? platform::FontStyle::Bold : platform::FontStyle::Normal;
  const auto set = [style](platform::Text* text, const std::string& value) {
    if (text == nullptr) return;
    text->SetText(value);
    text->SetStyle(style);
  };
  set(playerName.Get(), model.PlayerName);
  set(standing.Get(), model.Standing);
  set(score.Get(), model.Score);
  if (platform::Image* panel = background.Get()) {
    // Without a highlighted sprite, the user's own row is drawn with the plain one.
    panel->SetSprite(model.IsBold && highlighted ? highlighted : plain);
  }
}

}  // namespace touchline
