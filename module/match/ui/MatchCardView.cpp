/*
 * Turns one match model into the look of a card and turns taps into events. A raise of
 * SetDataModel reaches Render, which resets the background and the answer, keeps a copy of the
 * model and then fills in logos, state and winners. A repeating call raises the same event with
 * the stored copy, so textures that have entered the dispatcher's lookup since the last pass get
 * picked up. The tap handlers read that stored copy too and do nothing before the first model. For
 * a finished match they start a named, repeating prize request, which the hook set in Start
 * cancels when the prize popup has closed.
 */
#include "module/match/ui/MatchCardView.h"

#include <algorithm>
#include <vector>

#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/ui/PrizePopupView.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace touchline {

namespace {

// Null until both the config and its model exist. The result points into the config's model, so it
// is fetched anew for each use instead of being kept.
const TarnsPredictor* Texts(platform::Runtime& runtime) {
  const Config* config = Config::Instance(runtime);
  return config != nullptr && config->ConfigModel ? &config->ConfigModel->tarnsPredictor : nullptr;
}

// Gives an empty view without a config, so labels go blank rather than fail. The view refers to
// the config's own string and has to be used at once.
std::string_view TextOf(const std::string TarnsPredictor::*field, platform::Runtime& runtime) {
  const TarnsPredictor* texts = Texts(runtime);
  return texts != nullptr ? std::string_view(texts->*field) : std::string_view();
}

// Switches the object the part sits on, so whatever hangs below that object appears and disappears
// with it.
void SetShown(platform::Component* part, bool shown) {
  if (part != nullptr) part->GetObject().SetActive(shown);
}

void SetShown(platform::Object* part, bool shown) {
  if (part != nullptr) part->SetActive(shown);
}

// Whether a button takes taps, and whether it shows a press while held.
void SetTaps(platform::Button* button, bool taps, bool pressLook) {
  if (button == nullptr) return;
  button->SetInteractable(taps);
  button->SetTransition(pressLook ? platform::ButtonTransition::Press
                                  : platform::ButtonTransition::None);
}

// Leaves the press look as it was last set; only the three-argument form changes it.
void SetTaps(platform::Button* button, bool taps) {
  if (button != nullptr) button->SetInteractable(taps);
}

}  // namespace

// Counts only non-empty words, so repeated spaces do no harm: in "Jo  Smith Lee" the empty stretch
// at index 3 is skipped and "Smith" is returned. Later words are dropped.
std::string MatchCardView::Surname(std::string_view name) {
  // The second word, words being what lies between spaces.
  std::size_t words = 0;
  std::size_t at = 0;
  while (at < name.size()) {
    // The last word has no space after it; min turns the "not found" result into the end of the
    // name.
    const std::size_t end = std::min(name.find(' ', at), name.size());
    if (end > at && ++words == 2) return std::string(name.substr(at, end - at));
    at = end + 1;
  }
  // Reached with fewer than two words. The name comes back unchanged, including any spaces around
  // it, and an empty name stays empty.
  return std::string(name);
}

void MatchCardView::Start() {
  SetDataModel.Subscribe(*this, [this](const MatchCardModel& model) { Render(model); });
  if (platform::Text* text = VoteNowText()) text->AssignText(PredictNowText);
  // Runs once. If the popup does not exist by then, the hook is not tried again.
  Schedule("ListenToPrizePopup", PrizePopupHookDelay, [this] {
    if (PrizePopupView* popup = PrizePopupView::Instance(GetRuntime())) {
      popup->PrizePopupHideComplete.Subscribe(*this, [this] { CancelScheduled(PrizeRequestCall); });
    } else {
      GetLog().Warning("[MatchCardView] no PrizePopupView; prize requests would never stop");
    }
  });
  // Goes through the event rather than calling Render, so other subscribers of SetDataModel also
  // hear the model on every pass.
  ScheduleRepeating("Rerender", UpdatePeriod, UpdatePeriod, [this] {
    if (CurrentDataModel) SetDataModel.Raise(*CurrentDataModel);
  });
}

platform::Button* MatchCardView::OwnButton() const {
  return GetComponent<platform::Button>();
}

platform::Button* MatchCardView::WinnerButton() const {
  return winner != nullptr ? winner->GetComponent<platform::Button>() : nullptr;
}

platform::Button* MatchCardView::VoteNowButton() const {
  return VoteNow != nullptr ? VoteNow->GetComponent<platform::Button>() : nullptr;
}

platform::Text* MatchCardView::VoteNowText() const {
  return VoteNow != nullptr ? VoteNow->GetComponentInChildren<platform::Text>(true) : nullptr;
}

void MatchCardView::SetBackground(const std::shared_ptr<const platform::Sprite>& sprite) {
  if (auto* background = GetComponent<platform::Image>()) background->SetSprite(sprite);
}

