#pragma once

#include <memory>
#include <string_view>

#include "module/match/data/UserModel.h"
#include "module/match/ui/GameScreen.h"
#include "module/match/ui/MotmScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class CanvasGroup;
class Image;
class Object;
class Sprite;
class StateWriter;
class Text;
}  // namespace touchline::platform

namespace touchline {

class ServerLoadImage;

// The match game's header bar over every screen: turns taps on its tabs, back button, menu and
// menu entries into events for the canvas controller, marks the current screen's menu button,
// offers Predict only in live mode, shows the user's score and carries the sponsor.
class HeadlineArea : public GameScreen {
 public:
  static constexpr float MenuFadeSeconds = 0.25f;
  static constexpr double MenuOpenSeconds = 3;

  std::string_view TypeName() const override { return "HeadlineArea"; }
  void WriteState(platform::StateWriter& state) const override;

  // Bound to the header's controls; each raises the event of its name.
  void OnClickLeftTab();
  void OnClickRightTab();
  void OnClickMainBack();
  void OnClickAllResults();
  void OnClickLeaderboard();
  void OnClickRewards();
  void OnClickPastGames();
  void OnClickPredict();
  void OnClickMenuItem(int index);
  // Opens a closed menu, closes an open one.
  void OnClickMenu();
  // Drops every pending HideMenu, then closes the menu.
  void HideMenu();

  platform::Event<> LeftTab;
  platform::Event<> RightTab;
  platform::Event<> MainBack;
  platform::Event<int> MenuItemClick;
  platform::Event<MotmScreen> SetCurrentScreen;
  platform::Event<const UserModel&> SetUserModel;
  platform::Event<> AllResults;
  platform::Event<> Rewards;
  platform::Event<> Leaderboard;
  platform::Event<> PastGames;
  platform::Event<> Predict;

  // Scene content.
  platform::WeakRef<platform::Image> background;
  platform::WeakRef<platform::Object> rightTab;
  platform::WeakRef<platform::Object> leftTab;
  std::shared_ptr<const platform::Sprite> noneSeclected;
  std::shared_ptr<const platform::Sprite> leftSelected;
  platform::WeakRef<platform::Object> backIcon;
  platform::WeakRef<platform::Text> score;
  platform::WeakRef<ServerLoadImage> sponsor;
  platform::WeakRef<platform::CanvasGroup> menuView;
  platform::WeakRef<platform::Image> allResults;
  platform::WeakRef<platform::Image> rewards;
  platform::WeakRef<platform::Image> predict;
  platform::WeakRef<platform::Image> leaderboad;
  std::shared_ptr<const platform::Sprite> allresultsActive;
  std::shared_ptr<const platform::Sprite> allresultsInActive;
  std::shared_ptr<const platform::Sprite> rewardsActive;
  std::shared_ptr<const platform::Sprite> rewardsInActive;
  std::shared_ptr<const platform::Sprite> predictActive;
  std::shared_ptr<const platform::Sprite> predictInActive;
  std::shared_ptr<const platform::Sprite> leaderboardActive;
  std::shared_ptr<const platform::Sprite> leaderboardInActive;

  bool isMenuOpen = false;
  MotmScreen currentScreen = MotmScreen::AllResult;

 protected:
  void Start() override;

 private:
  void OnSetCurrentScreen(MotmScreen screen);
  void OnSetUserModel(const UserModel& model);
  void OpenMenu();
  void CloseMenu();
};

}  // namespace touchline
