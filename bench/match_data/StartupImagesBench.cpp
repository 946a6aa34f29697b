// The start-up image fetch: 300 distinct images from the reference server, each answer held
// back 50 ms, measured in round trips (wall time / 50 ms). Beside it the limit, one image
// (1 round trip), and the naive peer that fetches the 300 one at a time (300 round trips).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "module/common/Settings.h"
#include "module/match/data/DataDispatcher.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "server/ReferenceServer.h"

namespace {

using touchline::DataDispatcher;
namespace platform = touchline::platform;

// Serves both as the server's delay per answer and as the unit of the result: a run that takes 200
// ms reads as 200 / 50 = 4.0 round trips, the limit BenchMain prints BM_StartupImages against.
constexpr std::chrono::milliseconds Latency{50};
constexpr int ImageCount = 300;
constexpr const char* ImagePath = "/files/img/loading.png";
// Caps one run's wait. The one-at-a-time peer needs at least 300 x 50 ms = 15 s, so the cap has to
// stay well above that.
constexpr auto Bound = std::chrono::minutes(5);

// Owns a temporary data folder and the reference server that uses it. A failed start leaves the
// pointer null, so callers test the object before they ask it for URLs.
class Server {
 public:
  Server() {
    // The random suffix keeps two benchmark processes on one machine from sharing, and then
    // deleting, the same folder.
    std::random_device seed;
    folder = std::filesystem::temp_directory_path() /
             ("touchline-bench-images-" + std::to_string(seed()));
    touchline::server::ServerOptions options;
    options.dataDir = folder;
    options.faults.emplace_back(
        ImagePath, touchline::server::Fault{touchline::server::FaultKind::Delay, 503, Latency});
    std::string error;
    server = touchline::server::ReferenceServer::Start(options, &error);
  }
  ~Server() {
    // The server goes first, so that nothing is using the folder when it is deleted. The
    // error_code overload keeps a failed delete from throwing out of the destructor.
    server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  touchline::server::ReferenceServer* operator->() const { return server.get(); }
  explicit operator bool() const { return server != nullptr; }

  // Distinct URLs of one picture: the fault holds back every request of its path.
  std::vector<std::string> Urls(int count) const {
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i) {
      // The query makes each URL a separate key in the lookup, from ?image=0 to ?image=299, while
      // the path stays the one the delay is set on.
      urls.push_back(server->RootUrl() + ImagePath + "?image=" + std::to_string(i));
    }
    return urls;
  }

 private:
  std::filesystem::path folder;
  std::unique_ptr<touchline::server::ReferenceServer> server;
};

Server& SharedServer() {
  // Started on first use and shared by the benchmarks here. They call this ahead of their timing
  // loops, so server start-up is not measured.
  static Server server;
  return server;
}

// One run of the module's image fetch: a fresh runtime, so a fresh lookup.
struct ImageRun {
  // Declared before the runtime, which is built on it; members are destroyed in reverse order, so
  // the clock also outlives the runtime.
  platform::VirtualClock clock;
  platform::Runtime runtime{clock};
  DataDispatcher* dispatcher = nullptr;

  ImageRun() {
    dispatcher = &runtime.CreateObject("MatchData").AddComponent<DataDispatcher>();
    // The component's first frame runs here, before the caller takes its start time.
    runtime.RunFrame();
  }
  ~ImageRun() { runtime.Shutdown(); }

  // Runs frames until no download is in flight; a failed one stays off the lookup.
  void RunUntilSettled() {
    // The deadline is on the real clock because the virtual one moves by a sixtieth of a second
    // per turn, however long the network takes.
    const auto deadline = std::chrono::steady_clock::now() + Bound;
    platform::HttpClient& http = runtime.GetSystem<platform::HttpClient>();
    // Ends at the first check that finds no transfer in flight. Downloads must therefore be under
    // way before the call, and a chain of downloads must start its next one within the frame that
    // ends the last.
    while (http.ActiveTransfers() > 0 && std::chrono::steady_clock::now() < deadline) {
      clock.Advance(1.0 / 60.0);
      runtime.RunFrame();
    }
  }
  std::size_t Missing(std::size_t expected) {
    // Counts on a lookup that began empty and gains one entry per fetched URL: 300 expected with
    // 298 entries gives 2 missing.
    return expected - DataDispatcher::UltimateHeadshotLookup(runtime).size();
  }
};

void ReportRoundTrips(benchmark::State& state, std::chrono::steady_clock::duration total,
                      std::size_t missing) {
  const double seconds = std::chrono::duration<double>(total).count();
  const double roundTrip = std::chrono::duration<double>(Latency).count();
  const double runs = static_cast<double>(state.iterations());
  // Averaged over iterations: 0.4 s in total over 2 runs is 0.4 / 0.05 / 2 = 4 round trips each.
  state.counters["round_trips"] = benchmark::Counter(seconds / roundTrip / runs);
  state.counters["images_missing"] = benchmark::Counter(static_cast<double>(missing) / runs);
}

// Starts a task for each URL before running any further frame, so the downloads can overlap, then
// pumps frames until they settle. The round trips come from its own total, which leaves out
// building and shutting down the ImageRun.
void FetchConcurrently(benchmark::State& state, int count) {
  Server& server = SharedServer();
  if (!server) {
    state.SkipWithError("the reference server did not start");
    return;
  }
  const std::vector<std::string> urls = server.Urls(count);
  std::chrono::steady_clock::duration total{};
  std::size_t missing = 0;
  for (auto _ : state) {
    ImageRun run;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& url : urls) {
      run.dispatcher->StartTask(run.dispatcher->GetTexture2DFromURL(url));
    }
    run.RunUntilSettled();
    total += std::chrono::steady_clock::now() - start;
    missing += run.Missing(urls.size());
  }
  ReportRoundTrips(state, total, missing);
}

void BM_StartupImages(benchmark::State& state) {
  FetchConcurrently(state, ImageCount);
}
// Real time is used because the run is mostly waiting, which costs little CPU time. One iteration
// is enough, as the fixed delay dominates.
BENCHMARK(BM_StartupImages)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartupImages_OneImageLimit(benchmark::State& state) {
  FetchConcurrently(state, 1);
}
BENCHMARK(BM_StartupImages_OneImageLimit)
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The naive peer: each download waits for the one before.
platform::Task OneAtATime(DataDispatcher& dispatcher, const std::vector<std::string>& urls) {
  // Each co_await holds the loop until that download is done, so the delays add up. Both
  // parameters are references kept across suspensions: the dispatcher and the URL list must
  // outlive the task.
  for (const std::string& url : urls) co_await dispatcher.GetTexture2DFromURL(url);
}

void BM_StartupImages_OneAtATimePeer(benchmark::State& state) {
  Server& server = SharedServer();
  if (!server) {
    state.SkipWithError("the reference server did not start");
    return;
  }
  const std::vector<std::string> urls = server.Urls(ImageCount);
  std::chrono::steady_clock::duration total{};
  std::size_t missing = 0;
  for (auto _ : state) {
    ImageRun run;
    const auto start = std::chrono::steady_clock::now();
    run.dispatcher->StartTask(OneAtATime(*run.dispatcher, urls));
    run.RunUntilSettled();
    total += std::chrono::steady_clock::now() - start;
    missing += run.Missing(urls.size());
  }
  ReportRoundTrips(state, total, missing);
}
BENCHMARK(BM_StartupImages_OneAtATimePeer)
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
