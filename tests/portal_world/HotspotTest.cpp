#include <gtest/gtest.h>

#include <cmath>

#include "module/portal/HotspotController.h"
#include "module/portal/HotspotView.h"
#include "module/portal/ServerLoadImage.h"
#include "platform/device/LinkOpener.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RawImage.h"
#include "tests/portal_world/PortalWorldFixture.h"

namespace touchline::testing {
namespace {

using ARPortalSubmodule::hotspotComponent;
using ARPortalSubmodule::HotspotController;
using ARPortalSubmodule::HotspotView;
using platform::Vector2;
using platform::Vector3;

hotspotComponent At(float u, float v, std::string type = "image") {
  hotspotComponent h;
  h.u = u;
  h.v = v;
  h.contentType = std::move(type);
  return h;
}

TEST(HotspotHitTest, TheFirstZoneInListOrderHoldingThePointWinsOpenAtItsEdges) {
  // Binary fractions, so that "exactly t away" is exact.
  const std::vector<hotspotComponent> hotspots{At(0.25f, 0.5f), At(0.3125f, 0.5f),
                                               At(0.75f, 0.625f)};
  constexpr float t = 0.0625f;
  struct Case {
    Vector2 uv;
    float threshold;
    int hit;
  } cases[] = {
      {{0.25f, 0.5f}, t, 0},         {{0.28125f, 0.53125f}, t, 0},   // both zones: the earlier
      {{0.34375f, 0.5f}, t, 1},      {{0.78125f, 0.671875f}, t, 2},  //
      {{0.5f, 0.5f}, t, -1},         {{0.75f, 0.6875f}, t, -1},      // exactly t away on v
      {{0.6875f, 0.625f}, t, -1},    {{0.75f, 0.625f}, 0, -1},       // exactly t away on u; t = 0
      {{0.75f, 0.625f}, -0.25f, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HotspotController::HitTest(hotspots, c.threshold, c.uv), c.hit)
        << c.uv.x << "," << c.uv.y << " t " << c.threshold;
  }
}

// The portal world inside the dome, the camera at its centre (and the user inside the portal
// world), with three hotspots straight ahead, to the left and to the right on the horizon.
class HotspotTest : public PortalWorldFixture {
 protected:
  ARPortalSubmodule::ConfigModel model = ServerConfig();

  void SetUp() override {
    PortalWorldFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_EQ(model.portal.hotspots.size(), 3u);
    ASSERT_EQ(model.portal.hotspots[0].contentType, "image");
    ASSERT_EQ(model.portal.hotspots[1].contentType, "video");
    ASSERT_EQ(model.portal.hotspots[2].contentType, "website");
  }

  void Open() {
    Build(model);
    Session().SetCameraPose({0, 0, 0}, 0, 0);
    Inside() = true;
    Tick();
    world.dome->GetTransform().SetLocalScale({10, 10, 10});
    world.dome->GetTransform().SetLocalEulerAngles({0, 90, 0});
  }
  HotspotController& Hotspots() { return *world.hotspots; }

