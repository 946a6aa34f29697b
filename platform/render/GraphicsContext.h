#pragma once

#include <string>

namespace touchline::platform {

// Where frames are drawn: an OpenGL 3.3 core context and the framebuffer it shows or keeps (a
// window's back buffer, or an offscreen framebuffer for headless pictures). The front end owns
// it; the renderer only draws through it.
class GraphicsContext {
 public:
  virtual ~GraphicsContext() = default;

  // Makes the context current on this thread; false (with Error()) when it is lost.
  virtual bool MakeCurrent() = 0;
  // The framebuffer object to draw into (0 for a window's own), sized to DrawableWidth/Height.
  virtual unsigned Framebuffer() const = 0;
  virtual int DrawableWidth() const = 0;
  virtual int DrawableHeight() const = 0;
  // Sizes the drawable, where the context decides it (offscreen); a window follows its own size.
  virtual bool Resize(int width, int height) = 0;
  // Shows the frame just drawn (a window swaps buffers; offscreen does nothing). Frames that
  // change nothing are neither drawn nor presented: what was presented last stays up.
  virtual void Present() = 0;
  // What went wrong last.
  virtual const std::string& Error() const = 0;
};

}  // namespace touchline::platform
