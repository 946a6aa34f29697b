// The targets feed asked for again while the match game is open, from the answer to the end of
// its handling in the fetcher: a 304, and a changed feed, beside a first arrival through the same
// path. The feed is the 200 x 30 one of the arrival benchmark, with its pictures in the lookup.
// There is no save store: its write of a changed feed is the same in both and, being disk time,
// would only hide the difference; and the user is marked not defined, so no signed request goes
// out in any of them (what the transport costs is the same for all three).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/match_data/FeedPictures.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/TargetsFeed.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "platform/net/HttpResponse.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"

namespace {

namespace platform = touchline::platform;
using touchline::DataDispatcher;
using touchline::DataFetcher;
using touchline::TargetsDataModel;

const std::string& Feed() {
  static const std::string feed = touchline::bench::MakeTargetsFeed();
  return feed;
}

// The same feed with another vote count near its end and the same length, so that telling the
// two apart reads them almost whole.
const std::string& ChangedFeed() {
  static const std::string feed = [] {
    std::string changed = Feed();
    char& digit = changed[changed.rfind("\"votes\":") + 8];
    digit = digit == '9' ? '8' : static_cast<char>(digit + 1);
    return changed;
  }();
  return feed;
}

platform::HttpResponse Answer(int status, std::string body) {
  platform::HttpResponse reply;
  reply.result = platform::HttpResult::Success;
  reply.status = status;
  reply.body = std::move(body);
  reply.headers = {{"ETag", "\"3f2a9c41d07be655a1c0e8b2d94f7136-zstd\""}};
  return reply;
}

// The match game's data components over a preference store in a scratch folder, with a first
// feed in.
class MatchData {
 public:
  MatchData() {
    std::random_device seed;
    folder = std::filesystem::temp_directory_path() /
             ("touchline-bench-refresh-" + std::to_string(seed()) + std::to_string(seed()));
    std::string error;
    std::shared_ptr<platform::PreferenceStore> preferences =
        platform::PreferenceStore::Open(folder, &error);
    preferences->SetString("username", DataDispatcher::UserNameNotDefined);
    preferences->SetString("email", "fan@example.com");
    preferences->SetString("vorn_id", "bench");
    runtime.GetContext().Get<platform::Stores>() = platform::Stores{preferences, nullptr};
    platform::Object& scene = runtime.CreateObject("MatchData");
    fetcher = &scene.AddComponent<DataFetcher>();
    dispatcher = &scene.AddComponent<DataDispatcher>();
    runtime.RunFrame();
    touchline::bench::PutFeedPicturesInTheLookup(runtime, Feed());
    dispatcher->TargetDataModelReceived.Subscribe(*dispatcher,
                                                  [this](const TargetsDataModel&) { ++arrived; });
    // Warms the parser's buffers and the store, as a run's first feed does.
    platform::HttpResponse first = Answer(200, Feed());
    fetcher->OnFeedReply(first, false);
    arrived = 0;
  }
  ~MatchData() {
    runtime.Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // Hands `reply` over `iterations` times with a fresh copy of `body` each time, outside the
  // timing, and counts the allocations of the handling alone.
  void Arrive(benchmark::State& state, const std::string& first, const std::string& second,
              bool refresh) {
    platform::HttpResponse reply = Answer(200, {});
    std::size_t allocations = 0;
    bool odd = false;
    for (auto _ : state) {
      state.PauseTiming();
      reply.body = (odd = !odd) ? first : second;
      const std::size_t before = touchline::bench::AllocationCount();
      state.ResumeTiming();
      fetcher->OnFeedReply(reply, refresh);
      allocations += touchline::bench::AllocationCount() - before;
    }
    Report(state, allocations, static_cast<std::size_t>(state.iterations()));
  }

  void Report(benchmark::State& state, std::size_t allocations, std::size_t arrivals) {
    if (arrived != arrivals) state.SkipWithError("the feeds did not arrive as they should");
    state.counters["allocs_per_refresh"] = benchmark::Counter(
        static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  }

  platform::VirtualClock clock;
  platform::Runtime runtime{clock};
  std::filesystem::path folder;
  DataFetcher* fetcher = nullptr;
  DataDispatcher* dispatcher = nullptr;
  std::size_t arrived = 0;
};

// The start's own request: every answer arrives.
void BM_FeedFirstArrival(benchmark::State& state) {
  MatchData data;
  data.Arrive(state, ChangedFeed(), Feed(), false);
}
BENCHMARK(BM_FeedFirstArrival);

void BM_FeedRefreshNotModified(benchmark::State& state) {
  MatchData data;
  platform::HttpResponse reply = Answer(304, {});
  const std::size_t before = touchline::bench::AllocationCount();
  for (auto _ : state) data.fetcher->OnFeedReply(reply, true);
  data.Report(state, touchline::bench::AllocationCount() - before, 0);
}
BENCHMARK(BM_FeedRefreshNotModified);

// Each refresh brings a feed unlike the last: the two alternate.
void BM_FeedRefreshChanged(benchmark::State& state) {
  MatchData data;
  data.Arrive(state, ChangedFeed(), Feed(), true);
}
BENCHMARK(BM_FeedRefreshChanged);

}  // namespace
