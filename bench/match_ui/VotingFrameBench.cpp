#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/AllocationCounter.h"
#include "module/common/Settings.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/scene/VotingScreenLayout.h"
#include "module/match/ui/Carousel.h"
#include "module/match/ui/VotingScreen.h"
#include "module/scenes/SceneKit.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerHandlers.h"
#include "tests/support/TempFolder.h"

namespace {

using touchline::platform::Runtime;
using touchline::platform::VirtualClock;

constexpr double Now = 1750000000;
constexpr double FrameStep = 1.0 / 60.0;

// The match scene's voting screen for a live target of 30 players, shown and filled.
struct LiveVoting {
  VirtualClock clock;
  Runtime runtime{clock};
  touchline::testing::TempFolder folder;
  touchline::TargetsDataModel feed;
  touchline::VotingScreen* screen = nullptr;
  touchline::Carousel* carousel = nullptr;

  LiveVoting() {
    runtime.GetWallClock().SetFixed(Now);
    std::string error;
    runtime.GetContext().Get<touchline::platform::Stores>().preferences =
        touchline::platform::PreferenceStore::Open(folder.Path(), &error);
    auto& config = runtime.CreateObject("Config").AddComponent<touchline::Config>();
    config.ConfigModel.emplace();
    config.ConfigModel->tarnsPredictor.confirmationWindowMessage =
        "Are you sure you want to vote for ";
    runtime.CreateObject("DataDispatcher").AddComponent<touchline::DataDispatcher>();
    auto& canvas = touchline::scenes::MakeCanvas(runtime, "Canvas");
    auto& object = touchline::scenes::MakeFillBelow(canvas, "votingScreen", 300);
    object.AddComponent<touchline::platform::CanvasGroup>();
    screen = &object.AddComponent<touchline::VotingScreen>();
    carousel = touchline::scenes::BuildVotingScreenContent(*screen).carousel;

    touchline::targets target;
    target.targetName = "match-live";
    target.startTime = (Now - 1800) * 1000;
    target.endTime = (Now + 3600) * 1000;
    const char* names[] = {"Alexander Whitcombe-Hale", "Bo Li", "Cristiano Vasquez-Marin",
                           "Dan Okafor", "Emil Kristiansen"};
    for (int i = 0; i < 30; ++i) {
      touchline::responses response;
      response.response = "hrb-response-" + std::to_string(i);
      response.votes = 7 * i + 3;
      response.metaData.playerName = std::string(names[i % 5]) + " " + std::to_string(i);
      response.metaData.playerNumber = std::to_string(i + 1);
      response.metaData.playerPosition = i % 2 ? "Midfielder" : "Forward";
      response.metaData.playerImage =
          "http://127.0.0.1:1/files/img/headshots/player-" + std::to_string(i) + ".png";
      response.metaData.playerEnabled = true;
      target.responses.push_back(response);
    }
    feed.targets.push_back(target);
    Frames(2);
    screen->ShowScreen.Raise();
    screen->SetTargetName("match-live");
    screen->TargetDataModelReceived.Raise(feed);
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(FrameStep);
      runtime.RunFrame();
    }
  }
  // A drag step downwards: the wheel turns counter-clockwise by three degrees.
  void Turn() {
    touchline::platform::PointerEventData data;
    data.position = {300, 900};
    data.delta = {0, -30};
    carousel->OnDrag(data);
  }
};

void CountAllocations(benchmark::State& state, std::size_t before) {
  const std::size_t allocations = touchline::bench::AllocationCount() - before;
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
}

// The frame loop's own cost, with nothing in it.
void BM_IdleFrame(benchmark::State& state) {
  VirtualClock clock;
  Runtime runtime(clock);
  for (int i = 0; i < 10; ++i) {
    clock.Advance(FrameStep);
    runtime.RunFrame();
  }
  const std::size_t before = touchline::bench::AllocationCount();
  for (auto _ : state) {
    clock.Advance(FrameStep);
    runtime.RunFrame();
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_IdleFrame);

// One frame of the live voting screen with the wheel at rest: the per-frame refresh.
void BM_LiveVotingFrame(benchmark::State& state) {
  LiveVoting scene;
  scene.Frames(180);  // shown, counted, tweens ended, two rounds of the cards' 1 s refresh
  const std::size_t before = touchline::bench::AllocationCount();
  for (auto _ : state) scene.Frames(1);
  CountAllocations(state, before);
}
BENCHMARK(BM_LiveVotingFrame);

// One frame of the wheel turning under a drag: cards reload as they cross the load zone and
// the highlight moves from card to card.
void BM_WheelSpinFrame(benchmark::State& state) {
  LiveVoting scene;
  scene.Frames(60);
  // Six full turns: every card has shown every player it will show, and every pool is full.
  for (int i = 0; i < 720; ++i) {
    scene.Turn();
    scene.Frames(1);
  }
  const std::size_t before = touchline::bench::AllocationCount();
  for (auto _ : state) {
    scene.Turn();
    scene.Frames(1);
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_WheelSpinFrame);

}  // namespace
