/*
 * Drives scenes and single components through frames by hand and checks the order and number of
 * their callbacks. Recorder components append "name:step" entries to a Journal, which the tests
 * compare whole or filter by step; other small components act from inside Update or read the clock
 * there. A Tick plays starts, fixed steps, updates, late updates and then deferred destruction.
 * Game time, fixed steps and scheduled calls follow the frame time after capping, not the raw time
 * passed in.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::Object;
using Journal = std::vector<std::string>;

class LifecycleTest : public RuntimeFixture {
 protected:
  Journal journal;

  // Keeps only the entries of one frame-phase kind, to compare orders.
  Journal Only(const std::string& step) const {
    Journal out;
    for (const auto& entry : journal) {
      // The colon makes the whole step name match, so a step called "date" would not pick up
      // "update" entries.
      if (entry.ends_with(":" + step)) out.push_back(entry);
    }
    return out;
  }
};

TEST_F(LifecycleTest, SceneComponentsAwakeTogetherThenRunInFrameOrder) {
  runtime.RegisterScene(0, "first", [this](platform::Runtime& rt) {
    Object& a = rt.CreateObject("a");
    a.AddComponent<Recorder>(journal, "a");
    Object& b = rt.CreateObject("b", &a);
    b.AddComponent<Recorder>(journal, "b");
  });
  runtime.LoadSceneNow(0);
  EXPECT_EQ(journal, (Journal{"a:awake", "a:enable", "b:awake", "b:enable"}));

  journal.clear();
  Tick(0.02);
  // Each phase finishes for both objects before the next begins. A frame of 0.02 s holds exactly
  // one fixed step, hence one fixed entry each.
  EXPECT_EQ(journal, (Journal{"a:start", "b:start", "a:fixed", "b:fixed", "a:update", "b:update",
                              "a:late", "b:late"}));
}

TEST_F(LifecycleTest, AwakeRunsAfterTheWholeSceneIsBuilt) {
  // A component that looks up another in Awake must find it even if it was made first.
  struct Finder : platform::Component {
    bool found = false;
    void Awake() override { found = GetRuntime().FindObject("later") != nullptr; }
  };
  Finder* finder = nullptr;
  runtime.RegisterScene(0, "s", [&](platform::Runtime& rt) {
    finder = &rt.CreateObject("first").AddComponent<Finder>();
    rt.CreateObject("later");
  });
  // Awake is held back until the builder has returned, which is how the first object can find one
  // made after it.
  runtime.LoadSceneNow(0);
  ASSERT_NE(finder, nullptr);
  EXPECT_TRUE(finder->found);
}

TEST_F(LifecycleTest, StartPrecedesFirstFixedUpdateAndComponentsMadeInUpdateStartNextFrame) {
  struct Spawner : platform::Component {
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
      // Update runs every frame, so without this flag each Tick would add another Recorder.
      if (spawned) return;
      spawned = true;
      GetObject().AddComponent<Recorder>(*journal, "late-born");
    }
  };
  Object& host = Make("host");
  host.AddComponent<Spawner>().journal = &journal;
  Tick(0.02);
  // A component added during Update is awake and enabled in that same frame, but it gets no late
  // update before it has started.
  EXPECT_EQ(journal, (Journal{"late-born:awake", "late-born:enable"}));
  journal.clear();
  Tick(0.02);
  EXPECT_EQ(journal,
            (Journal{"late-born:start", "late-born:fixed", "late-born:update", "late-born:late"}));
}

struct FixedStepCase {
  const char* name;
  std::vector<double> frames;
  int expectedSteps;
};

class FixedStepCount : public RuntimeFixture, public ::testing::WithParamInterface<FixedStepCase> {
 protected:
  Journal journal;
};

TEST_P(FixedStepCount, MatchesAccumulatedFrameTime) {
  auto& recorder = Make("r").AddComponent<Recorder>(journal, "r");
  Tick(0);  // starts the component without any frame time
  for (double frame : GetParam().frames) Tick(frame);
  EXPECT_EQ(recorder.fixedUpdates, GetParam().expectedSteps);
}

std::vector<double> Repeat(double step, int count) {
  // The parentheses matter: they ask for count copies of step, while braces would pick the list
  // constructor.
  return std::vector<double>(count, step);
}

// Expected counts are the whole 0.02 s steps in the total time. Sixty frames of 1/60 s make 1 s
// and 50 steps; the hitch adds up to about 0.133 s, so 6 with a remainder; the 5 s stall is capped
// at a third of a second, so 16. The case names become test names, which gtest restricts to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Frames, FixedStepCount,
                         ::testing::Values(FixedStepCase{"sixtieths", Repeat(1.0 / 60.0, 60), 50},
                                           FixedStepCase{"exactSteps", Repeat(0.02, 10), 10},
                                           FixedStepCase{"hitch", {1.0 / 60.0, 0.1, 1.0 / 60.0}, 6},
                                           FixedStepCase{"stallIsCapped", {5.0}, 16},
                                           FixedStepCase{"thirtieths", Repeat(1.0 / 30.0, 30), 50}),
                         [](const auto& test) { return std::string(test.param.name); });

// Reads the frame clock where components read it.
class ClockReader : public platform::Component {
 public:
  double updateTime = 0;
  float updateDelta = 0, fixedDelta = 0;

 protected:
  void Update() override {
    updateTime = GetRuntime().Time();
    updateDelta = GetRuntime().DeltaTime();
  }
  // Inside a fixed step DeltaTime gives the step's length, not the frame's. When a frame plays
  // several steps, the last value stays.
  void FixedUpdate() override { fixedDelta = GetRuntime().DeltaTime(); }
};

TEST_F(LifecycleTest, AStallPlaysAsOneCappedStepForTimeDeltaTimeAndScheduledCalls) {
  auto& reader = Make("clock").AddComponent<ClockReader>();
  bool calledEarly = false;
  Tick(1.0 / 60.0);  // started
  const double before = runtime.Time();
  // The half second counts in play time from here: about 0.333 s have passed after the stall, 0.35
  // s after the next frame and 0.55 s after the 0.2 s one, which is when the call has run.
  reader.Schedule("half a second on", 0.5, [&] { calledEarly = true; });

  Tick(5.0);  // the app was paused for five seconds
  EXPECT_DOUBLE_EQ(runtime.Time() - before, platform::Runtime::MaxFrameStep);
  EXPECT_DOUBLE_EQ(reader.updateTime, runtime.Time());
  EXPECT_FLOAT_EQ(reader.updateDelta, static_cast<float>(platform::Runtime::MaxFrameStep));
  // The fixed steps saw their own delta during this frame, so the frame's value must be back in
  // place afterwards.
  EXPECT_FLOAT_EQ(runtime.DeltaTime(), static_cast<float>(platform::Runtime::MaxFrameStep));
  EXPECT_FLOAT_EQ(reader.fixedDelta, static_cast<float>(platform::Runtime::FixedStep));
  EXPECT_FALSE(calledEarly) << "a third of a second of play has passed, not five seconds";

  Tick(1.0 / 60.0);
  EXPECT_NEAR(runtime.Time() - before, platform::Runtime::MaxFrameStep + 1.0 / 60.0, 1e-9);
  Tick(0.2);
  EXPECT_TRUE(calledEarly);
}

TEST_F(LifecycleTest, DestroyIsDeferredToFrameEndAndTakesChildren) {
  Object& parent = Make("parent");
  parent.AddComponent<Recorder>(journal, "parent");
  Object& child = Make("child", &parent);
  child.AddComponent<Recorder>(journal, "child");
  Tick();
  journal.clear();

  struct Killer : platform::Component {
    Object* victim = nullptr;
    void Update() override {
      if (victim) GetRuntime().Destroy(*victim);
      victim = nullptr;
    }
  };
  auto& killer = Make("killer").AddComponent<Killer>();
  Tick();  // the killer starts
  killer.victim = &parent;
  // The Tick that started the killer also logged an update for parent and child, which would make
  // the count below 4 instead of 2.
  journal.clear();
  Tick();
  // Both still ran this frame's steps, then went at its end, parent first.
  EXPECT_EQ(Only("update").size(), 2u);
  EXPECT_EQ(Only("destroy"), (Journal{"parent:destroy", "child:destroy"}));
  EXPECT_EQ(runtime.FindObject("parent"), nullptr);
  EXPECT_EQ(runtime.FindObject("child"), nullptr);
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationEnablesWithoutSecondAwake) {
  Object& root = Make("root");
  Object& leaf = Make("leaf", &root);
  leaf.AddComponent<Recorder>(journal, "leaf");
  // Adding the component has already logged awake and enable without a Tick. Dropping those
  // entries lets the last check prove that reactivation brings no second awake.
  journal.clear();
  root.SetActive(false);
  EXPECT_FALSE(leaf.ActiveInHierarchy());
  EXPECT_EQ(journal, (Journal{"leaf:disable"}));
  Tick();
  EXPECT_TRUE(Only("update").empty());
  root.SetActive(true);
  EXPECT_EQ(journal.back(), "leaf:enable");
  EXPECT_EQ(Only("awake").size(), 0u);
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesOnFirstActivation) {
  Object& dormant = Make("dormant");
  // This has to come before AddComponent, because on an active object the component would awake
  // without waiting.
  dormant.SetActive(false);
  dormant.AddComponent<Recorder>(journal, "d");
  Tick();
  EXPECT_TRUE(journal.empty());
  dormant.SetActive(true);
  EXPECT_EQ(journal, (Journal{"d:awake", "d:enable"}));
}

TEST_F(LifecycleTest, WeakRefReadsNullOnceTargetIsGone) {
  Object& doomed = Make("doomed");
  auto& recorder = doomed.AddComponent<Recorder>(journal, "x");
  auto weakObject = platform::MakeWeak(doomed);
  auto weakComponent = platform::MakeWeak(recorder);
  // Only the object is destroyed here, yet the reference to its component must go null with it.
  runtime.Destroy(doomed);
  EXPECT_TRUE(weakObject);  // still there until the frame ends
  Tick();
  EXPECT_FALSE(weakObject);
  EXPECT_FALSE(weakComponent);
}

}  // namespace
}  // namespace touchline::testing