  // Where on the screen the dome's point (u, v) shows.
  Vector2 ScreenPointOf(float u, float v) {
    const float around = u * 2 * platform::Pi, up = (v - 0.5f) * platform::Pi;
    const Vector3 local{std::cos(up) * std::cos(around), std::sin(up),
                        std::cos(up) * std::sin(around)};
    const Vector3 point = world.dome->GetTransform().TransformPoint(local);
    const Vector3 screen = world.camera->WorldToScreenPoint(point, runtime.GetScreen());
    return {screen.x, screen.y};
  }
  // Holds the finger down on the hotspot's place for a few physics steps, the camera at `eye`
  // turned towards it.
  void Touch(std::size_t hotspot, float du = 0, float steps = 3, Vector3 eye = {}) {
    const hotspotComponent& h = model.portal.hotspots[hotspot];
    Session().SetCameraPose(eye, (h.u - 0.5f) * -360 + 0, 0);
    const Vector2 at = ScreenPointOf(h.u + du, h.v);
    runtime.GetInput().PointerDownAt(at);
    RunFor(steps * platform::Runtime::FixedStep, platform::Runtime::FixedStep);
    runtime.GetInput().PointerUpAt(at);
    Tick(platform::Runtime::FixedStep);
  }
  HotspotView* OpenView() {
    platform::Object* panel = Hotspots().activeHotspotComponent;
    return panel ? panel->GetComponentInChildren<HotspotView>(true) : nullptr;
  }
};

TEST_F(HotspotTest, AHeldFingerOpensAPanelOnceAndAnotherHotspotReplacesIt) {
  Open();
  std::vector<std::string> clicked;
  Hotspots().HotspotClicked.Subscribe(
      *world.arCamera, [&](const hotspotComponent& h) { clicked.push_back(h.contentType); });
  Touch(1, 0, 20);
  ASSERT_TRUE(Hotspots().isHotspotActive);
  platform::Object* first = Hotspots().activeHotspotComponent;
  const std::weak_ptr<const void> firstLife = first->Life();
  EXPECT_EQ(clicked, std::vector<std::string>{"video"}) << "held for 20 steps, opened once";
  EXPECT_EQ(Hotspots().hotspotIndex, 1);
  HotspotView* view = OpenView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->currentModel.contentType, "video");
  EXPECT_TRUE(view->videoPlayer->GetObject().ActiveSelf());
  EXPECT_FALSE(view->image->GetObject().ActiveSelf());
  EXPECT_EQ(view->videoPlayer->Url(), *model.portal.hotspots[1].videoURL);
  EXPECT_EQ(Analytics("AR_PORTAL_VIDEO"),
            std::vector<std::string>{"TrackCustomWithResource V  AR_PORTAL_VIDEO " +
                                     *model.portal.hotspots[1].videoURL});
  // The panel sits where the dome was touched, upright, facing the camera.
  const platform::Transform& panel = first->GetTransform();
  EXPECT_NEAR(panel.Position().Length(), 10, 0.1f);
  EXPECT_NEAR(panel.Up().y, 1, 1e-4f);
  const Vector3 toCamera = (Vector3{} - panel.Position()).Normalized();
  EXPECT_GT(Vector3::Dot(panel.Forward(), toCamera), 0.999f);
  EXPECT_EQ(Must(first->GetComponentInChildren<platform::Canvas>(true)).worldCamera, world.camera);

  // Touching the same hotspot again while its panel is open does nothing.
  Touch(1);
  EXPECT_EQ(Hotspots().activeHotspotComponent, first);
  EXPECT_EQ(clicked.size(), 1u);

  // Another hotspot replaces the panel.
  Touch(0);
  EXPECT_EQ(clicked, (std::vector<std::string>{"video", "image"}));
  EXPECT_NE(Hotspots().activeHotspotComponent, first);
  EXPECT_TRUE(firstLife.expired()) << "the first panel is gone";
  // Each step of the held finger hits again: the last one found it a second time.
  EXPECT_EQ(Hotspots().hotspotIndex, 0);
  EXPECT_EQ(Hotspots().prevHotspotIndex, 0);
  view = OpenView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->image->GetObject().ActiveSelf());
  EXPECT_EQ(view->image->ImageURL(), model.portal.hotspots[0].imageURL);
  // Its picture was asked for when the configuration came, so it shows at once.
  platform::RawImage& shown = Must(view->image->GetComponent<platform::RawImage>());
  ASSERT_TRUE(RunUntil([&] { return shown.Texture() != nullptr; }));
  EXPECT_EQ(shown.Texture()->name, *model.portal.hotspots[0].imageURL);

  // The same hotspot opens again once another was opened in between.
  Touch(1);
  EXPECT_EQ(clicked.size(), 3u);
}

TEST_F(HotspotTest, TheCloseButtonResetsSoTheSameHotspotOpensAgainAndWebsitesOpenTheBrowser) {
  Open();
  Touch(0);
  HotspotView* view = OpenView();
  ASSERT_NE(view, nullptr);
  Must(view->closeButton->GetComponent<platform::Button>()).Clicked.Raise();
  EXPECT_FALSE(Hotspots().isHotspotActive);
  EXPECT_EQ(Hotspots().hotspotIndex, -1);
  EXPECT_EQ(Hotspots().prevHotspotIndex, -1);
  Touch(0);
  EXPECT_TRUE(Hotspots().isHotspotActive);

  // A page opens in the browser and leaves a panel with nothing in it.
  Touch(2);
  view = OpenView();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->image->GetObject().ActiveSelf());
  EXPECT_FALSE(view->videoPlayer->GetObject().ActiveSelf());
  EXPECT_FALSE(view->closeButton->ActiveSelf());
  const std::string page = *model.portal.hotspots[2].websiteURL;
  EXPECT_EQ(runtime.GetContext().Get<platform::LinkOpener>().Opened(),
            std::vector<std::string>{page});
  EXPECT_EQ(
      Analytics("QXURL_LAUNCH"),
      std::vector<std::string>{"TrackCustomWithResource QXURL_LAUNCH " + page + " AR_PORTAL "});
  // The same page cannot be opened again until another hotspot was.
  Touch(2);
  EXPECT_EQ(runtime.GetContext().Get<platform::LinkOpener>().Opened().size(), 1u);
}