// Each pass starts from the plain look, with the losing background and a hidden answer in normal
// type. ShowState and ShowWinners then add what applies, so a card that moves on to another match
// keeps no highlight from the last one.
void MatchCardView::Render(const MatchCardModel& model) {
  SetBackground(nonWinnerBg);
  SetShown(yourAnswer, false);
  if (yourAnswer != nullptr) yourAnswer->SetStyle(platform::FontStyle::Normal);
  // The re-render passes the card's own copy.
  if (!CurrentDataModel || &*CurrentDataModel != &model) CurrentDataModel = model;
  const MatchCardModel& shown = *CurrentDataModel;
  ShowLogos(shown);
  if (gameNumber != nullptr) {
    gameNumber->AssignText(shown.Title);
    SetShown(gameNumber, true);
  }
  // Must come before ShowWinners: this step turns the card's own button off for a finished match,
  // and ShowWinners turns it on again for a right answer. The other way round, a winning card
  // could not be tapped.
  ShowState(shown);
  // A future match ends here, with winner text, headshot and several-winners marker untouched.
  if (shown.isFutureGame) return;
  ShowWinners(shown);
}

void MatchCardView::ShowLogos(const MatchCardModel& model) {
  platform::Runtime& runtime = GetRuntime();
  const auto& lookup = DataDispatcher::UltimateHeadshotLookup(runtime);
  const auto find = [&lookup](const std::string& url) {
    const auto found = lookup.find(url);
    return found != lookup.end() ? found->second : nullptr;
  };
  const auto home = find(model.HomeTeamURL);
  const auto away = find(model.AwayTeamURL);
  if (!home && !away) return;  // left as they were until one arrives
  // The club's logo stands on the left, at home or away.
  const bool clubAtHome = model.homeTeam == ClubTeamCode;
  // The homeTeam image is the left slot, whichever team it holds. If the model's home team is
  // "HRB", the home logo goes left with the "vs" text; if it is another team, the away logo goes
  // left with the "at" text. When just one logo was found, the other slot is set to null.
  if (homeTeam != nullptr) homeTeam->SetTexture(clubAtHome ? home : away);
  if (awayTeam != nullptr) awayTeam->SetTexture(clubAtHome ? away : home);
  if (atOrVs != nullptr) {
    atOrVs->AssignText(TextOf(clubAtHome ? &TarnsPredictor::vs : &TarnsPredictor::at, runtime));
  }
}

// The first matching case wins: finished, then in progress with a vote, then open for voting.
// IsLiveButVoted therefore has no effect once isVotingDone is set.
void MatchCardView::ShowState(const MatchCardModel& model) {
  platform::Runtime& runtime = GetRuntime();
  // Empty without a config; the answer then stands alone.
  const std::string_view prediction = TextOf(&TarnsPredictor::yourPrediction, runtime);
  if (model.isVotingDone) {
    SetTaps(OwnButton(), false);
    SetTaps(WinnerButton(), false, false);
    SetShown(winner, true);
    SetShown(VoteNow, false);
    if (yourAnswer != nullptr) {
      // An empty answer on a finished match means the user made no prediction, and the text says
      // so instead of showing a bare prefix.
      if (model.YourAnswer.empty()) {
        yourAnswer->AssignText(TextOf(&TarnsPredictor::didNotPredict, runtime));
      } else {
        yourAnswer->SetText(std::string(prediction) + model.YourAnswer);
      }
    }
    SetShown(yourAnswer, true);
    return;
  }
  SetShown(winner, false);
  SetShown(VoteNow, true);
  platform::Object* icon =
      VoteNow != nullptr && !VoteNow->Children().empty() ? VoteNow->Children().front() : nullptr;
  // The call to action stays visible but turns into a thank-you: no icon, no taps and no press
  // look.
  if (model.IsLiveButVoted) {
    SetTaps(OwnButton(), false);
    SetTaps(WinnerButton(), false, false);
    if (platform::Text* text = VoteNowText()) text->AssignText(ThankYouText);
    SetShown(icon, false);
    SetTaps(VoteNowButton(), false, false);
    if (yourAnswer != nullptr) yourAnswer->SetText(std::string(prediction) + model.YourAnswer);
    SetShown(yourAnswer, true);
    return;
  }
  // Puts back the text, icon and taps that the voted case changes, since the same card can go from
  // one case to the other. The answer needs nothing here because Render has already hidden it.
  SetTaps(OwnButton(), true);
  SetTaps(WinnerButton(), true);
  if (platform::Text* text = VoteNowText()) text->AssignText(PredictNowText);
  SetShown(icon, true);
  SetTaps(VoteNowButton(), true, true);
}

