/*
 * Lays out the portal flow's panels and wires them to the mediator in both directions: the
 * mediator gets pointers to what it shows, hides or fills, and each button calls one of its
 * methods. Nothing here decides when a panel appears; the panels are built hidden and the loose
 * hints inactive or transparent. Offsets are from the centre of a canvas whose top edge is at 960,
 * and many are worked out from a neighbour's size, so changing one size can move others.
 */
#include "module/portal/scene/PortalPanels.h"

#include "module/common/Look.h"
#include "module/match/ui/GameScreen.h"
#include "module/portal/PortalMediator.h"
#include "module/portal/ServerLoadImage.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using ARPortalSubmodule::PortalMediator;
using ARPortalSubmodule::ServerLoadImage;
using platform::Object;
using platform::Vector2;

namespace {

constexpr const char* FloorFoundText = "Floor found! Open the portal here";
constexpr const char* WalkThroughText = "Walk through the door and look around";
constexpr const char* BookATourText = "Book a tour";
constexpr const char* ReviewTitle = "Your photo";

// Where the big picture buttons and the hints above them sit, from the screen's centre.
constexpr Vector2 PictureButtonSize{720, 225};
// With a height of 225 the button spans -832.5 to -607.5; the tour button is stacked on that upper
// edge.
constexpr Vector2 PictureButtonAt{0, -720};
constexpr Vector2 HintSize{936, 120};
// The last 60 is half the hint's height, which puts its top edge one margin below the header.
constexpr Vector2 HintAt{0, 960 - Look::HeaderHeight - Look::Margin - 60};

// The photo's frame on the review panel, 9:16 like the reference screen, between the title and
// the row of buttons.
constexpr Vector2 PhotoFrameSize{664, 1162};
// Taken off each side, it leaves 640 by 1138 for the photo, which is 9:16 to within a pixel.
constexpr float PhotoInset = 12;
constexpr Vector2 PhotoFrameAt{0, 47};
constexpr float ReviewButtonWidth = 300;
constexpr float ReviewButtonsY = -618;

// The saved message fades its text only; its backdrop keeps to the text's opacity, so the
// message stays legible over the camera view.
class BackdropFollowsText : public platform::Component {
 public:
  platform::Text* text = nullptr;
  platform::Image* backdrop = nullptr;
  float opacity = 0.85f;

  std::string_view TypeName() const override { return "BackdropFollowsText"; }

