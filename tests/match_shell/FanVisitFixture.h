#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "module/match/ui/ImageDownloader.h"
#include "tests/match_shell/ServedShellFixture.h"
#include "tests/match_shell/ShellFixture.h"
#include "tests/support/ServerRequests.h"

namespace touchline::testing {

// The server's match in progress.
constexpr const char* LiveMatch = "match-07";

// The match game's scene against a reference server of its own, met as a fan meets it: the
// tutorial seen, the server's match in progress live or just ended.
class FanVisitFixture : public ServedShellFixture<ShellFixture> {
 protected:
  void SetUp() override {
    ServedShellFixture::SetUp();
    preferences->SetInt("tutorial_complete", 0);
  }

  // One of the server's seeded fans, whose votes give a history and a score.
  void BeASeededFan() {
    preferences->SetString("username", "Seeded Fan");
    preferences->SetString("email", "fan01@fans.invalid");
    preferences->SetString("vorn_id", "fan-01");
  }

  bool CoverLifted() { return Group("blackLoading").Alpha() == 0.0f; }
  // The start's own pictures are in, so that nothing of the start is still arriving (or
  // logging) when a test's own steps begin.
  bool StartUpPicturesIn() {
    const ImageDownloader* downloader = ImageDownloader::Instance(runtime);
    return downloader != nullptr && downloader->ImageDownloaded >= downloader->TotalImages;
  }

  // In live mode on the voting screen of the server's match in progress.
  void StartLive() {
    StartScene();
    ASSERT_TRUE(
        Await([&] { return Controller().IsGameLive && CoverLifted() && StartUpPicturesIn(); }));
    Settle();
    ASSERT_EQ(Voting().targetName, LiveMatch);
  }
  // In post mode on the results: the match in progress has just ended.
  void StartPost() {
    ASSERT_TRUE(ServerRequests(*server).FinishMatch(LiveMatch, R"(["hrb-07"])"));
    StartScene();
    ASSERT_TRUE(Await([&] {
      return Controller().currentTargetsDataModel && CoverLifted() && StartUpPicturesIn();
    }));
    Settle(CanvasController::LoadingFadeSeconds);
    ASSERT_FALSE(Controller().IsGameLive);
    ASSERT_EQ(ShownScreens(), (std::set<MotmScreen>{MotmScreen::AllResult}));
  }
  // This visit ends and the module starts again on the same stores.
  void Restart() {
    runtime.LoadSceneNow(scenes::OutsideModule);
    Tick();
    runtime.GetContext().Clear();
  }

  int Served(std::string_view prefix) const {
    EXPECT_TRUE(server->AwaitLoggedRequests());
    int count = 0;
    for (const auto& line : serverLines.Lines()) count += line.message.starts_with(prefix) ? 1 : 0;
    return count;
  }
};

}  // namespace touchline::testing
