/*
 * Pins down the life of a tween: when it first writes, when it completes, and what its handle
 * reports once it has finished, been stopped or lost its owner. The tests share one float, which
 * FloatTo animates through the tween system, and advance simulated time with Tick and RunFor.
 * Callbacks count completions, so a missing or repeated call shows up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tween/TweenSystem.h"
#include "platform/tween/VolumeTween.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::Ease;
using platform::Tween;
using platform::TweenState;

class TweenTest : public RuntimeFixture {
 protected:
  // The base fixture is built before this member, so its runtime already exists when the reference
  // is bound.
  platform::TweenSystem& tweens = runtime.GetSystem<platform::TweenSystem>();
  float value = 0;

  // The tween starts from whatever the shared float holds at the call, so tests set it first.
  // Without an owner, no object's destruction ends the tween.
  Tween FloatTo(float to, float duration, platform::TweenOwner owner = {}) {
    return tweens.To<float>(
        value, to, duration, [this](float v) { value = v; }, owner);
  }
};

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdateNotBefore) {
  int completed = 0;
  Tween tween = FloatTo(5, 0).OnComplete([&] { ++completed; });
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(tween.IsRunning());
  Tick();
  EXPECT_EQ(value, 5);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(tween.State(), TweenState::Finished);
  Tick();
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, HalfSecondFadeEndsExactlyAtHalfASecondWithTheExactTarget) {
  value = 0.1f;
  int completed = 0;
  FloatTo(0.7f, 0.5f).OnComplete([&] { ++completed; });
  // Half a second is 30 frames of 1/60 s. This runs 29 of them, and the Tick below is the 30th,
  // which must complete despite rounding in the summed frame times.
  RunFor(0.5 - 1.0 / 60);
  EXPECT_EQ(completed, 0);
  EXPECT_LT(value, 0.7f);
  Tick();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(value, 0.7f);
}

TEST_F(TweenTest, EndedTweensServeNewOnesWithoutReachingAKeptHandle) {
  Tween kept = FloatTo(1, 0.1f);
  Tween stopped = FloatTo(2, 1);
  stopped.Stop();
  RunFor(0.2);
  ASSERT_EQ(kept.State(), TweenState::Finished);
  float other = 0;
  // Sixty short tweens follow the two that ended, which gives the system ample chance to reuse
  // their storage. They are linear on purpose: if that setting leaked into the fresh tween below,
  // it would read 1.5 halfway and not 2.25.
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 20; ++i) {
      tweens.To<float>(0, 1, 0.05f, [&](float v) { other = v; }).SetEase(Ease::Linear);
    }
    RunFor(0.1);
  }
  // Reused tweens start clean: default easing, running, their own callbacks.
  int done = 0;
  value = 0;
  Tween fresh = FloatTo(3, 1).OnComplete([&] { ++done; });
  EXPECT_EQ(kept.State(), TweenState::Finished);
  EXPECT_EQ(stopped.State(), TweenState::Stopped);
  RunFor(0.5, 0.25);
  EXPECT_NEAR(value, 2.25f, 1e-4f);  // out-quad halfway to 3
  RunFor(0.5, 0.25);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(fresh.State(), TweenState::Finished);
  EXPECT_EQ(other, 1);
}

TEST_F(TweenTest, DefaultEasingIsOutQuadAndCanBeChanged) {
  FloatTo(1, 1);
  RunFor(0.5, 0.25);
  // Out-quad at 0.5 is 1 - 0.5 * 0.5 = 0.75, where linear would give 0.5.
  EXPECT_NEAR(value, 0.75f, 1e-5f);

  value = 0;
  FloatTo(1, 1).SetEase(Ease::Linear);
  RunFor(0.5, 0.25);
  EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST_F(TweenTest, CompletionStartingANewTweenOnTheSameValueStartsFromTheExactEnd) {
  std::vector<float> seen;
  // The inner tween reads its start value inside the completion callback, so the outer one must
  // have written exactly 1 before it calls back.
  FloatTo(1, 0.1f).OnComplete(
      [&] { FloatTo(0, 0.1f).SetEase(Ease::Linear).OnUpdate([&] { seen.push_back(value); }); });
  RunFor(0.1, 0.05);
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(seen.empty()) << "a tween started in the pass waits for the next frame";
  Tick(0.05);
  ASSERT_EQ(seen.size(), 1u);
  // One step of 0.05 s is half of the 0.1 s duration, so the linear path from 1 to 0 stands at
  // 0.5.
  EXPECT_NEAR(seen[0], 0.5f, 1e-5f);
  Tick(0.05);
  EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, TwoTweensOnOneValueBothRunAndTheLaterStartedWritesLast) {
  // Starting in the middle separates the two: the first tween only writes values below 0.5 and the
  // second only values above it, so a wrong write order fails at once.
  value = 0.5f;
  int hideDone = 0, showDone = 0;
  FloatTo(0, 0.5f).OnComplete([&] { ++hideDone; });
  FloatTo(1, 0.5f).OnComplete([&] { ++showDone; });
  for (int frame = 0; frame < 30; ++frame) {
    Tick();
    EXPECT_GE(value, 0.5f) << "the later tween wins every frame";
  }
  EXPECT_EQ(value, 1);
  EXPECT_EQ(hideDone, 1);
  EXPECT_EQ(showDone, 1);
}

TEST_F(TweenTest, OwnerDestroyedMidTweenStopsWithoutCompleting) {
  auto& owner = Make("owner");
  int completed = 0;
  Tween tween = FloatTo(1, 1, owner).OnComplete([&] { ++completed; });
  RunFor(0.5);
  const float atDestroy = value;
  runtime.Destroy(owner);
  RunFor(1);
  EXPECT_EQ(value, atDestroy) << "no write once the owner is marked for destruction";
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tween.State(), TweenState::Stopped);
}

TEST_F(TweenTest, StopWithOrWithoutCompletion) {
  struct Case {
    bool complete;
    float expectedValue;
    int expectedCompletions;
    TweenState expectedState;
  };
  // The -1 in the first row is never compared. A plain stop must leave the value where it was
  // midway, while a completing stop jumps to 10 and calls back once.
  for (const Case c :
       {Case{false, -1, 0, TweenState::Stopped}, Case{true, 10, 1, TweenState::Finished}}) {
    value = 0;
    int completed = 0;
    Tween tween = FloatTo(10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    RunFor(0.5, 0.25);
    const float midway = value;
    tween.Stop(c.complete);
    RunFor(1);
    EXPECT_EQ(value, c.complete ? c.expectedValue : midway);
    EXPECT_EQ(completed, c.expectedCompletions);
    EXPECT_EQ(tween.State(), c.expectedState);
    tween.Stop(true);
    EXPECT_EQ(completed, c.expectedCompletions) << "stopping an ended tween does nothing";
  }
}

TEST_F(TweenTest, StopInsideItsOwnUpdateCallbackEndsItWithoutCompletion) {
  int updates = 0, completed = 0;
  // With zero duration the first update is also the last, so Stop has to win over a completion due
  // in the same frame. The handle is stored before the callbacks are attached because the update
  // callback refers to it.
  Tween tween = FloatTo(1, 0);
  tween.OnUpdate([&] {
    ++updates;
    tween.Stop();
  });
  tween.OnComplete([&] { ++completed; });
  RunFor(0.1);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tween.State(), TweenState::Stopped);
}

TEST_F(TweenTest, TimerCompletesAfterItsDuration) {
  bool fired = false;
  tweens.Timer(1).OnComplete([&] { fired = true; });
  RunFor(0.9);
  EXPECT_FALSE(fired);
  RunFor(0.1);
  EXPECT_TRUE(fired);
  EXPECT_EQ(tweens.RunningCount(), 0u);
}

TEST_F(TweenTest, HandleOutlivingTheRuntimeReadsStopped) {
  Tween kept;
  {
    // The clock is declared first so that it outlives the runtime using it. Both are gone when the
    // scope ends, and the kept handle must cope with that.
    platform::VirtualClock otherClock;
    platform::Runtime other(otherClock);
    kept = other.GetSystem<platform::TweenSystem>().Timer(5);
  }
  EXPECT_EQ(kept.State(), TweenState::Stopped);
  kept.Stop(true);
}

// Stands in for the audio source that a later part of the platform brings.
class FakeSource : public platform::Component {
 public:
  float Volume() const { return volume; }
  void SetVolume(float v) { volume = v; }

 private:
  float volume = 1;
};

TEST_F(TweenTest, VolumeFadeEndsWithItsSource) {
  auto& speaker = Make("speaker");
  auto& source = speaker.AddComponent<FakeSource>();
  platform::VolumeTo(source, 0, 1).SetEase(Ease::Linear);
  RunFor(0.5, 0.25);
  EXPECT_NEAR(source.Volume(), 0.5f, 1e-5f);
  bool completed = false;
  platform::VolumeTo(source, 1, 1).OnComplete([&] { completed = true; });
  // Only the component is destroyed, not its object, while both fades are still running. The two
  // seconds that follow are longer than either had left.
  runtime.Destroy(source);
  RunFor(2);
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace touchline::testing
