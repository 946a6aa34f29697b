/*
 * Requests pictures from the reference server and checks what ImageDownloader stores, counts and
 * announces. A decoded picture goes into the lookup kept with the runtime and raises the count;
 * the count is then compared with TotalImages, and the first check that finds it reached raises
 * AllImagesDownloaded. Fetch waits for a request to finish, while Request leaves it running so
 * that a test can step through frames or destroy the scene in between.
 */
#include "module/match/ui/ImageDownloader.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/match_ui/ImageFixture.h"

namespace touchline::testing {
namespace {

using server::Fault;
using server::FaultKind;

class ImageDownloaderTest : public ImageFixture {
 protected:
  int allDownloaded = 0;

  void SetUp() override {
    ImageFixture::SetUp();
    downloader.AllImagesDownloaded.Subscribe(scene, [this] { ++allDownloaded; });
  }

  void ConfigureTotal(int total) {
    ConfigModel model;
    // The model is stored before ConfigReady is raised, since the new total is taken over during
    // that event.
    model.tarnsPredictor.totalNumberOfImages = total;
    config.ConfigModel = model;
    config.ConfigReady.Raise();
  }
  std::size_t AllDownloadedLines() const {
    std::size_t count = 0;
    for (const auto& line : logged.Lines()) {
      count += line.message == ImageDownloader::AllDownloadedMessage ? 1 : 0;
    }
    return count;
  }
};

TEST_F(ImageDownloaderTest, ConfigurationReplacesTheDefaultTotal) {
  EXPECT_EQ(downloader.TotalImages, 6);
  ConfigureTotal(3);
  EXPECT_EQ(downloader.TotalImages, 3);
}

TEST_F(ImageDownloaderTest, UrlAlreadyInTheLookupCountsNothingButStillMakesTheCompletionCheck) {
  const std::string url = Picture("prize-grand.png");
  ConfigureTotal(2);
  Fetch(url);
  // One of two pictures is there, so the check after this download does not complete.
  ASSERT_EQ(downloader.ImageDownloaded, 1);
  EXPECT_EQ(allDownloaded, 0);

  // A download now would fail to decode and skip the check, so the event proves there was none.
  server->SetFault(PicturePath("prize-grand.png"), Fault{FaultKind::Drop});
  // Lowered by hand so that the count of 1 already suffices and the next check must raise the
  // event.
  downloader.TotalImages = 1;
  Fetch(url);
  EXPECT_EQ(downloader.ImageDownloaded, 1);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(allDownloaded, 1);
  EXPECT_EQ(AllDownloadedLines(), 1u);

  Fetch(url);
  EXPECT_EQ(allDownloaded, 1) << "raised at most once";
  EXPECT_EQ(AllDownloadedLines(), 1u);
}

TEST_F(ImageDownloaderTest, ZeroConfiguredImagesCompleteAtTheFirstCheckTwoFramesAfterAnEmptyUrl) {
  // With a total of 0 the count of 0 is enough, so the first check made raises the event.
  ConfigureTotal(0);
  const platform::TaskId absent = Request(std::nullopt);
  Tick();
  Tick();
  EXPECT_TRUE(Finished(absent));
  EXPECT_EQ(allDownloaded, 0) << "an absent URL ends without the check";

  const platform::TaskId empty = Request(std::string());
  Tick();
  EXPECT_EQ(allDownloaded, 0) << "an empty URL waits a second frame";
  Tick();
  EXPECT_TRUE(Finished(empty));
  EXPECT_EQ(allDownloaded, 1);
  EXPECT_EQ(downloader.ImageDownloaded, 0);
  EXPECT_TRUE(Lookup().empty());
}

TEST_F(ImageDownloaderTest, BodyThatDoesNotDecodeIsNeitherStoredNorCountedNorChecked) {
  ConfigureTotal(0);  // any completion check would raise the event
  struct Case {
    const char* name;
    std::string picture;
    std::optional<Fault> fault;
  };
  const Case cases[] = {
      {"unknown picture, 404 error page", "no-such-picture.png", std::nullopt},
      {"503 error page", "sponsor.png", Fault{FaultKind::Status}},
      {"200 with a cut, junk-ended body", "sponsor.png", Fault{FaultKind::Malformed}},
      {"connection closed halfway", "sponsor.png", Fault{FaultKind::Truncate}},
      {"connection closed before the body", "sponsor.png", Fault{FaultKind::Drop}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Several cases share one picture, so the fault of the previous one has to go first.
    server->ClearFaults();
    if (c.fault) server->SetFault(PicturePath(c.picture), *c.fault);
    Fetch(Picture(c.picture));
    EXPECT_TRUE(Lookup().empty());
    EXPECT_EQ(downloader.ImageDownloaded, 0);
    EXPECT_EQ(announced, 0);
    EXPECT_EQ(allDownloaded, 0);
  }

  server->ClearFaults();
  Fetch(Picture("sponsor.png"));
  // The count of 1 completes a total of 0, so a count above the total passes the check as well.
  EXPECT_EQ(downloader.ImageDownloaded, 1) << "a failed URL is not barred from a later request";
  EXPECT_EQ(allDownloaded, 1);
}

TEST_F(ImageDownloaderTest, RequestOutlivingItsDownloaderTouchesNothing) {
  Fault slow{FaultKind::Delay};
  slow.delay = std::chrono::milliseconds(200);
  server->SetFault(PicturePath("sponsor.png"), slow);
  // The request runs on the caller's object, outside the scene, so it goes on while the answer is
  // delayed and ends after the downloader is gone.
  const platform::TaskId id = Request(Picture("sponsor.png"));
  Tick();
  runtime.Destroy(scene);
  Tick();
  ASSERT_TRUE(RunUntil([&] { return Finished(id); }));
  EXPECT_TRUE(Lookup().empty());
}

TEST_F(ImageDownloaderTest, EachVisitStartsWithAnEmptyLookup) {
  Fetch(Picture("sponsor.png"));
  ASSERT_EQ(Lookup().size(), 1u);
  // The lookup belongs to the runtime, so the picture is still there after the scene is destroyed,
  // until the next downloader starts.
  runtime.Destroy(scene);
  Tick();

  auto& next = Make("MatchGameAgain").AddComponent<ImageDownloader>();
  EXPECT_EQ(ImageDownloader::Instance(runtime), &next);
  EXPECT_EQ(Lookup().size(), 1u) << "emptied when it starts, not when it is created";
  Tick();
  EXPECT_TRUE(Lookup().empty());
  EXPECT_EQ(next.ImageDownloaded, 0);
}

}  // namespace
}  // namespace touchline::testing
