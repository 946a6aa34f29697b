#include "platform/render/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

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

  SurfaceOwner target;
  target.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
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

  // Cairo keeps premultiplied native-endian ARGB; textures hold straight RGBA.
  auto texture = std::make_shared<Texture2D>(w, h);
  const unsigned char* source = cairo_image_surface_get_data(target.surface);
  const int stride = cairo_image_surface_get_stride(target.surface);
  std::span<std::uint8_t> out = texture->Pixels();
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(source + static_cast<long>(y) * stride);
    std::uint8_t* dst = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4;
    for (int x = 0; x < w; ++x, dst += 4) {
      const std::uint32_t argb = row[x];
      const std::uint32_t a = argb >> 24;
      if (a == 0) {
        dst[0] = dst[1] = dst[2] = dst[3] = 0;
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
  }
  return {std::move(texture), static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace touchline::platform
