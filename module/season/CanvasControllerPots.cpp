/*
 * Drives the season scene from two sides: timers and dispatcher events bring in pictures and
 * feeds, while taps and the back key choose a screen or leave. Start wires these up; after that,
 * the arrival of the pictures or the check at 5 s calls LiftLoading, which picks the first screen
 * and fades the cover. HideAllScreensExcept chooses between instructions and vote by the
 * TutorialComplete preference, where -1 means still to be shown and 0 means seen. The latest feed
 * is kept for a screen that is shown later. Scene references are weak and are tested for null
 * before use.
 */
#include "module/season/CanvasControllerPots.h"

#include "module/common/ModuleKeys.h"
#include "module/common/Settings.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/ui/InstructionScreen.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/season/HeadlineAreaPots.h"
#include "module/season/VotingScreenPots.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

namespace {

constexpr const char* StartPotsCall = "StartPots";
constexpr const char* LoadingCheckCall = "LoadingCheck";

// The texture goes in before the object is switched on, because the scene builds these picture
// objects inactive and empty.
void ShowPicture(platform::RawImage* image, std::shared_ptr<platform::Texture2D> picture) {
  if (image == nullptr) return;
  image->SetTexture(std::move(picture));
  image->GetObject().SetActive(true);
}

}  // namespace

void CanvasControllerPots::Awake() {
  // Start hands both addresses to the dispatcher, so the defaults have to be in place by then. An
  // address named by the scene wins over the settings.
  const Settings& settings = GetRuntime().GetContext().Get<Settings>();
  if (bgTextureURL.empty()) bgTextureURL = settings.seasonBackgroundUrl;
  if (instructionTextureURL.empty()) instructionTextureURL = settings.seasonInstructionsUrl;
}

void CanvasControllerPots::Start() {
  platform::Runtime& runtime = GetRuntime();
  platform::PreferenceStore* preferences =
      runtime.GetContext().Get<platform::Stores>().preferences.get();
  // Resets the mark at each start of the scene, so the first lift of the cover shows the
  // instructions even if an earlier visit left it at 0.
  if (preferences != nullptr) preferences->SetInt(ModuleKeys::TutorialComplete, -1);

  // Without a dispatcher this controller gets neither pictures nor feeds; the loading check still
  // lifts the cover.
  if (DataDispatcher* dispatcher = DataDispatcher::Instance(runtime)) {
    StartTask(
        dispatcher->GetBgAndInstructionsTexture2DFromURL(bgTextureURL, instructionTextureURL));
    dispatcher->BgDownloaded.Subscribe(*this, [this](const DataDispatcher::Image& background,
                                                     const DataDispatcher::Image& instruction) {
      OnBgDownloaded(background, instruction);
    });
    dispatcher->PotsDataModelReceived.Subscribe(
        *this, [this](const TargetsDataModel& model) { OnPotsDataModelReceived(model); });
  } else {
    GetLog().Warning("[CanvasControllerPots] no DataDispatcher in the scene");
  }
  if (HeadlineAreaPots* header = headlineArea.Get()) {
    header->MainBack.Subscribe(*this, [this] { Quit(); });
    header->MenuItemClick.Subscribe(*this, [this](int index) { OnMenuItemClick(index); });
  }
  if (InstructionScreen* instruction = instructionScreen.Get()) {
    // Showing the instructions has set the stored mark to 0 by now, so this call hides them
    // instead of raising them again.
    instruction->ExitInstruction.Subscribe(
        *this, [this] { OnShowVotingScreen(std::string(VotingScreenPots::SeasonTarget)); });
  }
  // Asked for also while the previous request is pending: the fetcher drops the older one.
  ScheduleRepeating(StartPotsCall, FirstFeedSeconds, FeedPeriodSeconds, [this] { RequestFeed(); });
  // Pictures that are slow or fail must not keep the user behind the cover: after 5 s the vote
  // opens without them.
  Schedule(LoadingCheckCall, LoadingCheckSeconds, [this] { LoadingCheck(); });
}

void CanvasControllerPots::Update() {
  platform::Runtime& runtime = GetRuntime();
  // Acts on the release, and each branch returns, so one press closes one thing at most. With the
  // menu and the confirmation window both open, it takes three presses to leave: menu, window,
  // module.
  if (!runtime.GetInput().GetKeyUp(platform::KeyCode::Escape)) return;
  // The back key closes the menu or the vote's confirmation window before it leaves the module.
  if (HeadlineAreaPots* header = headlineArea.Get(); header != nullptr && header->isMenuOpen) {
    header->HideMenu();
    return;
  }
  if (PlayerHighlightCard* card = PlayerHighlightCard::Instance(runtime);
      card != nullptr && card->ConfirmationWindowOpen()) {
    card->OnClickConfirmationWindowCancel();
    return;
  }
  Quit();
}

void CanvasControllerPots::Quit() {
  GetRuntime().RequestQuit();
}

// Only raises the request; the answer arrives separately through PotsDataModelReceived.
void CanvasControllerPots::RequestFeed() {
  if (DataFetcher* fetcher = DataFetcher::Instance(GetRuntime())) fetcher->StartPots.Raise();
}

void CanvasControllerPots::OnBgDownloaded(const std::shared_ptr<platform::Texture2D>& background,
                                          const std::shared_ptr<platform::Texture2D>& instruction) {
  ShowPicture(bg.Get(), background);
  // The words go only when a picture replaces them; with no instruction picture they stay
  // readable.
  if (instruction != nullptr) {
    if (platform::Text* words = instructionWords.Get()) words->GetObject().SetActive(false);
  }
  ShowPicture(instructions.Get(), instruction);
  LiftLoading();
}

