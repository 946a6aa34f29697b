/*
 * Wires the runtime to what the host provides and drives it through its life: open, start, frames,
 * shutdown. Open prepares scenes, art and drawing without touching the data folder's stores; Start
 * checks the settings, opens the stores, hands both to the runtime's context and loads the launch
 * scene. After that each frame passes through RunFrame, whichever loop calls it, and its false
 * result ends the run. The methods share one heap-held state, whose runtime also receives the
 * input.
 */
#include "module/embed/Module.h"

#include <iostream>

#include "module/common/Look.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/bundles/BundleSettings.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/PersistentData.h"
#include "platform/device/PhotoGallery.h"
#include "platform/device/ShareSheet.h"
#include "platform/host/HostConnection.h"
#include "platform/media/AudioSystem.h"
#include "platform/media/MediaSettings.h"
#include "platform/media/VideoFrameBudget.h"
#include "platform/net/HttpClient.h"
#include "platform/render/FontFiles.h"
#include "platform/render/PictureBudget.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/SpriteLibrary.h"

namespace touchline {

namespace {

void PrintToStderr(platform::Log::Level level, std::string_view message) {
  std::cerr << platform::Log::PrintedLines(level, message);
}

}  // namespace

// Member order matters: the runtime is declared after the options and the clock, so it is
// destroyed before them while it may still use either.
struct Module::State {
  ModuleOptions options;
  platform::SteadyClock steadyClock;
  std::unique_ptr<platform::Runtime> runtime;
  // Set only at the end of a successful Start, so a refused Start can be tried again with other
  // settings.
  bool started = false;
  bool quitReported = false;
};

// The runtime is still null here. Open creates it straight away, and the other methods, the
// destructor included, dereference it without a check.
Module::Module() : state(std::make_unique<State>()) {}

// Shutdown comes first, while the renderer and the sound sink are still attached. This also runs
// when Open fails halfway, so either system may be absent.
Module::~Module() {
  platform::Runtime& runtime = *state->runtime;
  runtime.Shutdown();
  // The renderer's GL objects go while the host's context is still there.
  if (auto* render = runtime.FindSystem<platform::RenderSystem>()) {
    // The on-demand callback is dropped before detaching, so nothing can make a new context
    // afterwards.
    render->SetAttachOnDemand({});
    render->Detach();
  }
  if (auto* mixer = runtime.FindSystem<platform::AudioSystem>()) mixer->SetSink(nullptr);
}

// Each early return destroys the half-built module through its destructor. `error` must not be
// null, as the art failure reads it back to put a prefix before it.
std::unique_ptr<Module> Module::Open(ModuleOptions options, std::string* error) {
  std::unique_ptr<Module> module(new Module());
  State& s = *module->state;
  s.options = std::move(options);
  // The parameter has been moved from, so everything below reads the stored copy, which lives as
  // long as the module.
  const ModuleOptions& o = s.options;
  s.runtime = std::make_unique<platform::Runtime>(o.clock ? *o.clock : s.steadyClock);
  platform::Runtime& runtime = *s.runtime;
  runtime.GetLog().AddSink(o.log ? o.log : PrintToStderr);
  runtime.GetScreen() = {o.screenWidth, o.screenHeight};
  // Registered here rather than in Start, so CheckRoutes can be asked before the module starts.
  scenes::RegisterModuleScenes(runtime);
  if (o.hostBridge) runtime.GetContext().Get<platform::HostConnection>().bridge = o.hostBridge;
  runtime.GetContext().Get<platform::LinkOpener>().SetMode(
      o.openLinksInBrowser ? platform::LinkOpener::Mode::Launch
                           : platform::LinkOpener::Mode::Record);
  runtime.GetContext().Get<platform::PhotoGallery>().SetMode(
      o.photosToDesktop ? platform::PhotoGallery::Mode::Save
                        : platform::PhotoGallery::Mode::Record);
  runtime.GetContext().Get<platform::ShareSheet>().SetMode(
      o.photosToDesktop ? platform::ShareSheet::Mode::Reveal : platform::ShareSheet::Mode::Record);

  // The art is rendered for the screen the run starts on.
  platform::SpriteLibrary& art = platform::SpriteLibrary::Of(runtime);
  if (!o.artFolder.empty()) art.SetFolder(o.artFolder);
  if (!art.LoadAll(error)) {
    *error = "art: " + *error;
    return nullptr;
  }
  // Has to follow LoadAll, because the ring's sprite comes out of the loaded art.
  platform::KeyboardFocus& focus = runtime.GetSystem<platform::KeyboardFocus>();
  focus.ringSprite = art.Get("focus_ring");
  focus.ringColor = Look::Gold;

  if (o.sound != nullptr) runtime.GetSystem<platform::AudioSystem>().SetSink(o.sound);

  // A given context wins over graphicsOnDemand and is attached at once, so missing fonts fail Open
  // here. On demand, they only fail the later attempt to draw.
  if (o.graphics != nullptr) {
    const auto fonts = platform::FindFontFiles(o.fontsFolder, error);
    if (!fonts) return nullptr;
    if (!runtime.GetSystem<platform::RenderSystem>().Attach(*o.graphics, *fonts, o.drawEveryFrame,
                                                            error)) {
      return nullptr;
    }
  } else if (o.graphicsOnDemand) {
    // The callback outlives this function, so it captures pointers to the runtime and the options,
    // both held in the module's state, and no locals.
    platform::Runtime* rt = &runtime;
    const ModuleOptions* given = &o;
    runtime.GetSystem<platform::RenderSystem>().SetAttachOnDemand(
        [rt, given](platform::RenderSystem& render, std::string* why) {
          const auto fonts = platform::FindFontFiles(given->fontsFolder, why);
          if (!fonts) return false;
          // The size is read when the context is made, so a ResizeScreen since Open counts. Fonts
          // are looked up before that, so no context is made without them.
          const platform::Screen& screen = rt->GetScreen();
          platform::GraphicsContext* made =
              given->graphicsOnDemand(screen.width, screen.height, why);
          return made != nullptr && render.Attach(*made, *fonts, false, why);
        });
  }
  return module;
}

// Reports the first route, in table order, whose index has no registered scene; an empty table
// passes.
std::optional<std::string> Module::CheckRoutes(const Settings& settings) const {
  for (const SceneRoute& route : settings.routes) {
    if (!state->runtime->HasScene(route.sceneIndex)) {
      return "settings: route '" + route.name + "' opens build index " +
             std::to_string(route.sceneIndex) + ", which no scene has";
    }
  }
  return std::nullopt;
}

bool Module::Start(Settings settings, std::shared_ptr<platform::PreferenceStore> preferences,
                   std::string* error) {
  if (state->started) {
    *error = "the module has started already";
    return false;
  }
  // Only the first problem is passed on. Secrets are checked ahead of sizes and routes, so a wrong
  // secret hides the others until it is corrected.
  if (const auto problems = settings.Problems(); !problems.empty()) {
    *error = "settings: " + problems.front();
    return false;
  }
  if (auto problem = CheckRoutes(settings)) {
    *error = std::move(*problem);
    return false;
  }
  platform::Runtime& runtime = *state->runtime;
  const std::filesystem::path& folder = state->options.dataFolder;
  platform::Stores stores;
  // A write the disk refuses (the picture cache, a saved feed) is said in the module's log.
  platform::StoreOptions logged;
  logged.Logger = &runtime.GetLog();
  // The host's store is used as it is; only without one is a store opened in the data folder.
  stores.preferences = preferences ? std::move(preferences)
                                   : std::shared_ptr<platform::PreferenceStore>(
                                         platform::PreferenceStore::Open(folder, error, logged));
  if (!stores.preferences) return false;
  stores.saves = platform::SaveStore::Open(folder, error, logged);
  if (!stores.saves) return false;
  runtime.GetContext().Get<platform::Stores>() = std::move(stores);
  runtime.GetContext().Get<platform::BundleSettings>().cacheFolder = folder / "bundles";
  platform::PersistentDataOf(runtime).SetFolder(folder / platform::PersistentData::FolderName);
  // Videos and sounds are kept beside them, so a second run plays them without fetching.
  platform::MediaSettings& media = runtime.GetContext().Get<platform::MediaSettings>();
  media.cacheFolder = folder / "media";
  // Here and below, zero leaves the limit already in place. Negative values were refused by
  // Problems() above, so the casts to unsigned types cannot wrap.
  if (settings.mediaCacheBytes > 0) {
    media.maxCacheBytes = static_cast<std::uintmax_t>(settings.mediaCacheBytes);
  }
  if (settings.videoAheadBytes > 0) {
    runtime.GetContext().Get<platform::VideoFrameBudget>().SetLimit(
        static_cast<std::size_t>(settings.videoAheadBytes));
  }
  if (settings.pictureMemoryBytes > 0) {
    runtime.GetContext().Get<platform::PictureBudget>().SetLimit(
        static_cast<std::size_t>(settings.pictureMemoryBytes));
  }

  platform::HttpClient& http = runtime.GetSystem<platform::HttpClient>();
  // Starts from the client's current settings, so the fields not overridden here keep their
  // values.
  platform::HttpSettings httpSettings = http.Settings();
  httpSettings.caBundlePath = settings.caBundle;
  if (settings.httpInFlightBytes > 0) {
    httpSettings.inFlightBudgetBytes = static_cast<std::size_t>(settings.httpInFlightBytes);
  }
  if (settings.httpMaxImageBytes > 0) {
    httpSettings.maxImageBytes = static_cast<std::size_t>(settings.httpMaxImageBytes);
  }
  http.SetSettings(httpSettings);
  // Moved only now because the lines above still read it; it must be in the context before the
  // first scene loads.
  runtime.GetContext().Get<Settings>() = std::move(settings);

  runtime.LoadSceneNow(scenes::Launch);
  state->started = true;
  return true;
}

// Quit is checked before and after the frame. If the tenth frame quits, that call reports it
// through onQuit and returns false, and an eleventh call returns false without running a frame.
bool Module::RunFrame() {
  platform::Runtime& runtime = *state->runtime;
  if (!state->started || runtime.QuitRequested()) return false;
  runtime.RunFrame();
  if (!runtime.QuitRequested()) return true;
  if (!state->quitReported) {
    state->quitReported = true;
    if (state->options.onQuit) state->options.onQuit();
  }
  return false;
}

void Module::Run(platform::FrameLoop& loop) {
  // The lambda holds `this`, so the module must not be destroyed while the loop runs, for instance
  // from onQuit.
  loop.Run([this] { return RunFrame(); });
}

void Module::Run() {
  platform::PacedFrameLoop loop;
  Run(loop);
}

bool Module::Quit() const {
  return state->runtime->QuitRequested();
}

void Module::PointerDown(float x, float y) {
  state->runtime->GetInput().PointerDownAt({x, y});
}

void Module::PointerMove(float x, float y) {
  state->runtime->GetInput().PointerMoveTo({x, y});
}

void Module::PointerUp(float x, float y) {
  state->runtime->GetInput().PointerUpAt({x, y});
}

void Module::MouseMotion(float dx, float dy) {
  state->runtime->GetInput().MoveMouse({dx, dy});
}

void Module::KeyDown(platform::KeyCode key) {
  state->runtime->GetInput().PressKey(key);
}

void Module::KeyUp(platform::KeyCode key) {
  state->runtime->GetInput().ReleaseKey(key);
}

// Static, so a host can work out its view's shape before opening a module.
float Module::ScreenAspect() {
  return Look::CanvasWidth / Look::CanvasHeight;
}

std::array<float, 3> Module::SurroundColor() {
  return {Look::DeepNavy.r, Look::DeepNavy.g, Look::DeepNavy.b};
}

// Changes only the recorded size; the art stays as it was rendered in Open.
void Module::ResizeScreen(int width, int height) {
  state->runtime->GetScreen() = {width, height};
}

void Module::Pause(bool paused) {
  state->runtime->SetPaused(paused);
}

// The reference is valid only as long as the module.
platform::Runtime& Module::Runtime() {
  return *state->runtime;
}

}  // namespace touchline
