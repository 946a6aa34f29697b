#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "module/match/data/LeaderboardModel.h"
#include "module/match/data/LeaderboardPlayerDetails.h"
#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"
#include "platform/tween/Tween.h"

namespace touchline::platform {
class Button;
class CanvasGroup;
class Image;
class Object;
class RecyclingList;
class Sprite;
class StateWriter;
class Text;
}  // namespace touchline::platform

namespace touchline {

// The standings, in two tabs: the players who won the most targets (the dispatcher's tally) and
// the users' scores from the server's leaderboard. The users' tab is covered by a blur until the
// user agrees to share data; its settings button opens the sharing popup. Every showing asks
// the fetcher for the leaderboard; the controller passes the parsed results in.
class LeaderboardScreen : public GameScreen {
 public:
  static constexpr float BlurClearSeconds = 0.5f;
  static constexpr float QuickFadeSeconds = 0.25f;
  static constexpr double SnackbarSeconds = 3;
  static constexpr std::size_t MaxPlayerRows = 10;
  // More rows than this turn scrolling on.
  static constexpr std::size_t RowsWithoutScrolling = 5;

  std::string_view TypeName() const override { return "LeaderboardScreen"; }
  void WriteState(platform::StateWriter& state) const override;

  void OnClickMoTM();
  void OnClickUserScore();
  void OnClickSettings();

  // Scene content.
  platform::WeakRef<platform::Image> selectionTabBg;
  platform::WeakRef<platform::Text> motmStandingText;
  platform::WeakRef<platform::Text> userscoreText;
  // Label colours of the selected tab and of the other one.
  platform::Color black{0, 0, 0, 1};
  platform::Color yellow{1, 1, 0, 1};
  std::shared_ptr<const platform::Sprite> motmSelected;
  std::shared_ptr<const platform::Sprite> userscoresSelected;
  platform::WeakRef<platform::CanvasGroup> motmStandingTable;
  platform::WeakRef<platform::CanvasGroup> userscoresTable;
  // The recycling list's content: it makes the users' rows itself.
  platform::WeakRef<platform::Object> userscoreRowsParent;
  // Holds the players' rows; its parent carries their scroll view.
  platform::WeakRef<platform::Object> playerscoreRowsParent;
  platform::WeakRef<platform::Button> settingsButton;
  platform::WeakRef<platform::CanvasGroup> snackbar;
  platform::WeakRef<platform::CanvasGroup> blur;
  platform::WeakRef<platform::Text> loading;
  platform::WeakRef<platform::RecyclingList> scroll;

  platform::Event<const LeaderboardModel&> UserDataReceived;
  platform::Event<const std::vector<LeaderboardPlayerDetails>&> PlayerDataReceived;
  std::optional<LeaderboardModel> leaderboardModel;

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnUserDataReceived(const LeaderboardModel& model);
  void OnPlayerDataReceived(const std::vector<LeaderboardPlayerDetails>& tally);
  void FillUserRow(int index, platform::Object& row);
  // 1 clears the blur; anything else covers the users' table.
  void ApplySharingChoice(int choice);
  int StoredSharingChoice() const;
  void FadeBlur(bool clear, float seconds);
  void ShowSnackbar();
  void ShowTable(platform::CanvasGroup* table, bool shown);
  void FadeSettingsButton(bool shown);
  void ScrollWithKeys();
  const std::vector<users>* RankedUsers() const;
  bool ShowsPlayers() const;

  platform::Tween blurFade;
};

}  // namespace touchline
