#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace touchline::platform {
class GraphicsContext;
class Log;
class Runtime;
class SdlAudioSink;
class SdlWindow;
class Texture2D;
}  // namespace touchline::platform

namespace touchline::app {

struct FrontEndOptions {
  bool window = true;     // open one where a display is
  bool pictures = false;  // screenshots will be asked for
  std::optional<std::filesystem::path> assetsDir;
  std::optional<std::filesystem::path> fontsDir;
};

// What a person sees and hears of a run: the module's art, and either the window (mouse as the finger,
// Escape as the back key, Tab and Return for the focus ring, the sound on the audio device) or,
// when pictures are wanted without one, a headless GL context and no sound. A run that is neither seen nor pictured makes no GL
// context at all.
class FrontEnd {
 public:
  // Nothing and the reason when the art, the fonts or a wanted GL context fail.
  static std::unique_ptr<FrontEnd> Open(platform::Runtime& runtime, const FrontEndOptions& options,
                                        platform::Log& programLog, std::string* error);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  bool Windowed() const { return window != nullptr; }
  // Feeds the window's events to the run; false once the window was closed.
  bool PumpEvents();
  // One frame of the run, timed.
  void RunFrame();
  // A PNG of the next frame as drawn.
  void TakeScreenshot(const std::filesystem::path& file);
  // A PNG of the current state, drawn now.
  void ScreenshotNow(const std::filesystem::path& file);
  // Whether `file` can be written, checked before the run starts.
  static bool CanWrite(const std::filesystem::path& file, std::string* error);
  bool PicturesFailed() const { return picturesFailed; }
  void LogFrameTimes() const;

 private:
  FrontEnd(platform::Runtime& runtime, platform::Log& programLog);
  // Draws from now on into a new offscreen context of the screen's size.
  bool AttachHeadless(const std::optional<std::filesystem::path>& fontsDir, std::string* error);
  void Write(const std::filesystem::path& file, const platform::Texture2D* picture);

  platform::Runtime& runtime;
  platform::Log& log;
  std::unique_ptr<platform::SdlWindow> window;
  std::unique_ptr<platform::SdlAudioSink> sound;
  std::unique_ptr<platform::GraphicsContext> headless;
  bool picturesFailed = false;
  std::uint64_t frames = 0;
  std::chrono::steady_clock::duration frameTime{};
};

}  // namespace touchline::app
