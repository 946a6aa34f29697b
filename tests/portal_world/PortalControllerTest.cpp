/*
 * Checks how the portal controller searches for planes, places the portal and plays its opening.
 * Each test builds the world from a configuration first, then scripts the simulated AR session's
 * planes and camera pose and calls the controller directly. Plane changes arrive on a Tick, while
 * placement takes effect within the call. The opening runs on from there: once the video is
 * prepared, a delay and a fade bring in stone and dome, which the tests read from the materials
 * and the analytics log.
 */
#include "module/portal/PortalController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ar/ARPlane.h"
#include "platform/ar/ARPlaneManager.h"
#include "platform/media/VideoPlayer.h"
#include "tests/portal_world/PortalWorldFixture.h"

namespace touchline::testing {
namespace {

using platform::Vector3;

class PortalControllerTest : public PortalWorldFixture {
 protected:
  // The angle about the vertical axis, in degrees: 0 along +z and 90 along +x. It lies between
  // -180 and 180, so a yaw of 200 comes back as -160.
  static float Heading(const platform::Transform& t) {
    const Vector3 f = t.Forward();
    return std::atan2(f.x, f.z) * platform::RadToDeg;
  }
};

TEST_F(PortalControllerTest, EveryPlaneChangeRaisesPlaneFoundEvenOneThatOnlyRemoves) {
  Build(ServerConfig());
  int found = 0;
  Controller().PlaneFound.Subscribe(*world.arCamera, [&found] { ++found; });
  Controller().StartPlaneTracking();
  Session().AddPlane({"table", {{0, 0.7f, 2}, {}}, {1, 1}});
  Tick();
  EXPECT_EQ(found, 1);
  Session().RemovePlane("table");
  Tick();
  EXPECT_EQ(found, 2) << "a change with removed planes only";
  // The count alone would not show that the removal took effect; the empty list does.
  EXPECT_TRUE(Controller().arPlaneManager->trackables().empty());

  Session().AddPlane({"floor", {{0, 0, 2}, {}}, {3, 3}});
  Tick();
  ASSERT_EQ(Controller().arPlaneManager->trackables().size(), 1u);
  // Held as a reference so that the same plane object can be checked once the search has stopped
  // and after it resumes.
  platform::Object& plane = Controller().arPlaneManager->trackables()[0]->GetObject();
  Controller().StopPlaneTracking();
  EXPECT_FALSE(plane.ActiveSelf()) << "planes hidden";
  Session().RemovePlane("floor");
  RunFor(0.5);
  // Still the three from before the stop: table added, table removed, floor added.
  EXPECT_EQ(found, 3) << "no changes arrive while the search is stopped";
  Controller().Restart();
  // Checked before the Tick: Restart shows the plane again, and the floor's removal is only
  // delivered with the next frame.
  EXPECT_TRUE(plane.ActiveSelf());
  Tick();
  // The removal made while the search was stopped was held back, not lost, and now raises the
  // event.
  EXPECT_EQ(found, 4);
  // Compares the complete list, so a second scanning event from Restart would fail here.
  EXPECT_EQ(Analytics(),
            (std::vector<std::string>{Tracked("SCANNING_SURFACE"), Tracked("SCAN_SUCCEEDED"),
                                      Tracked("GENERATE_PORTAL_PROMPT")}))
      << "Restart sends nothing";
}

TEST_F(PortalControllerTest, ThePlanelessPortalStandsOnTheFloorFacingTheCamerasHeading) {
  ARPortalSubmodule::ConfigModel model = ServerConfig();
  // The uneven spaces are deliberate: the scale must still read as (10, 11, 12).
  model.portal.skydomeScale = "10, 11 ,12";
  model.portal.skydomeRotation = "0,90,0";
  Build(model);
  struct Case {
    float yaw, pitch, height;
  } cases[] = {{0, 0, 1.5f}, {37, 20, 1.2f}, {-120, 90, 1.8f}, {200, -45, 0.4f}};
  for (const Case& c : cases) {
    // The camera may look straight down: only its heading counts.
    Session().SetCameraPose({1, c.height, -2}, c.yaw, 0);
    // The pitch goes straight onto the camera's transform, and the portal is placed before any
    // Tick, so the controller works from this rotation.
    world.arCamera->GetTransform().SetRotation(platform::Quaternion::Euler(c.pitch, c.yaw, 0));
    Controller().PlacePlanelessPortal();
    const platform::Transform& portal = *Controller().planelessProtal;
    // The mark supplies x and z only; the height is always the floor's.
    const Vector3 mark = Controller().portalPosition->GetTransform().Position();
    EXPECT_EQ(portal.Position().y, 0) << "on the floor whatever the camera's height";
    EXPECT_NEAR(portal.Position().x, mark.x, 1e-4f);
    EXPECT_NEAR(portal.Position().z, mark.z, 1e-4f);
    // Taking the remainder removes whole turns: yaw 200 gives a heading of -160, a difference of
    // -360 and so a remainder of 0.
    EXPECT_NEAR(std::remainder(Heading(portal) - c.yaw, 360.0f), 0, 1e-2f)
        << c.yaw << " " << c.pitch;
    EXPECT_NEAR(portal.Up().y, 1, 1e-5f) << "upright";
    // The frame looks away from the camera.
    const Vector3 away =
        (Controller().hexParent->Position() - world.arCamera->GetTransform().Position())
            .Normalized();
    // A dot product of unit vectors near 1 means that both point the same way.
    EXPECT_GT(Vector3::Dot(Controller().hexParent->Forward(), away), 0.9999f);
    EXPECT_TRUE(world.planelessPortal->ActiveSelf());
  }
  EXPECT_EQ(Controller().skyDome->LocalScale(), (Vector3{10, 11, 12}));
  EXPECT_NEAR(Controller().skyDome->LocalEulerAngles().y, 90, 1e-3f);

  // A vector string that is no vector stops there: placed, but the dome and animation untouched.
  config->ConfigModel->portal.skydomeScale = "1,2";
  // Two numbers are no vector, so the scale from the earlier placements must survive and the error
  // must name the field.
  Controller().PlacePlanelessPortal();
  EXPECT_EQ(Controller().skyDome->LocalScale(), (Vector3{10, 11, 12}));
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "skydomeScale"));

