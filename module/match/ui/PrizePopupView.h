#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "module/match/data/UserPrizes.h"
#include "module/match/ui/PopupFade.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class CanvasGroup;
class Text;
}  // namespace touchline::platform

namespace touchline {

class ServerLoadImage;

// The popup with the prize the game server reports for the user: a winning match card opens
// it, and it shows whichever prize document arrives next, with a link behind the picture.
class PrizePopupView : public platform::SingletonComponent<PrizePopupView> {
 public:
  // A click-through naming this (or empty) opens nothing.
  static constexpr std::string_view NoLink = "NOOP";

  std::string_view TypeName() const override { return "PrizePopupView"; }
  void WriteState(platform::StateWriter& writer) const override;

  // Set in the scene.
  platform::WeakRef<platform::CanvasGroup> cg;
  platform::WeakRef<platform::Text> title;
  platform::WeakRef<ServerLoadImage> prizeImage;
  // Put on the prize picture once the popup has closed.
  std::shared_ptr<platform::Texture2D> defaultPrizeTex;

  // The last prize document received.
  std::optional<UserPrizes> model;
  // The popup has been asked to close (raised as its fade begins).
  platform::Event<> PrizePopupHideComplete;

  void ShowPrizePopUp();
  void HidePrizePopUp();
  void OnClickPrize();
  bool IsOpen() const;

 protected:
  void Start() override;

 private:
  void OnPrizeReceived(const UserPrizes& prize);
  PopupFade fade;
};

}  // namespace touchline
