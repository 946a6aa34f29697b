/*
 * Checks that the renderer draws a frame only when what it would show has changed, and leaves the
 * last one up otherwise. The fixture builds a small scene once per test, and the tests read the
 * renderer's count of drawn frames on both sides of a single tick. One test runs a table of
 * changes over one scene, each row starting from what the rows before it left; the other follows a
 * fade to its end and then asks a still screen for a picture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/physics/Mesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Renderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiTweens.h"
#include "tests/renderer/RenderFixture.h"

namespace touchline::testing {
namespace {

// Drawing as a window does, on a screen of a few elements, a button and a lit solid.
class StillFrameTest : public RenderFixture {
 protected:
  // The base fixture passes this to the renderer when it attaches. With the default of false, the
  // rows that expect one drawn frame would fail, since they ask for no picture.
  bool DrawsEveryFrame() const override { return true; }

  // These initializers run in declaration order when the fixture is constructed, before SetUp, so
  // the group must stay above the elements that take it as parent.
  platform::Object& group = Element("Group", nullptr, 0, 0, 1080, 1920);
  platform::CanvasGroup& fade = group.AddComponent<platform::CanvasGroup>();
  platform::Image& box = Require<platform::Image>(Panel("Box", &group, 100, 100, 200, 200));
  platform::Text& label =
      Element("Label", &group, 100, 400, 600, 100).AddComponent<platform::Text>();
  platform::RawImage& picture =
      Element("Picture", &group, 400, 100, 200, 200).AddComponent<platform::RawImage>();
  platform::Button& button =
      Panel("Button", &group, 340, 900, 400, 120).AddComponent<platform::Button>();
  // Only the first of these two is put on screen in SetUp; the second stays undrawn until a table
  // row swaps it in.
  std::shared_ptr<platform::Texture2D> shown = FlatPicture({255, 0, 0, 255});
  std::shared_ptr<platform::Texture2D> unseen = FlatPicture({0, 255, 0, 255});
  platform::Camera& camera = Make("Camera").AddComponent<platform::Camera>();
  platform::Light& light = Make("Light").AddComponent<platform::Light>();
  platform::MeshRenderer& solid = Make("Solid").AddComponent<platform::MeshRenderer>();

  void SetUp() override {
    RenderFixture::SetUp();
    runtime.GetSystem<platform::KeyboardFocus>();
    label.SetText("Still");
    label.SetFontSize(48);
    picture.SetTexture(shown);
    solid.GetTransform().SetPosition({0, 0, 10});
    solid.SetMesh(std::make_shared<const platform::Mesh>(platform::MeshShapes::Box({1, 1, 1})));
    solid.SetSharedMaterial(std::make_shared<platform::Material>());
  }

  std::uint64_t Drawn() { return Renderer().FramesDrawn(); }
  // How many frames the next one drew.
  int DrawnByOneFrame() {
    // The counter runs on across frames, so the difference is 1 if this tick drew and 0 if the old
    // frame was left up.
    const std::uint64_t before = Drawn();
    Tick();
    return static_cast<int>(Drawn() - before);
  }
};

TEST_F(StillFrameTest, OnlyFramesThatChangeWhatShowsAreDrawn) {
  struct Case {
    std::string change;
    std::function<void()> make;
    int drawn;
  };
  platform::Runtime& rt = runtime;
  // Order matters here: the release needs the press before it, the ring's colour needs the ring
  // that Tab brought up, and rows that use the box must come before the one that destroys it.
  const Case cases[] = {
      {"nothing", [] {}, 0},
      {"the same colour again", [&] { box.SetColor(box.GetColor()); }, 0},
      {"the same text again", [&] { label.AssignText("Still"); }, 0},
      {"the same place again",
       [&] { box.GetTransform().SetLocalPosition(box.GetTransform().LocalPosition()); }, 0},
      {"pixels of a texture nobody draws",
       [&] {
         // The same kind of edit to the texture on screen, further down, does cost a frame.
         unseen->SetPixel(0, 0, {1, 2, 3, 255});
       },
       0},
      {"a colour",
       [&] {
         box.SetColor({0, 0, 1, 1});
       },
       1},
      {"a move",
       [&] {
         box.GetTransform().SetLocalPosition({120, 100, 0});
       },
       1},
      {"a text", [&] { label.AssignText("Moving"); }, 1},
      {"an opacity group", [&] { fade.SetAlpha(0.5f); }, 1},
      {"an object switched off", [&] { label.GetObject().SetActive(false); }, 1},
      {"a component switched off", [&] { box.SetEnabled(false); }, 1},
      {"a drawn texture's pixels",
       [&] {
         shown->SetPixel(0, 0, {0, 0, 255, 255});
       },
       1},
      {"another texture", [&] { picture.SetTexture(unseen); }, 1},
      {"a press",
       [&] {
         // The middle of the button: 340 + 400 / 2 = 540 and 900 + 120 / 2 = 960.
         rt.GetInput().PointerDownAt({540, 960});
       },
       1},
      {"a release",
       [&] {
         // The pointer was held down through the still check before this row, so a held press must
         // not keep drawing.
         rt.GetInput().PointerUpAt({540, 960});
       },
       1},
      {"Tab shows the focus ring", [&] { rt.GetInput().PressKey(platform::KeyCode::Tab); }, 1},
      {"the ring's colour",
       [&] {
         rt.GetSystem<platform::KeyboardFocus>().ringColor = {1, 0, 0, 1};
       },
       1},
      {"a camera's field of view", [&] { camera.fieldOfView = 40; }, 1},
      {"the light's intensity", [&] { light.intensity = 0.5f; }, 1},
      {"a material's colour",
       [&] {
         solid.GetMaterial().SetColor({0, 1, 0, 1});
       },
       1},
      {"the same material colour again",
       [&] { solid.GetMaterial().SetColor(solid.GetMaterial().GetColor()); }, 0},
      {"the clear colour", [&] { Renderer().GetRenderer()->clearColor[0] = 0.5f; }, 1},
      {"an element added", [&] { Panel("Added", &group, 700, 100, 100, 100); }, 1},
      {"an element destroyed", [&] { rt.Destroy(box.GetObject()); }, 1},
      {"the screen's size",
       [&] {
         rt.GetScreen() = {540, 960};
       },
       1},
  };
  // The new scene has to be drawn first; without these frames that draw would be counted in the
  // first row's still check.
  for (int i = 0; i < 3; ++i) Tick();
  for (const Case& c : cases) {
    // This also catches a change in the row before that goes on drawing for a second frame. It
    // stops the test, as later counts would mean nothing.
    ASSERT_EQ(DrawnByOneFrame(), 0) << "still before: " << c.change;
    c.make();
    EXPECT_EQ(DrawnByOneFrame(), c.drawn) << c.change;
  }
  EXPECT_GT(Renderer().FramesLeftUp(), 0u);
}

TEST_F(StillFrameTest, ARunningFadeDrawsEveryFrameUntilItEndsAndPicturesAreAlwaysDrawn) {
  for (int i = 0; i < 3; ++i) Tick();
  platform::Fade(fade, 0, 0.25f);
  int drawn = 0;
  for (int frame = 0; frame < 15; ++frame) drawn += DrawnByOneFrame();
  EXPECT_EQ(drawn, 15);
  // Runs as long again as the whole fade, so it has ended however the frames above divided its
  // time.
  RunFor(0.25);
  ASSERT_EQ(fade.Alpha(), 0);
  EXPECT_EQ(DrawnByOneFrame(), 0);
  // A still frame asked for a picture is drawn all the same, and shows what is there.
  fade.SetAlpha(1);
  // Takes up the draw caused by the new opacity, so that the next frame is still and only the
  // request for a picture can make Shot draw.
  Tick();
  ASSERT_EQ(DrawnByOneFrame(), 0);
  const auto shot = Shot("still");
  ASSERT_NE(shot, nullptr);
  // The picture element spans 400 to 600 across and 100 to 300 up, so this is its middle, filled
  // with red 255.
  EXPECT_GT(At(*shot, 500, 200).r, 200);  // the picture
}

}  // namespace
}  // namespace touchline::testing
