/*
 * Checks the camera's mapping from world points to pixels and back, its clip depth, and the lookup
 * of the main camera. The projection tests compare with values worked out by hand for a 1000 by
 * 500 screen, while the ray test makes a round trip and needs no such values.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::Camera;
using platform::Screen;
using platform::Vector2;
using platform::Vector3;

class CameraTest : public RuntimeFixture {
 protected:
  platform::Object& object = Make("Camera");
  // Members are initialised in the order they are declared, so the object must stay above the
  // camera that is added to it.
  Camera& camera = object.AddComponent<Camera>();
  Screen screen{1000, 500};
};

TEST_F(CameraTest, ThePointsAheadAtTheEdgesOfTheViewLandOnTheScreensEdges) {
  object.GetTransform().SetPosition({1, 2, 3});
  camera.fieldOfView = 90;  // the view's top edge climbs one unit per unit ahead
  // The point is straight ahead, so it lands mid-screen, and z is its distance along the view: 13
  // - 3 = 10.
  const Vector3 centre = camera.WorldToScreenPoint({1, 2, 13}, screen);
  EXPECT_NEAR(centre.x, 500, 1e-3);
  EXPECT_NEAR(centre.y, 250, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  // Ten up at ten ahead is the top edge, and it gives y = 500, so screen y grows upwards.
  const Vector3 top = camera.WorldToScreenPoint({1, 12, 13}, screen);
  EXPECT_NEAR(top.y, 500, 1e-2);
  // Twice as wide as high: the right edge is two units out per unit ahead.
  const Vector3 right = camera.WorldToScreenPoint({21, 2, 13}, screen);
  // The half width at ten ahead is 20, and the point is 21 - 1 = 20 to the right: 500 + 500 * 20 /
  // 20 = 1000.
  EXPECT_NEAR(right.x, 1000, 1e-2);
  EXPECT_LT(camera.WorldToScreenPoint({1, 2, -5}, screen).z, 0);  // behind

  // Turned right by 90 degrees it looks along +x.
  object.GetTransform().SetRotation(platform::Quaternion::Euler(0, 90, 0));
  const Vector3 ahead = camera.WorldToScreenPoint({11, 2, 3}, screen);
  EXPECT_NEAR(ahead.x, 500, 1e-2);
  EXPECT_NEAR(ahead.z, 10, 1e-4);
}

TEST_F(CameraTest, ScreenRaysGoBackThroughTheirPixelsInsideTheViewport) {
  object.GetTransform().SetPosition({0, 1, -4});
  object.GetTransform().SetRotation(platform::Quaternion::Euler(-20, 30, 0));
  // Pixels stay in whole-screen coordinates, so those below must have y from 250 to 500 to fall in
  // this viewport.
  camera.rect = {0, 0.5f, 1, 0.5f};  // the upper half
  for (Vector2 pixel : {Vector2{500, 375}, Vector2{0, 250}, Vector2{999, 499}, Vector2{120, 300}}) {
    const platform::Ray ray = camera.ScreenPointToRay(pixel, screen);
    EXPECT_NEAR(ray.Direction.Length(), 1, 1e-5);
    // Every point along the ray must project to the same pixel, so the distance of 7 is arbitrary.
    const Vector3 back = camera.WorldToScreenPoint(ray.Origin + ray.Direction * 7, screen);
    EXPECT_NEAR(back.x, pixel.x, 1e-2);
    EXPECT_NEAR(back.y, pixel.y, 1e-2);
  }
  // The aspect follows the viewport and not the screen: 1000 / 250 = 4.
  EXPECT_NEAR(camera.Aspect(screen), 4, 1e-6);
}

TEST_F(CameraTest, ProjectionPutsNearAndFarPlanesAtTheEndsOfClipDepth) {
  camera.nearClipPlane = 0.5f;
  camera.farClipPlane = 50;
  const auto p = camera.ProjectionMatrix(1);
  const auto depth = [&](float distance) {
    const float z = -distance;  // view space looks down -z
    // Clip z divided by clip w, for a point on the view axis.
    return (p.At(2, 2) * z + p.At(2, 3)) / (p.At(3, 2) * z);
  };
  EXPECT_NEAR(depth(0.5f), -1, 1e-5);
  EXPECT_NEAR(depth(50), 1, 1e-4);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraWithTheTag) {
  // The fixture's own camera already exists here but has no tag, so it does not count.
  EXPECT_EQ(Camera::Main(runtime), nullptr);
  auto& tagged = Make("Main");
  tagged.SetTag(std::string(Camera::MainCameraTag));
  Camera& main = tagged.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(runtime), &main);
  tagged.SetActive(false);
  EXPECT_EQ(Camera::Main(runtime), nullptr);
}

}  // namespace
}  // namespace touchline::testing
