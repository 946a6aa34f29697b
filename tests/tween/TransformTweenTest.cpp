/*
 * Runs tweens that rotate, move and scale a transform, and samples the transform partway and at
 * the end. Objects and simulated time come from the fixture: a test starts a tween, steps the
 * clock with RunFor, then reads the transform back. Midway samples show the path taken, which the
 * end value alone can't tell.
 */
#include <gtest/gtest.h>

#include "platform/runtime/Math.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/TweenSystem.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::Axis;
using platform::Ease;
using platform::Quaternion;
using platform::Vector3;

float ZAngle(platform::Object& object) {
  return object.GetTransform().LocalEulerAngles().z;
}

// Angles are compared on the circle: 359.99 and 0 are neighbours.
void ExpectAngle(float actual, float expected) {
  EXPECT_NEAR(platform::WrapDegrees(actual - expected), 0, 1e-2f) << actual << " vs " << expected;
}

class TransformTweenTest : public RuntimeFixture {};

TEST_F(TransformTweenTest, RotateZToTurnsTheShortestWay) {
  struct Case {
    float from, to, halfway;
  };
  const Case cases[] = {
      {10, 350, 0},  // -20, not +340
      {350, 10, 0},  // +20 across zero
      {0, 90, 45},     {90, 0, 45},
      {170, 190, 180}, {0, 180, 90},  // a half turn goes the positive way
      {30, 30, 30},
  };
  // Two steps of 0.25 s make up each half of the one-second tween, so the middle sample falls at
  // 0.5 without rounding. With linear easing it is the mean of the path: 170 to 190 passes 180.
  for (const auto& c : cases) {
    auto& wheel = Make("wheel");
    wheel.GetTransform().SetLocalEulerAngles({0, 0, c.from});
    platform::RotateZTo(wheel.GetTransform(), c.to, 1).SetEase(Ease::Linear);
    RunFor(0.5, 0.25);
    ExpectAngle(ZAngle(wheel), c.halfway);
    RunFor(0.5, 0.25);
    ExpectAngle(ZAngle(wheel), c.to);
    runtime.Destroy(wheel);
  }
}

TEST_F(TransformTweenTest, RotateZByTurnsTheWholeDeltaEvenPastHalfATurn) {
  auto& wheel = Make("wheel");
  wheel.GetTransform().SetLocalEulerAngles({0, 0, 10});
  // 10 + 135 = 145 halfway and 10 + 270 = 280 at the end. The short way round, -90, would also end
  // at 280 but pass 325, so the halfway check is what tells them apart.
  platform::RotateZBy(wheel.GetTransform(), 270, 1).SetEase(Ease::Linear);
  RunFor(0.5, 0.25);
  ExpectAngle(ZAngle(wheel), 145);
  RunFor(0.5, 0.25);
  ExpectAngle(ZAngle(wheel), 280);
}

TEST_F(TransformTweenTest, RotationAboutZKeepsTheOtherAxes) {
  auto& card = Make("card");
  card.GetTransform().SetLocalEulerAngles({20, 30, 0});
  platform::RotateZTo(card.GetTransform(), 60, 0.1f);
  RunFor(0.2);
  const Vector3 angles = card.GetTransform().LocalEulerAngles();
  EXPECT_NEAR(angles.x, 20, 1e-3f);
  EXPECT_NEAR(angles.y, 30, 1e-3f);
  EXPECT_NEAR(angles.z, 60, 1e-3f);
}

TEST_F(TransformTweenTest, MoveOnOneAxisLeavesTheOthersToOtherWriters) {
  auto& panel = Make("panel");
  panel.GetTransform().SetLocalPosition({1, 2, 3});
  platform::MoveLocal(panel.GetTransform(), Axis::Y, 20, 1);
  RunFor(0.5);
  Vector3 moved = panel.GetTransform().LocalPosition();
  moved.x = 7;  // someone else moves x meanwhile
  // The tween has to read x and z afresh on each write. Had it kept the whole start vector, x
  // would return to 1 here.
  panel.GetTransform().SetLocalPosition(moved);
  RunFor(0.5);
  EXPECT_EQ(panel.GetTransform().LocalPosition(), (Vector3{7, 20, 3}));
}

TEST_F(TransformTweenTest, TransformTweensEndWithTheirObject) {
  auto& parent = Make("parent");
  auto& child = Make("child", &parent);
  bool completed = false;
  platform::ScaleTo(child.GetTransform(), 2, 1).OnComplete([&] { completed = true; });
  RunFor(0.5);
  // The tween belongs to the child, so this also checks that destruction reaches it through the
  // hierarchy.
  runtime.Destroy(parent);
  RunFor(1);
  EXPECT_FALSE(completed);
  EXPECT_EQ(runtime.GetSystem<platform::TweenSystem>().RunningCount(), 0u);
}

TEST_F(TransformTweenTest, RotateToSlerpsToTheExactTarget) {
  auto& body = Make("body");
  const Quaternion target = Quaternion::Euler(0, 90, 0);
  platform::RotateTo(body.GetTransform(), target, 0.5f);
  RunFor(0.5);
  // The comparison is exact, so the last frame must store the target itself and not a slerp result
  // that carries rounding.
  EXPECT_EQ(body.GetTransform().LocalRotation(), target);
}

}  // namespace
}  // namespace touchline::testing
