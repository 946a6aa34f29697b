// The reference server under load, on loopback with 36,000 votes stored: a vote's latency
// alone and while 50 clients read the targets feed and the leaderboard as fast as they can
// (in alternating rounds);
// the feed's and the leaderboard's latency with 200 readers at once; and the first requests of
// 36 pictures at once against one alone. Latencies are per request, connect included. Every
// request offers the codings the module's client offers, and the run reports the process's peak
// memory once the loaded server has been through all of it.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/LimitReporter.h"
#include "module/common/RequestSignature.h"
#include "server/ReferenceServer.h"
#include "server/ScenarioGenerator.h"
#include "server/Store.h"

namespace {

namespace server = touchline::server;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t Seed = 1;
constexpr int StoredVotes = 36'000;
constexpr int MeasuredVotes = 1'500;
constexpr int FloodClients = 50;
constexpr int Readers = 200;
constexpr int ReadsPerReader = 20;
constexpr int Pictures = 36;
constexpr const char* FeedPath = "/files/targets.json";
constexpr const char* LeaderboardPath =
    "/game/argame2/scores/leaderboard/Overall?userEmail=fan-7%40fans.invalid";

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// What the module's HTTP client sends: libcurl offers every coding it was built to decode, in
// this order.
std::string ModuleAcceptEncoding() {
  const curl_version_info_data* curl = curl_version_info(CURLVERSION_NOW);
  std::string offered;
  auto offer = [&](int feature, const char* codings) {
    if ((curl->features & feature) == 0) return;
    offered += (offered.empty() ? "" : ", ") + std::string(codings);
  };
  offer(CURL_VERSION_LIBZ, "deflate, gzip");
  offer(CURL_VERSION_BROTLI, "br");
  offer(CURL_VERSION_ZSTD, "zstd");
  return offered;
}

std::vector<std::string> Offered(const server::ScenarioTarget& target) {
  std::vector<std::string> offered;
  for (const server::ScenarioResponse& r : target.responses) {
    if (!r.playerName.empty() && r.playerEnabled) offered.push_back(r.response);
  }
  return offered;
}

class Folder {
 public:
  Folder() {
    std::random_device seed;
    path = std::filesystem::temp_directory_path() /
           ("touchline-bench-server-" + std::to_string(seed()) + std::to_string(seed()));
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::filesystem::path path;
};

std::unique_ptr<server::ReferenceServer> StartServer(const std::filesystem::path& folder) {
  server::ServerOptions options;
  options.dataDir = folder;
  options.seed = Seed;
  std::string error;
  return server::ReferenceServer::Start(options, &error);
}

// A server whose store holds StoredVotes votes on the match targets, written before it starts.
class LoadedServer {
 public:
  LoadedServer() {
    const server::Scenario scenario = server::GenerateScenario(Seed, NowSeconds());
    {
      server::Store store(folder.path);
      store.LoadScenario(scenario, true);
      std::vector<const server::ScenarioTarget*> matches;
      for (const server::ScenarioTarget& target : scenario.targets) {
        if (target.kind == server::TargetKind::Match) matches.push_back(&target);
      }
      const std::int64_t nowMs = NowSeconds() * 1000;
      for (int i = 0; i < StoredVotes; ++i) {
        const server::ScenarioTarget& target =
            *matches[static_cast<std::size_t>(i) % matches.size()];
        const std::vector<std::string> offered = Offered(target);
        const int fan = i / static_cast<int>(matches.size());
        store.SaveVote(
            {target.targetName, "Fan " + std::to_string(fan),
             "fan-" + std::to_string(fan) + "@fans.invalid", "stored-" + std::to_string(fan),
             offered[static_cast<std::size_t>(i * 7) % offered.size()], true, 1},
            nowMs);
      }
    }
    for (const server::ScenarioTarget& target : scenario.targets) {
      const bool live = target.kind == server::TargetKind::Match &&
                        target.startTime < static_cast<double>(NowSeconds()) * 1000.0 &&
                        static_cast<double>(NowSeconds()) * 1000.0 < target.endTime;
      if (live) {
        liveTarget = target.targetName;
        liveResponses = Offered(target);
      }
    }
    running = StartServer(folder.path);
  }

