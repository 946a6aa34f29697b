#pragma once

#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"
#include "platform/runtime/Color.h"
#include "platform/window/Letterbox.h"
#include "platform/window/OffscreenFramebuffer.h"

namespace touchline::platform {

class Runtime;

// The desktop window: SDL2 with an OpenGL 3.3 core context, resizable. The run's screen keeps
// one shape in a window of any shape: frames are drawn into a screen-sized framebuffer of its
// own, shown at the largest size the window holds, centred, with a plain colour beside it. The
// mouse is the finger (press, drag, release) through that same placing; keys are keys. The
// last picture can be shown again at any time (the window uncovered, resized), without drawing.
class SdlWindow final : public GraphicsContext {
 public:
  // Whether a display is there to open a window on.
  static bool DisplayAvailable();
  // A window of about `width` x `height` pixels, shrunk to fit the display with the same
  // shape, showing a screen of `aspect` (width over height) on `surround`. Nothing and the
  // reason when SDL, the display or a 3.3 core context fails.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height,
                                         float aspect, Color surround, std::string* error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Feeds the events so far into the run's input and screen; false once the window was closed.
  bool PumpEvents(Runtime& runtime);

  bool MakeCurrent() override;
  unsigned Framebuffer() const override { return screen.Id(); }
  // The screen's size in pixels, not the window's.
  int DrawableWidth() const override { return box.width; }
  int DrawableHeight() const override { return box.height; }
  // The window decides its own size.
  bool Resize(int, int) override { return true; }
  void Present() override;
  const std::string& Error() const override { return error; }

 private:
  SdlWindow() = default;
  // Reads the window's size in pixels and places the screen in it.
  void Place();
  // The window coordinate (from the top left) in window pixels from the lower left.
  Vector2 WindowPixel(int x, int y) const;

  void* window = nullptr;
  void* context = nullptr;
  OffscreenFramebuffer screen;
  float aspect = 9.0f / 16.0f;
  Color surround;
  int windowWidth = 1, windowHeight = 1;
  Letterbox box;
  // Drawable pixels per window coordinate (above 1 on high-density screens).
  float pixelScaleX = 1, pixelScaleY = 1;
  bool mouseHeld = false;
  bool presented = false;
  std::string error;
};

}  // namespace touchline::platform
