#pragma once

#include <memory>

#include "module/common/DeviceClass.h"
#include "platform/render/Texture2D.h"

namespace touchline {

class ServerLoadImage;

// The built-in stand-in picture of a device class: a small texture of the class's shape in a
// colour of its own with a light frame, named "fallback-<class>".
std::shared_ptr<platform::Texture2D> MakeFallbackPicture(DeviceClass deviceClass);

// Gives `image` the built-in stand-in of every device class.
void SetBuiltInFallbacks(ServerLoadImage& image);

}  // namespace touchline