void CanvasControllerPots::LoadingCheck() {
  const platform::CanvasGroup* cover = loading.Get();
  // An alpha of 0 means an earlier lift has already faded the cover out, so there is nothing left
  // to rescue.
  if (cover == nullptr || cover->Alpha() == 0.0f) return;
  LiftLoading();
  GetLog().Error(PicturesMissingMessage);
}

void CanvasControllerPots::LiftLoading() {
  // Asks at once rather than waiting for the next tick of the 2 s timer.
  RequestFeed();
  // On the first lift this raises the instructions, as Start left the mark at -1; on a later one
  // it hides them.
  HideAllScreensExcept(PotsScreen::Voting);
  InstructionScreen* instruction = instructionScreen.Get();
  if (instruction != nullptr && !InstructionsShown()) {
    // The instructions were seen at an earlier lift (pictures later than the check) and this
    // switch has hidden them: the voting screen is what shows now.
    OnShowVotingScreen(std::string(VotingScreenPots::SeasonTarget));
  }
  platform::CanvasGroup* cover = loading.Get();
  if (cover == nullptr) return;
  // On a later lift the cover is already gone, and the screens' own fades are left to run in view.
  if (cover->Alpha() > 0) {
    // The cover reveals the screen chosen, not its fade in under way.
    if (instruction != nullptr) instruction->FinishFade();
    if (VotingScreenPots* voting = votingScreen.Get()) voting->FinishFade();
  }
  platform::Fade(*cover, 0, LoadingFadeSeconds);
  // An invisible cover must not swallow the taps meant for the screens below it.
  cover->SetInteractable(false);
  cover->SetBlocksRaycasts(false);
}

bool CanvasControllerPots::InstructionsShown() const {
  // CurrentScreen can't answer this: it ends up as Voting even when the switch to the vote has
  // raised the instructions. The group's interactable flag is read instead, and a missing screen
  // or group counts as not shown.
  const InstructionScreen* instruction = instructionScreen.Get();
  const platform::CanvasGroup* group = instruction != nullptr ? instruction->ScreenCG() : nullptr;
  return group != nullptr && group->Interactable();
}

void CanvasControllerPots::ShowInstructionScreen() {
  // Comes back into HideAllScreensExcept with Instruction, which skips the preference branch and
  // just records the screen, so the two methods don't call each other endlessly.
  HideAllScreensExcept(PotsScreen::Instruction);
  if (InstructionScreen* instruction = instructionScreen.Get()) {
    instruction->GetObject().SetActive(true);
    instruction->ShowScreen.Raise();
  }
}

void CanvasControllerPots::HideAllScreensExcept(PotsScreen screen) {
  if (screen == PotsScreen::Voting) {
    platform::PreferenceStore* preferences =
        GetRuntime().GetContext().Get<platform::Stores>().preferences.get();
    // A mark of -1, or none at all, shows the instructions and then becomes 0; the next switch to
    // the vote finds 0 and hides them.
    if (preferences == nullptr || preferences->GetInt(ModuleKeys::TutorialComplete, -1) != 0) {
      ShowInstructionScreen();
      if (preferences != nullptr) preferences->SetInt(ModuleKeys::TutorialComplete, 0);
    } else if (InstructionScreen* instruction = instructionScreen.Get()) {
      instruction->HideScreen.Raise();
    }
  }
  // Written last, so after a nested call through ShowInstructionScreen the outer value stands:
  // asking for Voting leaves Voting here.
  CurrentScreen = screen;
}

void CanvasControllerPots::OnShowVotingScreen(const std::string& targetName) {
  HideAllScreensExcept(PotsScreen::Voting);
  VotingScreenPots* voting = votingScreen.Get();
  if (voting != nullptr) {
    voting->GetObject().SetActive(true);
    voting->ShowScreen.Raise();
    voting->SetTargetName(targetName);
  }
  const platform::PreferenceStore* preferences =
      GetRuntime().GetContext().Get<platform::Stores>().preferences.get();
  // An absent record reads as 0 here and leaves the voting screen up; a stored value other than 0
  // puts the instructions over it.
  if (preferences != nullptr && preferences->GetInt(targetName, 0) != 0) ShowInstructionScreen();
  // Hands over the feed already held, so the screen can fill without waiting for the next answer.
  if (voting != nullptr && currentTargetsDataModel) {
    voting->TargetDataModelReceived.Raise(*currentTargetsDataModel);
  }
}

void CanvasControllerPots::OnPotsDataModelReceived(const TargetsDataModel& model) {
  // Keeps its own copy, which OnShowVotingScreen passes on again whenever the voting screen is
  // shown.
  currentTargetsDataModel = model;
  if (VotingScreenPots* voting = votingScreen.Get()) voting->TargetDataModelReceived.Raise(model);
}

void CanvasControllerPots::OnMenuItemClick(int index) {
  platform::Runtime& runtime = GetRuntime();
  // The indices are those the scene gives its menu entries; another index does nothing. Entry 0
  // stores the game mode before the load, so that the next scene can find it.
  if (index == 1) {
    runtime.LoadScene(OutsideBuildIndex);
  } else if (index == 0) {
    if (auto& preferences = runtime.GetContext().Get<platform::Stores>().preferences) {
      preferences->SetInt(ModuleKeys::GameMode, 1);
    }
    runtime.LoadScene(MatchGameBuildIndex);
  }
}

void CanvasControllerPots::WriteState(platform::StateWriter& state) const {
  state.Field("CurrentScreen", PotsScreenName(CurrentScreen));
  state.Field("hasTargetsDataModel", currentTargetsDataModel.has_value());
  const platform::RawImage* background = bg.Get();
  // True only once a texture is set; the component alone, as the scene builds it, does not count.
  state.Field("hasBackground", background != nullptr && background->Texture() != nullptr);
}

}  // namespace touchline
