/*
 * Relays header taps as events and keeps the menu, the button marks and the score in step with
 * what it is told. Taps arrive through the OnClick methods, while the current screen and the user
 * model come in through SetCurrentScreen and SetUserModel, subscribed in Start. The menu has a
 * timer as well as its button: opening schedules HideMenu, and both ways of closing end in
 * CloseMenu.
 */
#include "module/match/ui/HeadlineArea.h"

#include <string>

#include "module/match/ui/CanvasController.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

namespace {
constexpr const char* HideMenuCall = "HideMenu";
}

void HeadlineArea::Start() {
  SetCurrentScreen.Subscribe(*this, [this](MotmScreen screen) { OnSetCurrentScreen(screen); });
  SetUserModel.Subscribe(*this, [this](const UserModel& model) { OnSetUserModel(model); });
}

void HeadlineArea::OnClickLeftTab() {
  LeftTab.Raise();
}
void HeadlineArea::OnClickRightTab() {
  RightTab.Raise();
}
void HeadlineArea::OnClickMainBack() {
  MainBack.Raise();
}
void HeadlineArea::OnClickAllResults() {
  AllResults.Raise();
}
void HeadlineArea::OnClickLeaderboard() {
  Leaderboard.Raise();
}
void HeadlineArea::OnClickRewards() {
  Rewards.Raise();
}
void HeadlineArea::OnClickPastGames() {
  PastGames.Raise();
}
void HeadlineArea::OnClickPredict() {
  Predict.Raise();
}
void HeadlineArea::OnClickMenuItem(int index) {
  MenuItemClick.Raise(index);
}

void HeadlineArea::OnClickMenu() {
  if (isMenuOpen) {
    // Left pending on purpose: a menu opened again within 3 s of its first opening is closed
    // by that opening's HideMenu.
    CloseMenu();
  } else {
    OpenMenu();
  }
}

// Cancelling first means one closing settles all openings: opened at 0 s, closed at 1 s and
// reopened at 2 s, the call due at 3 s closes the menu and drops the one due at 5 s.
void HeadlineArea::HideMenu() {
  CancelScheduled(HideMenuCall);
  CloseMenu();
}

void HeadlineArea::OpenMenu() {
  if (platform::CanvasGroup* menu = menuView.Get()) {
    platform::Fade(*menu, 1, MenuFadeSeconds);
    menu->SetInteractable(true);
    menu->SetBlocksRaycasts(true);
  }
  // Set even without a menu view, so the next tap still counts as a close.
  isMenuOpen = true;
  Schedule(HideMenuCall, MenuOpenSeconds, [this] { HideMenu(); });
}

void HeadlineArea::CloseMenu() {
  if (platform::CanvasGroup* menu = menuView.Get()) {
    platform::Fade(*menu, 0, MenuFadeSeconds);
    menu->SetInteractable(false);
    menu->SetBlocksRaycasts(false);
  }
  isMenuOpen = false;
}

void HeadlineArea::OnSetCurrentScreen(MotmScreen screen) {
  currentScreen = screen;
  const CanvasController* controller = CanvasController::Instance(GetRuntime());
  if (platform::Image* button = predict.Get()) {
    // Evaluated when a screen is set, so a change of IsGameLive shows here with the next
    // SetCurrentScreen. Without a controller the button is hidden.
    button->GetObject().SetActive(controller != nullptr && controller->IsGameLive);
  }
  const auto look = [](const platform::WeakRef<platform::Image>& button,
                       const std::shared_ptr<const platform::Sprite>& sprite) {
    if (platform::Image* image = button.Get()) image->SetSprite(sprite);
  };
  // All four buttons are reset before one is marked, so no earlier mark survives. A screen with no
  // case below leaves all of them inactive.
  look(allResults, allresultsInActive);
  look(rewards, rewardsInActive);
  look(predict, predictInActive);
  look(leaderboad, leaderboardInActive);
  switch (screen) {
    case MotmScreen::Instruction:
    case MotmScreen::AllResult:
      look(allResults, allresultsActive);
      break;
    case MotmScreen::Voting:
      look(predict, predictActive);
      break;
    case MotmScreen::Leaderboard:
      look(leaderboad, leaderboardActive);
      break;
    case MotmScreen::Rewards:
      look(rewards, rewardsActive);
      break;
  }
}

void HeadlineArea::OnSetUserModel(const UserModel& model) {
  // The score shown is that of the first user in the first score list. If either list is empty,
  // the text keeps its last value.
  if (model.scores.empty() || model.scores.front().users.empty()) return;
  if (platform::Text* text = score.Get()) {
    text->SetText(std::to_string(model.scores.front().users.front().score.score));
  }
}

void HeadlineArea::WriteState(platform::StateWriter& state) const {
  state.Field("isMenuOpen", isMenuOpen);
  state.Field("currentScreen", MotmScreenName(currentScreen));
}

}  // namespace touchline
