#include "module/season/HeadlineAreaPots.h"

#include "platform/json/StateWriter.h"
#include "platform/runtime/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

namespace {
constexpr const char* HideMenuCall = "HideMenu";
}

void HeadlineAreaPots::Start() {
  // The scene may have left the menu showing; it starts closed, without a fade.
  if (platform::CanvasGroup* menu = menuView.Get()) {
    menu->SetAlpha(0);
    menu->SetInteractable(false);
    menu->SetBlocksRaycasts(false);
  }
  isMenuOpen = false;
}

void HeadlineAreaPots::OnClickMainBack() {
  GetLog().Info(MainBackMessage);
  MainBack.Raise();
}

void HeadlineAreaPots::OnClickMenuItem(int index) {
  MenuItemClick.Raise(index);
}

void HeadlineAreaPots::OnClickMenu() {
  // A close leaves the pending automatic close alone, so a menu opened again within 3 s of its
  // first opening is closed by that first one.
  SetMenuOpen(!isMenuOpen);
}

void HeadlineAreaPots::HideMenu() {
  CancelScheduled(HideMenuCall);
  SetMenuOpen(false);
}

void HeadlineAreaPots::SetMenuOpen(bool open) {
  if (platform::CanvasGroup* menu = menuView.Get()) {
    platform::Fade(*menu, open ? 1.0f : 0.0f, MenuFadeSeconds);
    menu->SetInteractable(open);
    menu->SetBlocksRaycasts(open);
  }
  isMenuOpen = open;
  if (open) Schedule(HideMenuCall, MenuOpenSeconds, [this] { HideMenu(); });
}

void HeadlineAreaPots::WriteState(platform::StateWriter& state) const {
  state.Field("isMenuOpen", isMenuOpen);
}

}  // namespace touchline
