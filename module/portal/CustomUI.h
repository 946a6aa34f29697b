#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

namespace touchline::platform {
class AspectRatioFitter;
class RawImage;
class RectTransform;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {

class ServerLoadImage;

// Sizes a full-screen picture to cover the screen, centred and undistorted, each time its
// picture arrives: the side that would fall short follows the screen, the other the picture's
// shape, and the overflow is cut off.
class CustomUI : public platform::Component {
 public:
  // Set in the scene.
  platform::RectTransform* rectTransform = nullptr;
  platform::RawImage* targetImage = nullptr;
  platform::AspectRatioFitter* fitter = nullptr;
  ServerLoadImage* serverLoadedImage = nullptr;

  std::string_view TypeName() const override { return "ARPortalSubmodule.CustomUI"; }

 protected:
  void Start() override;

 private:
  void Fit();
};

}  // namespace touchline::ARPortalSubmodule
