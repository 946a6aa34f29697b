#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/render/ImageLimits.h"
#include "platform/render/Texture2D.h"

namespace touchline::platform {

// True when `bytes` starts with a JPEG start-of-image marker.
bool HasJpegSignature(std::span<const std::uint8_t> bytes);

// The size the JPEG's frame header announces; nothing when there is no readable header.
std::optional<ImageSize> ReadJpegSize(std::span<const std::uint8_t> bytes);

// A baseline or progressive JPEG (grey, colour or CMYK) as opaque RGBA8, keeping `bytes` as the
// texture's source bytes. nullptr for anything corrupt, truncated or outside `limits`.
std::shared_ptr<Texture2D> DecodeJpeg(std::span<const std::uint8_t> bytes,
                                      const ImageLimits& limits = {});

}  // namespace touchline::platform
