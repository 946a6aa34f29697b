/*
 * Assembles the match game's scene in one pass. It registers the state sections, creates the
 * service components, then fills one canvas with screens, popups and two start-up covers. The
 * CanvasController on the canvas receives weak references to the screens and covers as they are
 * made, and works with them from then on. Creation order matters twice: later children are drawn
 * over earlier ones, and some builders need a screen made before them.
 */
#include "module/match/scene/MatchGameScene.h"

#include <memory>

#include "module/common/Look.h"
#include "module/common/Settings.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/data/LeaderboardPermission.h"
#include "module/match/scene/MatchGameState.h"
#include "module/match/scene/MatchHeader.h"
#include "module/match/scene/MatchScreens.h"
#include "module/match/scene/ResultsPopupsLayout.h"
#include "module/match/scene/ResultsScreenLayout.h"
#include "module/match/ui/AllResultScreen.h"
#include "module/match/ui/CanvasController.h"
#include "module/match/ui/HeadlineArea.h"
#include "module/match/ui/ImageDownloader.h"
#include "module/match/ui/InstructionScreen.h"
#include "module/match/ui/LeaderboardScreen.h"
#include "module/match/ui/LoadingScreen.h"
#include "module/match/ui/RewardsScreen.h"
#include "module/match/ui/VotingScreen.h"
#include "module/scenes/SceneKit.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;

namespace {

// The box is 984 by 160 and y counts from the centre, with negative values lower down.
platform::Text& MakeCentredLine(Object& parent, std::string name, std::string text, int size,
                                platform::Color colour, bool bold, float y) {
  platform::Text& line =
      MakeText(parent, std::move(name), std::move(text), size, {984, 160}, {0, y});
  line.SetColor(colour);
  line.SetStyle(bold ? platform::FontStyle::Bold : platform::FontStyle::Normal);
  return line;
}

// A full-screen layer that catches taps, so nothing under it can be pressed while it is up; the
// canvas group lets the controller fade it with its contents.
platform::CanvasGroup& MakeCover(Object& canvas, std::string name, platform::Color colour) {
  Object& object = MakeFullScreen(canvas, std::move(name));
  Paint(object, colour, true);
  return object.AddComponent<platform::CanvasGroup>();
}

}  // namespace

void BuildMatchGameScene(platform::Runtime& runtime) {
  RegisterMatchGameState(runtime);
  // Each service on an object of its own name, as the dump shows them.
  runtime.CreateObject("Config").AddComponent<Config>();
  runtime.CreateObject("DataFetcher").AddComponent<DataFetcher>();
  runtime.CreateObject("DataDispatcher").AddComponent<DataDispatcher>();
  runtime.CreateObject("LeaderboardPermission").AddComponent<LeaderboardPermission>();
  runtime.CreateObject("ImageDownloader").AddComponent<ImageDownloader>();

  // Drawn in child order: the screens, the header over them, the popups, then the start-up
  // covers over everything.
  Object& canvas = MakeCanvas(runtime, "Canvas");
  // Added before the screens exist, so its references are empty until the lines below set them.
  auto& controller = canvas.AddComponent<CanvasController>();
  Paint(MakeFullScreen(canvas, "Background"), Look::Navy);

  AllResultScreen& results = BuildAllResultScreen(canvas);
  controller.allresultScreen = MakeWeak(results);
  VotingScreen& voting = BuildVotingScreen(canvas);
  // The voting screen needs the results screen, which is therefore built first.
  voting.allResultScreen = controller.allresultScreen;
  controller.votingScreen = MakeWeak(voting);
  controller.leaderboardScreen = MakeWeak(BuildLeaderboardScreen(canvas));
  controller.rewardsScreen = MakeWeak(BuildRewardsScreen(canvas));
  // The sponsor link is read from the settings once, here; a later change to the setting does not
  // reach the built screen.
  controller.instructionScreen =
      MakeWeak(BuildInstructionScreen(canvas, runtime.GetContext().Get<Settings>().sponsorLinkUrl));
  controller.headlineArea = MakeWeak(BuildHeadlineArea(canvas));
  BuildPrefrencesPopUpScreen(canvas);
  // Takes the results screen itself, a second reason to build that screen early.
  BuildResultsPopups(canvas, results);

  // The black cover waits for the configuration and warns when that takes long; the loading
  // overlay over it always lifts 1.25 s after the start.
  platform::CanvasGroup& blackLoading = MakeCover(canvas, "blackLoading", Look::DeepNavy);
  Object& cover = blackLoading.GetObject();
  // The crest stays where the loading overlay has it, and the lines sit below the overlay's
  // texts, so the overlay's fade shows no two texts over each other.
  MakeImage(cover, "crest", "crest", {320, 380}, {0, 330});
  MakeCentredLine(cover, "loadingText", "Loading the match day...", Look::BodySize, Look::White,
                  false, -320);
  // Starts fully transparent; LoadingScreen gets the reference through which it can make the
  // warning visible.
  platform::Text& warning =
      MakeCentredLine(cover, "internetWarning", "Check your internet connection", Look::BodySize,
                      Look::Red.WithAlpha(0), true, -440);
  cover.AddComponent<LoadingScreen>().internetWarning = MakeWeak(warning);
  controller.blackLoading = MakeWeak(blackLoading);

  // Added after the black cover and so drawn over it. Its crest has the same size and position,
  // which keeps the picture still while this layer fades.
  platform::CanvasGroup& loading = MakeCover(canvas, "loading", Look::Navy);
  MakeImage(loading.GetObject(), "crest", "crest", {320, 380}, {0, 330});
  // Title and caption lie 160 apart (-20 and -180), exactly one box height, so their boxes meet
  // without overlapping.
  MakeCentredLine(loading.GetObject(), "title", "Guess the first player to score", Look::TitleSize,
                  Look::White, true, -20);
  MakeCentredLine(loading.GetObject(), "caption", "Match day", Look::HeadingSize, Look::Gold, true,
                  -180);
  controller.loading = MakeWeak(loading);

  // The controller takes over this shared reference to the font.
  auto font = std::make_shared<platform::Font>("DejaVu Sans");
  font->name = "DejaVu Sans";
  controller.tarnPredictorFont = std::move(font);
}

}  // namespace touchline::scenes
