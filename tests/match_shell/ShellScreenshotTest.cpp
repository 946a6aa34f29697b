// Pictures of the match game's scene, drawn headless, checked at the pixels where a fault
// would show: a cover that did not lift, a screen shown that should not be, a missing veil.

#include <gtest/gtest.h>

#include <string>

#include "module/match/ui/ImageDownloader.h"
#include "module/match/ui/MatchCardView.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/match_shell/ShellFixture.h"
#include "tests/renderer/RenderFixture.h"

namespace touchline::testing {
namespace {

using platform::Color32;

class ShellScreenshotTest : public DrawnFixture<ShellFixture> {
 protected:
  // The rect of a UI object in screen pixels: x, y from the bottom left, width, height.
  platform::Rect Where(const std::string& name) {
    const auto corners = Get<platform::RectTransform>(name).WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }
  static Color32 At(const platform::Texture2D& picture, float x, float y) {
    return DrawnFixture::At(picture, static_cast<int>(x), static_cast<int>(y));
  }
  static int Ink(const platform::Texture2D& picture, const platform::Rect& r, Color32 background) {
    return InkIn(picture, static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                 static_cast<int>(r.height), background);
  }
  static Color32 Rgb(platform::Color c) {
    const auto channel = [](float v) { return static_cast<std::uint8_t>(v * 255.0f + 0.5f); };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
  }
  static void ExpectNear(Color32 seen, Color32 wanted, const char* what, int tolerance = 12) {
    EXPECT_LE(
        std::abs(seen.r - wanted.r) + std::abs(seen.g - wanted.g) + std::abs(seen.b - wanted.b),
        tolerance)
        << what << ": saw " << int(seen.r) << "," << int(seen.g) << "," << int(seen.b) << " wanted "
        << int(wanted.r) << "," << int(wanted.g) << "," << int(wanted.b);
  }
};

constexpr Color32 NavyPixel{0x0B, 0x1F, 0x3A, 255};
constexpr Color32 DeepNavyPixel{0x07, 0x14, 0x26, 255};
constexpr Color32 PanelPixel{0x13, 0x2C, 0x52, 255};
constexpr Color32 GoldPixel{0xF2, 0xB7, 0x05, 255};

TEST_F(ShellScreenshotTest, ResultsHomeInPostModeWithTheCoversLifted) {
  ReachPostMode();  // two finished matches
  auto shot = Shot("results-post");
  ASSERT_NE(shot, nullptr);

  // The covers are gone: the content shows its navy, not a cover's colour.
  ExpectNear(At(*shot, 540, 40), NavyPixel, "below the listed matches");
  const platform::Rect title = Where("allresultScreen");
  EXPECT_GT(Ink(*shot, {title.x, title.y + title.height - 150, title.width, 100}, NavyPixel), 800)
      << "the screen's title";

  // Two cards on the wheel, on their panels with their titles; nothing below the first.
  const platform::Rect card0 = Where("MatchCard 0");
  const platform::Rect card1 = Where("MatchCard 1");
  EXPECT_GT(card1.y, card0.y + card0.height) << "the second card above the first";
  ExpectNear(At(*shot, card0.x + 30, card0.y + 30), PanelPixel, "the first card's panel");
  const platform::Text& cardTitle = *Results().CarouselCards.at(0)->gameNumber;
  const auto corners = cardTitle.GetComponent<platform::RectTransform>()->WorldCorners();
  EXPECT_GT(
      Ink(*shot,
          {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y},
          PanelPixel),
      400)
      << "the card's title";
  ExpectNear(At(*shot, card0.x + card0.width / 2, card0.y - 120), NavyPixel, "no third match");

  // Header: deep navy, neither tab marked in post mode on the results.
  ExpectNear(At(*shot, 200, 1920 - 20), DeepNavyPixel, "header bar");
  const platform::Rect left = Where("leftTab");
  const platform::Rect right = Where("rightTab");
  ExpectNear(At(*shot, left.x + 20, left.y + 60), DeepNavyPixel, "left tab unmarked");
  ExpectNear(At(*shot, right.x + 20, right.y + 60), DeepNavyPixel, "right tab unmarked");
  // The closed menu hides nothing: the upper card shows where the menu would drop down.
  ExpectNear(At(*shot, card1.x + card1.width - 30, card1.y + card1.height - 30), PanelPixel,
             "no menu over the results");
}

TEST_F(ShellScreenshotTest, VotingScreenUnderTheInstructionsOnTheFirstVisit) {
  StartScene();
  ConfigArrives();
  FeedArrives(Feed({Match("m1", MatchState::Finished), Match("live", MatchState::Live)}));
  Settle(1.5);
  auto shot = Shot("voting-under-instructions");
  ASSERT_NE(shot, nullptr);

  // Around the card the voting screen shows through the 60 % veil.
  const platform::Rect card = Where("card");
  const Color32 veiled{static_cast<std::uint8_t>(NavyPixel.r * 4 / 10),
                       static_cast<std::uint8_t>(NavyPixel.g * 4 / 10),
                       static_cast<std::uint8_t>(NavyPixel.b * 4 / 10), 255};
  // Sampled right of the snack bar, where the voting screen shows its bare backdrop.
  ExpectNear(At(*shot, 1060, card.y / 2), veiled, "veiled voting screen below the card", 8);
  const platform::Rect question = Where("weekNumber");
  EXPECT_GT(Ink(*shot, question, veiled), 800) << "the voting screen's question, under the veil";

  // The card on top: its panel, its title and the gold exit pill.
  ExpectNear(At(*shot, card.x + 30, card.y + card.height / 2), PanelPixel, "instruction card");
  const platform::Rect exit = Where("exitInstruction");
  ExpectNear(At(*shot, exit.x + exit.width / 2, exit.y + 10), GoldPixel, "exit pill");
  EXPECT_GT(Ink(*shot, {card.x, card.y + card.height - 150, card.width, 110}, PanelPixel), 800)
      << "the card's title";

  // The header stays above the veil, with the voting tab marked.
  const platform::Rect left = Where("leftTab");
  ExpectNear(At(*shot, left.x + 20, left.y + 60), GoldPixel, "voting tab marked");
  ExpectNear(At(*shot, 200, 1920 - 20), DeepNavyPixel, "header bar not veiled");
}

TEST_F(ShellScreenshotTest, TheFirstFramesShowOnlyTheCoversUntilTheyLift) {
  // How many pixels of the screen rows [y, y + h) are not a mix of the two covers' colours.
  const auto notCover = [](const platform::Texture2D& picture, int y, int h) {
    int count = 0;
    for (int j = y; j < y + h; ++j) {
      for (int i = 0; i < picture.Width(); ++i) {
        const Color32 c = At(picture, i, j);
        const bool between = c.r + 2 >= DeepNavyPixel.r && c.r <= NavyPixel.r + 2 &&
                             c.g + 2 >= DeepNavyPixel.g && c.g <= NavyPixel.g + 2 &&
                             c.b + 2 >= DeepNavyPixel.b && c.b <= NavyPixel.b + 2;
        count += between ? 0 : 1;
      }
    }
    return count;
  };
  // The configuration and its pictures at once (a warm cache), the feed a little later: the
  // quickest start, whose cover would lift under the loading overlay's fade.
  preferences->SetInt("tutorial_complete", 0);
  StartScene();
  ConfigArrives();
  ImageDownloader::Instance(runtime)->AllImagesDownloaded.Raise();
  int frames = 0;
  const platform::CanvasGroup& overlay = Group("loading");
  const auto coversUp = [&] {
    return (overlay.GetObject().ActiveSelf() && overlay.Alpha() > 0) ||
           Group("blackLoading").Alpha() == 1.0f;
  };
  for (; coversUp(); ++frames) {
    ASSERT_LT(frames, 240) << "the covers never lifted";
    if (frames == 12) {
      FeedArrives(Feed({Match("m1", MatchState::Finished), Match("live", MatchState::Live)}));
    }
    // Every third frame is looked at: a fault shows over many.
    if (frames % 3 != 0) {
      Tick();
      continue;
    }
    auto shot = Shot("start-" + std::to_string(frames));
    ASSERT_NE(shot, nullptr);
    // Above the crest (the header, the tabs, the screens' titles) and below the cover's lines
    // (the wheels, the snack bar), only the covers' colours.
    EXPECT_EQ(notCover(*shot, 1490, 430), 0) << "frame " << frames << ", top";
    EXPECT_EQ(notCover(*shot, 0, 420), 0) << "frame " << frames << ", bottom";
    if (HasFailure()) return;
  }
  // Then the screen the controller chose, alone.
  Settle(CanvasController::BlackLoadingFadeSeconds);
  EXPECT_EQ(ShownScreens(), (std::set<MotmScreen>{MotmScreen::Voting}));
  EXPECT_EQ(Group("allresultScreen").Alpha(), 0.0f);
}

TEST_F(ShellScreenshotTest, WithoutAMatchToVoteOnTheVotingScreenSaysWhatComesNext) {
  preferences->SetInt("tutorial_complete", 0);
  StartScene();
  ConfigArrives();
  targets next = Match("m3", MatchState::Upcoming);
  next.metaData.title = "Matchday 3";
  next.metaData.homeTeam = "HRB";
  next.metaData.awayTeam = "KST";
  FeedArrives(Feed({Match("m1", MatchState::Finished), Match("m2", MatchState::Finished), next}));
  Settle(2);
  Tap("leftTab");
  Settle();
  auto shot = Shot("voting-without-a-match");
  ASSERT_NE(shot, nullptr);

  const platform::Rect panel = Where("emptyState");
  ExpectNear(At(*shot, panel.x + 40, panel.y + 40), PanelPixel, "the panel");
  EXPECT_GT(Ink(*shot, Where("emptyTitle"), PanelPixel), 800) << "the next match's title";
  EXPECT_GT(Ink(*shot, Where("emptyDetail"), PanelPixel), 800) << "who plays, when";
  // No wheel and no gold Vote button where they would stand.
  const platform::Rect vote = Where("voteButton");
  ExpectNear(At(*shot, vote.x + vote.width / 2, vote.y + vote.height / 2), NavyPixel,
             "no vote button");
  // Below the panel, where the card under the highlighted one would be.
  ExpectNear(At(*shot, 300, panel.y - 200), NavyPixel, "no player cards");
}

TEST_F(ShellScreenshotTest, TheWinnersPopupListsBothWinnersOverTheVeiledResults) {
  preferences->SetInt("tutorial_complete", 0);
  StartScene();
  ConfigArrives();
  targets shared = Match("m2", MatchState::Finished);
  const char* names[] = {"Jane Doe", "Ada Brook"};
  for (int i = 0; i < 2; ++i) {
    metaData& player = shared.responses[static_cast<std::size_t>(i)].metaData;
    player.correct = true;
    player.playerName = names[i];
    player.playerNumber = std::to_string(7 + i);
    player.playerPosition = "Forward";
    shared.responses[static_cast<std::size_t>(i)].votes = 10 * (i + 1);
  }
  FeedArrives(Feed({Match("m1", MatchState::Finished), shared}));
  Settle(2);
  const MatchCardView& card = *Results().CarouselCards.at(1);
  ASSERT_EQ(card.CurrentDataModel->TargetName, "m2");
  const auto corners = card.MultipleWinner->GetComponent<platform::RectTransform>()->WorldCorners();
  const platform::Vector2 centre{(corners[0].x + corners[2].x) / 2,
                                 (corners[0].y + corners[2].y) / 2};
  runtime.GetInput().PointerDownAt(centre);
  runtime.GetInput().PointerUpAt(centre);
  Settle();
  auto shot = Shot("winners-popup");
  ASSERT_NE(shot, nullptr);

  const platform::Rect panel = Where("panel");
  ExpectNear(At(*shot, panel.x + 40, panel.y + 40), PanelPixel, "the popup's panel");
  int rows = 0;
  for (const platform::Object* child : Find("popUp").Children()) {
    const auto* row = child->GetComponent<platform::RectTransform>();
    const auto c = row->WorldCorners();
    EXPECT_GT(
        Ink(*shot, {c[0].x + 150, c[0].y, c[2].x - c[0].x - 150, c[2].y - c[0].y}, PanelPixel), 800)
        << "row " << rows;
    ++rows;
  }
  EXPECT_EQ(rows, 2);
  // The results lie under the veil.
  const Color32 veiled = At(*shot, 20, 300);
  EXPECT_LT(veiled.r + veiled.g + veiled.b, NavyPixel.r + NavyPixel.g + NavyPixel.b);
}

TEST_F(ShellScreenshotTest, FocusRingOfATabStaysInsideTheHeaderAndTheCanvas) {
  struct Case {
    bool live;
    const char* tab;
    float edgeX;  // the canvas edge the tab touches
  };
  for (const Case c : {Case{true, "leftTab", 2}, Case{false, "rightTab", 1077}}) {
    SCOPED_TRACE(c.tab);
    if (c.live) {
      ReachLiveMode();  // on Predict
    } else {
      ReachPostMode();  // on the results, under their title band
    }
    auto& focus = runtime.GetSystem<platform::KeyboardFocus>();
    focus.ringColor = platform::Color::White();
    const platform::Button* tab = &Get<platform::Button>(c.tab);
    for (int i = 0; i < 20 && focus.Focused() != tab; ++i) focus.MoveFocus(false);
    ASSERT_EQ(focus.Focused(), tab);
    auto shot = Shot(std::string("focus-") + c.tab);
    ASSERT_NE(shot, nullptr);
    const platform::Rect r = Where(c.tab);
    const Color32 white{255, 255, 255, 255};
    ExpectNear(At(*shot, c.edgeX, r.y + r.height / 2), white, "the ring's side at the canvas edge");
    const Color32 below = At(*shot, r.x + r.width / 2, r.y - 6);
    EXPECT_GT(std::abs(below.r - white.r) + std::abs(below.g - white.g), 200)
        << "the ring runs onto the screen below the header";
    ExpectNear(At(*shot, r.x + r.width / 2, r.y + r.height + 6), white, "the ring above the tab");
    runtime.LoadSceneNow(scenes::OutsideModule);
    Tick();
    runtime.GetContext().Clear();
  }
}

}  // namespace
}  // namespace touchline::testing