  // What the flow asks before it generates: both vectors must be readable.
  struct Pose {
    const char* scale;
    const char* rotation;
    bool readable;
  } poses[] = {{"1,1,1", "0,90,0", true}, {"", "0,90,0", false}, {"1,1,1", "0,x,0", false}};
  // One unreadable string is enough for a no, whichever of the two it is.
  for (const Pose& pose : poses) {
    config->ConfigModel->portal.skydomeScale = pose.scale;
    config->ConfigModel->portal.skydomeRotation = pose.rotation;
    EXPECT_EQ(Controller().DomePoseReadable(), pose.readable) << pose.scale << " " << pose.rotation;
  }
}

TEST_F(PortalControllerTest, PlacePortalTakesTheNearestHitFacingTheUserAndAdjustScaleAdds) {
  Build(ServerConfig());
  Controller().StartPlaneTracking();
  Session().AddPlane({"floor", {{0, 0, 3}, {}}, {6, 6}});
  Session().AddPlane({"table", {{0, 0.75f, 3}, {}}, {2, 2}});
  Session().SetCameraPose({0.5f, 1.5f, 0}, 0, 30);
  Tick();
  // Placing happens on request: a successful placement clears this flag, and a miss leaves it set.
  Controller().IsGeneratePortal = true;
  Controller().PlacePortal();
  platform::Object& portal = *Controller().arPortal;
  EXPECT_TRUE(portal.ActiveSelf());
  EXPECT_FALSE(Controller().IsGeneratePortal);
  // The table, 1.5 along the view, is nearer than the floor at 3.
  EXPECT_NEAR(portal.GetTransform().Position().y, 0.75f, 1e-4f);
  // The camera is 1.5 up and looks 30 degrees down, so it drops 0.75 to the table over 0.75 / tan
  // 30°, about 1.3 ahead.
  EXPECT_NEAR(portal.GetTransform().Position().z, 0.75f / std::tan(30 * platform::DegToRad), 1e-3f);
  // Facing the user across the level: its forward runs back to the camera's foot.
  const Vector3 forward = portal.GetTransform().Forward();
  EXPECT_NEAR(forward.y, 0, 1e-5f);
  EXPECT_LT(forward.z, -0.999f);
  EXPECT_NEAR(portal.GetTransform().Up().y, 1, 1e-5f);

  // Starts from a known scale, so the results below are exact: 1 + (-0.1) = 0.9 on each axis.
  // Multiplying would give -0.1.
  portal.GetTransform().SetLocalScale({1, 1, 1});
  Controller().AdjustScale(-0.1f);
  const Vector3 s = portal.GetTransform().LocalScale();
  EXPECT_NEAR(s.x, 0.9f, 1e-6f);
  EXPECT_NEAR(s.y, 0.9f, 1e-6f);
  EXPECT_NEAR(s.z, 0.9f, 1e-6f);

  // Looking at nothing changes nothing: up, where no plane is, in a room of no walls.
  const Vector3 before = portal.GetTransform().Position();
  Controller().IsGeneratePortal = true;
  // The simulated room's own floor and walls could be hit as well, so they are taken away for the
  // miss.
  platform::SimulatedRoom open;
  open.floorSize = {0, 0};
  open.wallHeight = 0;
  Session().SetRoom(open);
  Session().SetCameraPose({0, 1.5f, 0}, 0, -60);
  Controller().PlacePortal();
  EXPECT_EQ(portal.GetTransform().Position(), before);
  // The request is still open after a miss, so a later call can still place the portal.
  EXPECT_TRUE(Controller().IsGeneratePortal);
}

