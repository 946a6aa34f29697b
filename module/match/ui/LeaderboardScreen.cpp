/*
 * Drives the two standings tabs: it wires up its events once in Start, then reacts to tab clicks,
 * incoming data, sharing answers and arrow keys. The users' rows are pulled: the received model is
 * stored, the recycling list is told its length and asks back for each row by index. The players'
 * rows are pushed: the tally goes straight into the rows present under their parent and is not
 * kept here. The blur follows the stored sharing choice on the users' tab and is lifted by a click
 * on the other. No separate field records the selected tab; the tab bar's sprite does.
 */
#include "module/match/ui/LeaderboardScreen.h"

#include <algorithm>
#include <string>

#include "module/common/ModuleKeys.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/ui/PlayerScoreTableRow.h"
#include "module/match/ui/PrefrencesPopUpScreen.h"
#include "module/match/ui/UserScoreTableRow.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

namespace touchline {

namespace {

constexpr const char* HideSnackbarCall = "HideSnackbar";
// Differs from the 0 and 1 of a given answer, yet covers the table just as 0 does, since only 1
// clears the blur.
constexpr int NotAsked = -1;

// Null rows, a missing parent and a parent without a scroll view all end in null, so callers need
// a single check.
platform::ScrollView* PlayersScrollView(const platform::Object* rows) {
  const platform::Object* view = rows != nullptr ? rows->Parent() : nullptr;
  return view != nullptr ? view->GetComponent<platform::ScrollView>() : nullptr;
}

// Climbs from the object itself, so an object counts as within itself; null, as from a raycast
// that hits nothing, gives false.
bool Within(const platform::Object* object, const platform::Object& ancestor) {
  for (; object != nullptr; object = object->Parent()) {
    if (object == &ancestor) return true;
  }
  return false;
}

}  // namespace

void LeaderboardScreen::Start() {
  UserDataReceived.Subscribe(*this,
                             [this](const LeaderboardModel& model) { OnUserDataReceived(model); });
  PlayerDataReceived.Subscribe(*this, [this](const std::vector<LeaderboardPlayerDetails>& tally) {
    OnPlayerDataReceived(tally);
  });
  // The popup must exist by now for its answers to arrive: OnClickSettings looks it up afresh, but
  // these subscriptions are made only here.
  if (PrefrencesPopUpScreen* popup = PrefrencesPopUpScreen::Instance(GetRuntime())) {
    popup->SharePermission.Subscribe(*this,
                                     [this](bool share) { ApplySharingChoice(share ? 1 : 0); });
    // Only a choice the user made is confirmed; a popup merely hidden says nothing.
    popup->AnswerClosed.Subscribe(*this, [this] { ShowSnackbar(); });
  } else {
    GetLog().Warning("[LeaderboardScreen] no sharing popup in the scene");
  }
  ShowScreen.Subscribe(*this, [this] {
    if (DataFetcher* fetcher = DataFetcher::Instance(GetRuntime())) {
      fetcher->LeaderBoardData.Raise();
    }
  });
  if (platform::RecyclingList* list = scroll.Get()) {
    // Set here so that it is in place before OnUserDataReceived first initializes the list.
    list->SetFillCallback([this](int index, platform::Object& row) { FillUserRow(index, row); });
    // A parent assigned by the scene is kept; only an empty reference is filled from the list.
    if (!userscoreRowsParent && list->Content() != nullptr) {
      userscoreRowsParent = platform::MakeWeak(*list->Content());
    }
  }
  ApplySharingChoice(StoredSharingChoice());
}

// A missing preference store reads the same as a question never answered, so the table stays
// covered in both cases.
int LeaderboardScreen::StoredSharingChoice() const {
  const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences;
  return preferences ? preferences->GetInt(ModuleKeys::ShareData, NotAsked) : NotAsked;
}

// A choice of 1 fades the blur to opacity 0 over 0.5 s; 0 and -1 both fade it to 1 over 0.25 s.
void LeaderboardScreen::ApplySharingChoice(int choice) {
  const bool clear = choice == 1;
  FadeBlur(clear, clear ? BlurClearSeconds : QuickFadeSeconds);
}

void LeaderboardScreen::FadeBlur(bool clear, float seconds) {
  platform::CanvasGroup* cover = blur.Get();
  if (cover == nullptr) return;
  // The fades differ in length: a slower clearing still under way would outlast a later cover.
  blurFade.Stop();
  // Example: a clearing begun at 0 s ends at 0.5 s, while a cover begun at 0.1 s ends at 0.35 s;
  // left running, the clearing would have the last word and expose the table.
  blurFade = platform::Fade(*cover, clear ? 0.0f : 1.0f, seconds);
  // A clear blur must not swallow the drags meant for the list under it.
  cover->SetBlocksRaycasts(!clear);
}

// Taps switch at once while the opacity follows. These fades are not stopped as the blur's is:
// they share one length, so an earlier one does not outlast a later one.
void LeaderboardScreen::ShowTable(platform::CanvasGroup* table, bool shown) {
  if (table == nullptr) return;
  platform::Fade(*table, shown ? 1.0f : 0.0f, QuickFadeSeconds);
  table->SetInteractable(shown);
  table->SetBlocksRaycasts(shown);
}

void LeaderboardScreen::FadeSettingsButton(bool shown) {
  platform::Button* button = settingsButton.Get();
  if (button == nullptr) return;
  button->SetInteractable(shown);
  if (auto* image = button->GetComponent<platform::Image>()) {
    platform::Fade(*image, shown ? 1.0f : 0.0f, QuickFadeSeconds);
  }
}

void LeaderboardScreen::OnClickMoTM() {
  // The players' standings are public: never blurred.
  FadeBlur(true, BlurClearSeconds);
  // ShowsPlayers recognizes the selected tab by this sprite, so the swap is state as well as
  // appearance.
  if (platform::Image* bar = selectionTabBg.Get()) bar->SetSprite(motmSelected);
  ShowTable(motmStandingTable.Get(), true);
  if (platform::Text* label = motmStandingText.Get()) label->SetColor(black);
  if (platform::Text* label = userscoreText.Get()) label->SetColor(yellow);
  ShowTable(userscoresTable.Get(), false);
  FadeSettingsButton(false);
}

void LeaderboardScreen::OnClickUserScore() {
  // Read again on each click, because the players' tab clears the blur whatever the answer was.
  ApplySharingChoice(StoredSharingChoice());
  if (platform::Image* bar = selectionTabBg.Get()) bar->SetSprite(userscoresSelected);
  ShowTable(motmStandingTable.Get(), false);
  if (platform::Text* label = motmStandingText.Get()) label->SetColor(yellow);
  if (platform::Text* label = userscoreText.Get()) label->SetColor(black);
  ShowTable(userscoresTable.Get(), true);
  FadeSettingsButton(true);
}

void LeaderboardScreen::OnClickSettings() {
  if (PrefrencesPopUpScreen* popup = PrefrencesPopUpScreen::Instance(GetRuntime())) {
    popup->ShowScreen.Raise();
  }
}

// Only the first entry of the scores is used. The pointer leads into leaderboardModel, so it must
// not be held across the next OnUserDataReceived, which replaces that model.
const std::vector<users>* LeaderboardScreen::RankedUsers() const {
  if (!leaderboardModel || leaderboardModel->scores.empty()) return nullptr;
  return &leaderboardModel->scores.front().users;
}

void LeaderboardScreen::OnUserDataReceived(const LeaderboardModel& model) {
  // Stored before the list is initialized, because the count below and FillUserRow both read the
  // member, not the argument.
  leaderboardModel = model;
  if (platform::Text* notice = loading.Get()) platform::Fade(*notice, 0, QuickFadeSeconds);
  const std::vector<users>* ranked = RankedUsers();
  const std::size_t count = ranked != nullptr ? ranked->size() : 0;
  if (platform::RecyclingList* list = scroll.Get()) {
    list->Initialize(static_cast<int>(count));
    // Five users leave scrolling off, six turn it on.
    list->SetScrollEnabled(count > RowsWithoutScrolling);
  }
}

void LeaderboardScreen::FillUserRow(int index, platform::Object& row) {
  const std::vector<users>* ranked = RankedUsers();
  // Guards against an index the current model no longer covers; such a row keeps what it had.
  if (ranked == nullptr || index < 0 || static_cast<std::size_t>(index) >= ranked->size()) return;
  const users& user = (*ranked)[static_cast<std::size_t>(index)];
  UserScoreTableRowModel model;
  model.PlayerName = user.userName;
  model.Score = std::to_string(user.score.score);
  // The rank is the position in the received order: index 0 shows "1", and equal scores still get
  // consecutive ranks.
  model.Standing = std::to_string(index + 1);
  model.IsBold = user.bold;
  if (auto* view = row.GetComponent<UserScoreTableRow>()) view->SetDataModel.Raise(model);
}

// No rows are created here. A tally of 12 gives a count of 10, so children 0 to 9 are filled and
// later ones turned off; a tally of 3 fills three and turns scrolling off.
void LeaderboardScreen::OnPlayerDataReceived(const std::vector<LeaderboardPlayerDetails>& tally) {
  if (platform::Text* notice = loading.Get()) platform::Fade(*notice, 0, QuickFadeSeconds);
  const std::size_t count = std::min(tally.size(), MaxPlayerRows);
  platform::Object* rows = playerscoreRowsParent.Get();
  if (platform::ScrollView* view = PlayersScrollView(rows)) {
    view->SetScrollEnabled(count > RowsWithoutScrolling);
  }
  if (rows == nullptr) return;
  const std::vector<platform::Object*>& children = rows->Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    platform::Object& child = *children[i];
    if (i >= count) {
      // A shorter tally than the last one: its leftover rows would show players no longer in it.
      child.SetActive(false);
      continue;
    }
    // On first, so that a row that has not been active yet is awake to hear its fill.
    child.SetActive(true);
    if (auto* row = child.GetComponent<PlayerScoreTableRow>()) row->SetDataModel.Raise(tally[i]);
  }
}

