/*
 * Shows one player on a wheel card and switches it between a plain and a highlighted look. Models
 * come in through SetDataModel, are copied into CurrentDataModel and are applied again by a
 * repeating call, which lets late headshots in. The share of the votes follows the model's
 * alreadyVoted flag, and a vote raised by the highlight card fades it in at once. Entering and
 * leaving the highlight swap name and number for the detail panel, scale the hexagon and drive the
 * separator through a delayed fill.
 */
#include "module/match/ui/PlayerCarouselCardView.h"

#include "module/common/Settings.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

namespace {
constexpr std::string_view SeparatorFillCall = "FillSeparator";

void Show(platform::Text* text, std::string_view value) {
  if (text != nullptr) text->AssignText(value);
}

void SetActive(platform::Text* text, bool active) {
  if (text != nullptr) text->GetObject().SetActive(active);
}
}  // namespace

void PlayerCarouselCardView::Start() {
  SetDataModel.Subscribe(*this, [this](PlayerCarouselCardModel& model) { OnSetDataModel(model); });
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(GetRuntime())) {
    // The response is ignored: a vote for any player reveals the share on every subscribed card.
    card->Voted.Subscribe(*this, [this](const std::string&) { OnVoted(); });
  } else {
    GetLog().Warning("[PlayerCarouselCardView] no PlayerHighlightCard; votes do not show shares");
  }
  ScheduleRepeating("UpdateView", UpdatePeriod, UpdatePeriod, [this] { UpdateView(); });
}

void PlayerCarouselCardView::OnSetDataModel(PlayerCarouselCardModel& model) {
  // The repeating refresh passes here too. After a vote, CurrentDataModel must have alreadyVoted
  // set by the next pass, or the share that OnVoted brought in is hidden again.
  if (model.alreadyVoted) {
    ShowShare();
  } else {
    HideShare();
  }
  if (model.HeadShotURL.empty()) {
    // Written into the caller's model before the copy below, so both hold the same URL.
    model.HeadShotURL = GetRuntime().GetContext().Get<Settings>().headshotPlaceholderUrl;
  }
  // Refilled in place: the strings keep their buffers from one player to the next.
  if (!CurrentDataModel || &*CurrentDataModel != &model) CurrentDataModel = model;
  Show(name, model.Name);
  Show(highlightName, model.Name);
  Show(number, model.Number);
  Show(highlightNumber, model.Number);

  if (headshot != nullptr) {
    // Set once: a refresh that changes nothing leaves the frame undrawn.
    const auto& lookup = DataDispatcher::UltimateHeadshotLookup(GetRuntime());
    const auto found = lookup.find(model.HeadShotURL);
    headshot->SetTexture(found != lookup.end() ? found->second : placeholderHeadshotTexture);
  }
  Show(playerPosition, model.Position);
  Show(voteScore, model.VoteScore);
}

void PlayerCarouselCardView::UpdateView() {
  // Hands over the card's own copy, which OnSetDataModel recognises by its address and does not
  // assign to itself.
  if (CurrentDataModel) OnSetDataModel(*CurrentDataModel);
}

// Does not reset the opacity first, unlike OnVoted, because it runs on every refresh of a voted
// card; a reset here would make the share blink each second.
void PlayerCarouselCardView::ShowShare() {
  if (voteScore == nullptr) return;
  SetActive(voteScore, true);
  shareFade.FadeTo(*voteScore, 1, ShareFadeSeconds);
}

void PlayerCarouselCardView::HideShare() {
  if (voteScore == nullptr) return;
  // Left at zero so that the next ShowShare fades in from nothing.
  voteScore->SetAlpha(0);
  SetActive(voteScore, false);
}

void PlayerCarouselCardView::OnVoted() {
  if (voteScore == nullptr) return;
  voteScore->SetAlpha(0);
  SetActive(voteScore, true);
  shareFade.Restart(*voteScore, 1, ShareFadeSeconds);
}

void PlayerCarouselCardView::OnHighlightCardEnter() {
  highlighted = true;
  SetActive(name, false);
  SetActive(number, false);
  if (playerHighlightDetail != nullptr) playerHighlightDetail->SetActive(true);
  ScaleUp();
  // Growth takes 0.5 s and this delay is 0.7 s, so the fill begins 0.2 s after the card reaches
  // full size and ends about 1.2 s after the enter.
  Schedule(std::string(SeparatorFillCall), SeparatorDelay, [this] { FillSeparator(); });
}

void PlayerCarouselCardView::OnHighlightCardExit() {
  // A fill still pending from the enter is left to run: the card keeps a full separator for
  // the next time it is highlighted.
  highlighted = false;
  if (playerHighlightDetail != nullptr) playerHighlightDetail->SetActive(false);
  SetActive(name, true);
  SetActive(number, true);
  ScaleDown();
  // Empties the bar at once. If the card leaves after 0.3 s, the pending fill still starts at 0.7
  // s and fills it again.
  if (seperator != nullptr) seperator->SetFillAmount(0);
}

void PlayerCarouselCardView::FillSeparator() {
  // Clears a call still waiting under the same name, as when the card was entered twice within the
  // delay.
  CancelScheduled(SeparatorFillCall);
  if (seperator != nullptr) platform::FillTo(*seperator, 1, SeparatorFillSeconds);
}

void PlayerCarouselCardView::ScaleUp() {
  // Both scale methods aim at fixed sizes, 1.5 and 1, so repeated calls do not add up.
  if (hex != nullptr) platform::ScaleTo(hex->GetTransform(), HighlightScale, ScaleSeconds);
}

void PlayerCarouselCardView::ScaleDown() {
  if (hex != nullptr) platform::ScaleTo(hex->GetTransform(), 1.0f, ScaleSeconds);
}

void PlayerCarouselCardView::WriteState(platform::StateWriter& writer) const {
  if (!CurrentDataModel) {
    writer.NullField("player");
  } else {
    writer.Field("player", CurrentDataModel->Name);
    writer.Field("number", CurrentDataModel->Number);
    // The value is reported even while the text is hidden; shareShown tells the two apart.
    writer.Field("share", voteScore != nullptr ? std::string_view(voteScore->Value()) : "");
    writer.Field("shareShown", voteScore != nullptr && voteScore->GetObject().ActiveSelf());
  }
  writer.Field("highlighted", highlighted);
}

}  // namespace touchline
