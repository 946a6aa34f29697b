// A targets feed's arrival at the dispatcher, from body text to TargetDataModelReceived, for
// a 200-target x 30-response feed whose images are all in the lookup already; beside it the
// bare mapping of the same body, the limit an arrival can approach.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/match_data/FeedPictures.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/TargetsFeed.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/TargetsDataModel.h"
#include "platform/json/JsonParser.h"
#include "platform/runtime/Runtime.h"

namespace {

using touchline::DataDispatcher;
using touchline::TargetsDataModel;

const std::string& Feed() {
  static const std::string feed = touchline::bench::MakeTargetsFeed();
  return feed;
}
void BM_FeedMapOnly(benchmark::State& state) {
  const std::string& feed = Feed();
  touchline::platform::JsonParser parser;
  for (auto _ : state) {
    auto result = parser.Parse<TargetsDataModel>(feed);
    if (result.Value.targets.size() != 200) state.SkipWithError("feed not mapped");
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_FeedMapOnly);

void BM_FeedArrival(benchmark::State& state) {
  const std::string& feed = Feed();
  touchline::platform::VirtualClock clock;
  touchline::platform::Runtime runtime(clock);
  auto& dispatcher = runtime.CreateObject("MatchData").AddComponent<DataDispatcher>();
  runtime.RunFrame();
  // Every image the feed names is in the lookup, as after the first arrival of a run.
  touchline::bench::PutFeedPicturesInTheLookup(runtime, feed);

  std::size_t arrived = 0;
  dispatcher.TargetDataModelReceived.Subscribe(dispatcher,
                                               [&](const TargetsDataModel&) { ++arrived; });
  dispatcher.OnMessageReceived(feed);  // warms the parser's buffers, as a run's first feed does
  const std::size_t tasksBefore = runtime.GetTasks().RunningCount();
  const std::size_t allocationsBefore = touchline::bench::AllocationCount();
  for (auto _ : state) dispatcher.OnMessageReceived(feed);
  const std::size_t allocations = touchline::bench::AllocationCount() - allocationsBefore;
  if (arrived != static_cast<std::size_t>(state.iterations()) + 1)
    state.SkipWithError("feed not delivered");
  if (runtime.GetTasks().RunningCount() != tasksBefore) state.SkipWithError("images requested");
  state.counters["allocs_per_arrival"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
  runtime.Shutdown();
}
BENCHMARK(BM_FeedArrival);

}  // namespace
