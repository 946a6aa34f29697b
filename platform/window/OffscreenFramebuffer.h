#pragma once

#include <string>

namespace touchline::platform {

// A framebuffer object with an RGBA8 colour buffer and a depth-and-stencil buffer, to draw into
// where no window's own buffer is wanted. Made, resized and freed with its context current.
class OffscreenFramebuffer {
 public:
  OffscreenFramebuffer() = default;
  ~OffscreenFramebuffer();
  OffscreenFramebuffer(const OffscreenFramebuffer&) = delete;
  OffscreenFramebuffer& operator=(const OffscreenFramebuffer&) = delete;

  // Sizes the buffers (a size below one pixel counts as one); false with the reason when the
  // driver refuses. The pixels are undefined after a change of size.
  bool Resize(int width, int height, std::string* error);
  // Frees the GL objects now (the destructor does, if still there).
  void Free();
  // Lets go of them without a call, when their context is gone or cannot be made current.
  void Forget() { framebuffer = colorBuffer = depthBuffer = 0; }
  unsigned Id() const { return framebuffer; }
  int Width() const { return width; }
  int Height() const { return height; }

 private:
  unsigned framebuffer = 0;
  unsigned colorBuffer = 0;
  unsigned depthBuffer = 0;
  int width = 0, height = 0;
};

}  // namespace touchline::platform