void MatchCardView::ShowWinners(const MatchCardModel& model) {
  // Stands in for a missing list, which then counts as zero winners. Being static, it outlives the
  // reference bound to it below.
  static const std::vector<Winners> none;
  const std::vector<Winners>& winners = model.Winners ? *model.Winners : none;
  const std::string* picture = &multipleWinnersIcon;
  // Only exactly one winner gets a name and a headshot. None and several share the other branch,
  // with the icon and the marker.
  if (winners.size() == 1) {
    const Winners& only = winners.front();
    picture = &only.HeadshotUrl;
    if (winnerText != nullptr) {
      winnerText->SetText(Surname(only.Name));
      winnerText->SetColor(platform::Color::Black());
    }
    SetShown(MultipleWinner, false);
    if (model.isVotingDone) {
      // Compares full names, although the card shows just the second word: for "Ana Silva" the
      // text reads "Silva", but the answer has to be "Ana Silva".
      if (only.Name == model.YourAnswer) {
        SetBackground(winnerBg);
        if (yourAnswer != nullptr) yourAnswer->SetStyle(platform::FontStyle::Bold);
        SetTaps(OwnButton(), true);
      } else {
        SetBackground(nonWinnerBg);
      }
    }
  } else {
    if (winnerText != nullptr) {
      // Clears the name that an earlier pass with a single winner may have left.
      winnerText->AssignText("");
      winnerText->SetColor(platform::Color::Black());
    }
    SetShown(MultipleWinner, true);
    // On a finished match the marker leads to the winners popup; it is the only way there.
    SetTaps(MultipleWinner != nullptr ? MultipleWinner->GetComponent<platform::Button>() : nullptr,
            model.isVotingDone);
  }
  if (winner == nullptr) return;
  const auto& lookup = DataDispatcher::UltimateHeadshotLookup(GetRuntime());
  // A picture that is not in the lookup leaves the old texture in place; the next pass looks
  // again.
  if (auto found = lookup.find(*picture); found != lookup.end()) winner->SetTexture(found->second);
}

// A match still in progress only reports its target through CardClick. The prize path below is for
// finished matches.
void MatchCardView::OnClickVoteNow() {
  if (!CurrentDataModel) return;
  // A copy: the card may show another match by the time a subscriber or a repetition runs.
  const std::string target = CurrentDataModel->TargetName;
  if (!CurrentDataModel->isVotingDone) {
    CardClick.Raise(target);
    return;
  }
  RequestPrize(target);
  const TarnsPredictor* texts = Texts(GetRuntime());
  const int interval = texts != nullptr ? texts->updatePrizeInterval : 0;
  // Without a usable interval the one request is all.
  if (interval > 0) {
    // Uses the name that the popup hook in Start cancels; the two must stay the same. With an
    // interval of 5, requests go out at the tap and then after 5, 10, 15 seconds and so on until
    // the popup has closed.
    ScheduleRepeating(std::string(PrizeRequestCall), interval, interval,
                      [this, target] { RequestPrize(target); });
  }
  if (PrizePopupView* popup = PrizePopupView::Instance(GetRuntime())) popup->ShowPrizePopUp();
}

void MatchCardView::RequestPrize(const std::string& targetName) {
  if (DataFetcher* fetcher = DataFetcher::Instance(GetRuntime())) {
    fetcher->GetUserPrizes.Raise(targetName);
  } else {
    GetLog().Warning("[MatchCardView] no DataFetcher; the prize is not requested");
  }
}

void MatchCardView::OnClickMultipleWinners() {
  if (!CurrentDataModel) return;
  MultipleWinnersModel model;
  // Without a winner list the event is still raised, with an empty one.
  if (CurrentDataModel->Winners) model.Winners = *CurrentDataModel->Winners;
  MultipleWinnersPopUp.Raise(model);
}

// Reads most values back from the widgets rather than the model, so the output tells what the card
// displays. Before the first model it holds a null target and nothing else.
void MatchCardView::WriteState(platform::StateWriter& writer) const {
  if (!CurrentDataModel) {
    writer.NullField("targetName");
    return;
  }
  const MatchCardModel& model = *CurrentDataModel;
  writer.Field("targetName", model.TargetName);
  writer.Field("title", gameNumber != nullptr ? gameNumber->Value() : model.Title);
  writer.Field("state", model.isVotingDone     ? "finished"
                        : model.IsLiveButVoted ? "in progress, voted"
                                               : "in progress");
  const bool answerShown = yourAnswer != nullptr && yourAnswer->GetObject().ActiveSelf();
  writer.Field("answer", answerShown ? std::string_view(yourAnswer->Value()) : "");
  writer.Field("answerBold", answerShown && yourAnswer->Style() == platform::FontStyle::Bold);
  writer.Field("winnerText", winnerText != nullptr ? std::string_view(winnerText->Value()) : "");
  writer.Field("severalWinners", MultipleWinner != nullptr && MultipleWinner->ActiveSelf());
  const auto* background = GetComponent<platform::Image>();
  // Without the test on winnerBg, a card with neither sprite set would compare null with null and
  // count as winning.
  writer.Field("winningCard",
               background != nullptr && winnerBg != nullptr && background->GetSprite() == winnerBg);
  const platform::Button* own = OwnButton();
  writer.Field("tappable", own != nullptr && own->Interactable());
  const platform::Text* voteNow = VoteNowText();
  writer.Field("voteNow", VoteNow != nullptr && VoteNow->ActiveSelf() && voteNow != nullptr
                              ? std::string_view(voteNow->Value())
                              : "");
}

}  // namespace touchline
