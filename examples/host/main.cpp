// A host app of its own: example-host SERVER_URL DATA_DIR [SECONDS]. It writes the fan's keys,
// opens the match game headless against a reference server and runs it for a few seconds or
// until the module quits back. The signing secrets come from TOUCHLINE_GAME_SECRET and
// TOUCHLINE_SEASON_SECRET. Exit code 0, or 1 when the module could not start or logged an error.
#include <atomic>
#include <chrono>
#include <iostream>
#include <string>

#include "module/embed/Module.h"
#include "module/embed/PreferenceKeys.h"
#include "platform/storage/PreferenceStore.h"

namespace tl = touchline;
using tl::platform::HostValue;

// The app's own code behind the module's calls (a phone app forwards them to its analytics).
class PrintingBridge final : public tl::platform::HostBridge {
 public:
  bool IsPhonePlatform() const override { return true; }
  HostValue CurrentActivity() override { return HostValue::Object(1); }
  HostValue CallStatic(std::string_view type, std::string_view method,
                       const std::vector<HostValue>&) override {
    std::cout << "host call: " << type << '.' << method << '\n';
    return HostValue::Object(++objects);
  }
  HostValue NewInstance(std::string_view) override { return HostValue::Object(++objects); }
  HostValue CallMethod(const HostValue&, std::string_view method,
                       const std::vector<HostValue>&) override {
    std::cout << "host call: " << method << '\n';
    return HostValue::Null();
  }

 private:
  std::uint64_t objects = 1;
};

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: example-host SERVER_URL DATA_DIR [SECONDS]\n";
    return 2;
  }
  const std::filesystem::path dataDir = argv[2];
  const auto seconds = std::chrono::duration<double>(argc > 3 ? std::stod(argv[3]) : 5.0);
  tl::Settings settings = tl::Settings::ForServerRoot(argv[1]);
  tl::ApplySecretsFromEnvironment(settings);

  std::string error;
  std::shared_ptr<tl::platform::PreferenceStore> preferences =
      tl::platform::PreferenceStore::Open(dataDir, &error);
  if (!preferences) {
    std::cerr << "example-host: " << error << '\n';
    return 1;
  }
  preferences->SetInt(tl::PreferenceKeys::SceneId, settings.RouteNamed("match")->sceneId);
  preferences->SetString(tl::PreferenceKeys::UserName, "Example Fan");
  preferences->SetString(tl::PreferenceKeys::Email, "example.fan@example.com");
  preferences->SetString(tl::PreferenceKeys::UserId, "example-fan-1");

  std::atomic<int> errors = 0;
  tl::ModuleOptions options;
  options.hostBridge = std::make_shared<PrintingBridge>();
  options.dataFolder = dataDir;
  options.log = [&errors](tl::platform::Log::Level level, std::string_view message) {
    if (level == tl::platform::Log::Level::Error) ++errors;
    std::cerr << tl::platform::Log::PrintedLines(level, message);
  };
  options.onQuit = [] { std::cout << "the module quit back to the host\n"; };
  auto module = tl::Module::Open(std::move(options), &error);
  if (!module || !module->Start(settings, preferences, &error)) {
    std::cerr << "example-host: " << error << '\n';
    return 1;
  }

  const auto end = std::chrono::steady_clock::now() + seconds;
  tl::platform::PacedFrameLoop loop;
  loop.Run([&] { return module->RunFrame() && std::chrono::steady_clock::now() < end; });
  std::cout << "ran " << seconds.count() << " s, " << errors << " errors logged\n";
  return errors == 0 ? 0 : 1;
}
