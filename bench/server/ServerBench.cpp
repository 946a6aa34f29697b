// The reference server under load, on loopback, on each back end: SQLite (one process) and
// PostgreSQL with one instance and with three on one database. With 36,000 votes stored: a
// vote's latency alone and while 50 clients read the targets feed and the leaderboard as fast
// as they can (in alternating rounds); the feed's and the leaderboard's latency with 200
// readers at once (600 for three instances); with 360,000 votes, the first leaderboard read
// after each write. And the first requests of 36 pictures at once against one alone.
// Latencies are per request; each client keeps its connection open between requests, as the
// module's libcurl does, so its first request includes the connect. Clients spread over the
// instances in turn.
// The PostgreSQL cluster is private to the run and syncs every commit to disk. Every request
// offers the codings the module's client offers; after the SQLite server's runs, the process's
// peak memory.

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
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/support/LimitReporter.h"
#include "module/common/RequestSignature.h"
#include "server/ReferenceServer.h"
#include "server/ScenarioGenerator.h"
#include "server/Store.h"
#include "tests/support/PostgresCluster.h"

namespace {

namespace server = touchline::server;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t Seed = 1;
constexpr int StoredVotes = 36'000;
constexpr int ManyStoredVotes = 360'000;
constexpr int MeasuredVotes = 1'500;
constexpr int WritesThenReads = 300;
constexpr int FloodClients = 50;
constexpr int Readers = 200;
constexpr int ManyReaders = 600;
constexpr int ReadsPerReader = 20;
constexpr int Pictures = 36;
constexpr int LoadingThreads = 8;
constexpr const char* FeedPath = "/files/targets.json";
constexpr const char* LeaderboardPath =
    "/game/argame2/scores/leaderboard/Overall?userEmail=fan-7%40fans.invalid";
const server::Secrets SharedSecrets{"bench-game-secret-0123456789-0123456789x",
                                    "bench-season-secret-0123456789-0123456xy"};

// Wall clock time, because it is compared with the targets' start and end times and sent as the
// vote's ts. Latencies use the steady clock instead, which clock adjustments cannot move.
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

// The choices a vote may name: responses with a player name whose player is enabled. Callers take
// an index modulo the size, so a target used for voting must offer at least one.
std::vector<std::string> Offered(const server::ScenarioTarget& target) {
  std::vector<std::string> offered;
  for (const server::ScenarioResponse& r : target.responses) {
    if (!r.playerName.empty() && r.playerEnabled) offered.push_back(r.response);
  }
  return offered;
}

// Names a fresh path under the temp directory and removes whatever is there when it goes out of
// scope. It does not create the directory itself. Copying is deleted because two copies would own,
// and remove, the same path.
class Folder {
 public:
  Folder() {
    std::random_device seed;
    path = std::filesystem::temp_directory_path() /
           ("touchline-bench-server-" + std::to_string(seed()) + std::to_string(seed()));
  }
  ~Folder() {
    // The error_code overload reports failure without a filesystem exception, which must not leave
    // a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  std::filesystem::path path;
};

std::unique_ptr<server::ReferenceServer> StartServer(const std::filesystem::path& folder,
                                                     const std::string& database = "") {
  server::ServerOptions options;
  options.dataDir = folder;
  options.database = database;
  options.seed = Seed;
  options.secrets = SharedSecrets;
  std::string error;
  auto started = server::ReferenceServer::Start(options, &error);
  if (!started) std::fprintf(stderr, "bench_server: %s\n", error.c_str());
  return started;
}

// The run's PostgreSQL cluster, or null (said once) when it cannot be had.
touchline::testing::PostgresCluster* Cluster() {
  static std::unique_ptr<touchline::testing::PostgresCluster> cluster = [] {
    std::string whyNot;
    auto made = touchline::testing::PostgresCluster::Launch({.fsync = true}, &whyNot);
    if (!made) std::fprintf(stderr, "bench_server: no PostgreSQL: %s\n", whyNot.c_str());
    return made;
  }();
  return cluster.get();
}

enum class Deployment { Sqlite, Postgres, PostgresThree };

const char* NameOf(Deployment deployment) {
  switch (deployment) {
    case Deployment::Sqlite:
      return "Sqlite";
    case Deployment::Postgres:
      return "Postgres";
    case Deployment::PostgresThree:
      return "Postgres3";
  }
  return "";
}

// Instances on one database whose store holds `stored` votes on the match targets, written
// before they start.
class LoadedServer {
 public:
  LoadedServer(Deployment deployment, int stored) {
    std::string database;
    std::string loader;
    if (deployment != Deployment::Sqlite) {
      if (Cluster() == nullptr) return;
      database = Cluster()->NewDatabase();
      // Loading need not wait for each commit to reach the disk; the servers do.
      loader = database + "&options=-csynchronous_commit%3Doff";
    } else {
      loader = server::StoreDatabase::UrlInFolder(folder.path);
    }
    const server::Scenario scenario = server::GenerateScenario(Seed, NowSeconds());
    Load(loader, scenario, stored);
    for (const server::ScenarioTarget& target : scenario.targets) {
      const bool live = target.kind == server::TargetKind::Match &&
                        target.startTime < static_cast<double>(NowSeconds()) * 1000.0 &&
                        static_cast<double>(NowSeconds()) * 1000.0 < target.endTime;
      if (live) {
        liveTarget = target.targetName;
        liveResponses = Offered(target);
      }
    }
    const int count = deployment == Deployment::PostgresThree ? 3 : 1;
    for (int i = 0; i < count; ++i) {
      running.push_back(StartServer(folder.path / ("instance-" + std::to_string(i)), database));
      if (!running.back()) running.clear();
      if (running.empty()) return;
    }
  }

