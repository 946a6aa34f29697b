#include "app/RunCommand.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "app/FrontEnd.h"
#include "app/SceneDump.h"
#include "app/Script.h"
#include "module/common/Settings.h"
#include "module/scenes/SceneCatalog.h"
#include "platform/bundles/BundleSettings.h"
#include "platform/device/LinkOpener.h"
#include "platform/host/HostConnection.h"
#include "platform/host/RecordingHostBridge.h"
#include "platform/json/JsonEscape.h"
#include "platform/json/ProcessStateRegistry.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "server/ReferenceServer.h"

namespace touchline::app {

namespace {

constexpr auto FramePeriod = std::chrono::microseconds(16667);
constexpr const char* DemoUserName = "Demo Fan";
constexpr const char* DemoEmail = "demo.fan@example.com";
constexpr const char* DemoUserId = "demo-fan-0001";
constexpr int InterruptedExit = 130;  // 128 + SIGINT, as shells report it

std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
  interrupted = true;
}

void PrintLog(platform::Log::Level level, std::string_view message) {
  std::cerr << platform::Log::LevelName(level) << ": " << message << '\n';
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

// Where dumps go: a file, or standard output for "-" or when only the script asks for them.
class DumpTarget {
 public:
  // Whether Open would succeed, found without creating the file.
  static bool Check(const std::optional<std::string>& target, std::string* error) {
    if (!target || *target == "-") return true;
    const std::filesystem::path file(*target);
    std::error_code code;
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const bool writable =
        std::filesystem::exists(file, code)
            ? std::filesystem::is_regular_file(file, code) && ::access(file.c_str(), W_OK) == 0
            : std::filesystem::is_directory(folder, code) &&
                  ::access(folder.c_str(), W_OK | X_OK) == 0;
    if (!writable) *error = "cannot write dump file " + *target;
    return writable;
  }
  bool Open(const std::optional<std::string>& target, std::string* error) {
    if (!target || *target == "-") return true;
    file.open(*target, std::ios::trunc);
    if (!file) *error = "cannot write dump file " + *target;
    return static_cast<bool>(file);
  }
  void WriteLine(const std::string& line) {
    std::ostream& out = file.is_open() ? static_cast<std::ostream&>(file) : std::cout;
    out << line << '\n';
    out.flush();
  }

 private:
  std::ofstream file;
};

std::string CallAsJson(const platform::RecordingHostBridge::Call& call) {
  using Kind = platform::RecordingHostBridge::Call::Kind;
  auto quoted = [](std::string_view text) { return "\"" + platform::JsonEscaped(text) + "\""; };
  auto value = [&](const platform::HostValue& v) {
    switch (v.kind) {
      case platform::HostValue::Kind::String:
        return quoted(v.text);
      case platform::HostValue::Kind::Object:
        return "{\"object\":" + std::to_string(v.handle) + "}";
      default:
        return std::string("null");
    }
  };
  std::string kind = call.kind == Kind::Static        ? "static"
                     : call.kind == Kind::NewInstance ? "new"
                     : call.kind == Kind::Method      ? "method"
                                                      : "currentActivity";
  std::string out = "{\"host\":" + quoted(kind);
  if (!call.className.empty()) out += ",\"class\":" + quoted(call.className);
  if (!call.method.empty()) out += ",\"method\":" + quoted(call.method);
  if (call.kind == Kind::Method) out += ",\"target\":" + value(call.target);
  out += ",\"arguments\":[";
  for (std::size_t i = 0; i < call.arguments.size(); ++i) {
    if (i) out += ',';
    out += value(call.arguments[i]);
  }
  return out + "]}";
}

// One run of the module, phase by phase. A phase that fails gives the reason the run cannot
// start. The phases before StartEmbeddedServer only read and check; the server checks its own
// folder before it writes, and the last phase creates the rest. So a start that fails writes
// nothing: no preference file, no server secrets or token, no database, no dump file.
class ModuleRun {
 public:
  explicit ModuleRun(const RunOptions& options) : options(options) { programLog.AddSink(PrintLog); }

  // Settings, script, experience and dump target: everything read from the command line.
  std::optional<std::string> ReadSettings();
  // The runtime with the module's scenes; every route must open one of them.
  std::optional<std::string> MakeRuntime();
  // The art, and the window or the headless context when the run is to be seen.
  std::optional<std::string> OpenFrontEnd();
  // The stores' files as they are (or their folder, when there are none yet), and settings
  // that do not wait for the embedded server.
  std::optional<std::string> CheckStoresAndSettings();
  // The embedded reference server, when wanted; the settings then point at it.
  std::optional<std::string> StartEmbeddedServer();
  // The dump file and the stores, with the keys the host writes before it starts the module;
  // the runtime gets its settings.
  std::optional<std::string> OpenStoresAndWriteHostKeys();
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
  std::unique_ptr<server::ReferenceServer> embedded;
  platform::SteadyClock clock;
  std::unique_ptr<platform::Runtime> runtime;
  SceneDump dump;
  std::optional<ScriptPlayer> player;
  std::unique_ptr<FrontEnd> frontEnd;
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
  if (options.embeddedServer) {
    server::ServerOptions serverOptions;
    serverOptions.port = options.serverPort;
    serverOptions.dataDir = options.dataDir / "server";
    serverOptions.log = &programLog;
    std::string error;
    embedded = server::ReferenceServer::Start(serverOptions, &error);
    if (!embedded) return "the embedded server did not start: " + error;
    Settings pointed = Settings::ForServerRoot(embedded->RootUrl());
    pointed.routes = settings.routes;
    pointed.caBundle = settings.caBundle;
    pointed.httpInFlightBytes = settings.httpInFlightBytes;
    pointed.httpMaxImageBytes = settings.httpMaxImageBytes;
    pointed.gameServerSecret = embedded->GetSecrets().gameServerSecret;
    pointed.seasonServerSecret = embedded->GetSecrets().seasonServerSecret;
    settings = std::move(pointed);
    programLog.Info("embedded server at " + embedded->RootUrl());
  }
  return std::nullopt;
}

std::optional<std::string> ModuleRun::MakeRuntime() {
  runtime = std::make_unique<platform::Runtime>(clock);
  runtime->GetLog().AddSink(PrintLog);
  runtime->GetScreen() = {options.screenWidth, options.screenHeight};
  scenes::RegisterModuleScenes(*runtime);
  for (const SceneRoute& route : settings.routes) {
    if (!runtime->HasScene(route.sceneIndex)) {
      return "settings: route '" + route.name + "' opens build index " +
             std::to_string(route.sceneIndex) + ", which no scene has";
    }
  }
  if (options.phoneBridge) {
    auto bridge = std::make_shared<platform::RecordingHostBridge>();
    bridge->OnCall = [](const platform::RecordingHostBridge::Call& call) {
      std::cout << CallAsJson(call) << std::endl;
    };
    runtime->GetContext().Get<platform::HostConnection>().bridge = bridge;
  }
  return std::nullopt;
}

std::optional<std::string> ModuleRun::OpenFrontEnd() {
  FrontEndOptions wanted;
  wanted.window = !options.headless;
  wanted.pictures = options.screenshot.has_value() ||
                    (script && std::any_of(script->begin(), script->end(), [](const auto& c) {
                       return c.kind == ScriptCommand::Kind::Screenshot;
                     }));
  wanted.assetsDir = options.assetsDir;
  wanted.fontsDir = options.fontsDir;
  std::string error;
  frontEnd = FrontEnd::Open(*runtime, wanted, programLog, &error);
  if (!frontEnd) return error;
  // A person at a window gets the browser; every other run only records the links.
  runtime->GetContext().Get<platform::LinkOpener>().SetMode(
      frontEnd->Windowed() ? platform::LinkOpener::Mode::Launch
                           : platform::LinkOpener::Mode::Record);
  if (script) {
    player.emplace(
        std::move(*script), [this] { dumpTarget.WriteLine(dump.Write(*runtime)); },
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
  std::string error;
  if (!dumpTarget.Open(options.dump, &error)) return error;
  platform::Stores stores;
  stores.preferences = platform::PreferenceStore::Open(options.dataDir, &error);
  if (!stores.preferences) return error;
  stores.saves = platform::SaveStore::Open(options.dataDir, &error);
  if (!stores.saves) return error;

  // The host's side of the contract: the keys it writes before starting the module.
  platform::PreferenceStore& preferences = *stores.preferences;
  if (sceneId) preferences.SetInt("scene_id", *sceneId);
  const bool anyUser = options.userName || options.email || options.userId;
  preferences.SetString("username", anyUser ? options.userName.value_or("") : DemoUserName);
  preferences.SetString("email", anyUser ? options.email.value_or("") : DemoEmail);
  preferences.SetString("vorn_id", anyUser ? options.userId.value_or("") : DemoUserId);
  if (options.configUrl) preferences.SetString("config_url", *options.configUrl);
  // The embedded server's port changes from run to run, so its bundles' base is written anew.
  if (embedded) preferences.SetString("facepaint_url", embedded->BundlesUrl());
  runtime->GetContext().Get<platform::Stores>() = std::move(stores);
  runtime->GetContext().Get<platform::BundleSettings>().cacheFolder = options.dataDir / "bundles";

  runtime->GetContext().Get<Settings>() = settings;
  platform::HttpClient& http = runtime->GetSystem<platform::HttpClient>();
  platform::HttpSettings httpSettings = http.Settings();
  httpSettings.caBundlePath = settings.caBundle;
  if (settings.httpInFlightBytes > 0) {
    httpSettings.inFlightBudgetBytes = static_cast<std::size_t>(settings.httpInFlightBytes);
  }
  if (settings.httpMaxImageBytes > 0) {
    httpSettings.maxImageBytes = static_cast<std::size_t>(settings.httpMaxImageBytes);
  }
  http.SetSettings(httpSettings);
  return std::nullopt;
}

void ModuleRun::RunFrames() {
  runtime->LoadSceneNow(scenes::Launch);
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
  auto next = std::chrono::steady_clock::now();
  while (!runtime->QuitRequested() && !interrupted) {
    if (options.seconds && clock.Seconds() >= *options.seconds) break;
    if (!frontEnd->PumpEvents()) {
      windowClosed = true;
      break;
    }
    if (scriptRunning) {
      scriptRunning = player->BeforeFrame(*runtime);
      if (!scriptRunning && !options.seconds && !frontEnd->Windowed()) break;
    } else if (!options.seconds && player && !frontEnd->Windowed()) {
      break;
    }
    if (screenshotDue && clock.Seconds() >= *shotAt) {
      frontEnd->TakeScreenshot(*options.screenshot);
      screenshotDue = false;
    }
    frontEnd->RunFrame();
    if (endAfterPicture && !screenshotDue) break;
    next += FramePeriod;
    std::this_thread::sleep_until(next);
  }
  // Without a time, the picture shows the end of the run.
  if (options.screenshot && !shotAt) frontEnd->ScreenshotNow(*options.screenshot);
}

int ModuleRun::Finish() {
  if (options.dump) dumpTarget.WriteLine(dump.Write(*runtime));
  if (options.verbose) frontEnd->LogFrameTimes();
  const bool picturesFailed = frontEnd->PicturesFailed();
  const std::string summary = runtime->GetContext().Get<platform::ProcessStateRegistry>().Summary();
  programLog.Info("ended in scene '" + runtime->ActiveSceneName() + "'" +
                  (summary.empty() ? "" : " with " + summary));
  const bool quit = runtime->QuitRequested();
  runtime->Shutdown();
  frontEnd.reset();
  runtime.reset();
  if (embedded) embedded->Stop();

  if (player && !player->Error().empty()) {
    std::cerr << "touchline: " << player->Error() << '\n';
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
  for (auto phase : {&ModuleRun::ReadSettings, &ModuleRun::MakeRuntime, &ModuleRun::OpenFrontEnd,
                     &ModuleRun::CheckStoresAndSettings, &ModuleRun::StartEmbeddedServer,
                     &ModuleRun::OpenStoresAndWriteHostKeys}) {
    if (const auto failure = (run.*phase)()) return StartFailure(*failure);
  }
  run.RunFrames();
  return run.Finish();
}

}  // namespace touchline::app