void LeaderboardScreen::ShowSnackbar() {
  platform::CanvasGroup* bar = snackbar.Get();
  if (bar == nullptr) return;
  platform::Fade(*bar, 1, QuickFadeSeconds);
  // The bar is looked up again when the call fires, since the weak reference may have emptied
  // during the three seconds.
  Schedule(HideSnackbarCall, SnackbarSeconds, [this] {
    if (platform::CanvasGroup* shown = snackbar.Get()) platform::Fade(*shown, 0, QuickFadeSeconds);
  });
}

void LeaderboardScreen::Update() {
  ScrollWithKeys();
}

void LeaderboardScreen::ScrollWithKeys() {
  const platform::Input& input = GetRuntime().GetInput();
  // Down gives 1 and Up gives -1; both pressed in the same frame cancel to 0 and do nothing.
  const int rows = (input.GetKeyDown(platform::KeyCode::Down) ? 1 : 0) -
                   (input.GetKeyDown(platform::KeyCode::Up) ? 1 : 0);
  if (rows == 0) return;
  platform::RecyclingList* list = scroll.Get();
  if (list == nullptr) return;
  // Only the list a finger could drag now: its screen shown, its tab selected, no blur or
  // popup over it.
  platform::Object& viewport = list->GetObject();
  const auto* rect = viewport.GetComponent<platform::RectTransform>();
  if (rect == nullptr || !platform::CanvasGroup::InteractableAt(viewport)) return;
  const auto corners = rect->WorldCorners();
  // The midpoint of two opposite corners: (100, 200) and (500, 800) give (300, 500).
  const platform::Vector2 centre{(corners[0].x + corners[2].x) / 2,
                                 (corners[0].y + corners[2].y) / 2};
  // The topmost hit may be the viewport or something inside it, such as a row. A blur that blocks
  // raycasts is hit instead and so stops the keys.
  if (!Within(GetRuntime().GetSystem<platform::UiSystem>().RaycastAt(centre), viewport)) return;
  list->ScrollByRows(rows);
}

