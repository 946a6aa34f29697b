#pragma once

#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"
#include "platform/window/OffscreenFramebuffer.h"

namespace touchline::platform {

// An OpenGL 3.3 core context without a window, on EGL's surfaceless Mesa platform (the
// software rasterizer where there is no GPU), drawing into a framebuffer object of its own.
class HeadlessContext final : public GraphicsContext {
 public:
  // Nothing and the reason when EGL, the platform or a 3.3 core context is not to be had.
  static std::unique_ptr<HeadlessContext> Create(int width, int height, std::string* error);
  ~HeadlessContext() override;
  HeadlessContext(const HeadlessContext&) = delete;
  HeadlessContext& operator=(const HeadlessContext&) = delete;

  bool MakeCurrent() override;
  unsigned Framebuffer() const override { return target.Id(); }
  int DrawableWidth() const override { return target.Width(); }
  int DrawableHeight() const override { return target.Height(); }
  bool Resize(int width, int height) override;
  void Present() override {}
  const std::string& Error() const override { return error; }
  // The GL renderer's name ("llvmpipe ..." on the software rasterizer).
  const std::string& RendererName() const { return rendererName; }

 private:
  HeadlessContext() = default;

  void* display = nullptr;
  void* context = nullptr;
  // Freed while the context is current, before the context goes.
  OffscreenFramebuffer target;
  std::string error;
  std::string rendererName;
};

}  // namespace touchline::platform
