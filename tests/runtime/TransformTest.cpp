/*
 * Checks the transform hierarchy and the quaternion maths beneath it. Object tests set local
 * values on a parent and child, then compare world positions, sibling order or the parent link.
 * The quaternion tests need no runtime: they rotate unit axes or compare rotations, because
 * different angles can describe the same turn.
 */
#include <gtest/gtest.h>

#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::Quaternion;
using platform::Vector3;

// Compares each axis within 1e-4, since the rotations leave small float errors.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public RuntimeFixture {};

TEST_F(TransformTest, WorldPositionComposesParentRotationScaleAndTranslation) {
  auto& parent = Make("parent");
  parent.GetTransform().SetLocalPosition({10, 0, 0});
  parent.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
  parent.GetTransform().SetLocalScale({2, 2, 2});
  auto& child = Make("child", &parent);
  child.GetTransform().SetLocalPosition({1, 0, 0});
  // Scale comes first, then rotation, then translation: (1,0,0) doubles to (2,0,0), turns 90
  // degrees about z to (0,2,0), and moves by 10 to (10,2,0).
  ExpectNear(child.GetTransform().Position(), {10, 2, 0});
  ExpectNear(child.GetTransform().InverseTransformPoint({10, 2, 0}), {0, 0, 0});
  ExpectNear(parent.GetTransform().InverseTransformPoint({10, 2, 0}), {1, 0, 0});
}

TEST_F(TransformTest, ReparentingCanKeepTheWorldPose) {
  auto& a = Make("a");
  a.GetTransform().SetLocalPosition({5, 5, 0});
  auto& b = Make("b");
  b.GetTransform().SetLocalPosition({1, 2, 3});
  b.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
  // Passing true rewrites the local pose so that the world pose holds: (1,2,3) minus the parent's
  // (5,5,0) gives (-4,-3,3). The parent is not rotated, so the angle stays 30.
  b.SetParent(&a, true);
  ExpectNear(b.GetTransform().Position(), {1, 2, 3});
  ExpectNear(b.GetTransform().LocalPosition(), {-4, -3, 3});
  EXPECT_NEAR(b.GetTransform().Rotation().EulerAngles().z, 30, 1e-3);
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingIndexMoves) {
  auto& root = Make("root");
  for (const char* name : {"a", "b", "c"}) Make(name, &root);
  // Moving c to the front turns a, b, c into c, a, b, which shifts b from index 1 to 2.
  root.Child(2).SetSiblingIndex(0);
  EXPECT_EQ(root.Child(0).Name(), "c");
  EXPECT_EQ(root.Child(1).Name(), "a");
  EXPECT_EQ(root.Find("b")->SiblingIndex(), 2);
}

TEST_F(TransformTest, ParentingUnderOwnChildIsRefused) {
  auto& root = Make("root");
  auto& child = Make("child", &root);
  // Accepting this would make a cycle, and a walk up the parents would never end.
  root.SetParent(&child);
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "under itself"));
}

TEST(EulerAngles, RoundTripThroughQuaternion) {
  for (Vector3 angles : {Vector3{0, 0, 350}, Vector3{30, 45, 60}, Vector3{10, 200, 5}}) {
    Vector3 back = Quaternion::Euler(angles).EulerAngles();
    // Goes back to a quaternion before comparing, because the angles read out may differ from
    // those put in and still mean the same rotation.
    Quaternion again = Quaternion::Euler(back);
    // Angle() itself is only good to a few hundredths of a degree near zero.
    EXPECT_LT(Quaternion::Angle(again, Quaternion::Euler(angles)), 0.1f);
  }
}

TEST(LookRotation, ForwardGoesWhereItIsToldAndUpStaysAsCloseAsAllowed) {
  // No case has forward parallel to up; their cross product would be zero and leave no plane to
  // test against.
  struct Case {
    Vector3 forward, up;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}, {{1, -2, 3}, {0, 1, 0}},
      {{0, 0, 1}, {1, 0, 0}}, {{-1, 0, 0}, {0, 1, 0}}, {{0.3f, 0.1f, -2}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    ExpectNear(q * Vector3{0, 0, 1}, c.forward.Normalized());
    // Up lies in the plane of forward and the wanted up, on its side.
    const Vector3 up = q * Vector3{0, 1, 0};
    EXPECT_NEAR(Vector3::Dot(up, c.forward.Normalized()), 0, 1e-5f);
    EXPECT_GT(Vector3::Dot(up, c.up), 0);
    EXPECT_NEAR(Vector3::Dot(Vector3::Cross(c.forward, c.up), up), 0, 1e-5f);
  }
  // Straight up or down has no heading to keep: the shortest turn from +z.
  ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3{0, 0, 1}, {0, 1, 0});
  // The length of 5 must not matter, as only the direction counts.
  ExpectNear(Quaternion::LookRotation({0, -5, 0}) * Vector3{0, 0, 1}, {0, -1, 0});
  // Opposite directions have no single shortest turn, so the check is on where +z ends up and not
  // on the axis chosen.
  ExpectNear(Quaternion::FromToRotation({0, 0, 1}, {0, 0, -1}) * Vector3{0, 0, 1}, {0, 0, -1});
  // A zero forward gives no direction to normalise, so the result is the identity exactly.
  EXPECT_EQ(Quaternion::LookRotation({0, 0, 0}), Quaternion::Identity());
}

}  // namespace
}  // namespace touchline::testing