TEST_F(PortalControllerTest, TheOpeningPlaysTheRingThenFadesTheStoneAndDomeInAfterItsDelay) {
  Build(ServerConfig());
  platform::VideoPlayer& video = *world.portalFire;
  EXPECT_EQ(video.Url(), server->FilesUrl() + "/video/portal-ring.mp4") << "set on ConfigReady";
  Controller().PlacePlanelessPortal();
  // Preparing the real clip takes real time; the clock only moves on once it is ready.
  double prepared = -1;
  // Starts as true so that the check for false below passes only if the callback ran and found the
  // ring hidden.
  bool ringAtPrepare = true;
  video.prepareCompleted.Subscribe(*world.arCamera, [&](platform::VideoPlayer&) {
    prepared = runtime.Time();
    ringAtPrepare = FireRenderer().Enabled();
  });
  // Steps of a millisecond keep the simulated clock close to the moment of preparation, from which
  // the times below are counted.
  ASSERT_TRUE(RunUntil([&] { return prepared >= 0; }, std::chrono::seconds(20), 0.001));
  EXPECT_FALSE(ringAtPrepare);
  EXPECT_TRUE(FireRenderer().Enabled()) << "the tween's next update is this frame's";
  EXPECT_TRUE(video.IsPlaying());
  EXPECT_EQ(StoneMaterial().GetColor().a, 0);
  // The fallback of -1 tells an opacity that was never set from one set to 0.
  EXPECT_EQ(DomeMaterial().GetFloat("_Opacity", -1), 0);

  RunFor(2.75, 0.05);
  EXPECT_EQ(DomeMaterial().GetFloat("_Opacity", -1), 0) << "still waiting at p + 2.75";
  EXPECT_TRUE(Analytics("PORTAL_GENERATED").empty());
  // The report comes between 2.75 and 2.85 after preparation, as the wait ends and the fade
  // begins.
  RunFor(0.1, 0.05);
  EXPECT_EQ(Analytics("PORTAL_GENERATED"), std::vector<std::string>{Tracked("PORTAL_GENERATED")});
  RunFor(0.45, 0.05);
  // At about 3.3, half of the one-second fade is over, and an out-quadratic curve gives 1 - 0.5² =
  // 0.75.
  const float halfway = DomeMaterial().GetFloat("_Opacity", -1);
  EXPECT_GT(halfway, 0.5f) << "out-quadratic: more than half way at the middle";
  EXPECT_LT(halfway, 0.95f);
  // Exact equality is meant: stone and dome show the same fade value. Only the alpha moves, so red
  // stays at 1.
  EXPECT_EQ(StoneMaterial().GetColor().a, halfway);
  EXPECT_EQ(StoneMaterial().GetColor().r, 1);
  RunFor(0.6, 0.05);
  EXPECT_EQ(DomeMaterial().GetFloat("_Opacity", -1), 1) << "fully visible by p + 3.8";
  EXPECT_EQ(StoneMaterial().GetColor().a, 1);

  // The four-second clip ends: the video stops and the ring goes.
  EXPECT_TRUE(FireRenderer().Enabled());
  // Brings the time to about 4.1, just past the end of the clip.
  RunFor(0.2, 0.05);
  EXPECT_FALSE(FireRenderer().Enabled());
  EXPECT_FALSE(video.IsPlaying());
  // The stop also drops the prepared state, which is why the replay below has to wait for
  // preparation again.
  EXPECT_FALSE(video.IsPrepared());

  // A replay from the scene starts over, and reports once.
  Controller().DebugReset();
  EXPECT_EQ(StoneMaterial().GetColor().a, 0);
  EXPECT_EQ(DomeMaterial().GetFloat("_Opacity", -1), 0);
  // The earlier subscription is still in place and sets this anew when the replay's clip is ready.
  prepared = -1;
  ASSERT_TRUE(RunUntil([&] { return prepared >= 0; }, std::chrono::seconds(20), 0.001));
  RunFor(4, 0.05);
  EXPECT_EQ(DomeMaterial().GetFloat("_Opacity", -1), 1);
  // Two in total, one for each opening.
  EXPECT_EQ(Analytics("PORTAL_GENERATED").size(), 2u);
}

