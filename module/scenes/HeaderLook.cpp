#include "module/scenes/HeaderLook.h"

#include "module/common/Look.h"
#include "module/match/ui/HeadlineArea.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

void HeaderLook::Start() {
  // The header subscribed in its own Start, which ran first: its marks are set when this runs.
  if (HeadlineArea* bar = header.Get()) {
    bar->SetCurrentScreen.Subscribe(*this, [this](MotmScreen screen) { Follow(screen); });
    Follow(bar->currentScreen);
  }
}

void HeaderLook::Follow(MotmScreen screen) {
  const auto paint = [this](platform::Image* tab, platform::Text* label, bool selected) {
    if (tab != nullptr) tab->SetSprite(selected ? tabActive : tabInactive);
    if (label != nullptr) label->SetColor(selected ? Look::DeepNavy : Look::White);
  };
  paint(leftTab.Get(), leftLabel.Get(), screen == MotmScreen::Voting);
  paint(rightTab.Get(), rightLabel.Get(), screen == MotmScreen::Leaderboard);

  // Entries are stacked from the top; one switched off (Predict outside live mode) is last.
  float shown = 0;
  for (const auto& entry : menuEntries) {
    const platform::Object* object = entry.Get();
    if (object != nullptr && object->ActiveSelf()) ++shown;
  }
  if (platform::RectTransform* panel = menuPanel.Get()) {
    panel->SetSizeDelta({panel->SizeDelta().x, shown * EntryHeight + 2 * Padding});
  }
}

}  // namespace touchline::scenes
