/*
 * Tests the simulated AR tracking from end to end: a change to the session's planes or camera
 * pose, usually a frame, then what the plane manager, the raycasts or the camera report. The
 * fixture builds an origin carrying both managers, with the camera beneath it, and a subscription
 * gathers the ids of each change event in seen. Plane changes get through only while the plane
 * subsystem runs, so tests that need them start it.
 */
#include <gtest/gtest.h>

#include "platform/ar/ARCameraController.h"
#include "platform/ar/ARPlane.h"
#include "platform/ar/ARPlaneManager.h"
#include "platform/ar/ARRaycastManager.h"
#include "platform/ar/ARSession.h"
#include "platform/render/Camera.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::ARSession;
using platform::TrackableType;
using platform::Vector3;

// The lists grow over a whole test and are never cleared, so a check of a full list also proves
// that nothing extra came earlier. events counts notifications, not planes.
struct Seen {
  std::vector<std::string> added, updated, removed;
  int events = 0;
};

class ARTrackingTest : public RuntimeFixture {
 protected:
  ARSession& session = runtime.GetSystem<ARSession>();
  platform::ARPlaneManager* planes = nullptr;
  platform::ARRaycastManager* raycasts = nullptr;
  platform::Camera* camera = nullptr;
  Seen seen;

  void SetUp() override {
    platform::Object& origin = Make("XROrigin");
    planes = &origin.AddComponent<platform::ARPlaneManager>();
    raycasts = &origin.AddComponent<platform::ARRaycastManager>();
    platform::Object& eye = Make("ARCamera", &origin);
    eye.SetTag("MainCamera");
    camera = &eye.AddComponent<platform::Camera>();
    eye.AddComponent<platform::ARCameraController>();
    planes->planesChanged.Subscribe(origin, [this](const platform::ARPlanesChangedEventArgs& e) {
      ++seen.events;
      for (auto* p : e.added) seen.added.push_back(p->TrackableId());
      for (auto* p : e.updated) seen.updated.push_back(p->TrackableId());
      for (auto* p : e.removed) seen.removed.push_back(p->TrackableId());
    });
  }

  static platform::TrackedPlane Level(std::string id, Vector3 centre, float side) {
    return {std::move(id), {centre, {}}, {side, side}};
  }
};

TEST_F(ARTrackingTest, ChangesArriveWhileTheSubsystemRunsAndWaitForItOtherwise) {
  session.AddPlane(Level("table", {0, 0.8f, 2}, 1));
  Tick();
  EXPECT_EQ(seen.events, 0) << "off until started";
  EXPECT_TRUE(planes->trackables().empty());

  planes->StartSubsystem();
  Tick();
  EXPECT_EQ(seen.added, std::vector<std::string>{"table"});
  ASSERT_EQ(planes->trackables().size(), 1u);
  platform::ARPlane* table = planes->trackables()[0];
  EXPECT_FLOAT_EQ(table->Center().y, 0.8f);
  Tick();
  EXPECT_EQ(seen.events, 1) << "nothing changed, nothing raised";

  session.UpdatePlane(Level("table", {0, 0.8f, 2}, 2));
  Tick();
  EXPECT_EQ(seen.updated, std::vector<std::string>{"table"});
  EXPECT_FLOAT_EQ(table->Size().x, 2);

  // A removal made while stopped is not lost: the count stays at 2 through that frame and goes to
  // 3 with the first frame after the restart.
  planes->StopSubsystem();
  session.RemovePlane("table");
  Tick();
  EXPECT_EQ(seen.events, 2);
  planes->StartSubsystem();
  Tick();
  EXPECT_EQ(seen.events, 3);
  EXPECT_EQ(seen.removed, std::vector<std::string>{"table"}) << "a change that only removes";
  EXPECT_TRUE(seen.added.size() == 1 && seen.updated.size() == 1);
  EXPECT_TRUE(planes->trackables().empty());
}

