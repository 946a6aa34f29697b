#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "module/match/data/TargetsDataModel.h"
#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class Button;
class Object;
class StateWriter;
class Text;
}  // namespace touchline::platform

namespace touchline {

// The results screen, home of post mode. Processing a feed is also where the match game finds
// a match in progress: it raises the controller's LiveGameFound for each, and puts the
// controller into post mode while none has been in progress since the scene started.
// For now the matches are listed as plain rows; the results wheel takes their place.
class AllResultScreen : public GameScreen {
 public:
  // One listed match: its panel, title, state line and the button that opens its voting screen.
  struct MatchRow {
    platform::WeakRef<platform::Object> root;
    platform::WeakRef<platform::Text> title;
    platform::WeakRef<platform::Text> state;
    platform::WeakRef<platform::Button> voteNow;
  };

  std::string_view TypeName() const override { return "AllResultScreen"; }
  void WriteState(platform::StateWriter& state) const override;

  void OnTargetDataModelReceived(const TargetsDataModel& model);
  // A card asked for the voting screen of its match.
  void OnCardClick(const std::string& targetName);
  // The voting screen's report of an accepted vote; nothing to do here.
  void OnVotingRequestComplte(bool) {}

  platform::Event<const std::string&> CardClick;
  platform::Event<const TargetsDataModel&> TargetDataModelReceived;
  // A match was in progress in some feed since the screen was created; never cleared.
  bool isAtleastOneGameLive = false;
  std::optional<TargetsDataModel> targetDataModel;
  // Scene content: the rows the matches are listed in.
  std::vector<MatchRow> rows;

 protected:
  void Start() override;

 private:
  void ShowRows(const TargetsDataModel& model, double now);

  // The target each row shows, by row.
  std::vector<std::string> rowTargets;
};

}  // namespace touchline
