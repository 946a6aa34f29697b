/*
 * Tests the leading bytes for PNG, then JPEG, and hands the whole body and its limits to the first
 * decoder that matches.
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

}  // namespace touchline::platform
