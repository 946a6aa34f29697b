/*
 * Shows a leaderboard model as a list of row objects. Models arrive through the
 * SetLeaderBoardScreen event, which Start subscribes to Fill before raising the sample on it, so
 * sample and later models take the same path. Each model replaces the previous rows and
 * leaderDatas as a whole.
 */
#include "module/soccer/LeaderBoardScreen.h"

#include <string>

#include "module/soccer/LeaderBoardRow.h"
#include "platform/json/StateWriter.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Text.h"

namespace touchline {

LeaderBoardModel LeaderBoardScreen::SampleModel() {
  LeaderBoardModel model;
  model.LeaderDatas.push_back({1, "username1", 12});
  model.LeaderDatas.push_back({2, "username2", 12});
  return model;
}

void LeaderBoardScreen::Start() {
  leaderDatas.clear();
  SetLeaderBoardScreen.Subscribe(*this, [this](const LeaderBoardModel& model) { Fill(model); });
  SetLeaderBoardScreen.Raise(SampleModel());
}

void LeaderBoardScreen::Fill(const LeaderBoardModel& model) {
  // Kept before the scene check, so WriteState reports the model even when no rows can be made.
  leaderDatas = model.LeaderDatas;
  if (leaderBoardRowParent == nullptr || !leaderBoardRow) {
    GetLog().Error("[LeaderBoardScreen] no row template or row container in the scene");
    return;
  }
  platform::Runtime& runtime = GetRuntime();
  // The old rows go first, otherwise each model would add its rows below the last one's.
  for (platform::Object* row : leaderBoardRowParent->Children()) runtime.Destroy(*row);

  for (const LeaderData& data : leaderDatas) {
    platform::Object& made = runtime.Instantiate(leaderBoardRow, leaderBoardRowParent);
    auto* row = made.GetComponent<LeaderBoardRow>();
    // Every row comes from the same template, so filling stops here, and the object just made is
    // removed rather than left blank.
    if (row == nullptr) {
      GetLog().Error("[LeaderBoardScreen] the row template has no LeaderBoardRow");
      runtime.Destroy(made);
      return;
    }
    if (row->Rank) row->Rank->SetText(std::to_string(data.Rank) + ". ");
    if (row->UserName) row->UserName->SetText(data.Name);
    if (row->Score) row->Score->SetText(std::to_string(data.Score));
  }
}

void LeaderBoardScreen::WriteState(platform::StateWriter& writer) const {
  writer.BeginArray("leaderDatas");
  for (const LeaderData& data : leaderDatas) {
    writer.BeginElementObject();
    writer.Field("Rank", data.Rank);
    writer.Field("Name", data.Name);
    writer.Field("Score", data.Score);
    writer.End();
  }
  writer.End();
}

}  // namespace touchline