TEST_F(PortalControllerTest, AnOpeningVideoThatCannotBePreparedLeavesStoneAndDomeInvisible) {
  ARPortalSubmodule::ConfigModel model = ServerConfig();
  // The failures differ in kind: a file the server does not have, a reply that arrives as
  // video/mp4 but holds plain text, and no address at all.
  struct Case {
    const char* name;
    std::optional<std::string> url;
  } cases[] = {
      {"missing", server->FilesUrl() + "/video/missing.mp4"},
      {"not a video", Serve("/broken-ring.mp4", "this is not a video", 200, "video/mp4")},
      {"absent", std::nullopt},
  };
  model.portal.portalAnim = cases[0].url;
  Build(model);
  int errors = 0;
  world.portalFire->errorReceived.Subscribe(
      *world.arCamera, [&errors](platform::VideoPlayer&, const std::string&) { ++errors; });
  for (const Case& c : cases) {
    // The counter runs across the cases, so each one waits for an error beyond those already seen.
    const int before = errors;
    world.portalFire->SetUrl(c.url.value_or(""));
    Controller().PlacePlanelessPortal();
    ASSERT_TRUE(RunUntil([&] { return errors > before; })) << c.name;
    // Five seconds outlast the whole opening of 3.8, so a fade that had started in spite of the
    // error would show by now.
    RunFor(5, 0.1);
    EXPECT_EQ(StoneMaterial().GetColor().a, 0) << c.name;
    EXPECT_EQ(DomeMaterial().GetFloat("_Opacity", -1), 0) << c.name;
    EXPECT_FALSE(FireRenderer().Enabled()) << c.name;
  }
  // Checked after the loop, so it covers every case: an opening that failed is never reported as
  // generated.
  EXPECT_TRUE(Analytics("PORTAL_GENERATED").empty());
}

}  // namespace
}  // namespace touchline::testing
