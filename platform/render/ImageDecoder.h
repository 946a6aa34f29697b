#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/render/ImageLimits.h"
#include "platform/render/Texture2D.h"

namespace touchline::platform {

// Decodes a downloaded body as PNG or JPEG, chosen by its signature rather than by URL or
// content type, which servers get wrong. nullptr for anything else: an HTML error page, a
// truncated or empty body, or a picture outside `limits`.
std::shared_ptr<Texture2D> DecodeImage(std::span<const std::uint8_t> bytes,
                                       const ImageLimits& limits = {});

// The size a PNG or JPEG body announces in its header, read without decoding any pixel; nothing
// for anything else.
std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes);

}  // namespace touchline::platform
