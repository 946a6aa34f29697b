#pragma once

#include <string_view>
#include <vector>

#include "module/match/ui/GameScreen.h"
#include "module/portal/ConfigModel.h"
#include "platform/runtime/Event.h"

namespace touchline::platform {
class Graphic;
class Material;
class Object;
class VideoPlayer;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {

class ServerLoadImage;

// The panel a hotspot opens in the portal world: a picture (which may link to a page), a video,
// or nothing while a page opens in the browser. It is masked like the dome, every element with a
// material of its own (the close button too), so it shows through the door from outside and
// everywhere from inside.
class HotspotView : public GameScreen {
 public:
  // Raised by the close button.
  platform::Event<> Close;
  // Set in the scene: the picture (its object has a button), the video (its object has a
  // texture image that shows it) and the close button.
  ServerLoadImage* image = nullptr;
  platform::VideoPlayer* videoPlayer = nullptr;
  platform::Object* closeButton = nullptr;
  hotspotComponent currentModel;
  // The dome's material, taken when the panel starts; the element in use's material.
  platform::Material* PortalObjMaterial = nullptr;
  platform::Material* hotspotMat = nullptr;

  void SetModel(const hotspotComponent& model);
  void SetActive(bool value);
  void OnClickClose();

  std::string_view TypeName() const override { return "ARPortalSubmodule.HotspotView"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  void Track(std::string_view typeMajor, std::string_view typeMinor, std::string_view resourceMajor,
             std::string_view resourceMinor);
  platform::Material* PictureMaterial() const;
  platform::Material* VideoMaterial() const;
  void MaskLikeTheDome();

  // The finger that opened the panel is still down: until it lifts, the panel lets it through.
  bool waitingForRelease = false;
  // The panel's elements drawn with a stencil test, found when it starts.
  std::vector<platform::Graphic*> masked;
};

}  // namespace touchline::ARPortalSubmodule
