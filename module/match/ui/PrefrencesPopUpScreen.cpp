/*
 * Runs a yes-or-no popup on top of GameScreen's show and hide events. A show marks the stored
 * answer, or neither button when there is none. A tap goes through Answer, which marks, stores,
 * announces and sends the choice, then schedules Close. The answered flag links that tap to the
 * end of the hide, where AnswerClosed is raised.
 */
#include "module/match/ui/PrefrencesPopUpScreen.h"

#include "module/common/ModuleKeys.h"
#include "module/match/data/LeaderboardPermission.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline {

namespace {

// One name for scheduling, cancelling and querying the delayed close; ForceShow and IsClosePending
// find it only by this name.
constexpr const char* CloseCall = "HideScreen";
// A stored -1 cannot be told from an absent key, so both show as unanswered.
constexpr int NotAsked = -1;
constexpr platform::Color Black{0, 0, 0, 1};
constexpr platform::Color White{1, 1, 1, 1};

}  // namespace

void PrefrencesPopUpScreen::Awake() {
  GameScreen::Awake();
  ShowScreen.Subscribe(*this, [this] { OnShow(); });
  HideScreenComplete.Subscribe(*this, [this] {
    if (!answered) return;
    // Cleared before raising, so a later hide without a new answer announces nothing.
    answered = false;
    AnswerClosed.Raise();
  });
}

int PrefrencesPopUpScreen::StoredAnswer() const {
  const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences;
  return preferences ? preferences->GetInt(preferenceKeyToSet, NotAsked) : NotAsked;
}

void PrefrencesPopUpScreen::StoreAnswer(int value) {
  const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences;
  if (preferences) preferences->SetInt(preferenceKeyToSet, value);
}

void PrefrencesPopUpScreen::OnShow() {
  // Forgets an answer whose close ForceShow cancelled; otherwise the next plain hide would raise
  // AnswerClosed for it.
  answered = false;
  const int stored = StoredAnswer();
  if (stored == NotAsked) {
    Show(Mark::Neither);
    return;
  }
  // Anything but a no reads as yes and is stored as the yes it means.
  const bool share = stored != 0;
  // For example, a stored 7 marks yes and is rewritten as 1.
  Show(share ? Mark::Yes : Mark::No);
  StoreAnswer(share ? 1 : 0);
}

void PrefrencesPopUpScreen::Show(Mark mark) {
  if (platform::Image* image = yes.Get())
    image->SetSprite(mark == Mark::Yes ? selected : unselected);
  if (platform::Image* image = no.Get()) image->SetSprite(mark == Mark::No ? selected : unselected);
  if (platform::Text* text = yesText.Get()) text->SetColor(mark == Mark::Yes ? Black : White);
  if (platform::Text* text = noText.Get()) text->SetColor(mark == Mark::No ? Black : White);
}

void PrefrencesPopUpScreen::OnClickYes() {
  Answer(true);
}

void PrefrencesPopUpScreen::OnClickNo() {
  Answer(false);
}

void PrefrencesPopUpScreen::Answer(bool share) {
  answered = true;
  Show(share ? Mark::Yes : Mark::No);
  // Stored before SharePermission is raised, so its subscribers already find the new answer under
  // the key.
  StoreAnswer(share ? 1 : 0);
  SharePermission.Raise(share);
  if (LeaderboardPermission* permission = LeaderboardPermission::Instance(GetRuntime())) {
    if (share || preferenceKeyToSet == ModuleKeys::ShareData) {
      permission->PostUserPrefrenceToServer(share);
    } else if (preferenceKeyToSet == ModuleKeys::SoccerShareData) {
      permission->SoccerPostUserPrefrenceToServer(share);
    }
  } else {
    GetLog().Warning("[PrefrencesPopUpScreen] no LeaderboardPermission; the answer is not sent");
  }
  Schedule(CloseCall, CloseDelaySeconds, [this] { Close(); });
}

void PrefrencesPopUpScreen::ForceShow() {
  // A close left pending would hide the popup again just after it reappears.
  CancelScheduled(CloseCall);
  ShowScreen.Raise();
}

void PrefrencesPopUpScreen::Close() {
  OnHideScreen();
}

bool PrefrencesPopUpScreen::IsClosePending() const {
  return IsScheduled(CloseCall);
}

bool PrefrencesPopUpScreen::IsOpen() const {
  const platform::CanvasGroup* group = ScreenCG();
  return group != nullptr && group->Interactable();
}

void PrefrencesPopUpScreen::WriteState(platform::StateWriter& state) const {
  state.Field("preferenceKeyToSet", preferenceKeyToSet);
  state.Field("storedAnswer", StoredAnswer());
  state.Field("closePending", IsClosePending());
}

}  // namespace touchline
