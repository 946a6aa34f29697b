/*
 * Turns encoded picture bytes into a texture through the budget held in the runtime's context,
 * passing it a side limit picked by where the picture is shown.
 */
#include "module/common/PictureDecoding.h"

#include <algorithm>
#include <string>

#include "platform/render/PictureBudget.h"
#include "platform/runtime/Runtime.h"

namespace touchline {

namespace {

// The largest card picture (the highlighted player's headshot) on the largest canvas scale.
constexpr int CardPictureSide = 512;

}  // namespace

DecodedPicture DecodePicture(platform::Runtime& runtime, std::span<const std::uint8_t> bytes,
                             PictureShown shown, std::string_view component, std::string_view url) {
  const platform::Screen& screen = runtime.GetScreen();
  // The longer screen side counts, so 1080 x 1920 gives 1920 in either orientation; a card gives
  // 512 on any screen.
  const int side =
      shown == PictureShown::OnACard ? CardPictureSide : std::max(screen.width, screen.height);
  std::string refusal;
  DecodedPicture decoded;
  decoded.texture =
      runtime.GetContext().Get<platform::PictureBudget>().Decode(bytes, side, &refusal);
  // Only the refusal text decides this: a null texture with empty text returns unflagged and logs
  // nothing here.
  if (!refusal.empty()) {
    decoded.refused = true;
    runtime.GetLog().Warning(std::string(component) + " refused the picture " + std::string(url) +
                             ": " + refusal);
  }
  return decoded;
}

}  // namespace touchline
