/*
 * Picks the PNG or JPEG codec by the leading signature, both for decoding and for reading the
 * size. The limits apply only to decoding, so a size that is read may still be refused later.
 */
#include "platform/render/ImageDecoder.h"

#include "platform/render/JpegCodec.h"
#include "platform/render/PngCodec.h"

namespace touchline::platform {

std::shared_ptr<Texture2D> DecodeImage(std::span<const std::uint8_t> bytes,
                                       const ImageLimits& limits) {
  if (HasPngSignature(bytes)) return DecodePng(bytes, limits);
  if (HasJpegSignature(bytes)) return DecodeJpeg(bytes, limits);
  return nullptr;
}

std::optional<ImageSize> ReadImageSize(std::span<const std::uint8_t> bytes) {
  if (HasPngSignature(bytes)) return ReadPngSize(bytes);
  if (HasJpegSignature(bytes)) return ReadJpegSize(bytes);
  return std::nullopt;
}

}  // namespace touchline::platform
