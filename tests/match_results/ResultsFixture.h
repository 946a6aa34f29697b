#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "module/match/data/DataFetcher.h"
#include "module/match/data/TeamLogoUrl.h"
#include "module/match/ui/AllResultCarousel.h"
#include "module/match/ui/MatchCardView.h"
#include "module/match/ui/MultipleWinnerView.h"
#include "module/match/ui/PrizePopupView.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/match_shell/ShellFixture.h"

namespace touchline::testing {

// One response of a test match.
struct Player {
  std::string name;
  int votes = 0;
  bool correct = false;
};

// The match game's scene on the results home: the configuration with the card texts, and
// feeds of matches whose players, votes and winners the test chooses.
class ResultsFixture : public ShellFixture {
 protected:
  static constexpr const char* LogoPrefix = "http://127.0.0.1:1/logos/";
  static constexpr const char* SeveralWinnersIcon = "http://127.0.0.1:1/several.png";

  void SetUp() override {
    ShellFixture::SetUp();
    settings.logoPrefix = LogoPrefix;
    settings.multipleWinnersIconUrl = SeveralWinnersIcon;
  }

  // The scene started, the configuration in with the cards' texts, the tutorial seen.
  void StartResults(int updatePrizeInterval = 10) {
    preferences->SetInt("tutorial_complete", 0);
    StartScene();
    Config& config = *Config::Instance(runtime);
    ConfigArrives();
    TarnsPredictor& texts = config.ConfigModel->tarnsPredictor;
    texts.vs = "vs";
    texts.at = "@";
    texts.yourPrediction = "Your prediction: ";
    texts.didNotPredict = "You did not predict this match";
    texts.prizeTitleText = "Congratulations!";
    texts.updatePrizeInterval = updatePrizeInterval;
    config.ConfigReady.Raise();
  }

 public:
  // A match `state` against the fixed now; the first response is "<name>-r0" and so on.
  static targets Game(const std::string& name, MatchState state, std::vector<Player> players = {},
                      std::string home = "HRB", std::string away = "KST") {
    targets target = Match(name, state);
    target.metaData.homeTeam = std::move(home);
    target.metaData.awayTeam = std::move(away);
    if (!players.empty()) target.responses.clear();
    for (std::size_t i = 0; i < players.size(); ++i) {
      responses answer;
      answer.response = name + "-r" + std::to_string(i);
      answer.votes = players[i].votes;
      answer.metaData.playerName = players[i].name;
      answer.metaData.playerNumber = std::to_string(7 + i);
      answer.metaData.playerPosition = "Forward";
      answer.metaData.playerImage = "http://127.0.0.1:1/headshots/" + answer.response + ".png";
      answer.metaData.playerEnabled = true;
      answer.metaData.correct = players[i].correct;
      target.responses.push_back(answer);
    }
    return target;
  }
  // `count` finished matches "m0", "m1", ..., each with one winner.
  static std::vector<targets> FinishedGames(int count) {
    std::vector<targets> games;
    for (int i = 0; i < count; ++i) {
      games.push_back(Game("m" + std::to_string(i), MatchState::Finished,
                           {{"Ada Winner", 10, true}, {"Bo Loser", 5, false}}));
    }
    return games;
  }

 protected:
  // The object a reference leads to, which the scene must have.
  template <class T>
  static T& Must(T* found) {
    if (found == nullptr) {
      ADD_FAILURE() << "missing scene part";
      std::abort();
    }
    return *found;
  }
  AllResultCarousel& Carousel() { return *AllResultCarousel::Instance(runtime); }
  MatchCardView& Card(std::size_t slot) { return *Results().CarouselCards.at(slot); }
  // The target each shown slot shows, by slot; "" for a slot that is off.
  std::vector<std::string> SlotTargets() {
    std::vector<std::string> shown;
    for (MatchCardView* card : Results().CarouselCards) {
      shown.push_back(card->GetObject().ActiveSelf() && card->CurrentDataModel
                          ? card->CurrentDataModel->TargetName
                          : "");
    }
    return shown;
  }
  static std::string Value(const platform::Text* text) {
    return text != nullptr && text->GetObject().ActiveInHierarchy() ? text->Value() : "<hidden>";
  }

  // A picture in the dispatcher's lookup, as a download would leave it.
  std::shared_ptr<platform::Texture2D> Arrives(const std::string& url) {
    auto texture = std::make_shared<platform::Texture2D>(4, 4);
    DataDispatcher::UltimateHeadshotLookup(runtime)[url] = texture;
    return texture;
  }
  static std::string Logo(const std::string& code) { return TeamLogoUrl(LogoPrefix, code); }

  // Counts the prize requests the cards raise, by target.
  std::vector<std::string> prizeRequests;
  void CountPrizeRequests() {
    DataFetcher::Instance(runtime)->GetUserPrizes.Subscribe(
        Results(), [this](const std::string& target) { prizeRequests.push_back(target); });
  }
};

}  // namespace touchline::testing
