#pragma once

#include <string_view>

#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class CanvasGroup;
}

namespace touchline {

// The season vote's header: a back button and a small drop-down menu whose entries lead to the
// other experiences.
class HeadlineAreaPots : public GameScreen {
 public:
  static constexpr float MenuFadeSeconds = 0.25f;
  static constexpr double MenuOpenSeconds = 3;
  static constexpr std::string_view MainBackMessage = "Main Back Click";

  std::string_view TypeName() const override { return "HeadlineAreaPots"; }
  void WriteState(platform::StateWriter& state) const override;

  // Bound to the header's back button, menu button and menu entries.
  void OnClickMainBack();
  // Opens a closed menu, closes an open one.
  void OnClickMenu();
  void OnClickMenuItem(int index);
  // Drops every pending automatic close, then closes the menu.
  void HideMenu();

  platform::Event<> MainBack;
  platform::Event<int> MenuItemClick;

  // Set in the scene.
  platform::WeakRef<platform::CanvasGroup> menuView;
  bool isMenuOpen = false;

 protected:
  void Start() override;

 private:
  void SetMenuOpen(bool open);
};

}  // namespace touchline
