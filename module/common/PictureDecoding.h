#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "platform/render/Texture2D.h"

namespace touchline::platform {
class Runtime;
}

namespace touchline {

// How large the module shows a picture at most: a headshot, a team logo or an icon on a card,
// or a picture as large as the screen (a background, a sponsor banner, a portal picture).
enum class PictureShown { OnACard, OnTheScreen };

struct DecodedPicture {
  std::shared_ptr<platform::Texture2D> texture;
  // Refused by the run's picture budget (too large for where it is shown, or no room left);
  // already said in one warning. Without a texture and not refused, the body is no picture.
  bool refused = false;
};

// Decodes a downloaded or cached picture against the run's picture budget (its process
// context), saying a refusal in one warning after `component` ("[DataDispatcher]") that names
// the URL.
DecodedPicture DecodePicture(platform::Runtime& runtime, std::span<const std::uint8_t> bytes,
                             PictureShown shown, std::string_view component, std::string_view url);

}  // namespace touchline
