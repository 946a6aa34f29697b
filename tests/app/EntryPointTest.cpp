/*
 * Plays one scripted walk through the portal twice, once in the program with its phone bridge and
 * once in a host built here on the module's entry point, and expects the same bridge calls and
 * analytics lines in the same order. The program's side is read from its output, the host's from a
 * recording bridge and a log callback. Each walk has a data folder of its own, so they can run at
 * the same time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <mutex>

#include "app/HostCallLine.h"
#include "app/Script.h"
#include "module/embed/Module.h"
#include "module/embed/PreferenceKeys.h"
#include "platform/host/RecordingHostBridge.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/PreferenceStore.h"
#include "server/ReferenceServer.h"
#include "tests/app/ProgramRunner.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

// The portal's splash, onboarding and leaving: each reaches the host's analytics.
constexpr const char* PortalWalk =
    "wait 6.5\n"
    "tap NextButton\n"
    "wait 1\n"
    "tap BackButton\n"
    "wait 0.5\n";

// What reaches the host: the bridge's calls, and the analytics events the bridges log (the
// portal's are logged only).
struct HostSide {
  std::vector<std::string> calls;
  std::vector<std::string> analytics;
};

constexpr std::string_view AnalyticsPrefix = "[NativeAnalytics]";

HostSide FromProgram(const Outcome& run) {
  HostSide side;
  for (const std::string& line : Lines(run.out)) {
    if (line.starts_with("{\"host\":")) side.calls.push_back(line);
  }
  for (const std::string& line : Lines(run.err)) {
    // Whatever precedes the prefix on the line is cut off, so "x [NativeAnalytics] y" becomes
    // "[NativeAnalytics] y" and compares with the bare message the host's log callback receives.
    if (const auto at = line.find(AnalyticsPrefix); at != std::string::npos) {
      side.analytics.push_back(line.substr(at));
    }
  }
  return side;
}

// The same walk by a host of its own: its server, its preference store with the keys the
// program writes for the portal and the demo fan, and a recording bridge, through the entry point.
HostSide WalkThroughTheEntryPoint(const std::filesystem::path& data, std::string* failure) {
  server::ServerOptions serverOptions;
  serverOptions.dataDir = data / "server";
  auto server = server::ReferenceServer::Start(serverOptions, failure);
  if (!server) return {};
  Settings settings = Settings::ForServerRoot(server->RootUrl());
  // The server checks signatures with its own secrets, so the settings must carry the same ones.
  settings.gameServerSecret = server->GetSecrets().gameServerSecret;
  settings.seasonServerSecret = server->GetSecrets().seasonServerSecret;

  std::shared_ptr<platform::PreferenceStore> preferences =
      platform::PreferenceStore::Open(data, failure);
  if (!preferences) return {};
  preferences->SetInt(PreferenceKeys::SceneId, settings.RouteNamed("portal")->sceneId);
  preferences->SetString(PreferenceKeys::UserName, "Demo Fan");
  preferences->SetString(PreferenceKeys::Email, "demo.fan@example.com");
  preferences->SetString(PreferenceKeys::UserId, "demo-fan-0001");
  preferences->SetString(PreferenceKeys::FacePaintUrl, server->BundlesUrl());

  auto bridge = std::make_shared<platform::RecordingHostBridge>();
  HostSide side;
  std::mutex logged;
  ModuleOptions options;
  options.hostBridge = bridge;
  options.dataFolder = data;
  options.log = [&](platform::Log::Level, std::string_view message) {
    // The lock keeps the list whole should messages come from several threads at once.
    const std::lock_guard lock(logged);
    if (message.starts_with(AnalyticsPrefix)) side.analytics.emplace_back(message);
  };
  auto module = Module::Open(std::move(options), failure);
  if (!module || !module->Start(settings, preferences, failure)) return {};

  app::ScriptPlayer player(*app::ParseScript(PortalWalk, failure), {});
  // The script's waits add up to 8 seconds; the bound ends a walk that keeps running without
  // getting to its end.
  const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  platform::PacedFrameLoop loop;
  loop.Run([&] {
    return std::chrono::steady_clock::now() < bound && player.BeforeFrame(module->Runtime()) &&
           module->RunFrame();
  });
  if (!player.Error().empty()) *failure = player.Error();
  // A failed quit replaces a script error noted above, so only one of them is reported.
  if (!module->Quit()) *failure = "the walk did not quit back to the host";
  // Closed before the calls are read, so that what the module does while shutting down is part of
  // the result.
  module.reset();
  for (const auto& call : bridge->Calls()) side.calls.push_back(app::HostCallLine(call));
  return side;
}

TEST(EntryPointTest, AHostSeesTheSameBridgeCallsAsTheProgramsPhoneBridge) {
  TempFolder folder;
  const std::filesystem::path script = folder.Path() / "walk.txt";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before the program starts.
  std::ofstream(script) << PortalWalk;
  // Both walks at once: each runs in real time.
  auto programRun = std::async(std::launch::async, [&] {
    return RunProgram({"run", "--experience", "portal", "--phone-bridge", "--headless",
                       "--data-dir", (folder.Path() / "program").string(), "--script",
                       script.string()});
  });
  std::string failure;
  const HostSide host = WalkThroughTheEntryPoint(folder.Path() / "host", &failure);
  const Outcome run = programRun.get();
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const HostSide program = FromProgram(run);
  // Two empty lists would be equal too; this makes sure that there was something to compare.
  ASSERT_FALSE(program.analytics.empty()) << run.err;
  ASSERT_TRUE(failure.empty()) << failure;
  EXPECT_EQ(host.calls, program.calls);
  EXPECT_EQ(host.analytics, program.analytics);
}

}  // namespace
}  // namespace touchline::testing