  explicit operator bool() const { return !running.empty() && !liveTarget.empty(); }
  int Instances() const { return static_cast<int>(running.size()); }

  // The instance of the n-th client.
  httplib::Client Client(int n) const {
    const server::ReferenceServer& instance =
        *running[static_cast<std::size_t>(n) % running.size()];
    httplib::Client client("127.0.0.1", instance.Port());
    client.set_connection_timeout(10);
    client.set_read_timeout(30);
    // As libcurl does: kept open, and sent without waiting for acknowledgements.
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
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
        {name, email, session, response, liveTarget}, SharedSecrets.gameServerSecret, ts);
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
  // The votes go in from several threads, as fans' would.
  static void Load(const std::string& url, const server::Scenario& scenario, int stored) {
    server::Store store(url);
    store.LoadScenario(scenario, true);
    std::vector<const server::ScenarioTarget*> matches;
    for (const server::ScenarioTarget& target : scenario.targets) {
      if (target.kind == server::TargetKind::Match) matches.push_back(&target);
    }
    const std::int64_t nowMs = NowSeconds() * 1000;
    std::vector<std::thread> loaders;
    for (int t = 0; t < LoadingThreads; ++t) {
      loaders.emplace_back([&, t] {
        for (int i = t; i < stored; i += LoadingThreads) {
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
      });
    }
    for (std::thread& loader : loaders) loader.join();
  }

  Folder folder;
  std::string liveTarget;
  std::vector<std::string> liveResponses;
  std::vector<std::unique_ptr<server::ReferenceServer>> running;
};

// One deployment per kind and size, made on first use and kept for the run.
LoadedServer& Loaded(Deployment deployment, int stored = StoredVotes) {
  static std::map<std::pair<Deployment, int>, std::unique_ptr<LoadedServer>> made;
  auto& slot = made[{deployment, stored}];
  if (!slot) slot = std::make_unique<LoadedServer>(deployment, stored);
  return *slot;
}

double Get(httplib::Client& client, const std::string& path) {
  const auto start = Clock::now();
  auto result = client.Get(path);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return result && result->status == 200 ? ms : std::nan("");
}

// Counts failures (NaN) and reports the percentiles of the rest as <prefix>p50_ms and so on.
void ReportLatencies(benchmark::State& state, std::vector<double> samples,
                     const std::string& prefix = "") {
  const auto failed =
      std::count_if(samples.begin(), samples.end(), [](double ms) { return std::isnan(ms); });
  // NaN must go before the sort: it compares false with everything, which breaks the ordering
  // std::sort requires.
  samples.erase(
      std::remove_if(samples.begin(), samples.end(), [](double ms) { return std::isnan(ms); }),
      samples.end());
  state.counters[prefix + "failed"] = static_cast<double>(failed);
  if (samples.empty()) return;
  std::sort(samples.begin(), samples.end());
  // Picks the sorted sample at fraction * size, rounded down and capped at the last index. With
  // 1500 samples p50 is index 750 and p99 is index 1485; with a single sample both are index 0.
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
        httplib::Client client = loaded.Client(i);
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
void VoteAloneAndUnderReadFlood(benchmark::State& state, Deployment deployment) {
  constexpr int Rounds = 6;
  constexpr int VotesPerRound = MeasuredVotes / Rounds;
  LoadedServer& loaded = Loaded(deployment);
  if (!loaded) return state.SkipWithError("the loaded server did not start");
  std::vector<double> alone;
  std::vector<double> flooded;
  long reads = 0;
  double floodSeconds = 0;
  int voter = 0;
  // One fan's app after another, each through a connection its client keeps to the instance
  // it votes on.
  std::vector<httplib::Client> voting;
  for (int i = 0; i < loaded.Instances(); ++i) voting.push_back(loaded.Client(i));
  auto vote = [&] {
    const int fan = voter++;
    return loaded.Vote(voting[static_cast<std::size_t>(fan % loaded.Instances())], fan);
  };
  for (auto _ : state) {
    for (int round = 0; round < Rounds; ++round) {
      for (int i = 0; i < VotesPerRound; ++i) alone.push_back(vote());
      ReadFlood flood(loaded);
      const long readsBefore = flood.Reads();
      const auto start = Clock::now();
      for (int i = 0; i < VotesPerRound; ++i) flooded.push_back(vote());
      floodSeconds += std::chrono::duration<double>(Clock::now() - start).count();
      reads += flood.Reads() - readsBefore;
    }
  }
  state.counters["reads_per_s"] = static_cast<double>(reads) / floodSeconds;
  ReportLatencies(state, std::move(alone), "alone_");
  ReportLatencies(state, std::move(flooded), "flood_");
}

void ReadConcurrently(benchmark::State& state, Deployment deployment, const char* path,
                      int readerCount) {
  LoadedServer& loaded = Loaded(deployment);
  if (!loaded) return state.SkipWithError("the loaded server did not start");
  std::vector<double> latencies(static_cast<std::size_t>(readerCount * ReadsPerReader));
  // Each instance makes and keeps the document before the readers start, as the vote
  // benchmarks' last reads leave it in a whole run: run alone, every first reader would wait for
  // that one make.
  for (int n = 0; n < loaded.Instances(); ++n) {
    httplib::Client first = loaded.Client(n);
    if (std::isnan(Get(first, path))) return state.SkipWithError("the first read failed");
  }
  for (auto _ : state) {
    std::barrier together(readerCount);
    std::vector<std::thread> readers;
    for (int r = 0; r < readerCount; ++r) {
      readers.emplace_back([&, r] {
        httplib::Client client = loaded.Client(r);
        together.arrive_and_wait();
        for (int i = 0; i < ReadsPerReader; ++i) {
          latencies[static_cast<std::size_t>(r * ReadsPerReader + i)] = Get(client, path);
        }
      });
    }
    for (std::thread& reader : readers) reader.join();
  }
  // Apart as well: each reader's first request, which connects (all of them at once), and the
  // requests on connections already open.
  std::vector<double> connecting;
  std::vector<double> connected;
  for (std::size_t i = 0; i < latencies.size(); ++i) {
    (i % ReadsPerReader == 0 ? connecting : connected).push_back(latencies[i]);
  }
  ReportLatencies(state, std::move(connecting), "connecting_");
  ReportLatencies(state, std::move(connected), "connected_");
  ReportLatencies(state, std::move(latencies));
}

// Each write makes the kept ranking stale; the next read is the one that pays for it.
void FirstLeaderboardAfterWrite(benchmark::State& state, Deployment deployment) {
  LoadedServer& loaded = Loaded(deployment, ManyStoredVotes);
  if (!loaded) return state.SkipWithError("the loaded server did not start");
  std::vector<double> latencies;
  for (auto _ : state) {
    for (int i = 0; i < WritesThenReads; ++i) {
      httplib::Client client = loaded.Client(0);
      if (std::isnan(loaded.Vote(client, 1'000'000 + i))) latencies.push_back(std::nan(""));
      httplib::Client reader = loaded.Client(0);
      latencies.push_back(Get(reader, LeaderboardPath));
    }
  }
  ReportLatencies(state, std::move(latencies));
}

std::string Named(const char* benchmark, Deployment deployment) {
  return std::string(benchmark) + "/" + NameOf(deployment);
}

// The process at its fullest after the SQLite server's runs: the server loaded with 36,000
// votes through all of them, and the clients that ran them.
void PeakMemory(benchmark::State& state) {
  for (auto _ : state) {
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void RegisterStoreBenchmarks() {
  for (Deployment deployment :
       {Deployment::Sqlite, Deployment::Postgres, Deployment::PostgresThree}) {
    auto add = [](const std::string& name, auto run) {
      benchmark::RegisterBenchmark(name.c_str(), run)
          ->Iterations(1)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    };
    add(Named("BM_Vote_AloneAndUnderReadFlood", deployment),
        [deployment](benchmark::State& state) { VoteAloneAndUnderReadFlood(state, deployment); });
    add(Named("BM_Feed_200Readers", deployment), [deployment](benchmark::State& state) {
      ReadConcurrently(state, deployment, FeedPath, Readers);
    });
    add(Named("BM_Leaderboard_200Readers", deployment), [deployment](benchmark::State& state) {
      ReadConcurrently(state, deployment, LeaderboardPath, Readers);
    });
    if (deployment == Deployment::Sqlite) add(Named("BM_PeakMemory", deployment), PeakMemory);
    if (deployment == Deployment::PostgresThree) {
      add(Named("BM_Feed_600Readers", deployment), [deployment](benchmark::State& state) {
        ReadConcurrently(state, deployment, FeedPath, ManyReaders);
      });
      add(Named("BM_Leaderboard_600Readers", deployment), [deployment](benchmark::State& state) {
        ReadConcurrently(state, deployment, LeaderboardPath, ManyReaders);
      });
    } else {
      add(Named("BM_FirstLeaderboardAfterWrite_360kVotes", deployment),
          [deployment](benchmark::State& state) { FirstLeaderboardAfterWrite(state, deployment); });
    }
  }
}

// Distinct pictures a match screen asks for first: headshots, then team logos.
std::vector<std::string> PicturePaths() {
  std::vector<std::string> paths;
  for (const server::ScenarioTarget& target :
       server::GenerateScenario(Seed, NowSeconds()).targets) {
    for (const server::ScenarioResponse& r : target.responses) {
      const std::string path = "/files/" + r.playerImage;
      // Players may share an image, and a repeated path would no longer be a first request, so
      // each is kept once, in order of appearance.
      if (!r.playerImage.empty() && std::find(paths.begin(), paths.end(), path) == paths.end()) {
        paths.push_back(path);
      }
    }
  }
  for (const server::Team& team : server::Teams()) {
    std::string code = team.code;
    // The lambda takes unsigned char because tolower is undefined for negative char values.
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
  // As many parties as paths, so the requests leave together once the last client is ready. Each
  // thread then fills its own element of the presized vector.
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
  // Keeps the first paths in list order, so the drawn and undrawn runs ask for the same pictures.
  paths.resize(static_cast<std::size_t>(count));
  std::vector<double> fastest;
  std::vector<double> slowest;
  for (auto _ : state) {
    // Declared before the server so that it is destroyed after it: the server stops first, then
    // its folder is removed.
    Folder folder;
    auto running = StartServer(folder.path);
    if (!running) return state.SkipWithError("the server did not start");
    // The first burst's latencies are dropped; it only gets the pictures drawn before the timed
    // burst.
    if (drawnBefore) GetAtOnce(running->Port(), paths);
    std::vector<double> latencies = GetAtOnce(running->Port(), paths);
    // One failed request voids the benchmark, as NaN would make the minimum and maximum
    // meaningless.
    if (std::any_of(latencies.begin(), latencies.end(), [](double ms) { return std::isnan(ms); })) {
      return state.SkipWithError("a picture request failed");
    }
    fastest.push_back(*std::min_element(latencies.begin(), latencies.end()));
    slowest.push_back(*std::max_element(latencies.begin(), latencies.end()));
  }
  // Sorts in place and takes the middle value, index 4 of the 9 iterations registered below. It
  // needs at least one value.
  auto median = [](std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
  };
  state.counters["first_ms"] = median(fastest);
  state.counters["last_ms"] = median(slowest);
}

void BM_FirstPicture_Alone(benchmark::State& state) {
  // With a single request the fastest and the slowest are the same, so first_ms equals last_ms.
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
  RegisterStoreBenchmarks();
  touchline::bench::LimitReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* deployment : {"Sqlite", "Postgres", "Postgres3"}) {
    const std::string vote = std::string("BM_Vote_AloneAndUnderReadFlood/") + deployment;
    reporter.PrintCounterRatio(vote.c_str(), "flood_p99_ms", vote.c_str(), "alone_p99_ms", 3.0);
    for (const char* read : {"BM_Feed_200Readers/", "BM_Leaderboard_200Readers/"}) {
      // The feed one server keeps, compressed once, to clients that ask as the module does.
      const bool keptFeed = std::string_view(read) == "BM_Feed_200Readers/" &&
                            std::string_view(deployment) == "Sqlite";
      reporter.PrintCounter((read + std::string(deployment)).c_str(), "p99_ms",
                            keptFeed ? 2.0 : 50.0);
    }
  }
  reporter.PrintCounter("BM_PeakMemory/Sqlite", "peak_rss_mb", 150.0);
  reporter.PrintCounter("BM_Feed_600Readers/Postgres3", "p99_ms", 50.0);
  reporter.PrintCounter("BM_Leaderboard_600Readers/Postgres3", "p99_ms", 50.0);
  reporter.PrintCounter("BM_FirstLeaderboardAfterWrite_360kVotes/Sqlite", "p99_ms", 5.0);
  reporter.PrintCounter("BM_FirstLeaderboardAfterWrite_360kVotes/Postgres", "p99_ms", 5.0);
  reporter.PrintCounterRatio("BM_FirstPictures_36AtOnce", "last_ms", "BM_FirstPictures_36AtOnce",
                             "first_ms", 3.0);
  // What drawing adds to the burst, beside the same burst of pictures already drawn.
  reporter.PrintCounterRatio("BM_FirstPictures_36AtOnce", "last_ms", "BM_DrawnPictures_36AtOnce",
                             "last_ms", 3.0);
  benchmark::Shutdown();
  return 0;
}
