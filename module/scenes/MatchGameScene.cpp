/*
 * Sets up the match game's services and a plain canvas whose status line reports on the data feed.
 * The services come first, because the build then looks up the DataDispatcher instance and
 * subscribes to its target feed. The Back button and the back key share one routine that frees
 * assets and asks the runtime to quit.
 */
#include "module/scenes/MatchGameScene.h"

#include "module/common/Look.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/data/LeaderboardPermission.h"
#include "module/match/ui/ImageDownloader.h"
#include "module/scenes/BackKeyHandler.h"
#include "module/scenes/MatchGameState.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

void BuildMatchGameScene(platform::Runtime& runtime) {
  RegisterMatchGameState(runtime);
  // Each service on an object of its own name, as the dump shows them.
  runtime.CreateObject("Config").AddComponent<Config>();
  runtime.CreateObject("DataFetcher").AddComponent<DataFetcher>();
  runtime.CreateObject("DataDispatcher").AddComponent<DataDispatcher>();
  runtime.CreateObject("LeaderboardPermission").AddComponent<LeaderboardPermission>();
  runtime.CreateObject("ImageDownloader").AddComponent<ImageDownloader>();

  platform::Object& canvas = MakeCanvas(runtime, "Canvas");
  MakeFullScreen(canvas, "Background").AddComponent<platform::Image>().SetColor(Look::Navy);
  MakeText(canvas, "Title", "Guess the first player to score", Look::TitleSize, {960, 200},
           {0, 500})
      .SetStyle(platform::FontStyle::Bold);
  platform::Text& status = MakeText(canvas, "Status", "Loading the match day...", 40, {900, 120});
  platform::Button& back = MakeButton(canvas, "BackButton", "Back", {360, 120}, {0, -780});

  // Until the match screens exist, the canvas tells how far the data has come.
  auto* dispatcher = DataDispatcher::Instance(runtime);
  // The status text owns the subscription, so the handler, which holds a reference to it, ends
  // with it. A feed with three targets shows "3 matches in the feed".
  dispatcher->TargetDataModelReceived.Subscribe(status, [&status](const TargetsDataModel& feed) {
    status.SetText(std::to_string(feed.targets.size()) + " matches in the feed");
  });
  platform::Runtime* rt = &runtime;
  // One closure is copied into both handlers. It captures the pointer by value, so neither copy
  // refers to a local of this function, which has returned by the time a tap arrives.
  auto leave = [rt] {
    rt->ReleaseUnreferencedAssets();
    rt->CollectGarbage();
    rt->RequestQuit();
  };
  back.Clicked.Subscribe(back, leave);
  canvas.AddComponent<BackKeyHandler>().OnBack = leave;
}

}  // namespace touchline::scenes
