/*
 * Checks what a match card shows and what a tap on it does, always through the real results scene.
 * Most tests store the user's vote in the preferences, raise a feed of one finished match and look
 * at the card in the wheel's first slot. Matches in progress do not come through the wheel, so
 * their model is raised on the card directly. The prize tests count the requests raised by taps
 * while the scene's time is run forward, which makes the order and length of the runs part of each
 * check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/KeyboardFocus.h"
#include "tests/match_results/ResultsFixture.h"

namespace touchline::testing {
namespace {

class MatchCardTest : public ResultsFixture {
 protected:
  void SetUp() override {
    // The base puts the logo prefix into the settings first, so that it is there when the scene
    // starts.
    ResultsFixture::SetUp();
    StartResults();
  }

  // The first slot's card after a feed of just `game`.
  MatchCardView& Shows(const targets& game) {
    // The returned reference is to the slot's card, not to the match: after another call the same
    // card shows the newer game.
    FeedArrives(Feed({game}));
    Tick();
    return Card(0);
  }
  // A part without a button counts as one that takes no taps, so the two overloads below need no
  // check of their own; the part itself must exist.
  static bool Taps(const platform::Button* button) {
    return button != nullptr && button->Interactable();
  }
  static bool Taps(const platform::Component* part) {
    return Taps(part->GetComponent<platform::Button>());
  }
  static bool Taps(const platform::Object* part) {
    return Taps(part->GetComponent<platform::Button>());
  }
  // The pointer is borrowed and meant for comparing with the card's own sprites; null means no
  // image or no sprite.
  static const platform::Sprite* Background(const MatchCardView& card) {
    const auto* image = card.GetComponent<platform::Image>();
    return image != nullptr ? image->GetSprite().get() : nullptr;
  }
  // Gives "<hidden>" both for a missing text and for one that is off itself or under a parent that
  // is off.
  static std::string VoteNowText(const MatchCardView& card) {
    return Value(card.VoteNow->GetComponentInChildren<platform::Text>(true));
  }
};

TEST_F(MatchCardTest, TheClubsLogoStandsLeftWithVsAtHomeAndAtAway) {
  const auto hrb = Arrives(Logo("HRB"));
  const auto kst = Arrives(Logo("KST"));
  struct Case {
    const char* home;
    const char* away;
    std::shared_ptr<platform::Texture2D> left, right;
    const char* between;
  };
  // HRB is the club, so its logo is expected on the left in every row, and only the text between
  // tells whether it plays at home.
  const Case cases[] = {
      {"HRB", "KST", hrb, kst, "vs"},
      {"KST", "HRB", hrb, kst, "@"},
      {"HRB", "XXX", hrb, nullptr, "vs"},  // a logo not in yet leaves its image empty
      {"XXX", "HRB", hrb, nullptr, "@"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.home) + " v " + c.away);
    MatchCardView& card = Shows(Game("m", MatchState::Finished, {}, c.home, c.away));
    EXPECT_EQ(card.homeTeam->Texture(), c.left);
    EXPECT_EQ(card.awayTeam->Texture(), c.right);
    EXPECT_EQ(card.atOrVs->Value(), c.between);
    EXPECT_EQ(Value(card.gameNumber), "Title of m");
  }
  // Neither logo in: the card keeps what it showed.
  MatchCardView& card = Shows(Game("m", MatchState::Finished, {}, "AAA", "BBB"));
  // These values are left over from the table's last row, XXX v HRB, so changing the order of the
  // rows changes what is expected here.
  EXPECT_EQ(card.homeTeam->Texture(), hrb);
  EXPECT_EQ(card.atOrVs->Value(), "@");
}

TEST_F(MatchCardTest, LogosAndHeadshotsThatArriveLaterShowWithinASecond) {
  MatchCardView& card = Shows(Game("m", MatchState::Finished, {{"Jane Doe", 3, true}}));
  const auto placeholder = card.homeTeam->Texture();
  ASSERT_NE(placeholder, nullptr) << "a placeholder until the logos come";
  // The pictures enter the lookup after the card was drawn, and no further feed is raised: the
  // card has to look again by itself.
  const auto logo = Arrives(Logo("HRB"));
  const auto headshot = Arrives("http://127.0.0.1:1/headshots/m-r0.png");
  RunFor(1.05);
  EXPECT_EQ(card.homeTeam->Texture(), logo);
  EXPECT_EQ(card.winner->Texture(), headshot);
}

// The states a card shows, with the parts each leaves on and tappable; the defaults are those
// of a finished match.
struct StateCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  MatchState state = MatchState::Finished;
  std::vector<Player> players;
  const char* vote = "";  // the stored vote's response
  bool accepted = false;  // the vote-accepted mark
  const char* answer = "You did not predict this match";
  bool bold = false;
  const char* winnerText = "";
  bool winnerBackground = false;
  bool cardTaps = false;
  bool winnerShown = true;
  bool severalWinners = false;
  const char* voteNow = "<hidden>";  // its text
  bool voteNowTaps = false;
};

class MatchCardStateTest : public MatchCardTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MatchCardStateTest, ModelIsShownInItsState) {
  const StateCase& c = GetParam();
  // An empty vote leaves the preference unset, which is how a user who never answered looks. The
  // vote and the mark are stored before the feed, because a finished match's card gets them from
  // there and not from the test.
  if (*c.vote) preferences->SetString("vote-m", c.vote);
  if (c.accepted) preferences->SetInt("m", 0);
  targets game = Game("m", c.state, c.players);
  // The wheel shows finished matches only; a card of a match in progress gets its model directly.
  MatchCardView* card = &Card(0);
  if (c.state == MatchState::Finished) {
    card = &Shows(game);
  } else {
    // A finished match puts the first slot to use, so that the model raised below lands on a card
    // that is on; otherwise its texts would read as "<hidden>".
    Shows(Game("other", MatchState::Finished));
    MatchCardModel model;
    model.TargetName = "m";
    model.isLiveGame = true;
    model.IsLiveButVoted = c.accepted;
    // The answer and the winners come from the screen's own functions, so this model follows the
    // same rules as one made from a feed.
    model.YourAnswer = AllResultScreen::GetOfflineVote(c.vote, game);
    model.Winners = AllResultScreen::WinningPlayer(game);
    card->SetDataModel.Raise(model);
  }
  EXPECT_EQ(Value(card->yourAnswer), c.answer);
  EXPECT_EQ(card->yourAnswer->Style() == platform::FontStyle::Bold, c.bold);
  EXPECT_EQ(card->winnerText->Value(), c.winnerText);
  EXPECT_EQ(Background(*card), (c.winnerBackground ? card->winnerBg : card->nonWinnerBg).get());
  EXPECT_EQ(Taps(card), c.cardTaps);
  EXPECT_EQ(card->winner->GetObject().ActiveSelf(), c.winnerShown);
  EXPECT_EQ(card->MultipleWinner->ActiveSelf(), c.severalWinners);
  if (c.severalWinners) {
    // On a finished match the marker is the way to the winners popup.
    EXPECT_EQ(Taps(card->MultipleWinner), c.state == MatchState::Finished);
  }
  EXPECT_EQ(VoteNowText(*card), c.voteNow);
  // A button can be interactable while its object is off, so both are asked.
  EXPECT_EQ(card->VoteNow->ActiveSelf() && Taps(card->VoteNow), c.voteNowTaps);
  if (c.state == MatchState::Finished) {
    EXPECT_FALSE(Taps(card->winner));
  }
}

// Response "m-r0" is the first player of a row and "m-r1" the second. In the second row the vote
// goes to Bo Lee while Jane Doe alone is correct, so the answer is plain and the card takes no
// tap. The marker for several winners is expected for two winners and also for none, and with two
// even a right answer is neither bold nor tappable on the card.
const StateCase States[] = {
    {.name = "FinishedWonByTheUsersAnswer",
     .players = {{"Jane Doe", 3, true}, {"Bo Lee", 1}},
     .vote = "m-r0",
     .accepted = true,
     .answer = "Your prediction: Jane Doe",
     .bold = true,
     .winnerText = "Doe",
     .winnerBackground = true,
     .cardTaps = true},
    {.name = "FinishedWonBySomeoneElse",
     .players = {{"Jane Doe", 3, true}, {"Bo Lee", 1}},
     .vote = "m-r1",
     .accepted = true,
     .answer = "Your prediction: Bo Lee",
     .winnerText = "Doe"},
    {.name = "FinishedWithoutAnAnswer", .players = {{"Jane Doe", 3, true}}, .winnerText = "Doe"},
    {.name = "FinishedWithTwoWinners",
     .players = {{"Jane Doe", 3, true}, {"Bo Lee", 1, true}},
     .vote = "m-r0",
     .accepted = true,
     .answer = "Your prediction: Jane Doe",
     .severalWinners = true},
    {.name = "FinishedWithoutWinners", .players = {{"Jane Doe", 3}}, .severalWinners = true},
    {.name = "InProgressVoted",
     .state = MatchState::Live,
     .players = {{"Jane Doe", 3}},
     .vote = "m-r0",
     .accepted = true,
     .answer = "Your prediction: Jane Doe",
     .winnerShown = false,
     .severalWinners = true,
     .voteNow = "Thank you for\nplaying!"},
    {.name = "InProgressNotVoted",
     .state = MatchState::Live,
     .players = {{"Jane Doe", 3}},
     .answer = "<hidden>",
     .cardTaps = true,
     .winnerShown = false,
     .severalWinners = true,
     .voteNow = "Predict\nNow",
     .voteNowTaps = true},
};

INSTANTIATE_TEST_SUITE_P(Cards, MatchCardStateTest, ::testing::ValuesIn(States),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(MatchCardTest, VotedCardHidesTheArrowOfItsCallToAction) {
  MatchCardModel model;
  model.isLiveGame = true;
  model.IsLiveButVoted = true;
  Card(0).SetDataModel.Raise(model);
  EXPECT_FALSE(Card(0).VoteNow->Children().front()->ActiveSelf());
  EXPECT_EQ(Card(0).VoteNow->GetComponent<platform::Button>()->Transition(),
            platform::ButtonTransition::None);
  // The same card is used again, to see that the arrow comes back and is not lost once hidden.
  model.IsLiveButVoted = false;
  Card(0).SetDataModel.Raise(model);
  EXPECT_TRUE(Card(0).VoteNow->Children().front()->ActiveSelf());
}

TEST_F(MatchCardTest, WinnerTextIsTheSurnameOrTheWholeOneWordName) {
  // The text is the second word, not the last: four words give "Claude". Two spaces between words
  // count as one, and a name without a second word comes back whole, with its leading space.
  const std::pair<const char*, const char*> names[] = {
      {"Jane Doe", "Doe"},  {"Pelé", "Pelé"}, {"Jean Claude Van Damme", "Claude"},
      {"Jane  Doe", "Doe"}, {" Doe", " Doe"},
  };
  for (const auto& [name, surname] : names) {
    EXPECT_EQ(MatchCardView::Surname(name), surname) << name;
  }
}

// ---- Prize requests --------------------------------------------------------------------------

TEST_F(MatchCardTest, EachTapOnAWinningCardRepeatsThePrizeRequestUntilThePopupCloses) {
  CountPrizeRequests();
  preferences->SetString("vote-m", "m-r0");
  MatchCardView& card = Shows(Game("m", MatchState::Finished, {{"Jane Doe", 3, true}}));
  RunFor(1.1);  // the cards listen for the popup's closing from a second after start
  PrizePopupView& popup = *PrizePopupView::Instance(runtime);

  // With this tap at 0 s and the next at 5 s, the repetitions fall at 10 and 20 s and at 15 and 25
  // s. The checks stand at 10.05, 15.05 and 25.05 s, just past the due times, and so see 3, 4 and
  // 6 requests.
  card.OnClickVoteNow();
  EXPECT_EQ(prizeRequests.size(), 1u) << "one request at once";
  EXPECT_TRUE(popup.IsOpen());
  RunFor(5);
  card.OnClickVoteNow();
  EXPECT_EQ(prizeRequests.size(), 2u);
  RunFor(5.05);  // the first tap's repetition at 10 s
  EXPECT_EQ(prizeRequests.size(), 3u);
  RunFor(5);  // the second tap's at 10 s after it
  EXPECT_EQ(prizeRequests.size(), 4u);
  RunFor(10);
  EXPECT_EQ(prizeRequests.size(), 6u) << "two repetitions, every 10 s each";

  popup.HidePrizePopUp();
  // Without the close, each tap would add three more requests in this time, twelve in all.
  RunFor(30);
  EXPECT_EQ(prizeRequests.size(), 6u) << "one close ends both";
  EXPECT_EQ(prizeRequests, std::vector<std::string>(6, "m"));
}

TEST_F(MatchCardTest, WithoutAPositiveIntervalATapAsksOnce) {
  for (int interval : {0, -5}) {
    SCOPED_TRACE(interval);
    Config::Instance(runtime)->ConfigModel->tarnsPredictor.updatePrizeInterval = interval;
    prizeRequests.clear();
    // The subscription lasts into the second round; subscribing again would count its one tap
    // twice.
    if (interval == 0) CountPrizeRequests();
    MatchCardView& card = Shows(Game("m", MatchState::Finished, {{"Jane Doe", 3, true}}));
    card.OnClickVoteNow();
    RunFor(3);
    EXPECT_EQ(prizeRequests.size(), 1u);
    EXPECT_FALSE(card.IsScheduled(MatchCardView::PrizeRequestCall));
  }
}

TEST_F(MatchCardTest, TapOnAMatchInProgressAsksForItsVotingScreen) {
  CountPrizeRequests();
  std::vector<std::string> clicks;
  Results().CardClick.Subscribe(Results(), [&](const std::string& t) { clicks.push_back(t); });
  MatchCardModel model;
  model.TargetName = "live";
  // This flag decides what the tap does: the target's name goes out through CardClick, and no
  // prize is asked for.
  model.isLiveGame = true;
  Card(0).SetDataModel.Raise(model);
  Card(0).OnClickVoteNow();
  EXPECT_EQ(clicks, std::vector<std::string>{"live"});
  EXPECT_TRUE(prizeRequests.empty());
}

TEST_F(MatchCardTest, ReturnOnTheFocusedWinningCardOpensThePrize) {
  CountPrizeRequests();
  // Only m0 has a stored answer, and it is the winning one; m1 counts as not predicted, so its
  // card must stay out of the focus order.
  preferences->SetString("vote-m0", "m0-r0");
  FeedArrives(Feed(FinishedGames(2)));
  Settle(1.5);
  // Tab reaches only what takes taps: the winning card, not the other one.
  auto& focus = runtime.GetSystem<platform::KeyboardFocus>();
  const auto reachable = focus.FocusableButtons();
  platform::Button* winning = Card(0).GetComponent<platform::Button>();
  ASSERT_NE(std::find(reachable.begin(), reachable.end(), winning), reachable.end());
  EXPECT_EQ(std::find(reachable.begin(), reachable.end(), Card(1).GetComponent<platform::Button>()),
            reachable.end());
  // At most one Tab per reachable button, so a focus that never gets to the card ends in the
  // assertion below and not in an endless loop. The key is held for one tick and released for one,
  // so that each round is a press of its own.
  for (std::size_t i = 0; i < reachable.size() && focus.Focused() != winning; ++i) {
    runtime.GetInput().PressKey(platform::KeyCode::Tab);
    Tick();
    runtime.GetInput().ReleaseKey(platform::KeyCode::Tab);
    Tick();
  }
  ASSERT_EQ(focus.Focused(), winning);
  runtime.GetInput().PressKey(platform::KeyCode::Return);
  Tick();
  runtime.GetInput().ReleaseKey(platform::KeyCode::Return);
  Tick();
  EXPECT_EQ(prizeRequests, std::vector<std::string>{"m0"});
  EXPECT_TRUE(PrizePopupView::Instance(runtime)->IsOpen());
}

}  // namespace
}  // namespace touchline::testing
