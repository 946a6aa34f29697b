/*
 * Tracks which wheel card lies under the highlight and takes the user's vote for that player.
 * Trigger contacts copy the card's response and name into members, and the vote button and
 * confirmation window work from those. Confirming raises Voted, whose subscriber writes the vote
 * record that VotedForHighlighted then compares with the current player. The physics step turns
 * the highlight along with the wheel and keeps the "your vote" marker up to date. SetAlreadyVoted
 * switches the bar and button between the open and the voted look.
 */
#include "module/match/ui/PlayerHighlightCard.h"

#include "module/match/data/Config.h"
#include "module/match/ui/Carousel.h"
#include "module/match/ui/PlayerCarouselCardView.h"
#include "platform/json/StateWriter.h"
#include "platform/physics/Collider2D.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

platform::Button* PlayerHighlightCard::VoteButton() const {
  return voteButton != nullptr ? voteButton->GetComponent<platform::Button>() : nullptr;
}

platform::Image* PlayerHighlightCard::VoteButtonImage() const {
  return voteButton != nullptr ? voteButton->GetComponent<platform::Image>() : nullptr;
}

// A non-null button implies a non-null voteButton, so the second test may dereference it.
bool PlayerHighlightCard::VoteButtonTakesTaps() const {
  const platform::Button* button = VoteButton();
  return button != nullptr && voteButton->ActiveInHierarchy() && button->IsInteractable();
}

// Compares the stored vote with the player under the highlight. The record key is voteRecordKey
// when set, otherwise the local prefix followed by the target name. That second key is cached and
// rebuilt only when the target changes, because this runs in physics steps.
bool PlayerHighlightCard::VotedForHighlighted() {
  if (localVoteKeyTarget != CurrentTargetName || localVoteKey.empty()) {
    localVoteKeyTarget = CurrentTargetName;
    localVoteKey.assign(LocalVotePrefix);
    localVoteKey += CurrentTargetName;
  }
  const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences;
  // Without a preference store there is no recorded vote, which matches only an empty response.
  if (!preferences) return potentialResponse.empty();
  return preferences->StringEquals(voteRecordKey.empty() ? localVoteKey : voteRecordKey,
                                   potentialResponse);
}

void PlayerHighlightCard::ShowYourVote(bool shown) {
  if (yourVote != nullptr) yourVote->SetActive(shown);
  // Once voted, the bar only carries the marker: on any other player it would be an empty slab.
  if (votingBg != nullptr) votingBg->GetObject().SetActive(!alreadyVoted || shown);
}

void PlayerHighlightCard::FixedUpdate() {
  if (highlightCard != nullptr) {
    const Carousel* wheel = Carousel::Instance(GetRuntime());
    // Without a wheel the highlight stays at zero rotation.
    const float rotation = wheel != nullptr ? wheel->CurrentRotation() : 0;
    highlightCard->SetLocalRotation(platform::Quaternion::Euler(rotation * TurnsPerSlot, 0, 0));
  }
  const platform::Button* button = VoteButton();
  // A button that still takes votes means there is no vote to mark. If it is off and alreadyVoted
  // is not set either, the marker is left as it is.
  if (button != nullptr && button->Interactable()) {
    ShowYourVote(false);
  } else if (alreadyVoted) {
    ShowYourVote(VotedForHighlighted());
  }
}

void PlayerHighlightCard::OnTriggerEnter2D(platform::Collider2D& other) {
  auto* card = other.GetComponent<PlayerCarouselCardView>();
  if (card == nullptr) return;
  card->OnHighlightCardEnter();
  PickUp(*card);
}

// Repeats the pick-up during the overlap, since a card can be given another model while it rests
// under the highlight.
void PlayerHighlightCard::OnTriggerStay2D(platform::Collider2D& other) {
  if (const auto* card = other.GetComponent<PlayerCarouselCardView>()) PickUp(*card);
}

void PlayerHighlightCard::OnTriggerExit2D(platform::Collider2D& other) {
  // The picked player is kept. When one card leaves as the next arrives, the order of the two
  // contacts does not matter, because leaving erases nothing.
  if (auto* card = other.GetComponent<PlayerCarouselCardView>()) card->OnHighlightCardExit();
}

