#include "platform/render/JpegCodec.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <new>

// After <cstdio>: jpeglib.h uses FILE and size_t without including anything.
#include <jerror.h>
#include <jpeglib.h>

namespace touchline::platform {
namespace {

// Progressive files can carry thousands of tiny scans that each force a full pass over the
// coefficients; real encoders write a dozen or so.
constexpr int maxScans = 256;

// libjpeg reports fatal errors by calling error_exit, which must not return. It jumps back to
// the setjmp in whichever phase is running. Every frame between setjmp and longjmp is either C
// or one of the phase functions below, which hold no objects with destructors.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool truncated;
};

// A decompressor and its error state, owned by DecodeJpeg's frame (outside any setjmp).
struct Session {
  jpeg_decompress_struct info;
  ErrorManager errors;
  jpeg_progress_mgr progress;
};

ErrorManager& Errors(j_common_ptr info) {
  return *reinterpret_cast<ErrorManager*>(info->err);
}

[[noreturn]] void ExitOnError(j_common_ptr info) {
  std::longjmp(Errors(info).jump, 1);
}

// Warnings are not printed; data that ends early is remembered so the picture counts as broken
// instead of being shown half grey.
void NoteWarning(j_common_ptr info, int level) {
  if (level >= 0) return;
  const int code = info->err->msg_code;
  if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER) Errors(info).truncated = true;
}

void Silence(j_common_ptr) {}

void LimitScans(j_common_ptr info) {
  if (!info->is_decompressor) return;
  auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number > maxScans) ExitOnError(info);
}

// Phase 1: header only, so the caller can check the size before allocating pixels.
bool ReadHeader(Session& session, const std::uint8_t* data, unsigned long size) {
  if (setjmp(session.errors.jump) != 0) return false;
  jpeg_mem_src(&session.info, data, size);
  if (jpeg_read_header(&session.info, TRUE) != JPEG_HEADER_OK) return false;
  switch (session.info.jpeg_color_space) {
    case JCS_CMYK:
    case JCS_YCCK:
      session.info.out_color_space = JCS_CMYK;
      break;
    default:
      session.info.out_color_space = JCS_EXT_RGBA;
      break;
  }
  return !session.errors.truncated;
}

// Phase 2: decodes every row straight into `pixels`, a width * height * 4 buffer.
bool ReadPixels(Session& session, std::uint8_t* pixels, std::size_t rowBytes) {
  if (setjmp(session.errors.jump) != 0) return false;
  if (!jpeg_start_decompress(&session.info)) return false;
  if (session.info.output_components != 4) return false;
  while (session.info.output_scanline < session.info.output_height) {
    JSAMPROW row = pixels + std::size_t{session.info.output_scanline} * rowBytes;
    if (jpeg_read_scanlines(&session.info, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&session.info);
  return !session.errors.truncated;
}

// Adobe writes CMYK inverted (0 = full ink), which is what libjpeg hands back.
void CmykToRgba(std::span<std::uint8_t> pixels, bool inverted) {
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
    unsigned c = pixels[i], m = pixels[i + 1], y = pixels[i + 2], k = pixels[i + 3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    pixels[i] = static_cast<std::uint8_t>((c * k + 127) / 255);
    pixels[i + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    pixels[i + 2] = static_cast<std::uint8_t>((y * k + 127) / 255);
    pixels[i + 3] = 255;
  }
}

class SessionGuard {
 public:
  explicit SessionGuard(Session& s) : session(s) {}
  ~SessionGuard() { jpeg_destroy_decompress(&session.info); }
  SessionGuard(const SessionGuard&) = delete;
  SessionGuard& operator=(const SessionGuard&) = delete;

 private:
  Session& session;
};

// Creating the decompressor can fail (out of memory) and reports that through error_exit too.
bool Create(Session& session) {
  session.info.err = jpeg_std_error(&session.errors.base);
  session.errors.base.error_exit = ExitOnError;
  session.errors.base.emit_message = NoteWarning;
  session.errors.base.output_message = Silence;
  session.errors.truncated = false;
  if (setjmp(session.errors.jump) != 0) return false;
  jpeg_create_decompress(&session.info);
  session.progress.progress_monitor = LimitScans;
  session.info.progress = &session.progress;
  return true;
}

}  // namespace

bool HasJpegSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

std::optional<ImageSize> ReadJpegSize(std::span<const std::uint8_t> bytes) {
  if (!HasJpegSignature(bytes) || bytes.size() > std::numeric_limits<unsigned long>::max()) {
    return std::nullopt;
  }
  Session session{};
  if (!Create(session)) return std::nullopt;
  SessionGuard guard(session);
  if (!ReadHeader(session, bytes.data(), static_cast<unsigned long>(bytes.size())) ||
      session.info.image_width > static_cast<JDIMENSION>(std::numeric_limits<int>::max()) ||
      session.info.image_height > static_cast<JDIMENSION>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  return ImageSize{static_cast<int>(session.info.image_width),
                   static_cast<int>(session.info.image_height)};
}

std::shared_ptr<Texture2D> DecodeJpeg(std::span<const std::uint8_t> bytes,
                                      const ImageLimits& limits) {
  if (!HasJpegSignature(bytes) || bytes.size() > std::numeric_limits<unsigned long>::max()) {
    return nullptr;
  }
  Session session{};
  if (!Create(session)) return nullptr;
  SessionGuard guard(session);
  if (!ReadHeader(session, bytes.data(), static_cast<unsigned long>(bytes.size()))) return nullptr;
  if (!limits.Allows(session.info.image_width, session.info.image_height)) return nullptr;

  std::shared_ptr<Texture2D> texture;
  try {
    texture = std::make_shared<Texture2D>(static_cast<int>(session.info.image_width),
                                          static_cast<int>(session.info.image_height));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  std::span<std::uint8_t> pixels = texture->Pixels();
  const std::size_t rowBytes = std::size_t{session.info.image_width} * 4;
  if (!ReadPixels(session, pixels.data(), rowBytes)) return nullptr;
  if (session.info.out_color_space == JCS_CMYK) {
    CmykToRgba(pixels, session.info.saw_Adobe_marker != 0);
  }
  try {
    texture->sourceBytes.assign(bytes.begin(), bytes.end());
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return texture;
}

}  // namespace touchline::platform
