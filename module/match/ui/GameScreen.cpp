#include "module/match/ui/GameScreen.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

using platform::CanvasGroup;

CanvasGroup* GameScreen::ScreenCG() const {
  CanvasGroup* group = screenCG.Get();
  return group != nullptr && !group->IsDestroyed() ? group : nullptr;
}

bool GameScreen::InFrontAt(platform::Vector2 point) const {
  const CanvasGroup* group = ScreenCG();
  if (group == nullptr || !group->Interactable()) return false;
  const platform::Object* top = GetRuntime().GetSystem<platform::UiSystem>().RaycastAt(point);
  return top != nullptr && (top == &GetObject() || top->IsChildOf(GetObject()));
}

void GameScreen::FinishFade() {
  // In the order they started, so that the last request's end value stays, as it would.
  const std::vector<platform::Tween> running = std::move(fades);
  fades.clear();
  for (platform::Tween fade : running) {
    if (fade.IsRunning()) fade.Stop(true);
  }
}

void GameScreen::Awake() {
  if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
    screenCG = platform::MakeWeak(*group);
  } else {
    GetLog().Warning(MissingGroupMessage);
  }
  ShowScreen.Subscribe(*this, [this] { OnShowScreen(); });
  HideScreen.Subscribe(*this, [this] { OnHideScreen(); });
}

void GameScreen::OnShowScreen() {
  // The scene may add the group after creation; without one the stored group stays in use.
  if (CanvasGroup* found = GetComponent<CanvasGroup>()) {
    screenCG = platform::MakeWeak(*found);
  } else {
    GetLog().Warning(MissingGroupMessage);
  }
  CanvasGroup* group = ScreenCG();
  if (group == nullptr) return;
  Fade(*group, 1, ShowScreenComplete);
  group->SetInteractable(true);
  group->SetBlocksRaycasts(true);
}

void GameScreen::OnHideScreen() {
  CanvasGroup* group = ScreenCG();
  if (group == nullptr) return;
  Fade(*group, 0, HideScreenComplete);
  // Taps pass at once, not at the end of the fade, so what lies below is usable right away.
  group->SetInteractable(false);
  group->SetBlocksRaycasts(false);
}

void GameScreen::Fade(CanvasGroup& group, float alpha, const platform::Event<>& complete) {
  // The fade lives with the group; the completion must not reach a screen destroyed meanwhile.
  auto self = platform::MakeWeak(*this);
  std::erase_if(fades, [](const platform::Tween& fade) { return !fade.IsRunning(); });
  platform::Tween& fade = fades.emplace_back(platform::Fade(group, alpha, FadeSeconds));
  fade.OnComplete([self, &complete] {
    const GameScreen* screen = self.Get();
    if (screen != nullptr && !screen->IsDestroyed()) complete.Raise();
  });
}

}  // namespace touchline
