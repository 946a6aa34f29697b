#pragma once

#include <memory>
#include <string>
#include <vector>

#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/ui/PlayerCarouselCardView.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/season/CanvasControllerPots.h"
#include "module/season/HeadlineAreaPots.h"
#include "module/season/VotingScreenPots.h"
#include "platform/render/Texture2D.h"
#include "tests/match_shell/ShellFixture.h"

namespace touchline::testing {

// The season vote's scene as the program builds it, over the match shell's stores, identity and
// fixed clock. Its pictures and its server lie on a closed port, so tests hand the pictures and
// the feeds in themselves unless they point the settings elsewhere.
class SeasonFixture : public ShellFixture {
 protected:
  static constexpr const char* SeasonTarget = "Player of the Season";
  static constexpr const char* SeasonTargetName = "pots";

  void SetUp() override {
    ShellFixture::SetUp();
    settings.seasonBackgroundUrl = std::string(NoServer) + "season/background.png";
    settings.seasonInstructionsUrl = std::string(NoServer) + "season/instructions.png";
    settings.seasonServerUrl = std::string(NoServer) + "season";
  }

  // Builds the scene and runs its first frame.
  void StartSeason() { StartScene(scenes::SeasonVote); }
  // The module started again on the same stores, with fresh run-wide state.
  void RestartSeason() {
    runtime.LoadSceneNow(scenes::OutsideModule);
    Tick();
    runtime.GetContext().Clear();
    StartSeason();
  }

  CanvasControllerPots& Controller() { return Get<CanvasControllerPots>("Canvas"); }
  VotingScreenPots& Voting() { return Get<VotingScreenPots>("votingScreen"); }
  HeadlineAreaPots& Header() { return Get<HeadlineAreaPots>("headlineArea"); }
  PlayerHighlightCard& Highlight() { return *PlayerHighlightCard::Instance(runtime); }
  DataDispatcher& Dispatcher() { return *DataDispatcher::Instance(runtime); }
  DataFetcher& Fetcher() { return *DataFetcher::Instance(runtime); }

  bool InstructionsShown() { return Group("instructionScreen").Alpha() > 0.99f; }
  bool CoverLifted() { return Group("loading").Alpha() == 0.0f; }

  void PicturesArrive() {
    auto background = std::make_shared<platform::Texture2D>(9, 16);
    auto instruction = std::make_shared<platform::Texture2D>(9, 16);
    Dispatcher().BgDownloaded.Raise(background, instruction);
  }
  void FeedArrives(const TargetsDataModel& feed) { Dispatcher().PotsDataModelReceived.Raise(feed); }

  // The season question with `players` named players, `votes[i]` votes each (0 past the list).
  static targets SeasonQuestion(int players, const std::vector<int>& votes = {}) {
    targets target;
    target.targetName = SeasonTargetName;
    target.metaData.gameId = SeasonTarget;
    target.startTime = (Now - 86400 * 100) * 1000;
    target.endTime = (Now + 86400 * 100) * 1000;
    for (int i = 0; i < players; ++i) {
      responses answer;
      answer.response = "r" + std::to_string(i);
      answer.votes = i < static_cast<int>(votes.size()) ? votes[static_cast<std::size_t>(i)] : 0;
      answer.metaData.playerName = "Player " + std::to_string(i);
      answer.metaData.playerNumber = std::to_string(i + 1);
      answer.metaData.playerEnabled = true;
      target.responses.push_back(answer);
    }
    return target;
  }

  // Past the cover and the instructions, on the wheel of a feed of `players` players.
  void ReachTheWheel(int players = 14) {
    StartSeason();
    PicturesArrive();
    FeedArrives(Feed({SeasonQuestion(players)}));
    Settle(1.5);
    Tap("exitInstruction");
    Settle(1);
  }

  // The player index a card shows, -1 for none.
  int Shown(std::size_t j) {
    const auto& model = Voting().CarouselCards.at(j)->CurrentDataModel;
    return model ? std::stoi(model->Name.substr(std::string("Player ").size())) : -1;
  }
};

}  // namespace touchline::testing