void PlayerHighlightCard::PickUp(const PlayerCarouselCardView& card) {
  // A card that has no model yet leaves the previous pick standing.
  if (!card.CurrentDataModel) return;
  const PlayerCarouselCardModel& model = *card.CurrentDataModel;
  // Runs every physics step while a card overlaps: everything is assigned in place.
  potentialResponse.assign(model.ResponseID);
  currentPlayerName.assign(model.Name);
  if (confirmationWindowText != nullptr) {
    const Config* config = Config::Instance(GetRuntime());
    if (config != nullptr && config->ConfigModel) {
      question.assign(config->ConfigModel->tarnsPredictor.confirmationWindowMessage);
    } else {
      question.clear();
    }
    // The name follows the message directly, so the message must bring its own space: "Vote for "
    // and "Ana" give "Vote for Ana ?".
    question += model.Name;
    question += " ?";
    confirmationWindowText->AssignText(question);
  }
  if (alreadyVoted) ShowYourVote(VotedForHighlighted());
}

void PlayerHighlightCard::OnClickVote() {
  // No card under the highlight (an empty wheel): there is no one to vote for.
  if (potentialResponse.empty()) return;
  OpenWindow(true);
}

void PlayerHighlightCard::OnClickConfirmationWindowCancel() {
  OpenWindow(false);
}

void PlayerHighlightCard::OnClickConfirmVote() {
  // Checked again because the confirm handler can be called without OnClickVote; the window is
  // closed and no vote is raised.
  if (potentialResponse.empty()) {
    OpenWindow(false);
    return;
  }
  if (platform::Image* image = VoteButtonImage()) {
    platform::Button* button = VoteButton();
    // Bound to the image: a button destroyed meanwhile is never touched.
    buttonFade.Restart(*image, 0, VoteButtonFadeSeconds).OnComplete([button] {
      if (button != nullptr) button->SetInteractable(false);
    });
  }
  // The voting screen writes the local vote record before the raise returns.
  const std::string response = potentialResponse;
  Voted.Raise(response);
  // Has to follow the raise: it reads the record that the raise has just caused to be written.
  ShowYourVote(VotedForHighlighted());
  OpenWindow(false);
}

// The flag is set even without a window, so the state output tells what was last asked for.
void PlayerHighlightCard::OpenWindow(bool open) {
  windowOpen = open;
  if (confirmationWindow == nullptr) return;
  windowFade.FadeTo(*confirmationWindow, open ? 1.0f : 0.0f, WindowFadeSeconds);
  // Taps switch at once instead of when the fade ends: a closing window can no longer be pressed
  // and does not block what lies beneath it.
  confirmationWindow->SetInteractable(open);
  confirmationWindow->SetBlocksRaycasts(open);
}

void PlayerHighlightCard::SetAlreadyVoted(bool value) {
  alreadyVoted = value;
  if (votingBg != nullptr) {
    votingBg->SetSprite(value ? whitePixel : yellowVote);
    votingBg->SetColor(value ? votedColor : platform::Color::White());
    // ShowYourVote may have hidden the bar while a vote was in place; going back to the open state
    // has to bring it back.
    if (!value) votingBg->GetObject().SetActive(true);
  }
  if (platform::Button* button = VoteButton()) button->SetInteractable(!value);
  if (voteButton != nullptr) voteButton->SetActive(!value);
}

// Fades the button's image only; its object and interactable flag stay as they are. After a vote
// it does nothing, so the button does not fade back in.
void PlayerHighlightCard::VoteButtonSetActive(bool value) {
  if (alreadyVoted) return;
  if (platform::Image* image = VoteButtonImage()) {
    buttonFade.FadeTo(*image, value ? 1.0f : 0.0f, VoteButtonFadeSeconds);
  }
}

void PlayerHighlightCard::SpinningStart() {
  if (votingBg != nullptr) platform::FillTo(*votingBg, 0, BarEmptySeconds);
  // Hides the object without touching the interactable flag, so FixedUpdate can still tell whether
  // voting is open while the wheel spins.
  if (voteButton != nullptr) voteButton->SetActive(false);
}

void PlayerHighlightCard::SpinningStop() {
  if (votingBg != nullptr) platform::FillTo(*votingBg, 1, BarFillSeconds);
  if (voteButton != nullptr) voteButton->SetActive(true);
}

void PlayerHighlightCard::WriteState(platform::StateWriter& writer) const {
  writer.Field("player", currentPlayerName);
  writer.Field("potentialResponse", potentialResponse);
  writer.Field("alreadyVoted", alreadyVoted);
  writer.Field("voteButtonShown", voteButton != nullptr && voteButton->ActiveSelf());
  const platform::Button* button = VoteButton();
  // The button's own flag, which can be true while its object is hidden; VoteButtonTakesTaps also
  // requires the object to be active.
  writer.Field("voteButtonInteractable", button != nullptr && button->Interactable());
  writer.Field("yourVoteShown", yourVote != nullptr && yourVote->ActiveSelf());
  writer.Field("confirmationWindowOpen", windowOpen);
}

}  // namespace touchline
