#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "module/match/ui/GameScreen.h"
#include "module/soccer/LeaderBoardModel.h"
#include "platform/runtime/Event.h"

namespace touchline::platform {
class Object;
class Runtime;
}  // namespace touchline::platform

namespace touchline {

// The soccer game's leaderboard: rows of rank, name and score made from a row template under a
// container. It shows two sample rows from its start until a model arrives.
class LeaderBoardScreen : public GameScreen {
 public:
  // Makes one row: an object with a LeaderBoardRow.
  using RowTemplate = std::function<platform::Object&(platform::Runtime&)>;

  platform::Event<> Back;
  platform::Event<const LeaderBoardModel&> SetLeaderBoardScreen;
  platform::Event<> PlayAgain;
  std::vector<LeaderData> leaderDatas;
  RowTemplate leaderBoardRow;
  platform::Object* leaderBoardRowParent = nullptr;

  // What the screen shows when it starts.
  static LeaderBoardModel SampleModel();

  void OnClickBack() { Back.Raise(); }
  void OnClickPlayAgain() { PlayAgain.Raise(); }

  std::string_view TypeName() const override { return "LeaderBoardScreen"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;

 private:
  void Fill(const LeaderBoardModel& model);
};

}  // namespace touchline
