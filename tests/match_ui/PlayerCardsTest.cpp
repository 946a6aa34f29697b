/*
 * Drives a wheel of twelve player cards and the highlight card in front of it through a simulated
 * clock and checks what the user would see. Models go in through each card's SetDataModel event,
 * the wheel is turned or set to an angle, and the highlight card then takes its player from the
 * card beneath it. Voting ties the two together: a confirmed vote leaves the highlight card as an
 * event, while the shares appear on the cards. State that flips at once is checked before time
 * runs, and fades after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/match/data/DataDispatcher.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/match_ui/WheelFixture.h"

namespace touchline::testing {
namespace {

using platform::Quaternion;

// The trailing space matters: the window's text is this string, the player's name and " ?" joined
// with nothing added between them.
constexpr const char* Question = "Are you sure you want to vote for ";

class PlayerCardsTest : public WheelFixture {
 protected:
  Config* config = nullptr;

  // The configuration has to hold its message before the wheel is built and ticked. The target
  // name set here is also the end of the preference key "vote-match-1" that later tests write. The
  // closing 0.1 s gives the highlight card time to pick up card 0.
  void SetUp() override {
    WheelFixture::SetUp();
    config = &Make("Config").AddComponent<Config>();
    config->ConfigModel.emplace();
    config->ConfigModel->tarnsPredictor.confirmationWindowMessage = Question;
    BuildWheel();
    Highlight().CurrentTargetName = "match-1";
    Tick();
    FillCards();
    RunFor(0.1);
  }

  // Card j gets player j with a share of j * 5, so card 4 carries "20". The model is a named local
  // because raising the event can write back into it.
  void FillCards(bool alreadyVoted = false) {
    for (std::size_t j = 0; j < wheel.cards.size(); ++j) {
      PlayerCarouselCardModel model = Player(static_cast<int>(j));
      model.VoteScore = std::to_string(j * 5);
      model.alreadyVoted = alreadyVoted;
      Card(j).SetDataModel.Raise(model);
    }
  }
  platform::Button& VoteButton() const { return Part<platform::Button>(*Highlight().voteButton); }
  platform::Image& VoteButtonImage() const {
    return Part<platform::Image>(*Highlight().voteButton);
  }
  const platform::Text& Share(std::size_t j) const { return *Card(j).voteScore; }
  bool ShareShown(std::size_t j) const { return Share(j).GetObject().ActiveSelf(); }
  bool YourVoteShown() const { return Highlight().yourVote->ActiveSelf(); }
  // Goes through the input system at the object's own position instead of calling a handler, so a
  // tap counts only if the button really takes it.
  void Tap(platform::Object& object) {
    const platform::Vector3 at = object.GetTransform().Position();
    runtime.GetInput().PointerDownAt({at.x, at.y});
    runtime.GetInput().PointerUpAt({at.x, at.y});
    Tick();
  }
};

TEST_F(PlayerCardsTest, HighlightCardPicksUpTheCardUnderItAndEnlargesIt) {
  EXPECT_EQ(Highlight().currentPlayerName, "Player 0");
  EXPECT_EQ(Highlight().potentialResponse, "response-0");
  EXPECT_EQ(Highlight().confirmationWindowText->Value(), std::string(Question) + "Player 0 ?");
  RunFor(0.5);
  EXPECT_TRUE(Card(0).playerHighlightDetail->ActiveSelf());
  EXPECT_FALSE(Card(0).name->GetObject().ActiveSelf());
  // Enlarging belongs to the card under the highlight alone: its neighbour stays at 1, and card 0
  // returns to 1 after the turn below.
  EXPECT_FLOAT_EQ(Card(0).hex->GetTransform().LocalScale().x, 1.5f);
  EXPECT_FLOAT_EQ(Card(1).hex->GetTransform().LocalScale().x, 1);

  Wheel().TurnOneSlot(false);
  Settle();
  EXPECT_EQ(Highlight().currentPlayerName, "Player 1");
  EXPECT_EQ(Highlight().confirmationWindowText->Value(), std::string(Question) + "Player 1 ?");
  EXPECT_FALSE(Card(0).playerHighlightDetail->ActiveSelf());
  EXPECT_TRUE(Card(0).name->GetObject().ActiveSelf());
  EXPECT_TRUE(Card(0).number->GetObject().ActiveSelf());
  EXPECT_FLOAT_EQ(Card(0).hex->GetTransform().LocalScale().x, 1);
  EXPECT_FLOAT_EQ(Card(1).seperator->FillAmount(), 1);
}

// Twelve cards stand 30 degrees apart. At 10 degrees the highlight card has turned 10 * 12 = 120,
// and at 30, one whole slot, it has turned 360 and faces front again.
TEST_F(PlayerCardsTest, HighlightCardFlipsTwelveTimesAsFastAsTheWheel) {
  SetAngle(10);
  RunFor(0.05);
  EXPECT_LT(
      Quaternion::Angle(Highlight().highlightCard->LocalRotation(), Quaternion::Euler(120, 0, 0)),
      0.2f);
  SetAngle(30);
  RunFor(0.05);
  EXPECT_LT(Quaternion::Angle(Highlight().highlightCard->LocalRotation(), Quaternion::Identity()),
            0.2f);
}

TEST_F(PlayerCardsTest, SeparatorFillPendingFromAQuickVisitStillHappens) {
  Tick();
  SetAngle(330);  // card 11 under the highlight: card 0 left it within 0.7 s
  RunFor(0.3);
  ASSERT_FALSE(Card(0).playerHighlightDetail->ActiveSelf());
  EXPECT_FLOAT_EQ(Card(0).seperator->FillAmount(), 0);
  // Leaving the card doesn't cancel the fill already scheduled for it. It is still empty 0.3 s
  // after the wheel moved away and full a second later, and a return visit doesn't empty it again.
  RunFor(1.0);
  EXPECT_FLOAT_EQ(Card(0).seperator->FillAmount(), 1);
  SetAngle(0);
  RunFor(0.05);
  EXPECT_TRUE(Card(0).playerHighlightDetail->ActiveSelf());
  EXPECT_FLOAT_EQ(Card(0).seperator->FillAmount(), 1);
}

// Showing needs time to fade in, but hiding is immediate: after the second FillCards no time runs
// before the share is inactive with alpha 0.
TEST_F(PlayerCardsTest, ShareShowsOnlyForVotedModels) {
  for (std::size_t j = 0; j < 12; ++j) EXPECT_FALSE(ShareShown(j)) << j;
  FillCards(true);
  RunFor(0.6);
  for (std::size_t j = 0; j < 12; ++j) {
    EXPECT_TRUE(ShareShown(j));
    EXPECT_FLOAT_EQ(Share(j).Alpha(), 1);
    EXPECT_EQ(Share(j).Value(), std::to_string(j * 5));
  }
  FillCards(false);
  EXPECT_FALSE(ShareShown(3));
  EXPECT_EQ(Share(3).Alpha(), 0);
}

TEST_F(PlayerCardsTest, ModelWithoutHeadshotGetsThePlaceholderWrittenIntoIt) {
  PlayerCarouselCardModel model = Player(40);
  model.HeadShotURL.clear();
  Card(3).SetDataModel.Raise(model);
  const std::string placeholder = runtime.GetContext().Get<Settings>().headshotPlaceholderUrl;
  // The handler changes the caller's own model as well as the copy the card keeps.
  EXPECT_EQ(model.HeadShotURL, placeholder);
  EXPECT_EQ(Card(3).CurrentDataModel->HeadShotURL, placeholder);
  EXPECT_EQ(Card(3).name->Value(), "Player 40");
  EXPECT_EQ(Card(3).highlightNumber->Value(), "41");
  EXPECT_EQ(Card(3).playerPosition->Value(), "Forward");
}

TEST_F(PlayerCardsTest, HeadshotThatArrivesLaterShowsWithinASecond) {
  EXPECT_EQ(Card(2).headshot->Texture(), Card(2).placeholderHeadshotTexture);
  auto picture = std::make_shared<platform::Texture2D>(8, 8);
  // The picture is put straight into the lookup with no announcement, so the card has to find it
  // by looking again. The 1.05 s wait leaves just over one second for that.
  DataDispatcher::UltimateHeadshotLookup(runtime)[Player(2).HeadShotURL] = picture;
  RunFor(1.05);
  EXPECT_EQ(Card(2).headshot->Texture(), picture);
  EXPECT_EQ(Card(3).headshot->Texture(), Card(3).placeholderHeadshotTexture);
}

TEST_F(PlayerCardsTest, VoteButtonOpensTheWindowAndCancelClosesIt) {
  Tap(*Highlight().voteButton);
  EXPECT_TRUE(Highlight().ConfirmationWindowOpen());
  RunFor(0.3);
  platform::CanvasGroup& window = *Highlight().confirmationWindow;
  EXPECT_FLOAT_EQ(window.Alpha(), 1);
  EXPECT_TRUE(window.Interactable());
  EXPECT_TRUE(window.BlocksRaycasts());
  Tap(*wheel.cancelButton);
  // Cancelling stops the window taking input at once, while its alpha still needs the 0.3 s below
  // to reach 0. Otherwise a fading window would swallow taps meant for the screen.
  EXPECT_FALSE(Highlight().ConfirmationWindowOpen());
  EXPECT_FALSE(window.Interactable());
  EXPECT_FALSE(window.BlocksRaycasts());
  RunFor(0.3);
  EXPECT_FLOAT_EQ(window.Alpha(), 0);
}

TEST_F(PlayerCardsTest, ConfirmingRaisesTheVoteAndFadesInEveryShare) {
  std::vector<std::string> votes;
  // Stands in for the listener that stores the vote, under the key made from the target's name.
  Highlight().Voted.Subscribe(*screen, [&](const std::string& response) {
    votes.push_back(response);
    preferences->SetString("vote-match-1", response);
  });
  Wheel().TurnOneSlot(false);
  Settle();
  Tap(*Highlight().voteButton);
  Tap(*wheel.confirmButton);
  EXPECT_EQ(votes, (std::vector<std::string>{"response-1"}));
  EXPECT_FALSE(Highlight().ConfirmationWindowOpen());
  // The button stays interactable right after the confirmation and gives that up only once its
  // fade has ended.
  EXPECT_TRUE(VoteButton().Interactable());
  RunFor(0.6);
  EXPECT_FLOAT_EQ(VoteButtonImage().Alpha(), 0);
  EXPECT_FALSE(VoteButton().Interactable());
  for (std::size_t j = 0; j < 12; ++j) {
    EXPECT_TRUE(ShareShown(j)) << j;
    EXPECT_FLOAT_EQ(Share(j).Alpha(), 1) << j;
  }
}

// The marker needs both the voted state and a stored response equal to that of the player in
// front. The stored "response-0" matches at angle 0 but not at 30, where "response-1" is in front.
// The bar hides only in that last case, since without a vote it carries the button.
TEST_F(PlayerCardsTest, YourVoteMarksTheUsersOwnPickOnlyWhileVotedAndNothingStandsElsewhere) {
  const platform::Object& bar = Highlight().votingBg->GetObject();
  preferences->SetString("vote-match-1", "response-0");
  RunFor(0.05);
  EXPECT_FALSE(YourVoteShown());  // the button takes taps: not voted
  EXPECT_TRUE(bar.ActiveSelf());
  Highlight().SetAlreadyVoted(true);
  RunFor(0.05);
  EXPECT_TRUE(YourVoteShown());
  EXPECT_TRUE(bar.ActiveSelf()) << "the marker stands on the bar";
  SetAngle(30);
  RunFor(0.05);
  EXPECT_EQ(Highlight().potentialResponse, "response-1");
  EXPECT_FALSE(YourVoteShown());
  EXPECT_FALSE(bar.ActiveSelf()) << "no empty slab beside another player";
  Highlight().SetAlreadyVoted(false);
  SetAngle(0);
  RunFor(0.05);
  EXPECT_FALSE(YourVoteShown());
  EXPECT_TRUE(bar.ActiveSelf());
}

TEST_F(PlayerCardsTest, VotedStateHidesTheButtonAndIgnoresItsFades) {
  platform::Image& bar = *Highlight().votingBg;
  Highlight().SetAlreadyVoted(true);
  EXPECT_EQ(bar.GetSprite(), Highlight().whitePixel);
  EXPECT_EQ(bar.GetColor(), Highlight().votedColor);
  EXPECT_FALSE(VoteButton().Interactable());
  EXPECT_FALSE(Highlight().voteButton->ActiveSelf());
  // In the voted state this request to fade is ignored, so alpha is still 1 after 0.6 s. The same
  // call further down, with the vote taken back, does fade to 0.
  Highlight().VoteButtonSetActive(false);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(VoteButtonImage().Alpha(), 1);
  // The wheel's snap shows the button again, still not to be pressed.
  Highlight().SpinningStop();
  EXPECT_TRUE(Highlight().voteButton->ActiveSelf());
  EXPECT_FALSE(Highlight().VoteButtonTakesTaps());

  Highlight().SetAlreadyVoted(false);
  EXPECT_EQ(bar.GetSprite(), Highlight().yellowVote);
  EXPECT_EQ(bar.GetColor(), platform::Color::White());
  EXPECT_TRUE(Highlight().VoteButtonTakesTaps());
  Highlight().VoteButtonSetActive(false);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(VoteButtonImage().Alpha(), 0);
  // Spinning hides the button at once, whereas the bar drains over the following 0.3 s.
  Highlight().SpinningStart();
  EXPECT_FALSE(Highlight().voteButton->ActiveSelf());
  RunFor(0.3);
  EXPECT_FLOAT_EQ(bar.FillAmount(), 0);
}

// WriteState adds only the members, so the test supplies the braces. Card 4 reads number 5 and
// share 20, and isn't highlighted because card 0 is in front.
TEST_F(PlayerCardsTest, DumpShowsEachCardsPlayerNumberAndShare) {
  FillCards(true);
  std::string out = "{";
  platform::StateWriter writer(out, false);
  Card(4).WriteState(writer);
  out += '}';
  EXPECT_EQ(out, R"({"player":"Player 4","number":"5","share":"20","shareShown":true,)"
                 R"("highlighted":false})");
}

}  // namespace
}  // namespace touchline::testing
