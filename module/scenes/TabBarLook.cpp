/*
 * Keeps the two tab colours in step with the header's current screen by repainting both tabs at
 * every change; a missing image or label is skipped.
 */
#include "module/scenes/TabBarLook.h"

#include "module/match/ui/HeadlineArea.h"
#include "module/scenes/Look.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

void TabBarLook::Start() {
  if (HeadlineArea* bar = header.Get()) {
    bar->SetCurrentScreen.Subscribe(*this, [this](MotmScreen screen) { Mark(screen); });
    // The event tells of later changes, so the screen already current is painted here.
    Mark(bar->currentScreen);
  }
}

void TabBarLook::Mark(MotmScreen screen) {
  const auto paint = [](platform::Image* tab, platform::Text* label, bool selected) {
    if (tab != nullptr) tab->SetColor(selected ? look::Gold : look::Panel);
    if (label != nullptr) label->SetColor(selected ? look::DeepNavy : look::White);
  };
  paint(leftTab.Get(), leftLabel.Get(), screen == MotmScreen::Voting);
  paint(rightTab.Get(), rightLabel.Get(), screen == MotmScreen::Leaderboard);
}

}  // namespace touchline::scenes
