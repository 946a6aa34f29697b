/*
 * Tests a box-shaped trigger volume that reports 3D colliders entering and leaving, filtered by
 * tag. Doorway() places a turned volume and writes its two events into one list, and Ball() makes
 * small tagged colliders to move through it. Entering is noticed in a fixed step, so tests move
 * things and then call Step(); a collider or volume that is switched off reports its exit at once.
 * The tests compare the whole event list, so repeated or stray reports fail too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/BoxTriggerVolume.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::BoxTriggerVolume;
using platform::Collider3D;
using platform::Mesh;
using platform::MeshCollider;
using platform::Object;
using platform::Quaternion;
using platform::SphereCollider;
using platform::Vector3;

class TriggerVolumeTest : public RuntimeFixture {
 protected:
  std::vector<std::string> events;

  // A doorway 2 wide, 3 high and 0.5 deep, turned so that its local +z points along world -x.
  BoxTriggerVolume& Doorway(const std::string& tag) {
    // After the quarter turn the 2 wide side runs along world z and the 0.5 depth along world x.
    // The volume then covers x 3.75 to 4.25, y -1.5 to 1.5 and z 1 to 3.
    Object& door = Make("door");
    door.GetTransform().SetLocalPosition({4, 0, 2});
    door.GetTransform().SetLocalRotation(Quaternion::Euler(0, -90, 0));
    auto& volume = door.AddComponent<BoxTriggerVolume>();
    volume.SetSize({2, 3, 0.5f});
    volume.SetColliderTag(tag);
    volume.ColliderEntered.Subscribe(
        door, [this](Collider3D& c) { events.push_back("enter " + c.GetObject().Name()); });
    volume.ColliderExited.Subscribe(
        door, [this](Collider3D& c) { events.push_back("exit " + c.GetObject().Name()); });
    return volume;
  }
  Object& Ball(const std::string& name, const std::string& tag, Vector3 at) {
    Object& ball = Make(name);
    ball.SetTag(tag);
    ball.GetTransform().SetLocalPosition(at);
    // A radius of 0.05 makes the ball almost a point, so its position alone decides whether it is
    // inside.
    ball.AddComponent<SphereCollider>().SetRadius(0.05f);
    return ball;
  }
  void Step() { Tick(platform::Runtime::FixedStep); }
};

TEST_F(TriggerVolumeTest, OnlyCollidersWithTheTagAreReportedIn) {
  Doorway("MainCamera");
  Object& camera = Ball("camera", "MainCamera", {10, 0, 2});
  Object& other = Ball("other", "Untagged", {10, 0, 2});
  Step();
  EXPECT_TRUE(events.empty());
  // Both balls go to the same spot, which leaves the tag as the only difference between them.
  for (Object* ball : {&camera, &other}) ball->GetTransform().SetLocalPosition({4, 0.5f, 2.1f});
  Step();
  // A second step with nothing moved shows that an enter is not repeated while the collider stays
  // inside.
  Step();
  EXPECT_EQ(events, std::vector<std::string>{"enter camera"});
  for (Object* ball : {&camera, &other}) ball->GetTransform().SetLocalPosition({2, 0, 2});
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"enter camera", "exit camera"}));
}

TEST_F(TriggerVolumeTest, EmptyTagAcceptsEveryColliderIncludingMeshes) {
  Doorway("");
  Ball("ball", "Untagged", {4, 0, 2});
  Object& rock = Make("rock");
  // The rock has radius 0.3 after scaling, so at y = 1.4 it spans 1.1 to 1.7 and straddles the top
  // face. At y = 1.85 its lowest point is 1.55, just clear.
  rock.GetTransform().SetLocalPosition({4, 1.4f, 2});
  rock.GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
  rock.AddComponent<MeshCollider>().SetMesh(
      std::make_shared<Mesh>(Mesh::UvSphere(1, 8, 4, Mesh::Facing::Outward)));
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"enter ball", "enter rock"}));
  // Just above the door, the rock's lowest point clears the top face (y = 1.5).
  rock.GetTransform().SetLocalPosition({4, 1.85f, 2});
  Step();
  EXPECT_EQ(events.back(), "exit rock");
}

TEST_F(TriggerVolumeTest, CameraSideOfTheDoorIsTheSignOfItsLocalZ) {
  BoxTriggerVolume& door = Doorway("MainCamera");
  struct Case {
    const char* name;
    Vector3 world;
    float localZ;
    bool inVolume;
  };
  // Local +z of the door is world -x; local x is world +z.
  const Case cases[] = {
      {"in the opening, on the plane", {4, 0, 2}, 0, true},
      {"in the opening, portal side", {3.9f, 0, 2}, 0.1f, true},
      {"in the opening, room side", {4.2f, 1, 2.5f}, -0.2f, true},
      {"far inside the portal world", {1, 0, 2}, 3, false},
      {"beside the frame, room side", {4.1f, 0, 3.5f}, -0.1f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector3 local = door.GetTransform().InverseTransformPoint(c.world);
    EXPECT_NEAR(local.z, c.localZ, 1e-4f);
    EXPECT_EQ(door.ContainsPoint(c.world), c.inVolume);
  }
}

TEST_F(TriggerVolumeTest, ColliderLeavingInsideTheVolumeReportsItsExitAtOnce) {
  BoxTriggerVolume& door = Doorway("MainCamera");
  Object& camera = Ball("camera", "MainCamera", {4, 0, 2});
  Step();
  ASSERT_TRUE(door.IsInside(*camera.GetComponent<SphereCollider>()));
  // There is no step before the check, so the exit has to come from the switching off itself.
  camera.SetActive(false);
  EXPECT_EQ(events, (std::vector<std::string>{"enter camera", "exit camera"}));
  camera.SetActive(true);
  Step();
  // Disabling the volume must also close what is open: the camera has not moved, yet its exit is
  // reported.
  door.SetEnabled(false);
  EXPECT_EQ(events, (std::vector<std::string>{"enter camera", "exit camera", "enter camera",
                                              "exit camera"}));
  Step();
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(TriggerVolumeTest, SubscriberThatDisablesTheVolumeOnEnterStopsFurtherReports) {
  BoxTriggerVolume& door = Doorway("");
  // This subscriber comes after the one in Doorway(), so "enter a" is already in the list when it
  // disables the volume. The exit of a follows from within that call, and b must not be reported
  // although it is inside too.
  door.ColliderEntered.Subscribe(door.GetObject(), [&](Collider3D&) { door.SetEnabled(false); });
  Ball("a", "Untagged", {4, 0, 2});
  Ball("b", "Untagged", {4, 0.5f, 2});
  Step();
  Step();
  EXPECT_EQ(events, (std::vector<std::string>{"enter a", "exit a"}));
}

}  // namespace
}  // namespace touchline::testing