  server::ReferenceServer* operator->() const { return running.get(); }
  explicit operator bool() const { return running != nullptr && !liveTarget.empty(); }

  httplib::Client Client() const {
    httplib::Client client("127.0.0.1", running->Port());
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    static const std::string acceptEncoding = ModuleAcceptEncoding();
    client.set_default_headers({{"Accept-Encoding", acceptEncoding}});
    // The answer's time is the server's; the module decodes on its own threads.
    client.set_decompress(false);
    return client;
  }

  // Posts one vote as the module does; its latency in milliseconds, or NaN when refused.
  double Vote(httplib::Client& client, int voter) {
    const std::string name = "Voter " + std::to_string(voter);
    const std::string email = "voter-" + std::to_string(voter) + "@fans.invalid";
    const std::string session = "voter-" + std::to_string(voter);
    const std::string& response =
        liveResponses[static_cast<std::size_t>(voter) % liveResponses.size()];
    const std::string ts = std::to_string(NowSeconds());
    const std::string sign = touchline::RequestSignature(
        {name, email, session, response, liveTarget}, running->GetSecrets().gameServerSecret, ts);
    const std::string body = R"({"user": {"userName":")" + name + R"(","userEmail":")" + email +
                             R"(","sessionId":")" + session + R"(","score":{"input":")" + response +
                             R"(","targetName":")" + liveTarget + R"(","valid":true}}})";
    const auto start = Clock::now();
    auto result =
        client.Post("/game/argame2/score?ts=" + ts + "&sign=" + sign, body, "application/json");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return result && result->status == 200 ? ms : std::nan("");
  }

 private:
  Folder folder;
  std::string liveTarget;
  std::vector<std::string> liveResponses;
  std::unique_ptr<server::ReferenceServer> running;
};

LoadedServer& SharedServer() {
  static LoadedServer loaded;
  return loaded;
}

double Get(httplib::Client& client, const std::string& path) {
  const auto start = Clock::now();
  auto result = client.Get(path);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return result && result->status == 200 ? ms : std::nan("");
}

// Counts failures (NaN) and reports the percentiles of the rest.
// Counts failures (NaN) and reports the percentiles of the rest as <prefix>p50_ms and so on.
void ReportLatencies(benchmark::State& state, std::vector<double> samples,
                     const std::string& prefix = "") {
  const auto failed =
      std::count_if(samples.begin(), samples.end(), [](double ms) { return std::isnan(ms); });
  samples.erase(
      std::remove_if(samples.begin(), samples.end(), [](double ms) { return std::isnan(ms); }),
      samples.end());
  state.counters[prefix + "failed"] = static_cast<double>(failed);
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  auto at = [&](double fraction) {
    return samples[std::min(
        samples.size() - 1,
        static_cast<std::size_t>(fraction * static_cast<double>(samples.size())))];
  };
  state.counters[prefix + "p50_ms"] = at(0.50);
  state.counters[prefix + "p99_ms"] = at(0.99);
  state.counters[prefix + "max_ms"] = samples.back();
}

// 50 clients reading the feed and the leaderboard as fast as they can, while it lives.
class ReadFlood {
 public:
  explicit ReadFlood(LoadedServer& loaded) {
    for (int i = 0; i < FloodClients; ++i) {
      readers.emplace_back([this, &loaded, i] {
        httplib::Client client = loaded.Client();
        while (!stop) {
          Get(client, i % 2 == 0 ? FeedPath : LeaderboardPath);
          ++reads;
        }
      });
    }
    // Every reader under way before it counts as a flood.
    while (reads < FloodClients * 4) std::this_thread::yield();
  }
  ~ReadFlood() {
    stop = true;
    for (std::thread& reader : readers) reader.join();
  }
  long Reads() const { return reads; }

