#pragma once

#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/WeakRef.h"
#include "platform/tween/Tween.h"

namespace touchline::platform {
class CanvasGroup;
}

namespace touchline {

// Base of every full-screen panel and popup: raising ShowScreen or HideScreen fades the screen's
// opacity group in or out over half a second and announces the end of each fade.
class GameScreen : public platform::Component {
 public:
  static constexpr float FadeSeconds = 0.5f;
  static constexpr std::string_view MissingGroupMessage =
      "<color=yellow>Screen does not have canvasgroup</color>";

  std::string_view TypeName() const override { return "GameScreen"; }

  // Derived screens with a creation step of their own call this first, so that the base's
  // handlers run before their own subscriptions.
  void Awake() override;

  // The group taken at creation (or the last show); null without one.
  platform::CanvasGroup* ScreenCG() const;
  // Whether a tap at `point` (screen pixels) would reach this screen now: its group takes taps
  // and no other screen or popup lies over it there. The desktop's keys act only then.
  bool InFrontAt(platform::Vector2 point) const;
  // Ends the fades under way at their end values now, each with its completion.
  void FinishFade();

  platform::Event<> ShowScreen;
  platform::Event<> HideScreen;
  platform::Event<> ShowScreenComplete;
  platform::Event<> HideScreenComplete;

 protected:
  // The base's handlers of the two requests.
  void OnShowScreen();
  void OnHideScreen();

 private:
  void Fade(platform::CanvasGroup& group, float alpha, const platform::Event<>& complete);

  platform::WeakRef<platform::CanvasGroup> screenCG;
  // Fades started and perhaps still under way: a request never stops an earlier one.
  std::vector<platform::Tween> fades;
};

}  // namespace touchline
