#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "module/match/ui/Fader.h"
#include "module/match/ui/PlayerCarouselCardModel.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace touchline::platform {
class Image;
class Object;
class RawImage;
class Text;
}  // namespace touchline::platform

namespace touchline {

// One card of the player wheel: shows the model a voting screen hands it, and grows and shows
// its detail panel while the highlight card rests on it. The headshot comes from the
// dispatcher's lookup only; the card looks again every second, so a headshot that arrives later
// shows within a second.
class PlayerCarouselCardView : public platform::Component {
 public:
  static constexpr float HighlightScale = 1.5f;
  static constexpr float ScaleSeconds = 0.5f;
  static constexpr float ShareFadeSeconds = 0.5f;
  static constexpr double SeparatorDelay = 0.7;
  static constexpr float SeparatorFillSeconds = 0.5f;
  static constexpr double UpdatePeriod = 1.0;

  std::string_view TypeName() const override { return "PlayerCarouselCardView"; }
  void WriteState(platform::StateWriter& writer) const override;

  // Raised by a voting screen to show a model. The card writes the placeholder headshot URL into
  // a model without one.
  platform::Event<PlayerCarouselCardModel&> SetDataModel;

  // Parts of the card's own subtree, set in the scene.
  platform::RawImage* headshot = nullptr;
  platform::Image* hex = nullptr;
  platform::Text* name = nullptr;
  platform::Text* number = nullptr;
  platform::Object* playerHighlightDetail = nullptr;
  platform::Image* seperator = nullptr;
  platform::Text* highlightName = nullptr;
  platform::Text* highlightNumber = nullptr;
  platform::Text* playerPosition = nullptr;
  platform::Text* voteScore = nullptr;
  std::shared_ptr<platform::Texture2D> placeholderHeadshotTexture;

  // The model shown; none at first. Kept as a copy, refilled in place by each new model.
  std::optional<PlayerCarouselCardModel> CurrentDataModel;

  // Called by the highlight card.
  void OnHighlightCardEnter();
  void OnHighlightCardExit();
  void ScaleUp();
  void ScaleDown();

 protected:
  void Start() override;

 private:
  void OnSetDataModel(PlayerCarouselCardModel& model);
  void UpdateView();
  void OnVoted();
  void ShowShare();
  void HideShare();
  void FillSeparator();

  Fader shareFade;
  bool highlighted = false;
};

}  // namespace touchline
