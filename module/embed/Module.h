#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "module/common/Settings.h"
#include "platform/host/HostBridge.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"

namespace touchline::platform {
class AudioSink;
class GraphicsContext;
class PreferenceStore;
class Runtime;
}  // namespace touchline::platform

namespace touchline {

// What the module runs on, given by the host when it opens the module.
struct ModuleOptions {
  // The host's own code, behind the module's calls into it; null: the desktop's bridge, which
  // forwards nothing.
  std::shared_ptr<platform::HostBridge> hostBridge;
  // Where the save store, the bundle cache and the persistent data folder ("files", which keeps
  // the portal's last photo) live, and the preference store when the host does not bring one.
  std::filesystem::path dataFolder;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // An OpenGL 3.3 core context to draw into, kept alive by the host until the module is gone;
  // null: headless, without any GL.
  platform::GraphicsContext* graphics = nullptr;
  // Draw every frame that changes what shows and present it, leaving the last picture up
  // otherwise (a window), or draw only the frames a picture is taken of (offscreen).
  bool drawEveryFrame = true;
  // Without `graphics`: makes a context of the given size the first time the module needs to
  // draw for itself (a camera's picture it reads back, such as the portal's photo), kept alive
  // by the host until the module is gone; null or a null result: no such pictures.
  std::function<platform::GraphicsContext*(int width, int height, std::string* error)>
      graphicsOnDemand;
  // Where the module's sound goes (the host's audio device), kept alive by the host until the
  // module is gone; null: silent, the sound still mixed on the frames' time.
  platform::AudioSink* sound = nullptr;
  // A folder of SVG art in place of the module's own, which is compiled in.
  std::filesystem::path artFolder;
  // A folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf; empty: fontconfig. Read only
  // when there is a context to draw into.
  std::filesystem::path fontsFolder;
  // The frames' time; null: a steady clock.
  platform::FrameClock* clock = nullptr;
  // Where the module's log lines go (from any thread); null: stderr, after the level's name.
  platform::Log::Sink log;
  // Links the fan taps go to the desktop's browser; otherwise they are only recorded.
  bool openLinksInBrowser = false;
  // Photos saved go to the desktop's pictures folder and shared ones are shown in its file
  // manager; otherwise both are only recorded.
  bool photosToDesktop = false;
  // Called once, after the frame in which the module quit back to the host.
  std::function<void()> onQuit;
};

// The module inside a host application. Open it, start it with the settings and the
// preference store the host wrote its keys into (see PreferenceKeys.h), then run frames: one
// at a time from the host's loop, through a FrameLoop, or on a paced loop of its own, until it
// quits back to the host. Everything happens on the thread that opened it.
class Module {
 public:
  // The scenes, the art and, with a context, the fonts and the renderer. Nothing and the
  // reason when one of them fails; nothing is written either way.
  static std::unique_ptr<Module> Open(ModuleOptions options, std::string* error);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Why Start would refuse the settings' routing table (a route to no scene), if it would.
  std::optional<std::string> CheckRoutes(const Settings& settings) const;
  // Opens the save store, hands the module its settings and the host's preference store (null:
  // the data folder's own) and loads the first scene. False and the reason when the settings
  // are unusable or a store does not open; nothing is written before the settings are checked.
  bool Start(Settings settings, std::shared_ptr<platform::PreferenceStore> preferences,
             std::string* error);

  // Runs one frame; false once the module has quit back to the host (or was never started).
  bool RunFrame();
  // Runs frames on `loop` until the module quits.
  void Run(platform::FrameLoop& loop);
  // Runs frames on a paced loop of its own until the module quits.
  void Run();
  bool Quit() const;

  // Input, taken in at the start of the next frame. Positions are screen pixels with the
  // origin at the bottom left; the primary pointer is a finger or the mouse.
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y);
  // Relative mouse motion in pixels, right and up positive.
  void MouseMotion(float dx, float dy);
  // Escape is the device's back key.
  void KeyDown(platform::KeyCode key);
  void KeyUp(platform::KeyCode key);
  // The screen (or the host's view) changed size.
  void ResizeScreen(int width, int height);
  // The host's app went to the background (true) or came back (false): while it is away the
  // match game asks its servers for nothing new.
  void Pause(bool paused);
  // The shape (width over height) the module's screens are laid out for, a portrait phone's. A
  // host whose view has another shape gives the module a screen of this shape, centred, and
  // fills the rest with SurroundColor (red, green and blue from 0 to 1).
  static float ScreenAspect();
  static std::array<float, 3> SurroundColor();

  // The runtime underneath, for tools built with the module's sources (the desktop program's
  // scripts, dumps and pictures); its headers are not part of the installed package.
  platform::Runtime& Runtime();

 private:
  struct State;
  Module();

  std::unique_ptr<State> state;
};

}  // namespace touchline
