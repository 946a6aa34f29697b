/*
 * Feeds simulated mouse motion to a CamLook on a camera object and checks the smoothed values, the
 * look they add up to and the rotation that results. Motion takes two frames to show: MoveThenTick
 * runs the frame that reads it, and the following Tick applies it. The parameterised suite sends
 * one motion through several Smoothing values, while the other tests cover direction, the Space
 * key and a zero setting.
 */
#include "module/soccer/CamLook.h"

#include <gtest/gtest.h>

#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

class CamLookTest : public RuntimeFixture {
 protected:
  // Must stay above look, whose initialiser uses it: members are initialised in the order of their
  // declaration.
  platform::Object& camera = Make("Camera");
  CamLook& look = camera.AddComponent<CamLook>();

  void SetUp() override { Tick(); }  // started, nothing read yet

  // Moves the mouse before one frame: that frame reads it, the next one turns.
  void MoveThenTick(platform::Vector2 pixels) {
    runtime.GetInput().MoveMouse(pixels);
    Tick();
  }
  platform::Vector3 Forward() const { return camera.GetTransform().Forward(); }
};

struct SmoothingCase {
  float smoothing;
  // SmoothX and SmoothY after the frame that applies a (10 right, 4 up) motion, then after one
  // more frame without motion.
  float turnX, turnY, afterX, afterY;
};

void PrintTo(const SmoothingCase& c, std::ostream* out) {
  *out << "Smoothing " << c.smoothing;
}

class CamLookSmoothing : public CamLookTest, public ::testing::WithParamInterface<SmoothingCase> {};

TEST_P(CamLookSmoothing, SmoothedMotionFollowsSensitivityAndSmoothing) {
  const SmoothingCase c = GetParam();
  look.sensitivity = 0.5f;
  look.Smoothing = c.smoothing;
  MoveThenTick({10, 4});
  EXPECT_EQ(look.MouseX, 4);  // the vertical axis tilts
  EXPECT_EQ(look.MouseY, 10);
  EXPECT_EQ(look.SmoothX, 0);
  Tick();
  EXPECT_FLOAT_EQ(look.SmoothX, c.turnX);
  EXPECT_FLOAT_EQ(look.SmoothY, c.turnY);
  // Upward motion lowers mouselook.x, so the sign is turned here, while motion to the right raises
  // mouselook.y.
  EXPECT_FLOAT_EQ(look.mouselook.x, -c.turnX);
  EXPECT_FLOAT_EQ(look.mouselook.y, c.turnY);
  Tick();
  EXPECT_FLOAT_EQ(look.SmoothX, c.afterX);
  EXPECT_FLOAT_EQ(look.SmoothY, c.afterY);
}

// The numbers follow from motion * sensitivity * Smoothing, approached by a share of 1 / Smoothing
// per frame. For Smoothing 2 the vertical goal is 4 * 0.5 * 2 = 4; half of it gives 2, and the
// next frame, with a goal of 0, halves that to 1.
INSTANTIATE_TEST_SUITE_P(Cases, CamLookSmoothing,
                         ::testing::Values(SmoothingCase{1, 2, 5, 0, 0},        // no lag
                                           SmoothingCase{0.5f, 1, 2.5f, 0, 0},  // t clamps to 1
                                           SmoothingCase{2, 2, 5, 1,
                                                         2.5f},  // half-way each frame, runs out
                                           SmoothingCase{0, 0, 0, 0, 0}),  // k is 0: never turns
                         [](const auto& param) {
                           // Test names cannot hold a decimal point. Times ten, 0.5 becomes
                           // "Smoothing5" and stays distinct from "Smoothing0".
                           return "Smoothing" +
                                  std::to_string(static_cast<int>(param.param.smoothing * 10));
                         });

TEST_F(CamLookTest, MouseUpLooksUpAndMouseRightTurnsRight) {
  look.sensitivity = 1;
  look.Smoothing = 1;
  MoveThenTick({0, 20});
  Tick();
  EXPECT_GT(Forward().y, 0.3f);
  EXPECT_NEAR(Forward().x, 0, 1e-5f);
  // Takes back the 20 up and turns 40 to the left, which reads as 360 - 40 = 320 degrees.
  MoveThenTick({-40, -20});
  Tick();
  EXPECT_NEAR(Forward().y, 0, 1e-5f);
  EXPECT_LT(Forward().x, -0.5f);
  EXPECT_NEAR(camera.GetTransform().Rotation().EulerAngles().y, 320, 1e-3);
}

TEST_F(CamLookTest, SpaceFreezesTheInputWhileTheSmoothingRunsOut) {
  look.sensitivity = 1;
  look.Smoothing = 2;
  MoveThenTick({0, 8});
  runtime.GetInput().PressKey(platform::KeyCode::Space);
  // This frame still applies the 8 read before Space went down: the goal is 8 * 2 = 16, and half
  // of it is 8.
  MoveThenTick({0, 50});  // read as nothing
  EXPECT_EQ(look.MouseX, 0);
  EXPECT_FLOAT_EQ(look.SmoothX, 8);
  MoveThenTick({0, 50});
  EXPECT_FLOAT_EQ(look.SmoothX, 4);
  runtime.GetInput().ReleaseKey(platform::KeyCode::Space);
  MoveThenTick({0, 6});
  EXPECT_EQ(look.MouseX, 6);
  // The 6 has been read but not applied yet. The sum holds the first motion running out over three
  // frames.
  EXPECT_FLOAT_EQ(look.mouselook.x, -(8 + 4 + 2));
}

TEST_F(CamLookTest, SmoothingZeroNeverTurnsTheCamera) {
  look.sensitivity = 3;
  look.Smoothing = 0;
  // Thirty frames of motion would let even a tiny turn per frame add up and show.
  for (int i = 0; i < 30; ++i) MoveThenTick({25, -15});
  EXPECT_EQ(look.mouselook.x, 0);
  EXPECT_EQ(look.mouselook.y, 0);
  EXPECT_EQ(camera.GetTransform().Rotation(), platform::Quaternion::Identity());
}

}  // namespace
}  // namespace touchline::testing
