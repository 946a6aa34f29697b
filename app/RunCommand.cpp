#include "app/RunCommand.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/FrontEnd.h"
#include "app/HostCallLine.h"
#include "app/SceneDump.h"
#include "app/Script.h"
#include "module/common/Settings.h"
#include "module/embed/Module.h"
#include "module/embed/PreferenceKeys.h"
#include "platform/host/RecordingHostBridge.h"
#include "platform/json/ProcessStateRegistry.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/DurableFile.h"
#include "platform/storage/NewEntries.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveStore.h"
#include "server/ReferenceServer.h"

namespace touchline::app {

namespace {

constexpr const char* DemoUserName = "Demo Fan";
constexpr const char* DemoEmail = "demo.fan@example.com";
constexpr const char* DemoUserId = "demo-fan-0001";
constexpr int InterruptedExit = 130;  // 128 + SIGINT, as shells report it

std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
  interrupted = true;
}

void PrintLog(platform::Log::Level level, std::string_view message) {
  std::cerr << platform::Log::PrintedLines(level, message);
}

int StartFailure(const std::string& message) {
  std::cerr << "touchline: " << message << '\n';
  return 2;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Where dumps go: a file, or standard output for "-" or when only the script asks for them. A
// file gets them all at the end of the run, written whole or not at all.
class DumpTarget {
 public:
  // Whether the file can be written, found without creating it.
  static bool Check(const std::optional<std::string>& target, std::string* error) {
    if (!target || *target == "-" || platform::CanWriteFile(*target)) return true;
    *error = "cannot write dump file " + *target;
    return false;
  }
  explicit DumpTarget(const std::optional<std::string>& target)
      : file(target && *target != "-" ? *target : std::optional<std::string>()) {}
  void WriteLine(const std::string& line) {
    if (file) {
      lines += line;
      lines += '\n';
      return;
    }
    std::cout << line << '\n';
    std::cout.flush();
  }
  // The file's lines, once the run is over.
  bool Finish(std::string* error) {
    return !file ||
           platform::WriteFileDurably(*file, lines, 0644, platform::WhenPresent::Replace, error);
  }

 private:
  std::optional<std::string> file;
  std::string lines;
};

// One run of the module, phase by phase, through the same entry point a host app uses. A phase
// that fails gives the reason the run cannot start. The phases before StartEmbeddedServer only
// read and check (opening the module writes nothing); the server checks its own folder before it
// writes, and the last phase creates the rest. So a start that fails writes nothing: no
// preference file, no server secrets or token, no database, no dump file. Should a write fail
// after all (a full disk), the start takes out what it made, and the data folder is again as it
// was.
class ModuleRun {
 public:
  explicit ModuleRun(const RunOptions& options) : options(options), dumpTarget(options.dump) {
    programLog.AddSink(PrintLog);
  }

  // Settings, script, experience and dump target: everything read from the command line.
  std::optional<std::string> ReadSettings();
  // The window or the headless context when the run is to be seen, and the module opened on
  // it with its scenes and art; every route must open one of the scenes.
  std::optional<std::string> OpenModule();
  // The stores' files as they are (or their folder, when there are none yet), and settings
  // that do not wait for the embedded server.
  std::optional<std::string> CheckStoresAndSettings();
  // The embedded reference server, when wanted; the settings then point at it.
  std::optional<std::string> StartEmbeddedServer();
  // The preference store with the keys the host writes, all of them or none, then the module
  // started on them.
  std::optional<std::string> OpenStoresAndWriteHostKeys();
  // After a failed start: what the writing phases made goes again.
  void Abandon();
  // Frames until the module quits, the time runs out, the script ends or a signal arrives.
  void RunFrames();
  // The closing dump and log lines; the exit code.
  int Finish();

 private:
  const RunOptions& options;
  platform::Log programLog;
  Settings settings;
  std::optional<std::vector<ScriptCommand>> script;
  std::optional<int> sceneId;
  DumpTarget dumpTarget;
  std::optional<platform::NewEntries> made;
  std::unique_ptr<server::ReferenceServer> embedded;
  platform::SteadyClock clock;
  // The front end outlives the module, which draws into its context.
  std::unique_ptr<FrontEnd> frontEnd;
  std::unique_ptr<Module> module;
  SceneDump dump;
  std::optional<ScriptPlayer> player;
  bool windowClosed = false;
};

std::optional<std::string> ModuleRun::ReadSettings() {
  std::string error;
  if (options.settingsFile) {
    auto loaded = LoadSettingsFile(*options.settingsFile, &error);
    if (!loaded) return error;
    settings = std::move(*loaded);
  } else if (!options.embeddedServer) {
    return "--no-server needs --settings FILE with the servers' URLs and secrets";
  } else {
    settings.routes = Settings::StandardRoutes();
  }

  if (options.script) {
    const auto text = ReadFile(*options.script);
    if (!text) return "cannot read script " + options.script->string();
    script = ParseScript(*text, &error);
    if (!script) return error;
  }

  sceneId = options.sceneId;
  if (options.experience) {
    const SceneRoute* route = settings.RouteNamed(*options.experience);
    if (route == nullptr) {
      std::string names;
      for (const SceneRoute& r : settings.routes) names += (names.empty() ? "" : ", ") + r.name;
      return "unknown experience '" + *options.experience + "' (known: " + names + ")";
    }
    sceneId = route->sceneId;
  }

  if (!DumpTarget::Check(options.dump, &error)) return error;
  return std::nullopt;
}

std::optional<std::string> ModuleRun::StartEmbeddedServer() {
  made.emplace(options.dataDir);
  if (options.embeddedServer) {
    server::ServerOptions serverOptions;
    serverOptions.port = options.serverPort;
    // The same port as last time keeps the URLs, the keys of the cached pictures and clips.
    serverOptions.reusePort = options.serverPort == 0;
    serverOptions.dataDir = options.dataDir / "server";
    serverOptions.log = &programLog;
    serverOptions.liveDemo = options.liveDemo;
    std::string error;
    embedded = server::ReferenceServer::Start(serverOptions, &error);
    if (!embedded) return "the embedded server did not start: " + error;
    settings.PointAt(embedded->RootUrl());
    settings.gameServerSecret = embedded->GetSecrets().gameServerSecret;
    settings.seasonServerSecret = embedded->GetSecrets().seasonServerSecret;
    programLog.Info("embedded server at " + embedded->RootUrl());
  }
  return std::nullopt;
}

std::optional<std::string> ModuleRun::OpenModule() {
  FrontEndOptions wanted;
  wanted.window = !options.headless;
  wanted.pictures = options.screenshot.has_value() ||
                    (script && std::any_of(script->begin(), script->end(), [](const auto& c) {
                       return c.kind == ScriptCommand::Kind::Screenshot;
                     }));
  std::string error;
  frontEnd =
      FrontEnd::Open(wanted, {options.screenWidth, options.screenHeight}, programLog, &error);
  if (!frontEnd) return error;

  ModuleOptions moduleOptions;
  if (options.phoneBridge) {
    auto bridge = std::make_shared<platform::RecordingHostBridge>();
    bridge->OnCall = [](const platform::RecordingHostBridge::Call& call) {
      std::cout << HostCallLine(call) << std::endl;
    };
    moduleOptions.hostBridge = bridge;
  }
  moduleOptions.dataFolder = options.dataDir;
  moduleOptions.screenWidth = frontEnd->StartScreen().width;
  moduleOptions.screenHeight = frontEnd->StartScreen().height;
  moduleOptions.graphics = frontEnd->Context();
  moduleOptions.drawEveryFrame = frontEnd->Windowed();
  moduleOptions.sound = frontEnd->Sound();
  moduleOptions.artFolder = options.assetsDir.value_or("");
  moduleOptions.fontsFolder = options.fontsDir.value_or("");
  moduleOptions.clock = &clock;
  moduleOptions.log = PrintLog;
  // A person at a window gets the browser; every other run only records the links.
  moduleOptions.openLinksInBrowser = frontEnd->Windowed();
  moduleOptions.photosToDesktop = frontEnd->Windowed();
  if (moduleOptions.graphics == nullptr) {
    FrontEnd* front = frontEnd.get();
    moduleOptions.graphicsOnDemand = [front](int width, int height, std::string* why) {
      return front->MakeHeadless(width, height, why);
    };
  }
  module = Module::Open(std::move(moduleOptions), &error);
  if (!module) return error;
  frontEnd->Bind(*module);
  if (auto problem = module->CheckRoutes(settings)) return problem;

  if (script) {
    player.emplace(
        std::move(*script), [this] { dumpTarget.WriteLine(dump.Write(module->Runtime())); },
        [this](const std::string& file) { frontEnd->TakeScreenshot(file); });
  }
  if (options.screenshot && !frontEnd->CanWrite(*options.screenshot, &error)) return error;
  return std::nullopt;
}

std::optional<std::string> ModuleRun::CheckStoresAndSettings() {
  std::string error;
  if (!platform::PreferenceStore::Check(options.dataDir, &error) ||
      !platform::SaveStore::Check(options.dataDir, &error)) {
    return error;
  }
  // The embedded server brings its own secrets; everything else is final already.
  const auto problems =
      options.embeddedServer ? settings.ProblemsBesidesSecrets() : settings.Problems();
  if (!problems.empty()) return "settings: " + problems.front();
  return std::nullopt;
}

std::optional<std::string> ModuleRun::OpenStoresAndWriteHostKeys() {
  namespace Keys = PreferenceKeys;
  std::string error;
  std::shared_ptr<platform::PreferenceStore> preferences =
      platform::PreferenceStore::Open(options.dataDir, &error);
  if (!preferences) return error;

  // The host's side of the contract: the keys it writes before starting the module. A run on
  // keys it could not write would be the previous user's, in the previous experience.
  const bool anyUser = options.userName || options.email || options.userId;
  const bool written = preferences->WriteTogether(
      [&](platform::PreferenceStore& keys) {
        return (!sceneId || keys.SetInt(Keys::SceneId, *sceneId)) &&
               keys.SetString(Keys::UserName,
                              anyUser ? options.userName.value_or("") : DemoUserName) &&
               keys.SetString(Keys::Email, anyUser ? options.email.value_or("") : DemoEmail) &&
               keys.SetString(Keys::UserId, anyUser ? options.userId.value_or("") : DemoUserId) &&
               (!options.configUrl || keys.SetString(Keys::ConfigUrl, *options.configUrl)) &&
               // The embedded server's port can change from run to run, so its bundles' base is
               // written anew.
               (!embedded || keys.SetString(Keys::FacePaintUrl, embedded->BundlesUrl()));
      },
      &error);
  if (!written) {
    return "cannot write the host's keys to " +
           (options.dataDir / platform::PreferenceStore::FileName).string() + ": " + error;
  }
  if (!module->Start(settings, std::move(preferences), &error)) return error;
  return std::nullopt;
}

void ModuleRun::Abandon() {
  if (!made) return;
  // The files are closed before they go.
  player.reset();
  module.reset();
  embedded.reset();
  made->Remove();
}

void ModuleRun::RunFrames() {
  platform::Runtime& runtime = module->Runtime();
  interrupted = false;
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
  bool scriptRunning = player.has_value();
  // A headless run that was only asked for a picture ends once it is taken.
  const bool endAfterPicture =
      options.screenshot && !frontEnd->Windowed() && !options.seconds && !player;
  std::optional<double> shotAt = options.screenshotAt;
  if (endAfterPicture && !shotAt) shotAt = 0;
  bool screenshotDue = options.screenshot && shotAt;
  // --seconds and --at count from the first frame: opening a window or a GL context can take
  // seconds on a loaded machine, and none of that time was seen.
  const double firstFrame = clock.Seconds();
  auto runSeconds = [&] { return clock.Seconds() - firstFrame; };
  platform::PacedFrameLoop loop;
  loop.Run([&] {
    if (interrupted) return false;
    if (options.seconds && runSeconds() >= *options.seconds) return false;
    if (!frontEnd->PumpEvents()) {
      windowClosed = true;
      return false;
    }
    // Without --seconds a script ends the run, in a window as headless.
    if (scriptRunning) {
      scriptRunning = player->BeforeFrame(runtime);
      if (!scriptRunning && !options.seconds) return false;
    }
    if (screenshotDue && runSeconds() >= *shotAt) {
      frontEnd->TakeScreenshot(*options.screenshot);
      screenshotDue = false;
    }
    if (!frontEnd->RunFrame()) return false;
    return !(endAfterPicture && !screenshotDue);
  });
  frontEnd->TakeMissedPictures();
  if (player) {
    for (const auto& [file, line] : player->ScreenshotsNotReached()) {
      frontEnd->PictureNotTaken(file, "the run ended before script line " + std::to_string(line));
    }
  }
  if (screenshotDue) {
    char when[96];
    std::snprintf(when, sizeof when, "the run ended after %.1f s, before --at %g", runSeconds(),
                  *shotAt);
    frontEnd->PictureNotTaken(*options.screenshot, when);
  }
  // Without a time, the picture shows the end of the run.
  if (options.screenshot && !shotAt) frontEnd->ScreenshotNow(*options.screenshot);
}

int ModuleRun::Finish() {
  platform::Runtime& runtime = module->Runtime();
  if (options.dump) dumpTarget.WriteLine(dump.Write(runtime));
  std::string dumpError;
  const bool dumped = dumpTarget.Finish(&dumpError);
  if (options.verbose) frontEnd->LogFrameTimes();
  const bool picturesFailed = frontEnd->PicturesFailed();
  const std::string summary = runtime.GetContext().Get<platform::ProcessStateRegistry>().Summary();
  programLog.Info("ended in scene '" + runtime.ActiveSceneName() + "'" +
                  (summary.empty() ? "" : " with " + summary));
  const bool quit = module->Quit();
  const std::string scriptError = player ? player->Error() : std::string();
  // The player watches the module's log, so it goes first.
  player.reset();
  module.reset();
  frontEnd.reset();
  if (embedded) embedded->Stop();

  if (!scriptError.empty()) {
    std::cerr << "touchline: " << scriptError << '\n';
    return 1;
  }
  if (!dumped) {
    std::cerr << "touchline: " << dumpError << '\n';
    return 1;
  }
  if (interrupted) return InterruptedExit;
  if (picturesFailed) return 1;
  programLog.Info(windowClosed ? "the window was closed"
                  : quit       ? "the module quit back to the host"
                               : "the run's time is over");
  return 0;
}

}  // namespace

int RunModule(const RunOptions& options) {
  ModuleRun run(options);
  for (auto phase :
       {&ModuleRun::ReadSettings, &ModuleRun::OpenModule, &ModuleRun::CheckStoresAndSettings,
        &ModuleRun::StartEmbeddedServer, &ModuleRun::OpenStoresAndWriteHostKeys}) {
    if (const auto failure = (run.*phase)()) {
      run.Abandon();
      return StartFailure(*failure);
    }
  }
  run.RunFrames();
  return run.Finish();
}

}  // namespace touchline::app
