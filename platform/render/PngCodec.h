#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/ImageLimits.h"
#include "platform/render/Texture2D.h"

namespace touchline::platform {

// True when `bytes` starts with the eight-byte PNG signature.
bool HasPngSignature(std::span<const std::uint8_t> bytes);

// Thorough tries every row filter and compresses hard, which suits photographs; Quick leaves
// rows unfiltered and compresses lightly, which suits flat art: several times faster for a
// little more size.
enum class PngEffort { Thorough, Quick };

// An 8-bit RGB (alpha dropped) or RGBA PNG of the texture; an RGB24 texture is always written
// as RGB. Empty on failure.
std::vector<std::uint8_t> EncodePng(const Texture2D& texture, bool withAlpha = true,
                                    PngEffort effort = PngEffort::Thorough);

// The size the PNG's header announces; nothing when there is no readable header.
std::optional<ImageSize> ReadPngSize(std::span<const std::uint8_t> bytes);

// Any PNG colour type and bit depth as RGBA8, keeping `bytes` as the texture's source bytes.
// nullptr for anything that is not a complete, decodable PNG within `limits`.
std::shared_ptr<Texture2D> DecodePng(std::span<const std::uint8_t> bytes,
                                     const ImageLimits& limits = {});

}  // namespace touchline::platform
