/*
 * Drives the winners popup and the prize popup inside a started results scene and checks their
 * rows, fades, pictures and opened links. The fixture starts the scene anew for each test. A test
 * then brings data in, either through a feed and a card's click or by raising an event directly,
 * and lets time run before it reads what the popup shows. Pictures are put in a lookup beforehand,
 * so they can show without a server. The waits of 0.3 seconds outlast the popups' quarter-second
 * fades.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/match/ui/ImageDownloader.h"
#include "module/match/ui/ServerLoadImage.h"
#include "module/match/ui/WinnerRow.h"
#include "platform/device/LinkOpener.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "tests/match_results/ResultsFixture.h"

namespace touchline::testing {
namespace {

class PopupsTest : public ResultsFixture {
 protected:
  void SetUp() override {
    ResultsFixture::SetUp();
    StartResults();
    // Long enough for both start-up covers to go: loading lifts at about 1.25 seconds and the
    // black cover is gone within a second of the configuration. Until then the black cover would
    // keep taps from the popups.
    Settle(1.5);
  }
  MultipleWinnerView& WinnersPopup() { return Must(Results().multipleWinnerView.Get()); }
  PrizePopupView& Prize() { return Must(PrizePopupView::Instance(runtime)); }

  struct Row {
    std::string text;
    float y;
    std::shared_ptr<platform::Texture2D> headshot;
  };
  std::vector<Row> Rows() {
    std::vector<Row> rows;
    for (platform::Object* child : Must(WinnersPopup().popUp.Get()).Children()) {
      // Rows are read straight after a close, so a child already marked destroyed must not count
      // as a row.
      if (child->IsDestroyed()) continue;
      const WinnerRow& row = Must(child->GetComponent<WinnerRow>());
      rows.push_back({row.playerNumberAndName->Value() + " | " + row.playerPosition->Value() +
                          " | " + row.votingPercent->Value(),
                      Must(child->GetComponent<platform::RectTransform>()).AnchoredPosition().y,
                      row.playerHeadshot->Texture()});
    }
    return rows;
  }
  void PrizeArrives(const std::string& picture, const std::string& link) {
    UserPrizes prize;
    prize.target = "m";
    prize.prizeUrl = picture;
    prize.prizeClickthroughUrl = link;
    DataDispatcher::Instance(runtime)->UserPrizesModelReceived.Raise(prize);
  }
  std::shared_ptr<platform::Texture2D> PrizePicture() {
    return Must(Must(Prize().prizeImage.Get()).GetComponent<platform::RawImage>()).Texture();
  }
};

TEST_F(PopupsTest, WinnersPopupListsUpToThreeNamedWinnersAndStacksWhenShownAgain) {
  // Only the first player's picture is in before the feed, so the first row shows it and the
  // second falls back to the placeholder.
  const auto headshot = Arrives("http://127.0.0.1:1/headshots/m-r0.png");
  FeedArrives(Feed({Game(
      "m", MatchState::Finished,
      {{"Ada One", 6, true}, {"Bo Two", 2, true}, {"Cy Three", 1, true}, {"Di Four", 1, true}})}));
  Tick();
  ASSERT_TRUE(Card(0).MultipleWinner->ActiveSelf());
  Card(0).OnClickMultipleWinners();
  Settle(0.3);
  EXPECT_TRUE(WinnersPopup().IsShown());
  EXPECT_EQ(Must(WinnersPopup().cg.Get()).Alpha(), 1.0f);
  std::vector<Row> rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  // Votes of 6, 2, 1 and 1 make 10, so 6 is 60 % and 1 is 10 %. Shirt numbers count from 7 in
  // player order, which gives the third winner 9.
  EXPECT_EQ(rows[0].text, "7 Ada One | Forward | 60 %");
  EXPECT_EQ(rows[2].text, "9 Cy Three | Forward | 10 %");
  EXPECT_EQ(rows[0].headshot, headshot);
  EXPECT_EQ(rows[1].headshot, WinnersPopup().placeHolderTexture) << "not downloaded yet";

  // Shown again without a close: the second set goes below the first.
  Card(0).OnClickMultipleWinners();
  rows = Rows();
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[3].text, rows[0].text);
  for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i].y, rows[i - 1].y) << i;

  // Closing takes the rows and taps away at once and fades out in a quarter second.
  Tap("closeWinners");
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(Must(WinnersPopup().cg.Get()).BlocksRaycasts());
  EXPECT_GT(Must(WinnersPopup().cg.Get()).Alpha(), 0.0f);
  Settle(0.3);
  EXPECT_EQ(Must(WinnersPopup().cg.Get()).Alpha(), 0.0f);

  // An unnamed winner gets no row, and the list still ends after its third entry.
  MultipleWinnersModel model;
  // The limit of three counts entries, not rows: the unnamed one uses up a place, so Cy Three, the
  // fourth, is cut off and two rows remain.
  for (const char* name : {"Ada One", "", "Bo Two", "Cy Three"}) {
    touchline::Winners winner;
    winner.Name = name;
    model.Winners.push_back(winner);
  }
  WinnersPopup().SetDataModel.Raise(model);
  rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  // Number, position and percentage were not set, so only the name, the fixed spaces and the
  // percent sign are left.
  EXPECT_EQ(rows[1].text, " Bo Two |  |  %");
}

TEST_F(PopupsTest, PrizePopupShowsTheLastPrizeAndItsLinkUnlessItSaysNoop) {
  EXPECT_EQ(Must(Prize().title.Get()).Value(), "Congratulations!");
  ImageDownloader::UltimateHeadshotLookup(runtime)["http://127.0.0.1:1/prize.png"] =
      std::make_shared<platform::Texture2D>(2, 2);
  Prize().ShowPrizePopUp();
  PrizeArrives("http://127.0.0.1:1/prize.png", "https://club.example/claim");
  Settle(0.3);
  EXPECT_EQ(PrizePicture(),
            ImageDownloader::UltimateHeadshotLookup(runtime).at("http://127.0.0.1:1/prize.png"));
  const auto& opened = runtime.GetContext().Get<platform::LinkOpener>().Opened();
  Tap("prizeImage");
  EXPECT_EQ(opened, std::vector<std::string>{"https://club.example/claim"});
  // NOOP counts wherever it stands in the link, even inside a path. The number of opened links
  // stays at the one from the tap above.
  for (const char* link : {"NOOP", "https://club.example/NOOP/claim", ""}) {
    PrizeArrives("http://127.0.0.1:1/prize.png", link);
    Tap("prizeImage");
    EXPECT_EQ(opened.size(), 1u) << link;
  }
}

TEST_F(PopupsTest,
       ClosingThePrizePopupTellsTheCardsAtOnceAndPutsTheDefaultPictureBackAfterTheFade) {
  int closed = 0;
  Prize().PrizePopupHideComplete.Subscribe(Results(), [&] { ++closed; });
  ImageDownloader::UltimateHeadshotLookup(runtime)["http://127.0.0.1:1/prize.png"] =
      std::make_shared<platform::Texture2D>(2, 2);
  EXPECT_EQ(PrizePicture(), Prize().defaultPrizeTex);
  Prize().ShowPrizePopUp();
  PrizeArrives("http://127.0.0.1:1/prize.png", "");
  Settle(0.3);
  ASSERT_NE(PrizePicture(), Prize().defaultPrizeTex);

  Tap("closePrize");
  EXPECT_EQ(closed, 1) << "raised as the fade begins";
  EXPECT_FALSE(Prize().IsOpen());
  // 0.2 seconds is still within the fade and 0.3 is past it. The picture must change only after
  // the popup has gone, or the default would flash up while it fades.
  RunFor(0.2);
  EXPECT_NE(PrizePicture(), Prize().defaultPrizeTex);
  RunFor(0.1);
  EXPECT_EQ(PrizePicture(), Prize().defaultPrizeTex);
  EXPECT_EQ(Must(Prize().cg.Get()).Alpha(), 0.0f);
}

}  // namespace
}  // namespace touchline::testing
