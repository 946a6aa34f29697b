#include "platform/render/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace touchline::platform {

namespace {

// Owners for the C objects, so every early return frees them.
struct GErrorOwner {
  GError* error = nullptr;
  ~GErrorOwner() {
    if (error) g_error_free(error);
  }
  std::string Text() const { return error && error->message ? error->message : "unknown error"; }
};
struct HandleOwner {
  RsvgHandle* handle = nullptr;
  ~HandleOwner() {
    if (handle) g_object_unref(handle);
  }
};
struct SurfaceOwner {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  ~SurfaceOwner() {
    if (cr) cairo_destroy(cr);
    if (surface) cairo_surface_destroy(surface);
  }
};

// Prefers the pixel size librsvg can work out and falls back on the view box: a document with only
// the viewBox "0 0 24 16" counts as 24 x 16.
bool DocumentSize(RsvgHandle* handle, double* width, double* height) {
  if (rsvg_handle_get_intrinsic_size_in_pixels(handle, width, height)) return true;
  gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox,
                                       &viewBox);
  if (!hasViewBox) return false;
  *width = viewBox.width;
  *height = viewBox.height;
  return true;
}

}  // namespace

SvgPicture RasterizeSvg(std::span<const std::uint8_t> document, float scale, std::string* error,
                        const ImageLimits& limits) {
  if (document.empty()) {
    *error = "empty SVG document";
    return {};
  }
  if (!(scale > 0) || !std::isfinite(scale)) {
    *error = "SVG scale must be positive";
    return {};
  }
  GErrorOwner failure;
  HandleOwner handle{rsvg_handle_new_from_data(document.data(), document.size(), &failure.error)};
  if (handle.handle == nullptr) {
    *error = "unreadable SVG: " + failure.Text();
    return {};
  }
  double width = 0, height = 0;
  if (!DocumentSize(handle.handle, &width, &height) || !(width > 0) || !(height > 0)) {
    *error = "SVG declares no size (width and height or a viewBox)";
    return {};
  }
  // Whole pixels, the drawing stretched a fraction of one to fill them: a picture that ended in
  // a partly covered column would let what lies under its edge show through as a hairline.
  const double columns = std::max(1.0, std::round(width * scale));
  const double rows = std::max(1.0, std::round(height * scale));
  if (!limits.Allows(static_cast<long long>(columns), static_cast<long long>(rows))) {
    *error = "SVG too large at this scale";
    return {};
  }
  const int w = static_cast<int>(columns), h = static_cast<int>(rows);

  // Cairo draws straight into the texture's pixels (premultiplied native-endian ARGB, which a
  // pass below turns into straight RGBA in place): no second picture to allocate and fault in.
  auto texture = std::make_shared<Texture2D>(w, h);
  std::span<std::uint8_t> pixels = texture->Pixels();
  const int stride = w * 4;
  if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w) != stride) {
    *error = "no cairo surface of this width";
    return {};
  }
  SurfaceOwner target;
  target.surface =
      cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, w, h, stride);
  if (cairo_surface_status(target.surface) != CAIRO_STATUS_SUCCESS) {
    *error = "no memory for the SVG's pixels";
    return {};
  }
  target.cr = cairo_create(target.surface);
  cairo_scale(target.cr, columns / (width * scale), rows / (height * scale));
  const RsvgRectangle viewport{0, 0, width * scale, height * scale};
  if (!rsvg_handle_render_document(handle.handle, target.cr, &viewport, &failure.error)) {
    *error = "SVG did not render: " + failure.Text();
    return {};
  }
  cairo_surface_flush(target.surface);

  for (std::size_t at = 0; at < pixels.size(); at += 4) {
    std::uint32_t argb;
    std::memcpy(&argb, pixels.data() + at, 4);
    std::uint8_t* dst = pixels.data() + at;
    const std::uint32_t a = argb >> 24;
    if (a == 0) {
      dst[0] = dst[1] = dst[2] = dst[3] = 0;
      continue;
    }
    // Most pixels of most art are opaque: nothing to divide.
    if (a == 255) {
      dst[0] = static_cast<std::uint8_t>(argb >> 16);
      dst[1] = static_cast<std::uint8_t>(argb >> 8);
      dst[2] = static_cast<std::uint8_t>(argb);
      dst[3] = 255;
      continue;
    }
    auto unpremultiply = [a](std::uint32_t c) {
      return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a));
    };
    dst[0] = unpremultiply((argb >> 16) & 0xff);
    dst[1] = unpremultiply((argb >> 8) & 0xff);
    dst[2] = unpremultiply(argb & 0xff);
    dst[3] = static_cast<std::uint8_t>(a);
  }
  return {std::move(texture), static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace touchline::platform
