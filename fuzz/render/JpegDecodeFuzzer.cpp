// Arbitrary bytes through the JPEG header reader and decoder, whose libjpeg errors unwind with
// longjmp; what decodes has the size its header announced.
#include <cstdint>
#include <cstdlib>

#include "platform/render/JpegCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const touchline::platform::ImageLimits limits{1024, 1024, std::size_t{4} << 20};
  const auto announced = touchline::platform::ReadJpegSize({data, size});
  auto texture = touchline::platform::DecodeJpeg({data, size}, limits);
  if (texture && texture->Pixels().size() != static_cast<std::size_t>(texture->Width()) *
                                                 static_cast<std::size_t>(texture->Height()) * 4) {
    std::abort();
  }
  if (texture && (!announced || announced->width != texture->Width() ||
                  announced->height != texture->Height())) {
    std::abort();
  }
  return 0;
}