TEST_F(HotspotTest, APictureLinksToItsPageAndThePanelIsMaskedLikeTheDome) {
  Open();
  Touch(0);
  HotspotView* view = OpenView();
  ASSERT_NE(view, nullptr);
  auto& picture = Must(view->image->GetComponent<platform::RawImage>());
  RunFor(0.1, platform::Runtime::FixedStep);
  EXPECT_EQ(picture.GetMaterial().GetInt("_StencilComp"), 3);
  DomeMaterial().SetInt("_StencilComp", 6);
  RunFor(0.1, platform::Runtime::FixedStep);
  EXPECT_EQ(picture.GetMaterial().GetInt("_StencilComp"), 6);
  EXPECT_EQ(Must(view->videoPlayer->GetComponent<platform::RawImage>())
                .GetMaterial()
                .GetInt("_StencilComp"),
            6);
  EXPECT_EQ(view->hotspotMat, &picture.GetMaterial());
  for (const char* part : {"CloseButton", "CloseButton/Icon"}) {
    auto* graphic = Must(view->GetObject().Find(std::string("PanelCanvas/") + part))
                        .GetComponent<platform::Graphic>();
    EXPECT_EQ(Must(graphic).GetMaterial().GetInt("_StencilComp"), 6) << part;
  }

  // The touch that opened it did not tap the picture; a tap of its own does.
  auto& links = runtime.GetContext().Get<platform::LinkOpener>();
  EXPECT_TRUE(links.Opened().empty());
  const Vector3 centre = world.camera->WorldToScreenPoint(
      Hotspots().activeHotspotComponent->GetTransform().Position(), runtime.GetScreen());
  runtime.GetInput().PointerDownAt({centre.x, centre.y});
  runtime.GetInput().PointerUpAt({centre.x, centre.y});
  Tick();
  const std::string page = *model.portal.hotspots[0].websiteURL;
  EXPECT_EQ(runtime.GetContext().Get<platform::LinkOpener>().Opened(),
            std::vector<std::string>{page});
  EXPECT_EQ(Analytics("AR_PORTAL_IMAGE"),
            std::vector<std::string>{"TrackCustomWithResource V  AR_PORTAL_IMAGE " + page});
}

TEST_F(HotspotTest, FromOutsideOnlyTheDomeSeenThroughTheOpenDoorAnswers) {
  Open();
  Inside() = false;
  const Vector3 eye{0, 1.1f, 0};
  Touch(0, 0, 3, eye);
  EXPECT_FALSE(Hotspots().isHotspotActive) << "before the portal stands there is no door";

  // The portal opens ahead, where the video hotspot shows through its door.
  Session().SetCameraPose(eye, 0, 0);
  Tick();
  Controller().PlacePlanelessPortal();
  Tick();
  Touch(0, 0, 3, eye);
  Touch(2, 0, 3, eye);
  EXPECT_FALSE(Hotspots().isHotspotActive) << "the dome beside the door is not seen";
  EXPECT_TRUE(runtime.GetContext().Get<platform::LinkOpener>().Opened().empty());
  Touch(1, 0, 3, eye);
  EXPECT_TRUE(Hotspots().isHotspotActive);
  EXPECT_EQ(Hotspots().hotspotIndex, 1);
}

TEST_F(HotspotTest, WithoutHotspotsOrWithAZeroThresholdTouchesOnTheDomeDoNothing) {
  model.portal.isHotSpots = false;
  Open();
  Touch(0);
  Touch(1);
  EXPECT_FALSE(Hotspots().isHotspotActive);
  EXPECT_FALSE(ARPortalSubmodule::ImageDownloader::SeverAssets(runtime).contains(
      *model.portal.hotspots[0].imageURL))
      << "no hotspot picture is asked for";

  config->ConfigModel->portal.isHotSpots = true;
  config->ConfigModel->portal.hotspotTreshold = 0;
  Touch(0);
  EXPECT_FALSE(Hotspots().isHotspotActive);
  config->ConfigModel->portal.hotspotTreshold = -0.2f;
  Touch(1);
  EXPECT_FALSE(Hotspots().isHotspotActive);
}

}  // namespace
}  // namespace touchline::testing
