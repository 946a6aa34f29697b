// The sharing popup in the match game's scene: the show step, the answers with their posts, and
// closing itself.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/match_standings/StandingsFixture.h"

namespace touchline::testing {
namespace {

// A marked option has a black label and an unmarked one a white label; the cases below compare
// these colours exactly.
constexpr platform::Color Black{0, 0, 0, 1};
constexpr platform::Color White{1, 1, 1, 1};

class PopupTest : public StandingsFixture {
 protected:
  int completions = 0;
  std::vector<bool> announced;

  // On the results home with the covers gone, the popup asking under `key`.
  void Start(const std::string& key) {
    // The order matters: the scene must be running before the popup is given its key, and the key
    // must be set before ShowScreen reads the answer stored under it.
    ReachPostMode();
    Popup().Init(key);
    Popup().HideScreenComplete.Subscribe(Popup(), [this] { ++completions; });
    Popup().SharePermission.Subscribe(Popup(), [this](bool share) { announced.push_back(share); });
  }
  // Shown under `key`; closes are counted from here on.
  void ShowUnder(const std::string& key) {
    Start(key);
    Popup().ShowScreen.Raise();
    Settle();
    completions = 0;
  }
  // -100 stands for a missing key, so no case may store that number; the lowest used here is -7.
  std::optional<int> Stored(const std::string& key) {
    const int value = preferences->GetInt(key, -100);
    return value == -100 ? std::nullopt : std::optional<int>(value);
  }
  bool Marked(const char* option) {
    return Get<platform::Image>(option).GetSprite() == Popup().selected;
  }
  // Posts are counted by the worker threads started so far, finished or not. The count covers the
  // whole runtime, so a thread started for other work would add to it.
  std::size_t Posts() { return runtime.GetWorkerThreads().Started(); }
};

// The colour of an option's label, a text on a child of the option.
platform::Color LabelColour(platform::Object& option) {
  // Only direct children are searched and the first text wins. If there is none, the failure is
  // recorded and a default colour returned, since an ASSERT cannot be used in a function that
  // returns a value.
  for (platform::Object* child : option.Children()) {
    if (auto* text = child->GetComponent<platform::Text>()) return text->GetColor();
  }
  ADD_FAILURE() << option.Name() << " has no label";
  return {};
}

// An empty stored value means the key is deleted before showing; an empty written value means it
// must still be missing afterwards.
struct ShowCase {
  const char* name;
  std::optional<int> stored;
  bool yesMarked, noMarked;
  platform::Color yesText, noText;
  std::optional<int> written;
};

class ShowStep : public PopupTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowStep, ShowsTheStoredAnswerAndRewritesItAsItReadsIt) {
  const ShowCase& c = GetParam();
  Start("share_data");
  // Set after Start, so that nothing the scene stores while starting can replace the case's value.
  if (c.stored) {
    preferences->SetInt("share_data", *c.stored);
  } else {
    preferences->DeleteKey("share_data");
  }
  Popup().ShowScreen.Raise();
  Settle();
  EXPECT_EQ(Group("prefrencesPopUpScreen").Alpha(), 1.0f);
  EXPECT_EQ(Marked("yes"), c.yesMarked);
  EXPECT_EQ(Marked("no"), c.noMarked);
  EXPECT_EQ(LabelColour(Find("yes")), c.yesText);
  EXPECT_EQ(LabelColour(Find("no")), c.noText);
  EXPECT_EQ(Stored("share_data"), c.written);
  EXPECT_EQ(Posts(), 0u) << "showing sends nothing";
}

// Any stored number but 0 reads as yes and is rewritten as 1: both 2 and -7 end as 1. A missing
// key marks neither option, leaves both labels white and stays missing, so showing the popup does
// not count as an answer.
INSTANTIATE_TEST_SUITE_P(
    Stored, ShowStep,
    ::testing::Values(ShowCase{"No", 0, false, true, White, Black, 0},
                      ShowCase{"NotAskedYet", std::nullopt, false, false, White, White,
                               std::nullopt},
                      ShowCase{"Yes", 1, true, false, Black, White, 1},
                      ShowCase{"OtherValueIsYes", 2, true, false, Black, White, 1},
                      ShowCase{"NegativeValueIsYes", -7, true, false, Black, White, 1}),
    [](const auto& each) { return std::string(each.param.name); });

// The number of posts is given for each case because it depends on key and answer together, while
// storing and announcing do not.
struct AnswerCase {
  const char* name;
  const char* key;
  bool share;
  std::size_t posts;
};

class Answers : public PopupTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(Answers, AreStoredAnnouncedAndSentUnlessANoIsUnderAnUnknownKey) {
  const AnswerCase& c = GetParam();
  Start(c.key);
  Popup().ShowScreen.Raise();
  Settle();
  Tap(c.share ? "yes" : "no");
  EXPECT_EQ(Stored(c.key), c.share ? 1 : 0);
  // The braces build a list with one element, so the answer must be announced exactly once.
  EXPECT_EQ(announced, std::vector<bool>{c.share});
  EXPECT_EQ(Marked("yes"), c.share);
  EXPECT_EQ(Marked("no"), !c.share);
  EXPECT_EQ(LabelColour(Find("yes")), c.share ? Black : White);
  EXPECT_EQ(LabelColour(Find("no")), c.share ? White : Black);
  EXPECT_EQ(Posts(), c.posts);
  // One comparison covers both directions: the line must be logged for a no under the soccer key
  // and be absent in the other cases.
  EXPECT_EQ(logged.Contains("Soccer User Pref"),
            std::string(c.key) == "soccer_share_data" && !c.share);
}

// Under other_share a yes still starts one post, but a no starts none, although it is stored as 0
// and announced like the rest.
INSTANTIATE_TEST_SUITE_P(Keys, Answers,
                         ::testing::Values(AnswerCase{"YesMatch", "share_data", true, 1},
                                           AnswerCase{"NoMatch", "share_data", false, 1},
                                           AnswerCase{"YesSoccer", "soccer_share_data", true, 1},
                                           AnswerCase{"NoSoccer", "soccer_share_data", false, 1},
                                           AnswerCase{"YesUnknownKey", "other_share", true, 1},
                                           AnswerCase{"NoUnknownKey", "other_share", false, 0}),
                         [](const auto& each) { return std::string(each.param.name); });

TEST_F(PopupTest, ClosesHalfASecondAfterAnAnswerWithItsOwnFade) {
  ShowUnder("share_data");
  Tap("yes");
  // 0.4 s is still inside the half second of waiting, so the popup is fully drawn and takes taps.
  RunFor(0.4);
  EXPECT_EQ(Group("prefrencesPopUpScreen").Alpha(), 1.0f);
  EXPECT_TRUE(Group("prefrencesPopUpScreen").BlocksRaycasts());
  // At 0.6 s the fade has run for about 0.1 s: taps already pass through while the popup is still
  // partly visible. At 1.1 s, after the next run, the 0.5 s fade is over.
  RunFor(0.2);
  EXPECT_FALSE(Group("prefrencesPopUpScreen").BlocksRaycasts()) << "taps pass once it closes";
  EXPECT_FALSE(Group("prefrencesPopUpScreen").Interactable());
  EXPECT_GT(Group("prefrencesPopUpScreen").Alpha(), 0.0f);
  RunFor(0.5);
  EXPECT_EQ(Group("prefrencesPopUpScreen").Alpha(), 0.0f);
  EXPECT_EQ(completions, 1);
}

// The second answer neither replaces the first nor cancels its close. Each one posts, is announced
// and completes a close of its own, and the later answer is the one that stays stored.
TEST_F(PopupTest, TwoQuickTapsSubmitTwiceAndCloseTwice) {
  ShowUnder("share_data");
  Tap("yes");
  Tap("no");
  EXPECT_EQ(Posts(), 2u);
  EXPECT_EQ(announced, (std::vector<bool>{true, false}));
  RunFor(1.5);
  EXPECT_EQ(completions, 2);
  EXPECT_EQ(Stored("share_data"), 0);
}

TEST_F(PopupTest, ForceShowCancelsAPendingClose) {
  ShowUnder("share_data");
  Tap("no");
  EXPECT_TRUE(Popup().IsClosePending());
  // 0.2 s is well inside the half second of waiting, so the close is still pending when ForceShow
  // is called.
  RunFor(0.2);
  Popup().ForceShow();
  // Wait and fade take 1 s together, so a close that had survived ForceShow would have completed
  // by now and been counted.
  RunFor(2);
  EXPECT_EQ(Group("prefrencesPopUpScreen").Alpha(), 1.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(Marked("no")) << "shown again with the answer just given";
}

}  // namespace
}  // namespace touchline::testing
