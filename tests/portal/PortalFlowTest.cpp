/*
 * Plays the portal flow through the user's own controls: tests open the scene, tap named objects,
 * move the camera or feed planes to the AR session, and let frames run between steps. The results
 * are read from panel alphas, the log, and the gallery, share sheet and link opener, which keep
 * what they were asked to do. A changed configuration document or a server fault has to be in
 * place before the scene opens. Log counts cover everything since the last clear, so a test clears
 * the log just before the action it measures. The last test calls the start-up picture set
 * directly, without a scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "module/match/ui/GameScreen.h"
#include "module/portal/Config.h"
#include "module/portal/ImageDownloader.h"
#include "module/portal/PortalController.h"
#include "module/portal/StartUpPictures.h"
#include "platform/device/LinkOpener.h"
#include "platform/device/PhotoGallery.h"
#include "platform/device/ShareSheet.h"
#include "platform/media/AudioSource.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/PngCodec.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/portal/PortalFlowFixture.h"

namespace touchline::testing {
namespace {

using ARPortalSubmodule::PortalMediator;
using platform::PhotoGallery;

// Reads the file in binary to its end. A file that cannot be opened gives an empty vector rather
// than an error, so callers check the size or the decoded picture before using it.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class PortalFlowTest : public PortalFlowFixture {
 protected:
  // Both references are bound while the fixture is built, which works because the inherited
  // runtime is constructed before the members of this class.
  PhotoGallery& gallery = runtime.GetContext().Get<PhotoGallery>();
  platform::ShareSheet& sheet = runtime.GetContext().Get<platform::ShareSheet>();

  // Taps and then waits 0.6 s, so that a test goes on with the review panel fully faded in and
  // ready for its buttons.
  void Capture() {
    Tap("Capture");
    RunFor(0.6);
  }
  float Alpha(std::string_view panel) { return Find<platform::CanvasGroup>(panel).Alpha(); }
  // This is the alpha of the text itself; its object stays active after the fade out, so activity
  // alone would not tell whether the message can be seen.
  float MessageAlpha() { return Mediator().mediaSavedText->Alpha(); }
  const ARPortalSubmodule::portal& Document() {
    return ARPortalSubmodule::Config::Instance(runtime)->ConfigModel->portal;
  }
  // Back on the capture panel: its fade in has begun and the review panel takes no taps.
  void ExpectBackToCapture() {
    Tick();  // the fades began in the frame of the tap and move from the next
    // Just one frame of the cross-fade has run here, so the two alphas are only known to have left
    // 0 and 1. Tests that need the final values run on for the rest of the fade.
    EXPECT_GT(Alpha("CapturePanel"), 0);
    EXPECT_LT(Alpha("ShareScreen"), 1);
    EXPECT_FALSE(Find<platform::CanvasGroup>("ShareScreen").Interactable());
  }
};

// Compares the screen just before a capture with the file written by it, in an area free of panels
// and again under the capture button, then takes a second photo to see the first one replaced.
TEST_F(PortalFlowTest, ThePhotoIsTheScreensViewWithoutPanelsScreenSizedRgbInThePersistentFolder) {
  OpenToPortal();
  const std::filesystem::path file = data.Path() / "files" / "screenshot.png";
  EXPECT_EQ(Mediator().ScreenShotPath(), file.string());
  ASSERT_NE(Mediator().DynamicRTex(), nullptr);
  EXPECT_EQ(Mediator().DynamicRTex()->Width(), 1080);
  EXPECT_EQ(Mediator().DynamicRTex()->Height(), 1920);
  // The share camera draws into the mediator's own texture, so the size of that texture decides
  // the size of the photo.
  EXPECT_EQ(Mediator().shareTexCam->targetTexture, Mediator().DynamicRTex());

  // The user looks down at the floor: what the screen shows there is the room, still.
  const auto screen = Shot("portal-photo-screen");
  ASSERT_NE(screen, nullptr);
  Capture();
  const auto& photo = Mediator().ScreenshotTex();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->Width(), 1080);
  EXPECT_EQ(photo->Height(), 1920);
  EXPECT_EQ(photo->Format(), platform::TextureFormat::RGB24);
  EXPECT_FALSE(photo->mipChain);
  const std::vector<std::uint8_t> bytes = ReadBytes(file);
  // A PNG starts with an 8-byte signature, then a 4-byte length, a 4-byte chunk type, and 4 bytes
  // each for width and height. That is 24 bytes, which puts the bit depth at index 24 and the
  // colour type at index 25.
  ASSERT_GT(bytes.size(), 26u);
  EXPECT_EQ(bytes[24], 8) << "8 bits a channel";
  EXPECT_EQ(bytes[25], 2) << "RGB without alpha";
  const auto decoded = platform::DecodePng(bytes);
  ASSERT_NE(decoded, nullptr);
  ASSERT_EQ(decoded->Width(), 1080);
  ASSERT_EQ(decoded->Height(), 1920);
  Keep(*decoded, "portal-photo");
  int compared = 0, same = 0;
  // Samples 17 rows (520 to 888) by 28 columns (30 to 1029), 476 points in all. The odd steps
  // spread them over the floor without reading every pixel.
  for (int y = 520; y < 900; y += 23) {
    for (int x = 30; x < 1060; x += 37) {
      const platform::Color32 shown = At(*screen, x, y);
      // Screen shots are read from the bottom row up and the decoded file from the top row down,
      // so y 520 on the screen is row 1399 of the photo.
      const platform::Color32 taken = decoded->GetPixel(x, 1919 - y);
      ++compared;
      // The differences of the three channels are added up, so a total of 6 leaves about 2 steps a
      // channel for rounding.
      same +=
          std::abs(shown.r - taken.r) + std::abs(shown.g - taken.g) + std::abs(shown.b - taken.b) <=
          6;
    }
  }
  // In whole numbers 476 * 98 / 100 is 466, so at least 467 points must match and at most 9 may
  // differ.
  EXPECT_GT(same, compared * 98 / 100) << same << " of " << compared;
  // Where the screen shows the capture button, the photo shows the floor under it.
  const platform::Color32 button = At(*screen, 540, 330),
                          floor = decoded->GetPixel(540, 1919 - 330);
  EXPECT_GT(
      std::abs(button.r - floor.r) + std::abs(button.g - floor.g) + std::abs(button.b - floor.b),
      60);
  // The panel shows the very texture the mediator holds, not a copy loaded back from the file. The
  // fitter gets width over height, 0.5625 here, so the photo is not stretched.
  EXPECT_EQ(Find<platform::RawImage>("ScreenshotImage").Texture(), photo);
  EXPECT_NEAR(Find<platform::AspectRatioFitter>("ScreenshotImage").AspectRatio(), 1080.0f / 1920,
              1e-6f);

  // A second photo replaces the first: one file, the newest.
  Tap("DeleteButton");
  RunFor(0.6);
  // A new direction makes the second photo differ from the first; with the same view, an old file
  // left in place could not be told from a new one.
  Look(-60);  // up at the ceiling
  Capture();
  const auto again = platform::DecodePng(ReadBytes(file));
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->GetPixel(540, 960), decoded->GetPixel(540, 960));
  // The file and the texture in memory are read at the same row without a flip, so this also ties
  // both to the same capture.
  EXPECT_EQ(again->GetPixel(540, 960), Mediator().ScreenshotTex()->GetPixel(540, 960));
  // Counts whatever lies in the folder, so anything else the flow wrote there would fail the test
  // as well.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(files.Folder())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
}

// The message takes 1.5 s in all: 0.25 s fading in, 1 s held and 0.25 s fading out from 1.25 s on.
// The sample times sit just inside or just past these borders.
TEST_F(PortalFlowTest, SavedMessageFadesInForAQuarterStaysASecondAndFadesOutWhileCaptureIsBack) {
  OpenToPortal();
  Capture();
  logged.Clear();
  Tap("SaveButton");
  // Taken before ExpectBackToCapture runs its frame, so that frame counts towards the times below.
  const double tapped = clock.Seconds();
  ExpectBackToCapture();
  ASSERT_EQ(gallery.Saves().size(), 1u);
  EXPECT_EQ(gallery.Saves()[0].album, "ARPortal");
  EXPECT_EQ(gallery.Saves()[0].width, 1080);
  EXPECT_EQ(Mediator().mediaSavedText->Value(), Document().mediaSavedText);
  EXPECT_TRUE(Mediator().mediaSavedText->GetObject().ActiveInHierarchy());

  // Runs frames up to the given time after the tap and then reads the alpha. Time only moves
  // forward, so the calls must come in rising order; asking twice for the same time runs no
  // further frame. The 1e-9 keeps a rounding error from costing an extra frame.
  const auto alphaAt = [&](double seconds) {
    while (clock.Seconds() - tapped < seconds - 1e-9) Tick();
    return MessageAlpha();
  };
  EXPECT_GT(alphaAt(0.1), 0);
  EXPECT_LT(alphaAt(0.1), 1);
  EXPECT_EQ(alphaAt(0.26), 1);
  EXPECT_EQ(alphaAt(1.23), 1) << "held for a second";
  EXPECT_GT(alphaAt(1.4), 0);
  EXPECT_LT(alphaAt(1.4), 1);
  EXPECT_EQ(alphaAt(1.51), 0);
  EXPECT_TRUE(Mediator().mediaSavedText->GetObject().ActiveInHierarchy()) << "stays active";
  EXPECT_EQ(Alpha("CapturePanel"), 1);
  EXPECT_EQ(Alpha("ShareScreen"), 0);
  EXPECT_EQ(Analytics(),
            (std::vector<std::string>{"TrackCustomWithResource AR_PORTAL PHOTO_DOWNLOAD "
                                      "AR_PORTAL_MAIN_CAMERA_VIEW "}));
}

// A gallery that refuses the save or reports it did not take the picture: no "saved" message,
// the review panel stays so the user can try again, and the failure is in the log.
TEST_F(PortalFlowTest, AFailedSaveShowsNoMessageAndKeepsTheReviewPanel) {
  OpenToPortal();
  Capture();
  for (const auto outcome : {PhotoGallery::Outcome::Refused, PhotoGallery::Outcome::NotSaved}) {
    // Set before the tap, since this is the answer the gallery gives to the next save.
    gallery.SetRecordedOutcome(outcome);
    // Cleared for each outcome, so the single error expected below belongs to this save and not to
    // the previous one.
    logged.Clear();
    Tap("SaveButton");
    RunFor(1.5);
    EXPECT_EQ(MessageAlpha(), 0);
    EXPECT_EQ(Alpha("ShareScreen"), 1);
    EXPECT_EQ(Alpha("CapturePanel"), 0);
    EXPECT_TRUE(Find<platform::CanvasGroup>("ShareScreen").Interactable());
    EXPECT_EQ(Lines("[PortalMediator]", platform::Log::Level::Error), 1u);
    EXPECT_TRUE(Analytics().empty()) << "no PHOTO_DOWNLOAD";
  }
  gallery.SetRecordedOutcome(PhotoGallery::Outcome::Saved);
  Tap("SaveButton");
  // 0.3 s lies in the held part of the message, after the fade in ends at 0.25 s and before the
  // fade out starts at 1.25 s.
  RunFor(0.3);
  EXPECT_EQ(MessageAlpha(), 1) << "a later save that works still says so";
}

// Sharing leaves the review panel whether or not there is a file to hand over; only the request
// and the log line differ.
TEST_F(PortalFlowTest, ShareHandsOverThePhotoFileAndWithoutOneOnlyLogs) {
  OpenToPortal();
  Capture();
  Tap("ShareButton");
  ExpectBackToCapture();
  ASSERT_EQ(sheet.Requests().size(), 1u);
  EXPECT_EQ(sheet.Requests()[0].file, Mediator().ScreenShotPath());
  EXPECT_EQ(sheet.Requests()[0].subject, "ARPortal Share!");
  EXPECT_EQ(sheet.Requests()[0].text, "");
  EXPECT_EQ(Lines("Share result: Completed, selected app: recorded", platform::Log::Level::Info),
            1u);

  RunFor(0.6);
  Capture();
  // Takes the photo away behind the flow's back, after the capture wrote it and before the share
  // looks for it.
  std::filesystem::remove(data.Path() / "files" / "screenshot.png");
  Tap("ShareButton");
  ExpectBackToCapture();
  EXPECT_EQ(sheet.Requests().size(), 1u) << "nothing shared";
  EXPECT_EQ(Lines("Error sharing .Try again later", platform::Log::Level::Error), 1u);
}

// Deleting only leaves the review panel. The file stays on disk under its fixed name, and the next
// capture writes over it.
TEST_F(PortalFlowTest, DeleteGoesBackAtOnceAndLeavesTheFileForTheNextCapture) {
  OpenToPortal();
  Capture();
  logged.Clear();
  Tap("DeleteButton");
  ExpectBackToCapture();
  EXPECT_TRUE(files.Exists("screenshot.png"));
  EXPECT_EQ(Analytics(),
            (std::vector<std::string>{"TrackCustomWithResource AR_PORTAL PHOTO_DELETED "
                                      "AR_PORTAL_MAIN_CAMERA_VIEW "}));
}

TEST_F(PortalFlowTest, BookATourIsHiddenFromGenerateUntilACaptureShowsItAsConfigured) {
  // Empties the tour's link and leaves the rest of the document alone. The class [^"]* keeps the
  // match inside one value, so a link such as "cta":"x/tour.html" becomes "cta":"" while links
  // with other endings stay.
  UseDocument([](std::string document) {
    return std::regex_replace(document, std::regex(R"("cta":"[^"]*tour\.html")"), R"("cta":"")");
  });
  OpenToPortal();
  // FindObject answering null is how this test reads that an object is not shown.
  EXPECT_EQ(runtime.FindObject("BookATour"), nullptr);
  EXPECT_NE(runtime.FindObject("WalkThroughText"), nullptr);
  Capture();
  EXPECT_EQ(runtime.FindObject("WalkThroughText"), nullptr);
  ASSERT_TRUE(Document().bookATour.isActive);
  Tap("DeleteButton");
  RunFor(0.6);
  ASSERT_NE(runtime.FindObject("BookATour"), nullptr);
  Tap("BookATour");
  EXPECT_TRUE(runtime.GetContext().Get<platform::LinkOpener>().Opened().empty())
      << "an empty link opens nothing";
  Tap("HeaderSponsor");
  // The list holds the sponsor's link alone, which also shows that the tap on the tour with its
  // empty link added nothing before it.
  EXPECT_EQ(runtime.GetContext().Get<platform::LinkOpener>().Opened(),
            std::vector<std::string>{*Document().sponsor.cta});
  EXPECT_EQ(runtime.FindObject("WalkThroughText"), nullptr) << "hidden for good";
}

// The loading panel waits for the configured count, not for the pictures the document really
// names. With 12 configured and 9 to fetch, the count is never reached, and leaving through the
// back button has to work from there.
TEST_F(PortalFlowTest, TooLargeAPictureCountKeepsTheLoadingPanelWithItsWarningAndBackStillWorks) {
  UseDocument(
      [](std::string document) { return WithValue(document, "totalNumberOfImages", "12"); });
  Open();
  ASSERT_TRUE(RunUntil(
      [&] { return ARPortalSubmodule::ImageDownloader::SeverAssets(runtime).size() == 9; }));
  // Time enough for a loading panel that was going to end to do so, and for the connection warning
  // to be fully faded in.
  RunFor(5);
  EXPECT_EQ(Visible(), std::vector<std::string>{"LoadingScreen"});
  EXPECT_EQ(Find<platform::Text>("InternetWarning").Alpha(), 1);
  EXPECT_EQ(
      Lines("totalNumberOfImages is 12 but 9 start-up pictures", platform::Log::Level::Warning),
      1u);
  Tap("BackButton");
  EXPECT_TRUE(runtime.QuitRequested());
  EXPECT_EQ(Analytics().back(), "PageEnd ");
}

// The opposite case: with a count of 2 the onboarding starts as soon as two pictures are in, and
// the rest arrive behind it.
TEST_F(PortalFlowTest, TooSmallAPictureCountStartsTheOnboardingBeforeEveryPictureIsIn) {
  UseDocument([](std::string document) { return WithValue(document, "totalNumberOfImages", "2"); });
  server::Fault slow;
  slow.kind = server::FaultKind::Delay;
  slow.delay = std::chrono::milliseconds(800);
  // Holding back one picture by 800 ms makes sure that something is still on its way when the
  // onboarding begins, however fast the server is.
  server->SetFault(PicturePath("portal/capture.png"), slow);
  Open();
  // The value -1 means that the splash has not been seen yet. The condition below runs repeatedly
  // and stores the number of pictures only the first time it finds the splash, then keeps waiting
  // until all 9 are in.
  int inWhenStarted = -1;
  ASSERT_TRUE(RunUntil([&] {
    if (Step() == ARPortalSubmodule::OnboardingScreen::Step::Splash && inWhenStarted < 0) {
      inWhenStarted =
          static_cast<int>(ARPortalSubmodule::ImageDownloader::SeverAssets(runtime).size());
    }
    return ARPortalSubmodule::ImageDownloader::SeverAssets(runtime).size() == 9;
  }));
  // Not exactly 2, because several pictures can arrive between two looks at the step.
  EXPECT_GE(inWhenStarted, 2);
  EXPECT_LT(inWhenStarted, 9) << "the slow picture came after the onboarding began";
  EXPECT_EQ(
      Lines("totalNumberOfImages is 2 but 9 start-up pictures", platform::Log::Level::Warning), 1u);
  RunFor(0.2);
  EXPECT_NE(Find<platform::RawImage>("Capture").Texture(), nullptr) << "late pictures still show";
  EXPECT_EQ(Find<platform::RawImage>("Capture").Texture()->name, Document().capture);
}

// The flow's states are the panels it shows; each trigger moves it on as a person sees it.
TEST_F(PortalFlowTest, EachTriggerShowsTheNextStatesPanels) {
  using Panels = std::vector<std::string>;
  // One row of the walk through the flow: the text for a failure message, the action, and the
  // names Visible() must return afterwards, in that order.
  struct Case {
    const char* trigger;
    std::function<void()> act;
    Panels visible;
  };
  const Panels review{"ShareScreen", "ScreenshotImage"};
  const Panels capture{"CapturePanel", "BookATour"};
  // One start-up picture comes from a server that holds it until the test says, so that the
  // loading screen is still up however quickly the others arrive.
  httplib::Client client(server->RootUrl());
  // Fetches the real picture first, so that the held address can serve the same bytes and the flow
  // gets a picture it can decode.
  const auto picture = client.Get(PicturePath("portal/capture.png"));
  ASSERT_TRUE(picture && picture->status == 200);
  const std::string held = Serve("/held/capture.png", picture->body, 200, "image/png");
  Hold("/held/capture.png");
  // The replacement goes into the document as raw JSON, so a text needs its own quotes, unlike the
  // bare numbers passed elsewhere.
  UseDocument(
      [&](std::string document) { return WithValue(document, "capture", "\"" + held + "\""); });
  // The rows build on each other: each action starts from the panels the row before left, so a row
  // cannot be moved or removed alone.
  const Case steps[] = {
      {"scene start", [&] { Open(); }, {"LoadingScreen"}},
      {"start-up pictures in",
       [&] {
         Release("/held/capture.png");
         // A failed ASSERT inside a lambda leaves only the lambda, so the loop below goes on and
         // reports the panels it finds.
         ASSERT_TRUE(
             RunUntil([&] { return Step() == ARPortalSubmodule::OnboardingScreen::Step::Splash; }));
       },
       {"OnboardingScreen", "Splash"}},
      {"3 s of splash", [&] { RunFor(3); }, {"OnboardingScreen", "Instructions"}},
      {"Next", [&] { Tap("NextButton"); }, {"HintScreen"}},
      {"looking at the floor", [&] { FindTheFloor(); }, {"GeneratePanel"}},
      {"generate", [&] { Tap("Generate"); }, {"CapturePanel", "WalkThroughText"}},
      {"a plane after generating",
       [&] {
         // Once the portal stands, a new plane must not bring the generate panel back.
         Session().AddPlane({"late", {{0, 0, 2}, {}}, {1, 1}});
       },
       {"CapturePanel", "WalkThroughText"}},
      {"capture", [&] { Tap("Capture"); }, review},
      {"save", [&] { Tap("SaveButton"); }, capture},
      {"capture again", [&] { Tap("Capture"); }, review},
      {"share", [&] { Tap("ShareButton"); }, capture},
      {"capture a third time", [&] { Tap("Capture"); }, review},
      {"delete", [&] { Tap("DeleteButton"); }, capture},
      {"book a tour", [&] { Tap("BookATour"); }, capture},
  };
  for (const Case& step : steps) {
    step.act();
    // The wait outlasts the 1.5 s of the saved message. It also counts towards the splash, which
    // must still be up after it in the second row.
    RunFor(1.8);  // every fade done, the saved message too
    EXPECT_EQ(Visible(), step.visible) << "after " << step.trigger;
  }
  // One link after the whole walk: none of the other triggers opens anything.
  EXPECT_EQ(runtime.GetContext().Get<platform::LinkOpener>().Opened(),
            std::vector<std::string>{*Document().bookATour.cta});
  Tap("BackButton");
  EXPECT_TRUE(runtime.QuitRequested()) << "back closes the module from any state";
}

// Counts how often the generate panel is asked to show, which its alpha cannot tell, because
// asking again for a panel already up changes nothing on the screen.
TEST_F(PortalFlowTest, EveryPlaneChangeBeforeGeneratingShowsTheGeneratePanelAndNoneAfter) {
  OpenToInstructions();
  Tap("NextButton");
  int shown = 0;
  auto& panel = Find<GameScreen>("GeneratePanel");
  // Subscribed before the first plane is added; a later subscription would miss the first call.
  panel.ShowScreen.Subscribe(panel, [&] { ++shown; });
  platform::ARSession& session = Session();
  session.AddPlane({"table", {{1, 0.7f, 2}, {}}, {0.8f, 0.6f}});
  RunFor(0.1);
  EXPECT_EQ(shown, 1) << "scanning: added";
  // The same id with a new width, 1.2 instead of 0.8, is a change to the known plane and not a
  // second plane.
  session.UpdatePlane({"table", {{1, 0.7f, 2}, {}}, {1.2f, 0.6f}});
  RunFor(0.1);
  EXPECT_EQ(shown, 2) << "ready: updated";
  session.RemovePlane("table");
  RunFor(0.6);
  EXPECT_EQ(shown, 3) << "ready: only removed";
  // The panel stays although the only plane is gone: finding a floor once is enough.
  EXPECT_EQ(Visible(), std::vector<std::string>{"GeneratePanel"});

  Tap("Generate");
  session.AddPlane({"late", {{0, 0, 2}, {}}, {1, 1}});
  // Finding the floor feeds the session again, so both a foreign plane and the usual one are tried
  // after the search has ended.
  FindTheFloor();
  RunFor(0.6);
  EXPECT_EQ(shown, 3) << "the search is over once the portal is generated";
  EXPECT_EQ(Alpha("GeneratePanel"), 0);
}

TEST_F(PortalFlowTest, TheOpenPortalButtonIsPressedForAQuarterSecondBeforeThePortalOpens) {
  OpenToInstructions();
  Tap("NextButton");
  RunFor(0.6);
  FindTheFloor();
  platform::Object* button = runtime.FindObject("OpenPortalButton");
  ASSERT_NE(button, nullptr) << "it stands on the floor once a floor is found";
  // The third child is the cap, the one part that moves, so its local height measures how far the
  // press has come.
  ASSERT_EQ(button->ChildCount(), 3u);
  platform::Transform& cap = button->Child(2).GetTransform();
  const float rest = cap.LocalPosition().y;
  ASSERT_GT(rest, PortalMediator::OpenPortalPressedY);
  const auto& camera = *Mediator().portalController->ARCamera->GetComponent<platform::Camera>();
  // Projects the cap to the screen, so the touch lands on it wherever the camera stands. A z above
  // 0 means that the cap is in front of the camera; behind it, the point would be of no use.
  const platform::Vector3 at = camera.WorldToScreenPoint(cap.Position(), runtime.GetScreen());
  ASSERT_GT(at.z, 0);
  logged.Clear();
  runtime.GetInput().PointerDownAt({at.x, at.y});
  Tick();
  runtime.GetInput().PointerUpAt({at.x, at.y});
  // The press began in the frame just run, which had already moved the clock on by a sixtieth of a
  // second, so that step is taken off again.
  const double pressed = clock.Seconds() - 1.0 / 60;
  RunFor(0.1);
  EXPECT_LT(cap.LocalPosition().y, rest);
  EXPECT_GT(cap.LocalPosition().y, PortalMediator::OpenPortalPressedY);
  EXPECT_TRUE(Analytics().empty()) << "nothing is generated while the button goes down";
  EXPECT_TRUE(button->ActiveSelf());
  while (clock.Seconds() - pressed < PortalMediator::OpenPortalPressSeconds + 1e-9) Tick();
  EXPECT_FLOAT_EQ(cap.LocalPosition().y, PortalMediator::OpenPortalPressedY);
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_TRUE(Mediator().portalController->IsGeneratePortal);
  // The log was cleared after the floor was found, so all three events, the scan's success
  // included, are sent by generating and not by finding the floor.
  EXPECT_EQ(Analytics(),
            (std::vector<std::string>{"TrackCustomWithResource AR_PORTAL SCAN_SUCCEEDED "
                                      "AR_PORTAL_MAIN_CAMERA_VIEW ",
                                      "TrackCustomWithResource AR_PORTAL GENERATE_PORTAL_PROMPT "
                                      "AR_PORTAL_MAIN_CAMERA_VIEW ",
                                      "TrackCustomWithResource AR_PORTAL GENERATE_PORTAL_CLICK "
                                      "AR_PORTAL_MAIN_CAMERA_VIEW "}));
  RunFor(0.6);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"CapturePanel", "WalkThroughText"}));
}

TEST_F(PortalFlowTest, WithoutADomeSizeGenerateShowsTheConfigurationsErrorAndStaysToTryAgain) {
  UseDocument([](std::string document) {
    // The pattern takes the comma after the value too, so the document stays valid JSON without
    // the key.
    return std::regex_replace(document, std::regex("\"skydomeScale\":\"[^\"]*\","), "");
  });
  OpenToInstructions();
  ASSERT_TRUE(Document().skydomeScale.empty());
  Tap("NextButton");
  RunFor(0.6);
  FindTheFloor();
  logged.Clear();
  Tap("Generate");
  RunFor(1);
  EXPECT_EQ(Visible(), std::vector<std::string>{"GeneratePanel"}) << "no capture panel";
  const std::string& word =
      ARPortalSubmodule::Config::Instance(runtime)->ConfigModel->global.errorMessage;
  ASSERT_FALSE(word.empty());
  const platform::Object* error = runtime.FindObject("GenerateError");
  ASSERT_NE(error, nullptr) << "the error is shown";
  EXPECT_EQ(error->Find("Text")->GetComponent<platform::Text>()->Value(), word);
  EXPECT_TRUE(Analytics().empty()) << "nothing was generated";
  EXPECT_FALSE(Mediator().portalController->IsGeneratePortal);
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Error, "skydomeScale"));
  const auto shot = Shot("portal-generate-error");
  ASSERT_NE(shot, nullptr);
  Tap("Generate");  // still there to try again
  // The log was cleared before the first tap, so two errors mean one for each tap: the second
  // really tried again.
  EXPECT_EQ(Lines("skydomeScale", platform::Log::Level::Error), 2u);
}

TEST_F(PortalFlowTest, ThePushButtonAndGenerateWithinAMomentOpenOnePortal) {
  OpenToInstructions();
  Tap("NextButton");
  RunFor(0.6);
  FindTheFloor();
  platform::Object* button = runtime.FindObject("OpenPortalButton");
  ASSERT_NE(button, nullptr);
  const auto& camera = *Mediator().portalController->ARCamera->GetComponent<platform::Camera>();
  const platform::Vector3 at =
      camera.WorldToScreenPoint(button->Child(2).GetTransform().Position(), runtime.GetScreen());
  logged.Clear();
  runtime.GetInput().PointerDownAt({at.x, at.y});
  Tick();
  runtime.GetInput().PointerUpAt({at.x, at.y});
  RunFor(0.05);
  // At 0.05 s the press is far from its end, so two ways to generate are now under way. The tap
  // wins, and the button's later turn must find the portal already made.
  Tap("Generate");  // while the button is still going down
  ASSERT_TRUE(RunUntil([&] { return Lines("PORTAL_GENERATED", platform::Log::Level::Info) > 0; },
                       DecodeBound));
  RunFor(4);  // the pressed button's own turn has long come
  for (const char* sent :
       {"SCAN_SUCCEEDED", "GENERATE_PORTAL_PROMPT", "GENERATE_PORTAL_CLICK", "PORTAL_GENERATED"}) {
    // Exactly one of each; a second portal would repeat them.
    EXPECT_EQ(Lines(sent, platform::Log::Level::Info), 1u) << sent;
  }
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_EQ(Visible(), (std::vector<std::string>{"CapturePanel", "WalkThroughText"}));
}

TEST_F(PortalFlowTest, ADomeVideoPlaysTheBackgroundSoundAtGenerateAndAVideoHotspotFadesItForGood) {
  UseDocument([](std::string document) {
    document = WithValue(document, "isSkydomeVideo", "true");
    // A dome video takes the dome picture out of the set, leaving 8 of the 9. With the count still
    // at 9 the loading panel would never end.
    return WithValue(document, "totalNumberOfImages", "8");  // no dome picture to wait for
  });
  OpenToPortal();
  auto& sound = *Mediator().bgAudio;
  auto& domeVideo = *runtime.FindObject("SkyDome")->GetComponent<platform::VideoPlayer>();
  EXPECT_TRUE(sound.IsPlaying());
  EXPECT_EQ(sound.Volume(), 1);
  ASSERT_TRUE(RunUntil([&] { return domeVideo.IsPlaying(); }, DecodeBound));

  // Through the door, looking at the video hotspot on the horizon ahead, and touching it.
  Look(0);
  WalkTo({0, platform::ARSession::StandingHeight, 3.7f});
  RunFor(0.3);
  Look(12, {0, platform::ARSession::StandingHeight, 3.7f});
  RunFor(0.1);
  HoldCentre();
  ASSERT_EQ(Lines("AR_PORTAL_VIDEO", platform::Log::Level::Info), 1u) << "the video hotspot opened";
  RunFor(0.2);
  // The first look at 0.2 s falls in the middle of the fade, the second at 0.55 s after its end.
  EXPECT_GT(sound.Volume(), 0);
  EXPECT_LT(sound.Volume(), 1);
  RunFor(0.35);
  EXPECT_EQ(sound.Volume(), 0);
  RunFor(2);
  EXPECT_EQ(sound.Volume(), 0) << "nothing turns it up again";
}

// The dome surrounds the user from the moment the portal stands, but outside the portal world
// only the part seen through the door is there to touch.
TEST_F(PortalFlowTest, AHotspotAnswersFromInsideAndNotOnTheRoomsWallOutside) {
  OpenToPortal();
  const ARPortalSubmodule::hotspotComponent page = Document().hotspots[2];
  ASSERT_EQ(page.contentType, "website");
  auto& links = runtime.GetContext().Get<platform::LinkOpener>();
  // Aims at the same point of the dome as the later attempt from inside, so only the user's place
  // differs between the two.
  LookAtTheDome(page.u, page.v);
  HoldCentre();
  EXPECT_TRUE(links.Opened().empty());
  EXPECT_EQ(Lines("QXURL_LAUNCH", platform::Log::Level::Info), 0u);
  EXPECT_EQ(runtime.FindObject("HotspotPanel"), nullptr);

  Look(0);
  WalkTo({0, platform::ARSession::StandingHeight, 3.7f});
  // Makes sure the walk really crossed the door before the hotspot is tried again.
  EXPECT_EQ(Lines("PORTAL_ENTER", platform::Log::Level::Info), 1u);
  LookAtTheDome(page.u, page.v);
  HoldCentre();
  EXPECT_EQ(links.Opened(), std::vector<std::string>{*page.websiteURL});
  EXPECT_EQ(Lines("QXURL_LAUNCH", platform::Log::Level::Info), 1u);
}

// The document as served has a dome picture, and the sound belongs to dome videos only, so its
// clip is not loaded at all.
TEST_F(PortalFlowTest, ADomePictureLeavesTheBackgroundSoundOff) {
  OpenToPortal();
  RunFor(1);
  EXPECT_FALSE(Mediator().bgAudio->IsPlaying());
  EXPECT_EQ(Mediator().bgAudio->Clip(), nullptr) << "not even fetched";
}

// Seven pictures are named at first, but "h" serves both headline and capture and the empty door
// is skipped, which leaves six. The hotspot switch adds "spot" from the image hotspot and leaves
// out the video's; the dome video switch then removes "sky".
TEST(StartUpPicturesTest, TheSetFollowsTheDomeAndHotspotSwitchesAndCountsEachPictureOnce) {
  ARPortalSubmodule::portal document;
  document.sponsor.url = "s";
  document.headline = "h";
  document.generate = "g";
  document.capture = "h";  // the same picture twice
  document.portalDoor = "";
  document.skydomeImage = "sky";
  document.splash.url = "splash";
  document.instructions.url = "steps";
  ARPortalSubmodule::hotspotComponent picture, video;
  picture.contentType = "image";
  picture.imageURL = "spot";
  video.contentType = "video";
  video.imageURL = "not-a-picture-hotspot";
  document.hotspots = {picture, video};
  using Set = std::set<std::string>;
  EXPECT_EQ(StartUpPictures(document), (Set{"g", "h", "s", "sky", "splash", "steps"}));
  document.isHotSpots = true;
  EXPECT_EQ(StartUpPictures(document), (Set{"g", "h", "s", "sky", "splash", "spot", "steps"}));
  document.isSkydomeVideo = true;
  EXPECT_EQ(StartUpPictures(document), (Set{"g", "h", "s", "splash", "spot", "steps"}));
}

}  // namespace
}  // namespace touchline::testing
