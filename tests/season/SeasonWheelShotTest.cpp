// The season wheel as the scene draws it, past the instructions: the header, the heading over
// the background picture, three whole cards in the wheel's window and the highlighted player.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "module/common/Look.h"
#include "module/common/Settings.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/ui/InstructionScreen.h"
#include "module/match/ui/PlayerCarouselCardView.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/scenes/SceneCatalog.h"
#include "module/season/VotingScreenPots.h"
#include "platform/storage/Stores.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/renderer/RenderFixture.h"
#include "tests/support/RunPreferences.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

using platform::Color32;

std::shared_ptr<platform::Texture2D> Flat(int width, int height, Color32 colour) {
  auto texture = std::make_shared<platform::Texture2D>(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) texture->SetPixel(x, y, colour);
  }
  return texture;
}

// Stays within a byte for i up to 22, where red is down to 2; the feed uses 0 to 17. Neighbours
// differ by 9 in red, more than the tolerance of 8 used on the shot, so player 1 (191) cannot pass
// for player 0 (200).
Color32 HeadshotColour(int i) {
  return {static_cast<std::uint8_t>(200 - 9 * i), static_cast<std::uint8_t>(70 + 7 * i), 150, 255};
}

struct Box {
  int x, y, w, h;
};

// Corners 0 and 2 lie diagonally opposite, so the smaller coordinates and the absolute differences
// give the box whichever of the two comes first. The object must have a RectTransform. In the
// result y counts up from the bottom of the shot.
Box ScreenBox(const platform::Object& object) {
  const auto corners = object.GetComponent<platform::RectTransform>()->WorldCorners();
  const int x = static_cast<int>(std::min(corners[0].x, corners[2].x));
  const int y = static_cast<int>(std::min(corners[0].y, corners[2].y));
  return {x, y, static_cast<int>(std::abs(corners[2].x - corners[0].x)),
          static_cast<int>(std::abs(corners[2].y - corners[0].y))};
}

// Loads the season scene with picture and server settings that lead to a local port where
// ordinarily nothing answers; the test itself raises the pictures and the feed on the dispatcher.
class SeasonWheelShotTest : public RenderFixture {
 protected:
  // Unlike anything the scene draws, so that what covers the picture shows as ink.
  static constexpr Color32 Backdrop{0x3a, 0x12, 0x30, 0xff};
  TempFolder folder;

  // Preferences and settings are in place before the scene loads, so its first frame already sees
  // them. A failed ASSERT in SetUp keeps the test body from running.
  void SetUp() override {
    RenderFixture::SetUp();
    const auto preferences = UsePreferencesIn(runtime, folder.Path());
    ASSERT_TRUE(preferences);
    preferences->SetString("vorn_id", "fan-1");
    Settings& settings = runtime.GetContext().Get<Settings>();
    settings.seasonBackgroundUrl = "http://127.0.0.1:1/background.png";
    settings.seasonInstructionsUrl = "http://127.0.0.1:1/instructions.png";
    settings.seasonServerUrl = "http://127.0.0.1:1/season";
    scenes::RegisterModuleScenes(runtime);
    runtime.LoadSceneNow(scenes::SeasonVote);
    Tick();
  }