TEST_F(ARTrackingTest, TheFloorIsFoundAfterASecondOfLookingAtItAndGrowsAsMoreOfItIsSeen) {
  session.SetRoom(platform::SimulatedRoom::Default());
  planes->StartSubsystem();
  // Straight ahead there is only a wall, far away: nothing to find.
  session.SetCameraPose({0, 1.5f, 0}, 0, 0);
  RunFor(2);
  EXPECT_EQ(seen.events, 0);

  session.SetCameraPose({0, 1.5f, 0}, 0, 50);
  // Split around the full second: nothing may be found after 0.9 s, and the floor has to be there
  // after 1.1 s.
  RunFor(0.9);
  EXPECT_EQ(seen.events, 0);
  RunFor(0.2);
  ASSERT_EQ(seen.added, std::vector<std::string>{"floor"});
  const platform::ARPlane* floor = planes->GetPlane("floor");
  ASSERT_NE(floor, nullptr);
  EXPECT_FLOAT_EQ(floor->Center().y, 0);
  const float firstWidth = floor->Size().x;

  // Turning along the floor extends the same plane.
  session.SetCameraPose({0, 1.5f, 0}, 40, 50);
  // One frame is enough, since the floor is already tracked and needs no further second of
  // looking.
  Tick();
  EXPECT_EQ(seen.updated, std::vector<std::string>{"floor"});
  EXPECT_GT(floor->Size().x, firstWidth);
  EXPECT_EQ(planes->trackables().size(), 1u);

  // A box's top is a surface of its own, found at its height.
  const platform::SimulatedRoom::Box& box = session.Room()->boxes[0];
  // From 0.4 behind the box's middle, looking 70 degrees down, the line of sight passes over the
  // middle after falling 0.4 * tan 70, about 1.1, at a height of 0.7.
  const Vector3 eye{box.center.x, 1.8f, box.center.z - 0.4f};
  session.SetCameraPose(eye, 0, 70);
  RunFor(1.1);
  ASSERT_EQ(seen.added.size(), 2u);
  EXPECT_FLOAT_EQ(planes->GetPlane(seen.added[1])->Center().y, box.size.y);
}

TEST_F(ARTrackingTest, RaycastsFromTheScreenHitTrackedPlanesNearestFirst) {
  planes->StartSubsystem();
  // At 30 degrees down from 1.5 the ray reaches the table's height 0.75 / tan 30 = 1.30 ahead,
  // well short of its centre at 3, and the floor 2.60 ahead, close to its centre.
  session.AddPlane(Level("floor", {0, 0, 3}, 4));
  session.AddPlane(Level("table", {0, 0.75f, 3}, 1));
  session.SetCameraPose({0, 1.5f, 0}, 0, 30);
  Tick();
  std::vector<platform::ARRaycastHit> hits;
  ASSERT_TRUE(raycasts->RaycastViewport({0.5f, 0.5f}, hits));
  // Looking down at 30 degrees from 1.5 m: the table top is met before the floor.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].trackableId, "table");
  EXPECT_NEAR(hits[0].pose.position.y, 0.75f, 1e-4f);
  // That is 1.5 along the ray, against 1.5 / sin 30 = 3 for the floor.
  EXPECT_NEAR(hits[0].distance, 0.75f / std::sin(30 * platform::DegToRad), 1e-3f);
  // Without a type argument a plane also counts beyond its outline, and the hit type tells the two
  // apart.
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinInfinity) << "past the table's edge";
  EXPECT_EQ(hits[1].trackableId, "floor");
  EXPECT_EQ(hits[1].hitType, TrackableType::PlaneWithinPolygon);
  EXPECT_GT(hits[1].distance, hits[0].distance);
  EXPECT_NEAR((hits[1].pose.rotation * Vector3{0, 1, 0}).y, 1, 1e-5f);

  // Only what is asked for: within the outline, the table is missed.
  ASSERT_TRUE(raycasts->RaycastViewport({0.5f, 0.5f}, hits, TrackableType::PlaneWithinPolygon));
  // The list held two hits before the call, so a size of 1 means that it is refilled, not added
  // to.
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].trackableId, "floor");
  // Looking up meets no plane.
  session.SetCameraPose({0, 1.5f, 0}, 0, -30);
  EXPECT_FALSE(raycasts->RaycastViewport({0.5f, 0.5f}, hits));
}

TEST_F(ARTrackingTest, TheCameraWalksWithTheKeysAndLooksWithTheMouseButNotWhileTouching) {
  platform::Input& input = runtime.GetInput();
  session.SetCameraPose({0, 1.5f, 0}, 90, 0);
  EXPECT_NEAR(camera->GetTransform().Forward().x, 1, 1e-5f) << "moved with the pose at once";
  input.PressKey(platform::KeyCode::W);
  // At yaw 90 forward is +x. Ten frames of 0.1 s move the camera by 1.4, a speed of 1.4 a second,
  // and the frame after the release adds nothing.
  RunFor(1, 0.1);
  input.ReleaseKey(platform::KeyCode::W);
  Tick(0.1);
  EXPECT_NEAR(session.CameraPosition().x, 1.4f, 1e-3f);
  EXPECT_NEAR(session.CameraPosition().z, 0, 1e-3f);
  EXPECT_NEAR(camera->GetTransform().Position().x, 1.4f, 1e-3f);

  // 100 across turns by 15 degrees and 50 up by 7.5, so each unit of movement counts 0.15 degrees.
  // Negative pitch looks up.
  input.MoveMouse({100, 50});
  Tick();
  EXPECT_NEAR(session.CameraYaw(), 105, 1e-3f);
  EXPECT_NEAR(session.CameraPitch(), -7.5f, 1e-3f) << "moving up looks up";
  input.PointerDownAt({10, 10});
  // With no pointer down this movement would take the yaw on to 120.
  input.MoveMouse({100, 0});
  Tick();
  EXPECT_NEAR(session.CameraYaw(), 105, 1e-3f);
}

}  // namespace
}  // namespace touchline::testing
