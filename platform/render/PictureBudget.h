#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/render/ImageLimits.h"
#include "platform/render/Texture2D.h"

namespace touchline::platform {

// What the decoded pictures of a run (downloaded or cached) may hold together, in bytes: a
// picture of 72 KB on the wire can be 64 MiB in memory. Pictures are decoded through it: each
// header is read first, and a picture far larger than it is shown, or one whose pixels would
// not fit beside those held, is refused before anything is decoded. A texture counts until its
// last reference goes. Copies share one budget; the run keeps one in its process context. Safe
// to use from any thread.
class PictureBudget {
 public:
  static constexpr std::size_t DefaultBytes = std::size_t{256} << 20;
  // How many times the side it is shown at a picture's longer side may be.
  static constexpr int FarBeyond = 4;

  PictureBudget();

  void SetLimit(std::size_t bytes);
  std::size_t Limit() const;
  std::size_t Held() const;

  // Decodes a PNG or JPEG body for a picture shown at most `shownSide` pixels on its longer
  // side. Nothing when it is refused, with the reason in `refusal`; nothing with `refusal` left
  // empty when the body is no picture that decodes.
  std::shared_ptr<Texture2D> Decode(std::span<const std::uint8_t> bytes, int shownSide,
                                    std::string* refusal, const ImageLimits& limits = {});

 private:
  struct State;
  std::shared_ptr<State> state;
};

}  // namespace touchline::platform
