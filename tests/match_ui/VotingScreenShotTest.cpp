#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "module/common/Look.h"
#include "module/common/Settings.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/scene/VotingScreenLayout.h"
#include "module/match/ui/Carousel.h"
#include "module/match/ui/LoadPlayerCarouselCardDataTrigger.h"
#include "module/match/ui/PlayerCarouselCardView.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/match/ui/VotingScreen.h"
#include "module/scenes/SceneKit.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "tests/renderer/RenderFixture.h"
#include "tests/support/RunPreferences.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

using platform::Color32;
using platform::Object;

constexpr double Now = 1750000000;

// The colour of a player's headshot stand-in, one of its own per player.
Color32 HeadshotColour(int i) {
  return {static_cast<std::uint8_t>(60 + 37 * i % 180),
          static_cast<std::uint8_t>(90 + 53 * i % 140), 200, 255};
}

// The voting screen of a match the user has voted on, drawn: the highlight rests on a card and
// every card shows its share.
class VotingScreenShotTest : public RenderFixture {
 protected:
  TempFolder folder;
  VotingScreen* voting = nullptr;
  scenes::PlayerWheelParts wheel;

  void SetUp() override {
    RenderFixture::SetUp();
    runtime.GetWallClock().SetFixed(Now);
    const auto preferences = UsePreferencesIn(runtime, folder.Path());
    ASSERT_TRUE(preferences);
    preferences->SetInt("match-7", 0);
    preferences->SetString("vote-match-7", "r3");
    auto& config = Make("Config").AddComponent<Config>();
    config.ConfigModel.emplace();
    config.ConfigModel->tarnsPredictor.predictionQuestion = "Who scores first tonight?";
    config.ConfigModel->tarnsPredictor.confirmationWindowMessage = "Vote for ";
    Make("DataDispatcher").AddComponent<DataDispatcher>();
    // As the match scene holds it: below the header and its tabs.
    Object& object = scenes::MakeFillBelow(canvasObject, "votingScreen", 300);
    scenes::Paint(object, Look::Navy, true);
    object.AddComponent<platform::CanvasGroup>().SetAlpha(0);
    voting = &object.AddComponent<VotingScreen>();
    wheel = scenes::BuildVotingScreenContent(*voting);
    Tick();
  }

  targets Match() {
    const std::array<const char*, 18> names = {
        "Marcus Holloway", "Theo Brandt",   "Kofi Mensah",      "Luca Ferrante",  "Sam Whitaker",
        "Ivan Petrov",     "Ryo Takahashi", "Diego Alvarado",   "Noah Lindqvist", "Ethan Caldwell",
        "Jonah Okonkwo",   "Mateo Ruiz",    "Felix Achterberg", "Oscar Duval",    "Amir Haddad",
        "Leo Sandoval",    "Kasper Nyberg", "Tom Fairweather"};
    targets target;
    target.targetName = "match-7";
    target.startTime = (Now - 1800) * 1000;
    target.endTime = (Now + 3600) * 1000;
    for (int i = 0; i < 18; ++i) {
      responses response;
      response.response = "r" + std::to_string(i);
      response.votes = (i * 37) % 23 + 2;
      response.metaData.playerName = names[static_cast<std::size_t>(i)];
      response.metaData.playerNumber = std::to_string(i + 2);
      response.metaData.playerPosition =
          i % 3 == 0 ? "Forward" : (i % 3 == 1 ? "Midfielder" : "Defender");
      response.metaData.playerImage = "http://127.0.0.1:1/headshots/" + std::to_string(i) + ".png";
      response.metaData.playerEnabled = true;
      DataDispatcher::UltimateHeadshotLookup(runtime)[response.metaData.playerImage] =
          FlatPicture(HeadshotColour(i));
      target.responses.push_back(response);
    }
    return target;
  }

  // The controller's steps for the match: show, name it, hand the feed over.
  void Open() {
    TargetsDataModel feed;
    feed.targets = {Match()};
    voting->ShowScreen.Raise();
    voting->SetTargetName("match-7");
    voting->TargetDataModelReceived.Raise(feed);
  }

