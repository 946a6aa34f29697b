/*
 * Draws the results home and its winners popup and checks the picture pixel by pixel. Each logo
 * and headshot is a flat colour put into the dispatcher's lookup beforehand, so one pixel at the
 * centre of an image tells which picture was drawn there. The fixture fixes the clock, stores the
 * user's vote and fills the configuration before it builds the screen. A test then raises the
 * feed, lets the scene run for over a second, takes a shot and finds the places to look at from
 * the layout's own rects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "module/common/Settings.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/TeamLogoUrl.h"
#include "module/match/scene/ResultsPopupsLayout.h"
#include "module/match/scene/ResultsScreenLayout.h"
#include "module/match/ui/AllResultScreen.h"
#include "module/match/ui/MatchCardView.h"
#include "module/match/ui/MultipleWinnerView.h"
#include "module/match/ui/WinnerRow.h"
#include "platform/storage/Stores.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/renderer/RenderFixture.h"
#include "tests/support/RunPreferences.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

using platform::Color32;

// In seconds, while the feed's times are in milliseconds.
constexpr double Now = 1750000000;
constexpr const char* Prefix = "http://127.0.0.1:1/logos/";

// The results home drawn: finished matches on the wheel with their logos and winners, the
// front card won by the user's answer.
class ResultsScreenShotTest : public RenderFixture {
 protected:
  TempFolder folder;
  AllResultScreen* screen = nullptr;
  // The three colours lie far apart against the limit in Near: club and away differ by 160 + 140 +
  // 30 = 330, so one cannot pass for another.
  const Color32 clubColour{200, 30, 60, 255};
  const Color32 awayColour{40, 170, 90, 255};
  const Color32 headshotColour{90, 120, 230, 255};

  void SetUp() override {
    RenderFixture::SetUp();
    runtime.GetWallClock().SetFixed(Now);
    const auto preferences = UsePreferencesIn(runtime, folder.Path());
    ASSERT_TRUE(preferences);
    // The first response of match-1, which Feed marks as correct, so this is the one card won by
    // the user.
    preferences->SetString("vote-match-1", "match-1-r0");
    runtime.GetContext().Get<Settings>().logoPrefix = Prefix;
    auto& config = Make("Config").AddComponent<Config>();
    config.ConfigModel.emplace();
    TarnsPredictor& texts = config.ConfigModel->tarnsPredictor;
    texts.vs = "vs";
    texts.at = "@";
    texts.yourPrediction = "Your prediction: ";
    texts.didNotPredict = "You did not predict this match";
    Make("DataDispatcher").AddComponent<DataDispatcher>();
    auto& lookup = DataDispatcher::UltimateHeadshotLookup(runtime);
    // The pictures are in the lookup before the cards are built, so no download is needed for any
    // team of the feed.
    lookup[TeamLogoUrl(Prefix, "HRB")] = FlatPicture(clubColour);
    for (const char* team : {"KST", "MWL", "BLK", "FNT", "GRV"}) {
      lookup[TeamLogoUrl(Prefix, team)] = FlatPicture(awayColour);
    }
    // The screen comes first because the popups are built for it and take it as an argument.
    screen = &scenes::BuildAllResultScreen(canvasObject);
    scenes::BuildResultsPopups(canvasObject, *screen);
    Tick();
  }

  TargetsDataModel Feed() {
    const char* opponents[] = {"KST", "MWL", "BLK", "FNT", "GRV"};
    TargetsDataModel feed;
    for (int i = 0; i < 5; ++i) {
      targets target;
      target.targetName = "match-" + std::to_string(i + 1);
      // Match-1 starts five days before the fixed now and match-5 one day before, each lasting two
      // hours, so all five are finished.
      target.startTime = (Now - 86400.0 * (5 - i)) * 1000;
      target.endTime = target.startTime + 7200 * 1000;
      target.metaData.title = "Matchday " + std::to_string(i + 1);
      // The club plays at home in odd matchdays.
      target.metaData.homeTeam = i % 2 == 0 ? "HRB" : opponents[i];
      target.metaData.awayTeam = i % 2 == 0 ? opponents[i] : "HRB";
      for (int r = 0; r < 3; ++r) {
        responses answer;
        answer.response = target.targetName + "-r" + std::to_string(r);
        // The votes are 10, 7 and 4, and just the first response is correct. The other two share a
        // player's name and differ by their response.
        answer.votes = 10 - 3 * r;
        answer.metaData.playerName = std::string(r == 0 ? "Marcus Holloway" : "Theo Brandt");
        answer.metaData.playerImage = "http://127.0.0.1:1/headshots/" + answer.response + ".png";
        answer.metaData.correct = r == 0;
        // Building the feed also supplies its headshots, so the pictures are there before the feed
        // is raised.
        DataDispatcher::UltimateHeadshotLookup(runtime)[answer.metaData.playerImage] =
            FlatPicture(headshotColour);
        target.responses.push_back(answer);
      }
      feed.targets.push_back(target);
    }
    return feed;
  }

  static platform::Vector2 CentreOf(const platform::Object& object) {
    // Corners 0 and 2 lie opposite each other, so their mean is the centre.
    const auto corners = object.GetComponent<platform::RectTransform>()->WorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  static bool Near(Color32 seen, Color32 expected) {
    // The differences of the three channels are added up and alpha is left out: 10 + 10 + 9
    // passes, 10 + 10 + 10 does not. This leaves room for slight blending.
    return std::abs(seen.r - expected.r) + std::abs(seen.g - expected.g) +
               std::abs(seen.b - expected.b) <
           30;
  }
};

TEST_F(ResultsScreenShotTest, FrontCardShowsBothLogosTheTitleAndTheWinningAnswer) {
  screen->TargetDataModelReceived.Raise(Feed());
  // Longer than the second within which cards pick up pictures from the lookup.
  RunFor(1.1);
  auto shot = Shot("results-home");
  ASSERT_NE(shot, nullptr);

  MatchCardView& front = *screen->CarouselCards.at(0);
  // The checks below hold for match-1 alone, since the other matches have no stored vote.
  ASSERT_EQ(front.CurrentDataModel->TargetName, "match-1");
  const auto centre = [](const auto* part) { return CentreOf(part->GetObject()); };
  const platform::Vector2 left = centre(front.homeTeam);
  const platform::Vector2 right = centre(front.awayTeam);
  // World corners serve as pixel positions in the shot without any conversion.
  EXPECT_TRUE(Near(At(*shot, static_cast<int>(left.x), static_cast<int>(left.y)), clubColour));
  EXPECT_TRUE(Near(At(*shot, static_cast<int>(right.x), static_cast<int>(right.y)), awayColour));
  const platform::Vector2 winner = centre(front.winner);
  EXPECT_TRUE(
      Near(At(*shot, static_cast<int>(winner.x), static_cast<int>(winner.y)), headshotColour));

  // The title and the answer are drawn in their rects.
  for (const platform::Text* text :
       {front.gameNumber, front.yourAnswer, front.atOrVs, front.winnerText}) {
    const auto corners = text->GetComponent<platform::RectTransform>()->WorldCorners();
    const int x = static_cast<int>(corners[0].x), y = static_cast<int>(corners[0].y);
    const int w = static_cast<int>(corners[2].x) - x, h = static_cast<int>(corners[2].y) - y;
    // The pixel just inside the rect's corner gives the colour to compare with, taken anew for
    // each text because the texts need not lie on the same ground.
    EXPECT_GT(InkIn(*shot, x, y, w, h, At(*shot, x + 1, y + 1)), 100) << text->Value();
  }
  EXPECT_EQ(front.yourAnswer->Value(), "Your prediction: Marcus Holloway");

  // The winning card's green frame, at the middle of its left edge.
  const auto corners = front.GetComponent<platform::RectTransform>()->WorldCorners();
  // Three pixels in from the card's edge hits the frame itself, and 60 pixels away from the logos'
  // centre height keeps clear of that line.
  const Color32 frame =
      At(*shot, static_cast<int>(corners[0].x) + 3, static_cast<int>(left.y) - 60);
  EXPECT_TRUE(Near(frame, {0x2B, 0xB6, 0x73, 255}))
      << int(frame.r) << "," << int(frame.g) << "," << int(frame.b);

  // An away match: the club's logo still on the left, with the away text.
  MatchCardView& away = *screen->CarouselCards.at(1);
  // Slot 1 holds match-2, where the club is the guest. The model's homeTeam names the side at
  // home, while the card's homeTeam is the left image, which shows the club even here.
  ASSERT_EQ(away.CurrentDataModel->homeTeam, "MWL");
  EXPECT_EQ(away.atOrVs->Value(), "@");
  const platform::Vector2 awayLeft = centre(away.homeTeam);
  EXPECT_TRUE(
      Near(At(*shot, static_cast<int>(awayLeft.x), static_cast<int>(awayLeft.y)), clubColour));
}

TEST_F(ResultsScreenShotTest, WinnersPopupDrawsItsRowsOverAVeil) {
  screen->TargetDataModelReceived.Raise(Feed());
  RunFor(1.1);
  // The winners are handed to the popup directly, because each match of the feed has just one.
  MultipleWinnersModel winners;
  for (const char* name : {"Marcus Holloway", "Theo Brandt", "Kofi Mensah"}) {
    touchline::Winners winner;
    winner.Name = name;
    winner.Number = "9";
    winner.Position = "Forward";
    winner.VotingPercent = "33";
    // The three rows share a picture that Feed has already put into the lookup, so each face can
    // be checked against one colour.
    winner.HeadshotUrl = "http://127.0.0.1:1/headshots/match-1-r0.png";
    winners.Winners.push_back(winner);
  }
  MultipleWinnerView* found = screen->multipleWinnerView.Get();
  ASSERT_NE(found, nullptr);
  MultipleWinnerView& popup = *found;
  popup.SetDataModel.Raise(winners);
  RunFor(0.3);
  auto shot = Shot("results-winners");
  ASSERT_NE(shot, nullptr);
  // The veil darkens the wheel round the panel.
  const Color32 behind = At(*shot, 20, 200);
  // The three channels together may reach 765, so a sum under 60 is close to black.
  EXPECT_LT(behind.r + behind.g + behind.b, 60);
  std::vector<WinnerRow*> rows;
  popup.GetObject().GetComponentsInChildren(rows);
  // Stops here on a wrong count, so that the loop below cannot pass by having no rows to look at.
  ASSERT_EQ(rows.size(), 3u);
  for (const WinnerRow* row : rows) {
    const platform::Vector2 face = CentreOf(row->playerHeadshot->GetObject());
    EXPECT_TRUE(
        Near(At(*shot, static_cast<int>(face.x), static_cast<int>(face.y)), headshotColour));
    for (const platform::Text* text : {row->playerNumberAndName, row->votingPercent}) {
      const auto corners = text->GetComponent<platform::RectTransform>()->WorldCorners();
      const int x = static_cast<int>(corners[0].x), y = static_cast<int>(corners[0].y);
      const int w = static_cast<int>(corners[2].x) - x, h = static_cast<int>(corners[2].y) - y;
      EXPECT_GT(InkIn(*shot, x, y, w, h, At(*shot, x + 1, y + 1)), 100) << text->Value();
    }
  }
}

}  // namespace
}  // namespace touchline::testing
