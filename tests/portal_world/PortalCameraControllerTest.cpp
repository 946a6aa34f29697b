#include "module/portal/PortalCameraController.h"

#include <gtest/gtest.h>

#include "tests/portal_world/PortalWorldFixture.h"

namespace touchline::testing {
namespace {

using platform::Vector3;

// The portal opened 3.5 ahead of a camera at the opening's centre height, so the door plane
// stands square across +z at z = 3.5.
class PortalCameraControllerTest : public PortalWorldFixture {
 protected:
  static constexpr float Eye = scenes::PortalShape::CentreHeight;
  static constexpr float Door = 3.5f;

  void SetUp() override {
    PortalWorldFixture::SetUp();
    if (HasFatalFailure()) return;
    Build(ServerConfig());
    Session().SetCameraPose({0, Eye, 0}, 0, 0);
    Controller().PlacePlanelessPortal();
    Tick();
  }

  // Walks the camera in a straight line, one physics step per stride.
  void Walk(float fromZ, float toZ, int strides) {
    for (int i = 1; i <= strides; ++i) {
      const float z = fromZ + (toZ - fromZ) * static_cast<float>(i) / static_cast<float>(strides);
      Session().SetCameraPose({0, Eye, z}, 0, 0);
      Tick(platform::Runtime::FixedStep);
    }
  }
  bool InsideLook() {
    return DomeMaterial().GetInt("_StencilComp") == 6 && PlaneMaterial().GetInt("_CullMode") == 1;
  }
  bool OutsideLook() {
    return DomeMaterial().GetInt("_StencilComp") == 3 && PlaneMaterial().GetInt("_CullMode") == 2;
  }
  std::size_t Enters() { return Analytics("PORTAL_ENTER").size(); }
  std::size_t Exits() { return Analytics("PORTAL_EXIT").size(); }
};

TEST_F(PortalCameraControllerTest, WalkingThroughAndBackReportsOneEnterAndOneExit) {
  EXPECT_TRUE(OutsideLook()) << "a new controller starts outside";
  EXPECT_FALSE(Inside());
  Walk(0, Door - 1, 40);
  EXPECT_EQ(Enters(), 0u);
  EXPECT_FALSE(world.doorway->isDetected);

  Walk(Door - 1, Door + 1.5f, 100);
  EXPECT_EQ(Enters(), 1u);
  EXPECT_EQ(Exits(), 0u);
  EXPECT_TRUE(Inside());
  EXPECT_TRUE(InsideLook());
  EXPECT_FALSE(world.doorway->isDetected) << "past the doorway";
  EXPECT_EQ(Analytics("PORTAL_ENTER")[0], Tracked("PORTAL_ENTER"));

  // Beyond the doorway on the inside the look stays, however far the walk goes.
  Walk(Door + 1.5f, Door + 6, 100);
  EXPECT_TRUE(InsideLook());
  EXPECT_TRUE(Inside());

  Walk(Door + 6, Door - 1.5f, 300);
  EXPECT_EQ(Enters(), 1u);
  EXPECT_EQ(Exits(), 1u);
  EXPECT_FALSE(Inside());
  EXPECT_TRUE(OutsideLook());
  EXPECT_EQ(Analytics("PORTAL_EXIT")[0], Tracked("PORTAL_EXIT"));
}

TEST_F(PortalCameraControllerTest, StandingExactlyOnTheDoorPlaneCountsAsInside) {
  Walk(0, Door, 120);
  const Vector3 local = world.portalPlane->GetTransform().InverseTransformPoint(
      world.arCamera->GetTransform().Position());
  ASSERT_EQ(local.z, 0);
  RunFor(0.1, platform::Runtime::FixedStep);
  EXPECT_TRUE(Inside());
  EXPECT_TRUE(InsideLook());
  EXPECT_EQ(Enters(), 1u);
}

TEST_F(PortalCameraControllerTest,
       TheInsideFlagIsOneForTheRunAndANewControllerStillComesFromOutside) {
  // Already on the inside when the doorway first sees the camera: a new controller counts as
  // coming from outside, so this is an enter.
  Session().SetCameraPose({0, Eye, Door + 0.3f}, 0, 0);
  RunFor(0.1, platform::Runtime::FixedStep);
  EXPECT_EQ(Enters(), 1u);
  EXPECT_TRUE(Inside());
  Walk(Door + 0.3f, Door + 3, 60);

  // A second portal in the same run begins with the flag as the first left it.
  auto& again = world.portalPlane->AddComponent<ARPortalSubmodule::PortalCameraController>();
  again.MainCamera = world.arCamera;
  Tick();
  EXPECT_TRUE(Inside()) << "kept in the run's process context";
  EXPECT_TRUE(again.comingFromOuside);
  EXPECT_FALSE(again.comingFromInside);
}

}  // namespace
}  // namespace touchline::testing
