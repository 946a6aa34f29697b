#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Input.h"

namespace touchline {
class Module;
}

namespace touchline::platform {
class AudioSink;
class GraphicsContext;
class Log;
class SdlAudioSink;
class SdlWindow;
class Texture2D;
}  // namespace touchline::platform

namespace touchline::app {

struct FrontEndOptions {
  bool window = true;     // open one where a display is
  bool pictures = false;  // screenshots will be asked for
};

// What a person sees and hears of a run: either the window (mouse as the finger, Escape as the
// back key, Tab and Return for the focus ring, the sound on the audio device) or, when pictures are
// wanted without one, a headless GL context. A run that is neither seen nor pictured makes no GL
// context at all. The module is opened on it and bound to it afterwards.
class FrontEnd {
 public:
  // Nothing and the reason when a wanted GL context fails.
  static std::unique_ptr<FrontEnd> Open(const FrontEndOptions& options, platform::Screen screen,
                                        platform::Log& programLog, std::string* error);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  bool Windowed() const { return window != nullptr; }
  // Where the module draws; null when the run is not drawn.
  platform::GraphicsContext* Context() const;
  // An offscreen context made when a run that is not drawn still needs GL (the portal's photo);
  // null with the reason when there is none to have.
  platform::GraphicsContext* MakeHeadless(int width, int height, std::string* error);
  // Where the module's sound goes: the window's audio device; null (silent) without one.
  platform::AudioSink* Sound() const;
  // The screen the run starts on: the window's drawable, else the one asked for.
  platform::Screen StartScreen() const { return screen; }
  // The module this front end feeds and pictures from now on.
  void Bind(Module& module);

  // Feeds the window's events to the module; false once the window was closed.
  bool PumpEvents();
  // One frame of the module, timed; false once the module has quit.
  bool RunFrame();
  // A PNG of this frame as drawn.
  void TakeScreenshot(const std::filesystem::path& file);
  // A PNG of the current state, drawn now.
  void ScreenshotNow(const std::filesystem::path& file);
  // At the end of the run: the pictures asked for whose frame was never drawn (the module quit
  // first) are taken of the state as it is now.
  void TakeMissedPictures();
  // A picture that cannot be taken: said as an error, and the run fails.
  void PictureNotTaken(const std::filesystem::path& file, const std::string& why);
  // Whether `file` can be written, checked before the run starts without creating it.
  static bool CanWrite(const std::filesystem::path& file, std::string* error);
  bool PicturesFailed() const { return picturesFailed; }
  void LogFrameTimes() const;

 private:
  explicit FrontEnd(platform::Log& programLog);
  void Write(const std::filesystem::path& file, const platform::Texture2D* picture);

  platform::Log& log;
  Module* module = nullptr;
  platform::Screen screen;
  std::unique_ptr<platform::SdlWindow> window;
  std::unique_ptr<platform::SdlAudioSink> sound;
  std::unique_ptr<platform::GraphicsContext> headless;
  bool picturesFailed = false;
  // Asked for and not yet written, in the order asked.
  std::vector<std::filesystem::path> pendingPictures;
  std::uint64_t frames = 0;
  std::chrono::steady_clock::duration frameTime{};
};

}  // namespace touchline::app
