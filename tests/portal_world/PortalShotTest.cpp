#include <gtest/gtest.h>

#include <cmath>

#include "module/portal/HotspotController.h"
#include "module/portal/HotspotView.h"
#include "module/portal/ServerLoadImage.h"
#include "platform/media/VideoPlayer.h"
#include "platform/physics/Physics3D.h"
#include "platform/render/Camera.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "tests/portal_world/PortalWorldFixture.h"
#include "tests/renderer/RenderFixture.h"

namespace touchline::testing {
namespace {

using platform::Color32;
using platform::Vector2;
using platform::Vector3;

// The opened portal drawn from outside and from inside, its pixels held against the dome's
// picture: where the dome shows, a pixel is the dome texel the camera's ray meets.
class PortalShotTest : public PortalWorldFixtureOf<RenderFixture> {
 protected:
  // How many of the sample points show the dome, and how many there were.
  struct Count {
    int dome = 0;
    int all = 0;
  };

  void OpenPortal() {
    Build(ServerConfig());
    Session().SetCameraPose({0, 1.5f, 0}, 0, 0);
    ASSERT_TRUE(RunUntil([&] { return DomeMaterial().GetTexture("_MainTex") != nullptr; }));
    Controller().PlacePlanelessPortal();
    ASSERT_TRUE(
        RunUntil([&] { return world.portalFire->IsPlaying(); }, std::chrono::seconds(20), 0.001));
    // The ring burns; stone and dome are still to come.
    RunWithVideo(1.5);
    opening = Shot("portal-opening");
    ASSERT_NE(opening, nullptr);
    // Faded in, the ring still burning.
    RunWithVideo(2.4);
    ASSERT_EQ(DomeMaterial().GetFloat("_Opacity"), 1);
  }

  // Runs the clock on in frames of 0.05 s, each only once the ring's video has decoded its
  // picture for it: the test's clock would outrun any decoder.
  void RunWithVideo(double seconds) {
    for (double run = 0; run < seconds - 1e-9; run += 0.05) {
      Tick(0.05);
      ASSERT_TRUE(
          RunUntil([&] { return world.portalFire->CaughtUp(); }, std::chrono::seconds(10), 0));
    }
  }

  // Flame-coloured pixels (bright, red over blue) on the screen.
  static int Flames(const platform::Texture2D& shot) {
    int flames = 0;
    for (int y = 0; y < shot.Height(); y += 6) {
      for (int x = 0; x < shot.Width(); x += 6) {
        const Color32 c = At(shot, x, y);
        flames += c.r > 200 && c.r > c.b + 80 && c.g > 60;
      }
    }
    return flames;
  }

  std::shared_ptr<platform::Texture2D> opening;

  // The screen point of a point of the door opening, `r` of the way from its centre to the
  // ellipse inside its hexagon at angle `a` (degrees).
  Vector2 InOpening(float r, float a) {
    const platform::Transform& hex = *Controller().hexParent;
    const float rad = a * platform::DegToRad;
    // The hexagon's inner circle, drawn out to its shape.
    const float inner = std::sqrt(3.0f) / 2;
    const Vector3 point =
        hex.TransformPoint({r * inner * scenes::PortalShape::HalfWidth * std::cos(rad),
                            r * inner * scenes::PortalShape::HalfHeight * std::sin(rad), 0});
    const Vector3 s = world.camera->WorldToScreenPoint(point, runtime.GetScreen());
    return {s.x, s.y};
  }

