#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/runtime/Math.h"
#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"

namespace touchline::platform {
class Button;
class Texture2D;
}  // namespace touchline::platform

namespace touchline::ARPortalSubmodule {
class ServerLoadImage;
}

namespace touchline::scenes {

// The pictures a portal picture shows until its own arrives, one per device class, made once
// per scene build.
struct PortalFallbacks {
  std::array<std::shared_ptr<platform::Texture2D>, 8> pictures;

  PortalFallbacks();
  void GiveTo(ARPortalSubmodule::ServerLoadImage& image) const;
};

// A server picture of `size` at `offset` from its parent's centre; taps pass through it.
ARPortalSubmodule::ServerLoadImage& MakePicture(platform::Object& parent, std::string name,
                                                platform::Vector2 size, platform::Vector2 offset,
                                                const PortalFallbacks& fallbacks);
// Makes a server picture catch taps as a button.
platform::Button& MakeTappable(ARPortalSubmodule::ServerLoadImage& picture);
// A server picture that covers the screen whatever its shape.
ARPortalSubmodule::ServerLoadImage& MakeCoverPicture(platform::Object& parent, std::string name,
                                                     const PortalFallbacks& fallbacks);

// A full-screen panel with the screen base; hidden ones let taps pass until they are shown.
platform::Object& MakeScreenObject(platform::Object& parent, std::string name, bool visible);
template <class Screen>
Screen& MakeScreen(platform::Object& parent, std::string name, bool visible) {
  return MakeScreenObject(parent, std::move(name), visible).AddComponent<Screen>();
}

}  // namespace touchline::scenes