  static platform::Vector2 CentreOf(const platform::Object& object) {
    const auto corners = object.GetComponent<platform::RectTransform>()->WorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
};

TEST_F(VotingScreenShotTest, HighlightRestsOnACardAndSharesAreDrawn) {
  Open();
  RunFor(1);
  // Three slots on, so the highlight rests on the user's own pick.
  for (int i = 0; i < 3; ++i) {
    wheel.carousel->TurnOneSlot(false);
    RunFor(0.6);
  }
  RunFor(1.5);
  ASSERT_EQ(wheel.highlightCard->potentialResponse, "r3");
  auto shot = Shot("voting-screen-voted");
  ASSERT_NE(shot, nullptr);

  // The highlighted card's headshot fills the ring's middle with its player's colour.
  const platform::Vector2 middle = CentreOf(wheel.highlightCard->GetObject());
  const Color32 expected = HeadshotColour(3);
  const Color32 seen = At(*shot, static_cast<int>(middle.x), static_cast<int>(middle.y));
  EXPECT_NEAR(seen.r, expected.r, 6);
  EXPECT_NEAR(seen.g, expected.g, 6);
  EXPECT_NEAR(seen.b, expected.b, 6);
  // The gold ring round it, just inside its edge on the left.
  const platform::RectTransform* ring =
      wheel.highlightCard->highlightCard->GetObject().GetComponent<platform::RectTransform>();
  const auto ringCorners = ring->WorldCorners();
  const Color32 gold =
      At(*shot, static_cast<int>(ringCorners[0].x) + 4, static_cast<int>(middle.y));
  EXPECT_GT(gold.r, 200);
  EXPECT_GT(gold.g, 140);
  EXPECT_LT(gold.b, 80);

  // Every card on the screen shows its share as gold digits in the share's own rect.
  int cardsWithShares = 0;
  for (PlayerCarouselCardView* card : wheel.cards) {
    const auto corners = card->voteScore->GetComponent<platform::RectTransform>()->WorldCorners();
    const int x = static_cast<int>(std::min(corners[0].x, corners[2].x));
    const int y = static_cast<int>(std::min(corners[0].y, corners[2].y));
    const int w = static_cast<int>(std::abs(corners[2].x - corners[0].x));
    const int h = static_cast<int>(std::abs(corners[2].y - corners[0].y));
    if (x < 0 || y < 180 || x + w > 1080 || y + h > 1740) continue;  // off screen or under bars
    ASSERT_TRUE(card->voteScore->GetObject().ActiveInHierarchy());
    const Color32 hex = At(*shot, x + 2, y + 2);
    EXPECT_GT(InkIn(*shot, x, y, w, h, hex), 60) << card->CurrentDataModel->Name;
    ++cardsWithShares;
  }
  EXPECT_GE(cardsWithShares, 3);
}

TEST_F(VotingScreenShotTest, OpenVoteShowsTheButtonAndItsWindowAsksByName) {
  runtime.GetContext().Get<platform::Stores>().preferences->DeleteKey("match-7");
  Open();
  RunFor(2);
  auto open = Shot("voting-screen-open");
  ASSERT_NE(open, nullptr);
  // The gold Vote pill right of the highlighted card, its label in deep navy.
  const platform::Vector2 vote = CentreOf(*wheel.highlightCard->voteButton);
  const Color32 pill = At(*open, static_cast<int>(vote.x) - 150, static_cast<int>(vote.y));
  EXPECT_GT(pill.r, 200);
  EXPECT_GT(pill.g, 140);
  EXPECT_LT(pill.b, 80);
  EXPECT_GT(
      InkIn(*open, static_cast<int>(vote.x) - 80, static_cast<int>(vote.y) - 25, 160, 50, pill),
      300);

  wheel.highlightCard->OnClickVote();
  RunFor(0.5);
  auto asked = Shot("voting-screen-confirm");
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(wheel.highlightCard->confirmationWindowText->Value(), "Vote for Marcus Holloway ?");
  // The veil darkens what lies behind the window; the question is drawn in the window's box.
  const Color32 behind = At(*asked, 20, 1000);
  EXPECT_LT(behind.r + behind.g + behind.b, 40);
  const platform::RectTransform* text =
      wheel.highlightCard->confirmationWindowText->GetComponent<platform::RectTransform>();
  const auto corners = text->WorldCorners();
  const int x = static_cast<int>(corners[0].x), y = static_cast<int>(corners[0].y);
  const int w = static_cast<int>(corners[2].x) - x, h = static_cast<int>(corners[2].y) - y;
  EXPECT_GT(InkIn(*asked, x, y, w, h, At(*asked, x + 2, y + 2)), 3000);
}

}  // namespace
}  // namespace touchline::testing