  bool ShowsDome(const platform::Texture2D& shot, Vector2 at) {
    const platform::Ray ray = world.camera->ScreenPointToRay(at, runtime.GetScreen());
    const auto hit = runtime.GetSystem<platform::Physics3D>().Raycast(
        ray, platform::Unbounded, 1u << scenes::PortalLayers::Dome);
    if (!hit) return false;
    const auto& sky = DomeMaterial().GetTexture("_MainTex");
    const Color32 texel = sky->GetPixel(
        std::clamp(static_cast<int>(hit->TextureCoord.x * sky->Width()), 0, sky->Width() - 1),
        std::clamp(static_cast<int>((1 - hit->TextureCoord.y) * sky->Height()), 0,
                   sky->Height() - 1));
    const Color32 drawn = At(shot, static_cast<int>(at.x), static_cast<int>(at.y));
    return std::abs(drawn.r - texel.r) + std::abs(drawn.g - texel.g) +
               std::abs(drawn.b - texel.b) <=
           36;
  }

  // Points within 70 % of the opening.
  Count InsideTheDoor(const platform::Texture2D& shot) {
    Count c;
    for (float r : {0.0f, 0.3f, 0.55f, 0.7f}) {
      for (float a = 0; a < 360; a += 30) {
        c.dome += ShowsDome(shot, InOpening(r, a));
        ++c.all;
        if (r == 0) break;
      }
    }
    return c;
  }
  // Points of the screen well away from the portal and its ring of fire (anywhere, when the
  // door is behind the camera).
  Count AwayFromTheDoor(const platform::Texture2D& shot, bool doorInView = true) {
    Count c;
    const Vector2 centre = InOpening(0, 0);
    // Beyond the ring of fire, which reaches furthest upwards.
    const float reach = doorInView ? (InOpening(1.05f * scenes::PortalShape::FireReach /
                                                    scenes::PortalShape::HalfHeight / 0.866f,
                                                90) -
                                      centre)
                                         .Length()
                                   : 0;
    for (int y = 40; y < shot.Height(); y += 80) {
      for (int x = 30; x < shot.Width(); x += 80) {
        if ((Vector2{static_cast<float>(x), static_cast<float>(y)} - centre).Length() < reach) {
          continue;
        }
        c.dome += ShowsDome(shot, {static_cast<float>(x), static_cast<float>(y)});
        ++c.all;
      }
    }
    return c;
  }
};

TEST_F(PortalShotTest, FromOutsideTheDomeShowsOnlyThroughTheDoor) {
  OpenPortal();
  // While the ring burns, before the fade, the door shows the room.
  EXPECT_GT(Flames(*opening), 400);
  EXPECT_EQ(InsideTheDoor(*opening).dome, 0);
  const auto shot = Shot("portal-outside");
  ASSERT_NE(shot, nullptr);
  const Count inside = InsideTheDoor(*shot);
  const Count away = AwayFromTheDoor(*shot);
  ASSERT_GT(away.all, 60);
  EXPECT_GE(inside.dome, inside.all * 9 / 10) << inside.dome << " of " << inside.all;
  EXPECT_LE(away.dome, away.all / 20) << away.dome << " of " << away.all << ": the room shows";
}

TEST_F(PortalShotTest, FromInsideTheDomeIsAllAroundAndTheDoorShowsTheRoom) {
  OpenPortal();
  // Through the door and a few steps on, then turned round to look back at it.
  for (int step = 1; step <= 100; ++step) {
    Session().SetCameraPose({0, 1.5f, 0.07f * static_cast<float>(step)}, 0, 0);
    Tick(platform::Runtime::FixedStep);
  }
  ASSERT_TRUE(Inside());
  // Each picture is held against the rays of the camera that took it.
  const auto ahead = Shot("portal-inside-ahead");
  ASSERT_NE(ahead, nullptr);
  const Count all = AwayFromTheDoor(*ahead, false);
  ASSERT_GT(all.all, 200);
  EXPECT_GE(all.dome, all.all * 9 / 10) << all.dome << " of " << all.all;

  Session().SetCameraPose({0, 1.5f, 7}, 180, 0);
  const auto back = Shot("portal-inside-back");
  ASSERT_NE(back, nullptr);
  const Count door = InsideTheDoor(*back);
  const Count around = AwayFromTheDoor(*back);
  ASSERT_GT(around.all, 40);
  EXPECT_LE(door.dome, door.all / 10) << door.dome << " of " << door.all << ": the room shows";
  EXPECT_GE(around.dome, around.all * 9 / 10) << around.dome << " of " << around.all;
}

TEST_F(PortalShotTest, AHotspotPanelShowsItsPictureTheRightWayRoundInsideTheDome) {
  OpenPortal();
  for (int step = 1; step <= 100; ++step) {
    Session().SetCameraPose({0, 1.5f, 0.07f * static_cast<float>(step)}, 0, 0);
    Tick(platform::Runtime::FixedStep);
  }
  ASSERT_TRUE(Inside());
  // Turn to the picture hotspot on the dome and touch it.
  const ARPortalSubmodule::hotspotComponent& spot = config->ConfigModel->portal.hotspots[0];
  ASSERT_EQ(spot.contentType, "image");
  const float around = spot.u * 2 * platform::Pi, up = (spot.v - 0.5f) * platform::Pi;
  const Vector3 target = world.dome->GetTransform().TransformPoint(
      {std::cos(up) * std::cos(around), std::sin(up), std::cos(up) * std::sin(around)});
  const Vector3 eye = world.arCamera->GetTransform().Position();
  const float yaw = std::atan2(target.x - eye.x, target.z - eye.z) * platform::RadToDeg;
  Session().SetCameraPose(eye, yaw, 0);
  const Vector3 touch = world.camera->WorldToScreenPoint(target, runtime.GetScreen());
  runtime.GetInput().PointerDownAt({touch.x, touch.y});
  RunFor(0.06, platform::Runtime::FixedStep);
  runtime.GetInput().PointerUpAt({touch.x, touch.y});
  ASSERT_TRUE(world.hotspots->isHotspotActive);
  auto* view = world.hotspots->activeHotspotComponent
                   ->GetComponentInChildren<ARPortalSubmodule::HotspotView>(true);
  ASSERT_NE(view, nullptr);
  platform::RawImage& picture = Must(view->image->GetComponent<platform::RawImage>());
  ASSERT_TRUE(RunUntil([&] { return picture.Texture() != nullptr; }));
  RunFor(0.6, 0.05);  // the panel's fade
  const auto shot = Shot("portal-hotspot");
  ASSERT_NE(shot, nullptr);

  // Across the picture element, the drawn pixels are the picture's, not its mirror image's.
  const auto corners = Must(picture.Rect()).WorldCorners();
  const auto screen = [&](Vector3 p) {
    const Vector3 s = world.camera->WorldToScreenPoint(p, runtime.GetScreen());
    return Vector2{s.x, s.y};
  };
  const Vector2 lowerLeft = screen(corners[0]), upperLeft = screen(corners[1]),
                lowerRight = screen(corners[3]);
  const platform::Texture2D& texture = *picture.Texture();
  const auto texel = [&](float s, float t) {
    return texture.GetPixel(static_cast<int>(s * (texture.Width() - 1)),
                            static_cast<int>((1 - t) * (texture.Height() - 1)));
  };
  const auto near = [](Color32 a, Color32 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 60;
  };
  int same = 0, mirrored = 0, differ = 0;
  for (float t = 0.1f; t < 0.95f; t += 0.05f) {
    for (float s = 0.1f; s < 0.95f; s += 0.05f) {
      const Vector2 at = lowerLeft + (lowerRight - lowerLeft) * s + (upperLeft - lowerLeft) * t;
      const Color32 drawn = At(*shot, static_cast<int>(at.x), static_cast<int>(at.y));
      const bool asIs = near(drawn, texel(s, t)), flipped = near(drawn, texel(1 - s, t));
      same += asIs;
      mirrored += flipped;
      differ += asIs != flipped;
    }
  }
  ASSERT_GT(differ, 10) << "the picture is not symmetric enough to tell";
  EXPECT_GT(same, mirrored + differ / 2) << same << " as drawn, " << mirrored << " mirrored";
  EXPECT_GT(same, 250);
}

}  // namespace
}  // namespace touchline::testing