 private:
  std::atomic<bool> stop{false};
  std::atomic<long> reads{0};
  std::vector<std::thread> readers;
};

// Votes alone and under the flood, in alternating rounds, so that both see the same machine:
// whatever else runs on it weighs on both halves alike.
void BM_Vote_AloneAndUnderReadFlood(benchmark::State& state) {
  constexpr int Rounds = 6;
  constexpr int VotesPerRound = MeasuredVotes / Rounds;
  LoadedServer& loaded = SharedServer();
  if (!loaded) return state.SkipWithError("the loaded server did not start");
  std::vector<double> alone;
  std::vector<double> flooded;
  long reads = 0;
  double floodSeconds = 0;
  int voter = 0;
  httplib::Client client = loaded.Client();
  for (auto _ : state) {
    for (int round = 0; round < Rounds; ++round) {
      for (int i = 0; i < VotesPerRound; ++i) alone.push_back(loaded.Vote(client, voter++));
      ReadFlood flood(loaded);
      const long readsBefore = flood.Reads();
      const auto start = Clock::now();
      for (int i = 0; i < VotesPerRound; ++i) flooded.push_back(loaded.Vote(client, voter++));
      floodSeconds += std::chrono::duration<double>(Clock::now() - start).count();
      reads += flood.Reads() - readsBefore;
    }
  }
  state.counters["reads_per_s"] = static_cast<double>(reads) / floodSeconds;
  ReportLatencies(state, std::move(alone), "alone_");
  ReportLatencies(state, std::move(flooded), "flood_");
}
BENCHMARK(BM_Vote_AloneAndUnderReadFlood)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void ReadConcurrently(benchmark::State& state, const char* path) {
  LoadedServer& loaded = SharedServer();
  if (!loaded) return state.SkipWithError("the loaded server did not start");
  std::vector<double> latencies(static_cast<std::size_t>(Readers * ReadsPerReader));
  for (auto _ : state) {
    std::barrier together(Readers);
    std::vector<std::thread> readers;
    for (int r = 0; r < Readers; ++r) {
      readers.emplace_back([&, r] {
        httplib::Client client = loaded.Client();
        together.arrive_and_wait();
        for (int i = 0; i < ReadsPerReader; ++i) {
          latencies[static_cast<std::size_t>(r * ReadsPerReader + i)] = Get(client, path);
        }
      });
    }
    for (std::thread& reader : readers) reader.join();
  }
  ReportLatencies(state, std::move(latencies));
}

void BM_Feed_200Readers(benchmark::State& state) {
  ReadConcurrently(state, FeedPath);
}
BENCHMARK(BM_Feed_200Readers)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Leaderboard_200Readers(benchmark::State& state) {
  ReadConcurrently(state, LeaderboardPath);
}
BENCHMARK(BM_Leaderboard_200Readers)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The process at its fullest so far: the loaded server through every benchmark above, and the
// clients that ran them (the picture benchmarks below start servers of their own).
void BM_LoadedServer_PeakMemory(benchmark::State& state) {
  if (!SharedServer()) return state.SkipWithError("the loaded server did not start");
  for (auto _ : state) {
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LoadedServer_PeakMemory)->Iterations(1);

// Distinct pictures a match screen asks for first: headshots, then team logos.
std::vector<std::string> PicturePaths() {
  std::vector<std::string> paths;
  for (const server::ScenarioTarget& target :
       server::GenerateScenario(Seed, NowSeconds()).targets) {
    for (const server::ScenarioResponse& r : target.responses) {
      const std::string path = "/files/" + r.playerImage;
      if (!r.playerImage.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) {
        paths.push_back(path);
      }
    }
  }
  for (const server::Team& team : server::Teams()) {
    std::string code = team.code;
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    paths.push_back("/files/img/logos/" + code + "_dark.png");
  }
  for (const char* picture : {"loading", "headshot-placeholder", "several-winners"}) {
    paths.push_back(std::string("/files/img/") + picture + ".png");
  }
  return paths;
}

// Sends the requests at once, one client thread each; their latencies in milliseconds.
std::vector<double> GetAtOnce(int port, const std::vector<std::string>& paths) {
  std::vector<double> latencies(paths.size());
  std::barrier together(static_cast<std::ptrdiff_t>(paths.size()));
  std::vector<std::thread> clients;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    clients.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", port);
      client.set_read_timeout(30);
      together.arrive_and_wait();
      latencies[i] = Get(client, paths[i]);
    });
  }
  for (std::thread& client : clients) client.join();
  return latencies;
}

