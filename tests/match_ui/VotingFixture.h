#pragma once

#include <string>
#include <vector>

#include "module/match/data/DataDispatcher.h"
#include "module/match/data/TargetsDataModel.h"
#include "module/match/scene/VotingScreenLayout.h"
#include "module/match/ui/VotingScreen.h"
#include "platform/runtime/Object.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/match_ui/WheelFixture.h"

namespace touchline::testing {

// The voting screen as the match scene holds it, with the configuration and the dispatcher
// beside it, over a fixed wall clock.
class VotingFixture : public WheelFixture {
 protected:
  static constexpr double Now = 1750000000;
  static constexpr const char* Target = "match-1";

  Config* config = nullptr;
  DataDispatcher* dispatcher = nullptr;
  VotingScreen* voting = nullptr;
  TargetsDataModel feed;

  void SetUp() override {
    WheelFixture::SetUp();
    runtime.GetWallClock().SetFixed(Now);
    preferences->SetString("username", "Fan");
    preferences->SetString("email", "fan@example.com");
    preferences->SetString("vorn_id", "vorn-1");
  }

  void BuildScreen() {
    config = &Make("Config").AddComponent<Config>();
    config->ConfigModel.emplace();
    config->ConfigModel->tarnsPredictor.predictionQuestion = "Who scores first tonight?";
    config->ConfigModel->tarnsPredictor.confirmationWindowMessage = "Vote for ";
    dispatcher = &Make("DataDispatcher").AddComponent<DataDispatcher>();
    canvas = &scenes::MakeCanvas(runtime, "Canvas");
    voting = &MakeVotingScreen(*canvas);
    wheel = scenes::BuildVotingScreenContent(*voting);
    screen = &voting->GetObject();
    Tick();
  }

  // The screen's object as the match scene holds it: below the header and its tabs, hidden.
  static VotingScreen& MakeVotingScreen(platform::Object& canvas) {
    platform::Object& object = scenes::MakeFillBelow(canvas, "votingScreen", 300);
    scenes::Paint(object, platform::Color::Black(), true);
    auto& group = object.AddComponent<platform::CanvasGroup>();
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    return object.AddComponent<VotingScreen>();
  }

  // A target of `players` named players with `votes[i]` votes each (0 past the list), open
  // for an hour.
  static targets Match(int players, std::vector<int> votes = {}) {
    targets target;
    target.targetName = Target;
    target.startTime = (Now - 3600) * 1000;
    target.endTime = (Now + 3600) * 1000;
    for (int i = 0; i < players; ++i) {
      responses response;
      response.response = "r" + std::to_string(i);
      response.votes = i < static_cast<int>(votes.size()) ? votes[static_cast<std::size_t>(i)] : 0;
      response.metaData.playerName = "Player " + std::to_string(i);
      response.metaData.playerNumber = std::to_string(i + 1);
      response.metaData.playerPosition = "Midfielder";
      response.metaData.playerImage = "http://127.0.0.1:1/headshots/" + std::to_string(i) + ".png";
      response.metaData.playerEnabled = true;
      target.responses.push_back(response);
    }
    return target;
  }

  // The controller's steps for a newly chosen target: show, name it, hand the feed over.
  void Open(const targets& target) {
    feed.targets = {target};
    voting->ShowScreen.Raise();
    voting->SetTargetName(Target);
    voting->TargetDataModelReceived.Raise(feed);
    Tick();
  }

  // The player index shown by a card, -1 for none.
  int Shown(std::size_t j) const {
    const auto& model = Card(j).CurrentDataModel;
    if (!model) return -1;
    return std::stoi(model->Name.substr(std::string("Player ").size()));
  }
  std::vector<int> AllShown() const {
    std::vector<int> shown;
    for (std::size_t j = 0; j < wheel.cards.size(); ++j) shown.push_back(Shown(j));
    return shown;
  }
  static std::string TextOf(const platform::WeakRef<platform::Text>& ref) {
    const platform::Text* text = ref.Get();
    return text != nullptr ? text->Value() : "(no text)";
  }
  std::string SnackBar() const { return TextOf(voting->snackBarText); }
};

}  // namespace touchline::testing
