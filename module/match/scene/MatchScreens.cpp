/*
 * Creates the match game's screen objects hidden, fills them or passes them to a content builder,
 * and returns the screen component. Most of them go through MakeScreen, which places them below
 * the header; the preferences popup covers the full canvas and sets up its group itself. Buttons
 * and tappable pictures call back into the screen component they were built for. MakeServerImage
 * is shared with the header and the prize popup.
 */
#include "module/match/scene/MatchScreens.h"

#include <memory>

#include "module/common/Look.h"
#include "module/match/scene/LeaderboardScreenLayout.h"
#include "module/match/scene/MatchScreenKit.h"
#include "module/match/scene/PrefrencesPopUpLayout.h"
#include "module/match/scene/VotingScreenLayout.h"
#include "module/match/ui/InstructionScreen.h"
#include "module/match/ui/LeaderboardScreen.h"
#include "module/match/ui/PrefrencesPopUpScreen.h"
#include "module/match/ui/RewardsScreen.h"
#include "module/match/ui/ServerLoadImage.h"
#include "module/match/ui/VotingScreen.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;
using platform::Vector2;

namespace {

platform::Text& MakeTitle(Object& screen, std::string text) {
  // Anchored to the top edge, so a negative y moves the title down, here by one margin.
  return MakeLine(screen, "title", std::move(text), Look::TitleSize, Look::White, true, AnchorTop,
                  {ContentWidth, 96}, {0, -Look::Margin});
}

// A gold pill with navy text.
platform::Button& MakeCallToAction(Object& parent, std::string name, std::string text,
                                   Vector2 anchor, Vector2 size, Vector2 position) {
  Object& object = MakeAnchored(parent, std::move(name), anchor, size, position);
  PaintArt(object, "button_gold", true);
  Label(object, std::move(text), Look::BodySize, Look::DeepNavy, true);
  return object.AddComponent<platform::Button>();
}

}  // namespace

ServerLoadImage& MakeServerImage(Object& parent, std::string name, Vector2 anchor, Vector2 size,
                                 Vector2 position, platform::Component* tapOwner,
                                 std::function<void()> onTap) {
  Object& object = MakeAnchored(parent, std::move(name), anchor, size, position);
  // Without a callback the picture lets taps through. To get a working button a caller has to pass
  // both the callback and its owner; see the check below.
  object.AddComponent<platform::RawImage>().SetRaycastTarget(onTap != nullptr);
  auto& image = object.AddComponent<ServerLoadImage>();
  // Until the picture comes, a quiet panel in the look of the screens, whatever the device.
  auto placeholder = std::make_shared<platform::Texture2D>(1, 1);
  // One opaque pixel is enough, since a flat colour looks the same stretched to any picture size.
  placeholder->SetPixel(0, 0, {0x1C, 0x3A, 0x66, 0xFF});
  placeholder->name = "picture-placeholder";
  for (auto* fallback : {&image.android, &image.ipad, &image.ipadretina, &image.iphone4,
                         &image.iphone5, &image.iphone6p7p, &image.iphone67, &image.iphonex}) {
    *fallback = placeholder;
  }
  if (onTap && tapOwner) {
    // The callback is moved away here, so the raycast setting above has to read it first.
    object.AddComponent<platform::Button>().Clicked.Subscribe(*tapOwner, std::move(onTap));
  }
  return image;
}

VotingScreen& BuildVotingScreen(Object& canvas) {
  auto& screen = MakeScreen<VotingScreen>(canvas, "votingScreen", false, Look::Navy);
  // The content builder gets a screen that is already hidden, so nothing it adds shows before the
  // screen is opened.
  BuildVotingScreenContent(screen);
  return screen;
}

LeaderboardScreen& BuildLeaderboardScreen(Object& canvas) {
  auto& screen = MakeScreen<LeaderboardScreen>(canvas, "leaderboardScreen", false, Look::Navy);
  BuildLeaderboardScreenContent(screen);
  return screen;
}

RewardsScreen& BuildRewardsScreen(Object& canvas) {
  auto& screen = MakeScreen<RewardsScreen>(canvas, "rewardsScreen", false, Look::Navy);
  Object& object = screen.GetObject();
  MakeTitle(object, "Rewards");
  // The offsets stack the two pictures: this one starts 176 below the top and is 600 tall, ending
  // at 776, and the regular prize starts at 800, which leaves a gap of 24.
  screen.grandPrize =
      MakeWeak(MakeServerImage(object, "grandPrize", AnchorTop, {600, 600}, {0, -176}, &screen,
                               [&screen] { screen.OnClickGrandPrize(); }));
  screen.regularPrize =
      MakeWeak(MakeServerImage(object, "regularPrize", AnchorTop, {480, 480}, {0, -800}, &screen,
                               [&screen] { screen.OnClickRegularPrize(); }));
  return screen;
}

InstructionScreen& BuildInstructionScreen(Object& canvas, const std::string& sponsorLink) {
  // The veil replaces the solid navy of the other screens, because this one lies over the voting
  // screen.
  auto& screen = MakeScreen<InstructionScreen>(canvas, "instructionScreen", false, Look::Veil);
  Object& object = screen.GetObject();
  Object& card = MakeAnchored(object, "card", AnchorCentre, {ContentWidth, 1160});
  PaintArt(card, "panel", true);
  MakeLine(card, "title", "How to play", Look::TitleSize, Look::White, true, AnchorTop,
           {ContentWidth - 96, 96}, {0, -Look::Margin});
  const char* steps[] = {"Spin the wheel of players.",
                         "Stop it on the player you think will score first.",
                         "Confirm your pick, then check back for the result."};
  // The bound has to match the number of steps above. Each line is 112 tall and starts 128 below
  // the one before, at 184, 312 and 440 from the card's top, so 16 stays free between them.
  for (int i = 0; i < 3; ++i) {
    MakeLine(card, "step" + std::to_string(i + 1), std::to_string(i + 1) + ".  " + steps[i],
             Look::BodySize, Look::White, false, {0, 1}, {ContentWidth - 2 * 72, 112},
             {72, -(184 + static_cast<float>(i) * 128)});
  }
  // Anchored to the card's bottom edge like the button below, so here a positive y moves up. The
  // link is captured by copy, because the caller's string may be gone by the time of the tap.
  screen.instructionSponsor =
      MakeWeak(MakeServerImage(card, "instructionSponsor", {0.5f, 0}, {600, 240}, {0, 264}, &screen,
                               [&screen, sponsorLink] { screen.OnClickSponsor(sponsorLink); }));
  MakeCallToAction(card, "exitInstruction", "Let's play", {0.5f, 0}, {600, Look::ButtonHeight},
                   {0, Look::Margin})
      .Clicked.Subscribe(screen, [&screen] { screen.OnClickExitInstruction(); });
  return screen;
}

PrefrencesPopUpScreen& BuildPrefrencesPopUpScreen(Object& canvas) {
  // MakeScreen would start below the header and its tabs, but this popup has to cover them too.
  // The backdrop and the three group settings therefore repeat by hand what MakeScreen does for a
  // hidden screen.
  Object& object = MakeFullScreen(canvas, "prefrencesPopUpScreen");
  Paint(object, Look::Veil, true);
  auto& group = object.AddComponent<platform::CanvasGroup>();
  group.SetAlpha(0);
  group.SetInteractable(false);
  group.SetBlocksRaycasts(false);
  auto& screen = object.AddComponent<PrefrencesPopUpScreen>();
  BuildPrefrencesPopUpContent(screen);
  return screen;
}

}  // namespace touchline::scenes
