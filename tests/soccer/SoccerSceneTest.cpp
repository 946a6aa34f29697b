// The soccer scene as the module opens it, against the reference server on loopback.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "module/common/Settings.h"
#include "module/scenes/SceneCatalog.h"
#include "module/soccer/CamLook.h"
#include "module/soccer/GoalKeeperMove.h"
#include "module/soccer/LeaderBoardRow.h"
#include "module/soccer/LeaderBoardScreen.h"
#include "platform/storage/Stores.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "server/ReferenceServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

// The path on which a test plants a fault, so that the scene's leaderboard request gets a bad
// answer.
constexpr const char* SoccerBoardPath = "/season/argame2/scores/leaderboard/soccerar";

class SoccerSceneTest : public RuntimeFixture {
 protected:
  // Declared before the server because members are destroyed in reverse order: the server goes
  // first, while its data folder and the log it points to still exist.
  TempFolder serverFolder, storeFolder;
  platform::Log serverLog;
  std::unique_ptr<server::ReferenceServer> server;

  void SetUp() override {
    server::ServerOptions options;
    options.dataDir = serverFolder.Path();
    // A fixed seed, so that runs start from the same server data.
    options.seed = 1;
    options.log = &serverLog;
    std::string error;
    server = server::ReferenceServer::Start(options, &error);
    ASSERT_TRUE(server) << error;

    auto& stores = runtime.GetContext().Get<platform::Stores>();
    stores.preferences = platform::PreferenceStore::Open(storeFolder.Path(), &error);
    stores.saves = platform::SaveStore::Open(storeFolder.Path(), &error);
    ASSERT_TRUE(stores.preferences && stores.saves) << error;
    // The stored identity and the server address below have to be in place before Open loads the
    // scene.
    stores.preferences->SetString("vorn_id", "fan-01");
    stores.preferences->SetString("email", "fan01@fans.invalid");
    runtime.GetContext().Get<Settings>() = Settings::ForServerRoot(server->RootUrl());
    scenes::RegisterModuleScenes(runtime);
  }

  void TearDown() override {
    if (HasFailure()) {
      // Printed before the base class tears the runtime down, and only for a failed test, to keep
      // passing runs quiet.
      for (const auto& line : logged.Lines()) std::cerr << "  log: " << line.message << "\n";
    }
    RuntimeFixture::TearDown();
  }

  void Open() {
    runtime.LoadSceneNow(scenes::Soccer);
    Tick();
    // Looked up again on each Open, because a test may load the scene more than once and the old
    // pointer belongs to the earlier scene.
    screen = &Find<LeaderBoardScreen>("LeaderBoardScreen");
  }

  // A component the scene must have.
  template <class T>
  T& Find(std::string_view objectName) const {
    platform::Object* object = runtime.FindObject(objectName);
    T* found = object ? object->GetComponent<T>() : nullptr;
    if (found == nullptr) {
      std::cerr << "the scene has no " << objectName << "\n";
      // A reference cannot report "not found", and a fatal assertion needs a void function, so the
      // run ends here with the object's name in the output.
      std::abort();
    }
    return *found;
  }

  std::vector<std::string> RowNames() const {
    std::vector<std::string> names;
    for (platform::Object* row : screen->leaderBoardRowParent->Children()) {
      const auto* texts = row->GetComponent<LeaderBoardRow>();
      // Rows replaced in this frame are still children, so they are skipped; counting them would
      // mix old names with new ones.
      if (row->IsDestroyed() || texts == nullptr || texts->UserName == nullptr) continue;
      names.push_back(texts->UserName->Value());
    }
    return names;
  }

  LeaderBoardScreen* screen = nullptr;
};

TEST_F(SoccerSceneTest, TheServersBoardReplacesTheSampleRowsBestFirst) {
  Open();
  // One frame after loading, the answer has not been shown yet and the sample rows are still
  // there.
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"username1", "username2"}));

  // More than two rows is the sign that the board has arrived, as there are two sample rows.
  ASSERT_TRUE(RunUntil([&] { return RowNames().size() > 2; }));
  const std::vector<std::string> names = RowNames();
  ASSERT_EQ(names.size(), screen->leaderDatas.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(i);
    const LeaderData& data = screen->leaderDatas[i];
    EXPECT_EQ(data.Rank, static_cast<int>(i) + 1);
    EXPECT_EQ(names[i], data.Name);
    EXPECT_FALSE(data.Name.empty());
    EXPECT_NE(data.Name, "username1");
    if (i > 0) {
      // Equal scores are allowed next to each other; a higher score further down is not.
      EXPECT_LE(data.Score, screen->leaderDatas[i - 1].Score);
    }
  }
}

TEST_F(SoccerSceneTest, AFailedOrBrokenAnswerKeepsTheSampleRows) {
  for (server::FaultKind kind : {server::FaultKind::Status, server::FaultKind::Malformed}) {
    server::Fault fault;
    fault.kind = kind;
    // Planted before Open, because the scene sends its request once it runs.
    server->SetFault(SoccerBoardPath, fault);
    // An error left from the first round would end the wait of the second one too early.
    logged.Clear();
    Open();
    ASSERT_TRUE(RunUntil([&] { return logged.Contains(platform::Log::Level::Error, "soccer"); }))
        << server::FaultKindName(kind);
    // One more frame, so that a change of rows following the error would still be seen.
    Tick();
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"username1", "username2"}));
  }
}

TEST_F(SoccerSceneTest, PlayAgainRestartsTheKeeperAndBackQuitsToTheHost) {
  Open();
  GoalKeeperMove* keeper = &Find<GoalKeeperMove>("GoalKeeper");
  CamLook* look = &Find<CamLook>("Main Camera");
  RunFor(2.5);
  // Moves start at about 0, 1 and 2 seconds, which makes three by now.
  EXPECT_GE(keeper->MovesStarted(), 3);
  EXPECT_NE(keeper->Target(), 0);

  const int moves = keeper->MovesStarted();
  Find<platform::Button>("PlayAgainButton").Clicked.Raise();
  // Checked without a frame in between: the click restarts the keeper directly, and the restart
  // counts as one new move.
  EXPECT_EQ(keeper->MovesStarted(), moves + 1);
  EXPECT_TRUE(keeper->EasedMove());
  EXPECT_EQ(keeper->GetTransform().LocalPosition().z, 0);

  // The scene's camera turns with the mouse.
  runtime.GetInput().MoveMouse({40, 0});
  Tick();
  // The first frame reads the motion and the second one turns the camera.
  Tick();
  EXPECT_GT(look->mouselook.y, 0);

  // Checked before the click as well, so that the request seen afterwards comes from the Back
  // button.
  EXPECT_FALSE(runtime.QuitRequested());
  Find<platform::Button>("BackButton").Clicked.Raise();
  EXPECT_TRUE(runtime.QuitRequested());
}

}  // namespace
}  // namespace touchline::testing