bool LeaderboardScreen::ShowsPlayers() const {
  const platform::Image* bar = selectionTabBg.Get();
  // The check on motmSelected keeps a bar without a sprite from matching an unassigned one; in
  // doubt the users' tab is reported.
  return bar != nullptr && motmSelected && bar->GetSprite() == motmSelected;
}

void LeaderboardScreen::WriteState(platform::StateWriter& state) const {
  state.Field("selectedTab", ShowsPlayers() ? "players" : "users");
  state.BeginObject("blur");
  if (const platform::CanvasGroup* cover = blur.Get()) {
    state.Field("opacity", cover->Alpha());
    state.Field("blocksTaps", cover->BlocksRaycasts());
  }
  state.End();

  state.BeginObject("users");
  const std::vector<users>* ranked = RankedUsers();
  // Counts the whole ranking, whereas the rows below cover only what the recycling list holds at
  // the moment.
  state.Field("count", ranked != nullptr ? ranked->size() : 0);
  if (const platform::RecyclingList* list = scroll.Get()) {
    state.Field("scrollEnabled", list->ScrollEnabled());
    // The rows in view, top first, as they show.
    state.BeginArray("rows");
    for (int i = 0; i < list->RowCount(); ++i) {
      const platform::Object* row = list->RowObject(i);
      const auto* view = row != nullptr ? row->GetComponent<UserScoreTableRow>() : nullptr;
      // Skipped before the element is opened, so that each BeginElementObject still meets its End.
      if (view == nullptr || !view->CurrentModel()) continue;
      const UserScoreTableRowModel& shown = *view->CurrentModel();
      state.BeginElementObject();
      state.Field("rank", shown.Standing);
      state.Field("name", shown.PlayerName);
      state.Field("score", shown.Score);
      state.Field("bold", shown.IsBold);
      state.End();
    }
    state.End();
  }
  state.End();

  state.BeginObject("players");
  const platform::Object* rows = playerscoreRowsParent.Get();
  if (const platform::ScrollView* view = PlayersScrollView(rows)) {
    state.Field("scrollEnabled", view->ScrollEnabled());
  }
  state.BeginArray("rows");
  if (rows != nullptr) {
    for (const platform::Object* child : rows->Children()) {
      const auto* row = child->GetComponent<PlayerScoreTableRow>();
      // A row turned off by a shorter tally may still hold its old model, so having a model is not
      // enough to be listed.
      if (!child->ActiveSelf() || row == nullptr || !row->currentModel) continue;
      state.BeginElementObject();
      // Rows are filled by child position, so the position gives the rank: the third child reports
      // "3".
      state.Field("rank", std::to_string(child->SiblingIndex() + 1));
      state.Field("name", row->currentModel->Name);
      state.Field("count", std::to_string(row->currentModel->Score));
      state.Field("headshot", row->ShowsHeadshot());
      state.End();
    }
  }
  state.End();
  state.End();

  if (const platform::CanvasGroup* bar = snackbar.Get()) state.Field("snackbar", bar->Alpha());
}

}  // namespace touchline