  // Gives null when no object has the name, so callers assert the result before using it.
  template <class T>
  T* Find(const std::string& name) {
    platform::Object* object = runtime.FindObject(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }

  // Eighteen players with distinct names: i % 6 picks the first name and i / 6 the last, so player
  // 7 gets first[1] and last[1]. Each headshot goes into the lookup under its image address before
  // the feed is raised, so the cards can find it there without a download.
  TargetsDataModel Feed() {
    const std::array<const char*, 6> first = {"Marco", "Jonas", "Elias", "Tariq", "Niall", "Ruben"};
    const std::array<const char*, 3> last = {"Castell", "Brennan", "Okafor"};
    targets target;
    target.targetName = "pots";
    target.metaData.gameId = VotingScreenPots::SeasonTarget;
    for (int i = 0; i < 18; ++i) {
      responses answer;
      answer.response = "p" + std::to_string(i);
      answer.votes = 10 + i;
      answer.metaData.playerName = std::string(first[static_cast<std::size_t>(i % 6)]) + " " +
                                   last[static_cast<std::size_t>(i / 6)];
      answer.metaData.playerNumber = std::to_string(i + 3);
      answer.metaData.playerPosition = i % 2 == 0 ? "Midfielder" : "Forward";
      answer.metaData.playerImage = "http://127.0.0.1:1/headshots/" + std::to_string(i) + ".png";
      DataDispatcher::UltimateHeadshotLookup(runtime)[answer.metaData.playerImage] =
          Flat(32, 32, HeadshotColour(i));
      target.responses.push_back(answer);
    }
    TargetsDataModel feed;
    feed.targets = {target};
    return feed;
  }
};

TEST_F(SeasonWheelShotTest, ThreeWholeCardsOverTheBackgroundWithTheHighlightedPlayer) {
  DataDispatcher& dispatcher = *DataDispatcher::Instance(runtime);
  // The second picture has a colour far from Backdrop, so it could not pass for the background in
  // the samples below.
  dispatcher.BgDownloaded.Raise(Flat(9, 16, Backdrop), Flat(9, 16, Color32{0xf2, 0xb7, 5, 255}));
  dispatcher.PotsDataModelReceived.Raise(Feed());
  RunFor(1.5);
  InstructionScreen* instructions = Find<InstructionScreen>("instructionScreen");
  ASSERT_NE(instructions, nullptr);
  instructions->OnClickExitInstruction();
  // Gives the fades two seconds to end; a layer still half clear would tint the sampled pixels.
  RunFor(2);
  auto shot = Shot("season-wheel");
  ASSERT_NE(shot, nullptr);
  const int width = shot->Width(), height = shot->Height();

  // The header bar in deep navy across the top, its title in white ink.
  const Color32 bar = At(*shot, 20, height - 20);
  EXPECT_LT(bar.r + bar.g + bar.b, 3 * 0x30);
  // "Title" in the header and "title" over the wheel are two objects whose names differ in case
  // alone.
  const Box title = ScreenBox(*runtime.FindObject("Title"));
  EXPECT_GT(InkIn(*shot, title.x, title.y, title.w, title.h, bar), 1500);
  // The background picture behind the wheel, where no card reaches; the heading over it.
  const Color32 behind = At(*shot, width - 40, height / 2);
  EXPECT_NEAR(behind.r, Backdrop.r, 6);
  EXPECT_NEAR(behind.g, Backdrop.g, 6);
  EXPECT_NEAR(behind.b, Backdrop.b, 6);
  const Box heading = ScreenBox(*runtime.FindObject("title"));
  EXPECT_GT(InkIn(*shot, heading.x, heading.y, heading.w, heading.h, Backdrop), 3000);

  // Exactly three cards lie wholly in the wheel's window (their names too), each drawn there.
  const Box window = ScreenBox(*runtime.FindObject("Carousel"));
  int whole = 0;
  const VotingScreenPots* voting = Find<VotingScreenPots>("votingScreen");
  ASSERT_NE(voting, nullptr);
  for (const PlayerCarouselCardView* card : voting->CarouselCards) {
    const Box hex = ScreenBox(card->hex->GetObject());
    const Box name = ScreenBox(card->name->GetObject());
    // The hexagon must lie between the window's lower and upper edges. The name needs its middle
    // above the lower edge and its full width on the screen.
    const bool inside = hex.y >= window.y && hex.y + hex.h <= window.y + window.h &&
                        name.y + name.h / 2 >= window.y && name.x >= 0 && name.x + name.w <= width;
    if (!inside) continue;
    ++whole;
    // A hexagon leaves the corners of its box empty, so a third of the box is asked for, not the
    // whole of it.
    EXPECT_GT(InkIn(*shot, hex.x, hex.y, hex.w, hex.h, Backdrop), hex.w * hex.h / 3);
  }
  EXPECT_EQ(whole, 3);

  // The highlighted card shows its player's headshot inside the gold ring, and the Vote pill.
  const PlayerHighlightCard& highlight = *PlayerHighlightCard::Instance(runtime);
  // Asserted first because the colours compared below are player 0's.
  ASSERT_EQ(highlight.potentialResponse, "p0");
  const Box ring = ScreenBox(highlight.highlightCard->GetObject());
  const Color32 middle = At(*shot, ring.x + ring.w / 2, ring.y + ring.h / 2 + 20);
  EXPECT_NEAR(middle.r, HeadshotColour(0).r, 8);
  EXPECT_NEAR(middle.g, HeadshotColour(0).g, 8);
  // Four pixels in from the left edge at half height lies on the ring. Blue below 80 tells the
  // gold from the headshot, whose blue is 150.
  const Color32 gold = At(*shot, ring.x + 4, ring.y + ring.h / 2);
  EXPECT_GT(gold.r, 200);
  EXPECT_GT(gold.g, 140);
  EXPECT_LT(gold.b, 80);
  const Box vote = ScreenBox(*highlight.voteButton);
  const Color32 pill = At(*shot, vote.x + 30, vote.y + vote.h / 2);
  EXPECT_GT(pill.r, 200);
  EXPECT_LT(pill.b, 80);
}

}  // namespace
}  // namespace touchline::testing
