#pragma once

#include <memory>
#include <string>

#include "platform/render/GraphicsContext.h"

namespace touchline::platform {

class Runtime;

// The desktop window: SDL2 with an OpenGL 3.3 core context, resizable, its drawable size
// being the run's screen. The mouse is the finger (press, drag, release), keys are keys.
class SdlWindow final : public GraphicsContext {
 public:
  // Whether a display is there to open a window on.
  static bool DisplayAvailable();
  // A window of about `width` x `height` pixels, shrunk to fit the display with the same
  // shape. Nothing and the reason when SDL, the display or a 3.3 core context fails.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height,
                                         std::string* error);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Feeds the events so far into the run's input and screen; false once the window was closed.
  bool PumpEvents(Runtime& runtime);

  bool MakeCurrent() override;
  unsigned Framebuffer() const override { return 0; }
  int DrawableWidth() const override { return width; }
  int DrawableHeight() const override { return height; }
  // The window decides its own size.
  bool Resize(int, int) override { return true; }
  void Present() override;
  const std::string& Error() const override { return error; }

 private:
  SdlWindow() = default;
  void ReadDrawableSize();

  void* window = nullptr;
  void* context = nullptr;
  int width = 0, height = 0;
  // Drawable pixels per window coordinate (above 1 on high-density screens).
  float pixelScaleX = 1, pixelScaleY = 1;
  bool mouseHeld = false;
  std::string error;
};

}  // namespace touchline::platform