 protected:
  // Copies the alpha late in the frame, after Update steps may have changed it. At a text alpha of
  // 0.5 the backdrop gets 0.425. Only alpha is read, not whether the text is active, so the text
  // has to fade to 0 for the backdrop to vanish.
  void LateUpdate() override {
    if (text != nullptr && backdrop != nullptr) backdrop->SetAlpha(text->Alpha() * opacity);
  }
};

// A hint on a dark pill, for texts over the camera view.
Object& MakeHint(Object& parent, std::string name, std::string text) {
  // All hints start at the same spot, so two shown at once overlap unless one is moved, as the
  // generate error is. The child's name "Text" is relied on by callers that look the text up.
  platform::Image& pill =
      MakeImage(parent, std::move(name), "pill", HintSize, HintAt, Look::DeepNavy.WithAlpha(0.85f));
  pill.SetRaycastTarget(false);
  MakeText(pill.GetObject(), "Text", std::move(text), Look::BodySize, HintSize);
  return pill.GetObject();
}

// A server picture that is also a button.
platform::Button& MakePictureButton(Object& parent, std::string name,
                                    const PortalFallbacks& fallbacks, ServerLoadImage*& field) {
  ServerLoadImage& picture =
      MakePicture(parent, std::move(name), PictureButtonSize, PictureButtonAt, fallbacks);
  // Stores the picture in the mediator's own pointer, passed by reference, while the button is
  // returned for the caller to bind.
  field = &picture;
  return MakeTappable(picture);
}

// A pill of the review panel: gold for the main action, navy for the others.
platform::Button& MakeReviewButton(Object& parent, std::string name, std::string label, float x,
                                   bool main) {
  if (main) {
    return MakeButton(parent, std::move(name), std::move(label),
                      {ReviewButtonWidth, Look::ButtonHeight}, {x, ReviewButtonsY});
  }
  platform::Image& pill = MakeImage(parent, std::move(name), "button_navy",
                                    {ReviewButtonWidth, Look::ButtonHeight}, {x, ReviewButtonsY});
  Label(pill.GetObject(), std::move(label), Look::BodySize, Look::White, true);
  return pill.GetObject().AddComponent<platform::Button>();
}

void BuildGeneratePanel(Object& canvas, PortalMediator& mediator,
                        const PortalFallbacks& fallbacks) {
  auto& panel = MakeScreen<GameScreen>(canvas, "GeneratePanel", false);
  MakeHint(panel.GetObject(), "FloorFound", FloorFoundText);
  Object& error = MakeHint(panel.GetObject(), "GenerateError", "");
  // Moved down by one hint height plus the gap, so that it sits right below the floor hint and
  // both can be read together.
  error.GetComponent<platform::RectTransform>()->SetAnchoredPosition(
      {HintAt.x, HintAt.y - HintSize.y - Look::Gap});
  // Found by the name MakeHint gives it; the result is used unchecked, so the two names must stay
  // the same.
  platform::Text& errorText = *error.Find("Text")->GetComponent<platform::Text>();
  errorText.SetColor(Look::Red);
  errorText.SetStyle(platform::FontStyle::Bold);
  // Starts empty and inactive; the mediator gets the whole pill, so switching it hides text and
  // backdrop together.
  error.SetActive(false);
  mediator.generateError = &error;
  MakePictureButton(panel.GetObject(), "Generate", fallbacks, mediator.generate)
      .Clicked.Subscribe(mediator, [&mediator] { mediator.OnClickGeneratePortal(); });
  mediator.generatePortal = &panel;
}

void BuildCapturePanel(Object& canvas, PortalMediator& mediator, const PortalFallbacks& fallbacks) {
  auto& panel = MakeScreen<GameScreen>(canvas, "CapturePanel", false);
  MakePictureButton(panel.GetObject(), "Capture", fallbacks, mediator.capture)
      .Clicked.Subscribe(mediator, [&mediator] { mediator.OnClickCapture(); });
  mediator.captureSection = &panel;

  // Both live outside the panel: their visibility is the flow's own, not the panel's.
  Object& walkThrough = MakeHint(canvas, "WalkThroughText", WalkThroughText);
  walkThrough.SetActive(false);
  mediator.walkThroughText = &walkThrough;

  // The height adds up from the capture button's centre: half its height, the gap, then half of
  // this button's own height. That leaves exactly one gap between the two.
  platform::Image& tour = MakeImage(
      canvas, "BookATour", "button_navy", {480, Look::ButtonHeight},
      {0, PictureButtonAt.y + PictureButtonSize.y / 2 + Look::Gap + Look::ButtonHeight / 2});
  Label(tour.GetObject(), BookATourText, Look::BodySize, Look::White, true);
  tour.GetObject().AddComponent<platform::Button>().Clicked.Subscribe(
      mediator, [&mediator] { mediator.OnClickBookATour(); });
  tour.GetObject().SetActive(false);
  mediator.bookATour = &tour.GetObject();

  // The backdrop stays active but starts fully transparent, so that its follower can run while the
  // text is still switched off.
  platform::Image& backdrop =
      MakeImage(canvas, "SavedMessage", "pill", HintSize, HintAt, Look::DeepNavy.WithAlpha(0));
  backdrop.SetRaycastTarget(false);
  platform::Text& saved =
      MakeText(backdrop.GetObject(), "MediaSavedText", "", Look::BodySize, HintSize);
  saved.SetStyle(platform::FontStyle::Bold);
  saved.SetColor(Look::Green.WithAlpha(0));
  saved.GetObject().SetActive(false);
  auto& follower = backdrop.GetObject().AddComponent<BackdropFollowsText>();
  follower.text = &saved;
  follower.backdrop = &backdrop;
  // The mediator knows only the text; the follower is what brings the backdrop along.
  mediator.mediaSavedText = &saved;
}

void BuildReviewPanel(Object& canvas, PortalMediator& mediator, const PortalFallbacks& fallbacks) {
  auto& panel = MakeScreen<GameScreen>(canvas, "ShareScreen", false);
  Object& review = panel.GetObject();
  review.AddComponent<platform::Image>().SetColor(Look::Navy);
  MakeText(review, "Title", ReviewTitle, Look::TitleSize, {984, 96},
           {0, 960 - Look::HeaderHeight - Look::Margin - 48})
      .SetStyle(platform::FontStyle::Bold);

  platform::Image& frame =
      MakeImage(review, "PhotoFrame", "panel", PhotoFrameSize, PhotoFrameAt, Look::Panel);
  frame.SetRaycastTarget(false);
  // An inner area smaller than the frame, so that the photo is fitted inside the border and not
  // over it.
  Object& area =
      MakeElement(frame.GetObject(), "PhotoArea",
                  {PhotoFrameSize.x - 2 * PhotoInset, PhotoFrameSize.y - 2 * PhotoInset});
  Object& photo = MakeFullScreen(area, "ScreenshotImage");
  photo.AddComponent<platform::RawImage>().SetRaycastTarget(false);
  // Fits the whole photo inside the area without cropping; a photo of another shape leaves bare
  // strips at two sides.
  photo.AddComponent<platform::AspectRatioFitter>().SetMode(platform::AspectMode::FitInParent);
  // Inactive until there is a photo, so that no blank image shows in the frame.
  photo.SetActive(false);
  mediator.screenshotImage = &photo;

  // From centre to centre: one button's width plus the gap. The three buttons at -step, 0 and step
  // stand evenly about the middle.
  const float step = ReviewButtonWidth + Look::Gap;
  MakeReviewButton(review, "SaveButton", "Save", -step, true)
      .Clicked.Subscribe(mediator, [&mediator] { mediator.SaveScreenShot(); });
  MakeReviewButton(review, "ShareButton", "Share", 0, false)
      .Clicked.Subscribe(mediator, [&mediator] { mediator.ShareScreenShot(); });
  MakeReviewButton(review, "DeleteButton", "Delete", step, false)
      .Clicked.Subscribe(mediator, [&mediator] { mediator.DeleteScreenShot(); });

  ServerLoadImage& sponsor =
      MakePicture(review, "ShareScreenSponsor", {480, 120},
                  {0, ReviewButtonsY - Look::ButtonHeight - Look::Margin}, fallbacks);
  // MakePicture turns raycasts off, so they are turned on again for the button added next to it.
  sponsor.GetComponent<platform::RawImage>()->SetRaycastTarget(true);
  sponsor.GetObject().AddComponent<platform::Button>().Clicked.Subscribe(
      mediator, [&mediator] { mediator.OnClickSponsor(); });
  mediator.shareScreenSponsor = &sponsor;
  mediator.shareScreen = &panel;
}

}  // namespace

// The order of the calls is the order on the canvas, where later children lie over earlier ones:
// the review panel covers the capture panel and its loose hints, and whatever the caller adds
// afterwards covers all of these.
void BuildFlowPanels(Object& canvas, PortalMediator& mediator, const PortalFallbacks& fallbacks) {
  BuildGeneratePanel(canvas, mediator, fallbacks);
  BuildCapturePanel(canvas, mediator, fallbacks);
  BuildReviewPanel(canvas, mediator, fallbacks);
}

}  // namespace touchline::scenes