// Each iteration a fresh server, so that each request is its picture's first (or, with
// `drawnBefore`, its second: the same requests without any drawing, the floor of the HTTP
// machinery). Reports the fastest and the slowest of the requests sent at once, medians over
// the iterations.
void MeasurePictures(benchmark::State& state, int count, bool drawnBefore) {
  std::vector<std::string> paths = PicturePaths();
  if (paths.size() < static_cast<std::size_t>(count)) {
    return state.SkipWithError("fewer pictures than asked for");
  }
  paths.resize(static_cast<std::size_t>(count));
  std::vector<double> fastest;
  std::vector<double> slowest;
  for (auto _ : state) {
    Folder folder;
    auto running = StartServer(folder.path);
    if (!running) return state.SkipWithError("the server did not start");
    if (drawnBefore) GetAtOnce(running->Port(), paths);
    std::vector<double> latencies = GetAtOnce(running->Port(), paths);
    if (std::any_of(latencies.begin(), latencies.end(), [](double ms) { return std::isnan(ms); })) {
      return state.SkipWithError("a picture request failed");
    }
    fastest.push_back(*std::min_element(latencies.begin(), latencies.end()));
    slowest.push_back(*std::max_element(latencies.begin(), latencies.end()));
  }
  auto median = [](std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  state.counters["first_ms"] = median(fastest);
  state.counters["last_ms"] = median(slowest);
}

void BM_FirstPicture_Alone(benchmark::State& state) {
  MeasurePictures(state, 1, false);
}
BENCHMARK(BM_FirstPicture_Alone)->Iterations(9)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FirstPictures_36AtOnce(benchmark::State& state) {
  MeasurePictures(state, Pictures, false);
}
BENCHMARK(BM_FirstPictures_36AtOnce)->Iterations(9)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_DrawnPictures_36AtOnce(benchmark::State& state) {
  MeasurePictures(state, Pictures, true);
}
BENCHMARK(BM_DrawnPictures_36AtOnce)->Iterations(9)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  touchline::bench::LimitReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintCounterRatio("BM_Vote_AloneAndUnderReadFlood", "flood_p99_ms",
                             "BM_Vote_AloneAndUnderReadFlood", "alone_p99_ms", 3.0);
  reporter.PrintCounter("BM_Feed_200Readers", "p99_ms", 2.0);
  reporter.PrintCounter("BM_Leaderboard_200Readers", "p99_ms", 50.0);
  reporter.PrintCounter("BM_LoadedServer_PeakMemory", "peak_rss_mb", 150.0);
  reporter.PrintCounterRatio("BM_FirstPictures_36AtOnce", "last_ms", "BM_FirstPictures_36AtOnce",
                             "first_ms", 3.0);
  // What drawing adds to the burst, beside the same burst of pictures already drawn.
  reporter.PrintCounterRatio("BM_FirstPictures_36AtOnce", "last_ms", "BM_DrawnPictures_36AtOnce",
                             "last_ms", 3.0);
  benchmark::Shutdown();
  return 0;
}
