/*
 * Checks saving a picture to a gallery album, both with a recorded outcome and as real files on
 * the desktop. A save answers twice: at once, with a refusal text or nothing, and later from the
 * main loop, through a callback that the fixture stores in report. Tests therefore look at the
 * returned value first, then run the loop and read report. A refused save gets no callback, and
 * neither does one whose owner is gone.
 */
#include "platform/device/PhotoGallery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/render/PngCodec.h"
#include "platform/render/Texture2D.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

using platform::PhotoGallery;

struct Report {
  bool success = false;
  std::string text;
};

class PhotoGalleryTest : public RuntimeFixture {
 protected:
  PhotoGallery& gallery = runtime.GetContext().Get<PhotoGallery>();
  platform::Object& owner = Make("Owner");
  platform::Component& component = owner.AddComponent<platform::Component>();
  std::optional<Report> report;

  // Returns the reason for a refusal, or nullopt when the save was accepted, so
  // ASSERT_FALSE(Save(...)) means that it was taken on. The old report is dropped first, which
  // lets a test wait for report to be filled without seeing an earlier result.
  std::optional<std::string> Save(std::shared_ptr<const platform::Texture2D> picture,
                                  std::string album = "ARPortal") {
    report.reset();
    return gallery.Save(runtime, component, std::move(picture), std::move(album),
                        [this](bool success, const std::string& text) {
                          report = Report{success, text};
                        });
  }
  static std::shared_ptr<platform::Texture2D> Photo(int width = 6, int height = 4) {
    auto photo =
        std::make_shared<platform::Texture2D>(width, height, platform::TextureFormat::RGB24);
    // One marked pixel, off centre in both directions, lets a test check position as well as
    // colour after a round trip.
    photo->SetPixel(1, 2, {200, 100, 50, 255});
    return photo;
  }
};

TEST_F(PhotoGalleryTest, ARecordedSaveReportsTheChosenOutcomeOnTheMainLoopAfterItReturns) {
  struct Case {
    PhotoGallery::Outcome outcome;
    bool refused;
    bool success;
  };
  const Case cases[] = {{PhotoGallery::Outcome::Saved, false, true},
                        {PhotoGallery::Outcome::NotSaved, false, false},
                        {PhotoGallery::Outcome::Refused, true, false}};
  for (const Case& c : cases) {
    gallery.SetRecordedOutcome(c.outcome);
    const auto refusal = Save(Photo());
    EXPECT_EQ(refusal.has_value(), c.refused);
    EXPECT_FALSE(report) << "reported only through the main loop";
    Tick();
    EXPECT_EQ(report.has_value(), !c.refused);
    if (report) {
      EXPECT_EQ(report->success, c.success);
    }
  }
  // Three outcomes were tried; Saved and NotSaved were both accepted and listed, although the
  // second reported failure.
  ASSERT_EQ(gallery.Saves().size(), 2u) << "a refused save is not one";
  EXPECT_EQ(gallery.Saves()[0].album, "ARPortal");
  EXPECT_EQ(gallery.Saves()[0].width, 6);
}

TEST_F(PhotoGalleryTest, NoPictureOrAnAlbumThatIsNoPlainNameIsRefused) {
  EXPECT_TRUE(Save(nullptr));
  // A picture that exists but has no pixels is turned away just like a null one.
  EXPECT_TRUE(Save(Photo(0, 0)));
  for (const char* album : {"", "..", "../../.ssh", "a/b"})
    EXPECT_TRUE(Save(Photo(), album)) << album;
  Tick();
  EXPECT_FALSE(report);
  EXPECT_TRUE(gallery.Saves().empty());
}

TEST_F(PhotoGalleryTest, ACompletionForAGoneOwnerIsDropped) {
  ASSERT_FALSE(Save(Photo()));
  // The save has already been accepted here, so the owner is checked when the completion is
  // delivered, not just when the save begins.
  runtime.Destroy(owner);
  Tick();
  EXPECT_FALSE(report);
}

TEST_F(PhotoGalleryTest, OnTheDesktopEachSaveIsANewRgbPngInTheAlbumFolder) {
  TempFolder pictures;
  gallery.SetMode(PhotoGallery::Mode::Save);
  gallery.SetPicturesFolder(pictures.Path());
  // With the clock held still, a file name made from the time alone would be the same for both
  // saves.
  runtime.GetWallClock().SetFixed(1798099200);  // both saves in the same second
  std::vector<std::filesystem::path> saved;
  for (int i = 0; i < 2; ++i) {
    ASSERT_FALSE(Save(Photo()));
    // Writing may take more than one frame, so the loop runs until the callback has come instead
    // of ticking once.
    ASSERT_TRUE(RunUntil([&] { return report.has_value(); }));
    ASSERT_TRUE(report->success) << report->text;
    // On success the text is the path of the new file; on failure it is the reason.
    saved.emplace_back(report->text);
  }
  ASSERT_NE(saved[0], saved[1]) << "the second photo must not replace the first";
  const std::filesystem::path album = pictures.Path() / "ARPortal";
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(album)) {
    ++files;
    EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
  }
  EXPECT_EQ(files, 2u) << "no temporary file is left";
  for (const auto& file : saved) {
    EXPECT_EQ(file.parent_path(), album);
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_GT(bytes.size(), 26u);
    // Byte 25 follows from the PNG layout: 8 bytes of signature, 8 of chunk length and type, 4
    // each for width and height, and 1 for the bit depth. The size check above keeps this index in
    // range.
    EXPECT_EQ(bytes[25], 2) << "colour type RGB, no alpha";
    const auto decoded = platform::DecodePng(bytes);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Width(), 6);
    EXPECT_EQ(decoded->GetPixel(1, 2).g, 100);
  }
}

TEST_F(PhotoGalleryTest, AnAlbumThatCannotBeMadeReportsFailureWithTheReason) {
  TempFolder pictures;
  // The temporary stream closes at the end of this statement, so the blocking file is on disk
  // before the save tries to make a folder of that name.
  std::ofstream(pictures.Path() / "ARPortal") << "a file where the album would go";
  gallery.SetMode(PhotoGallery::Mode::Save);
  gallery.SetPicturesFolder(pictures.Path());
  ASSERT_FALSE(Save(Photo()));
  ASSERT_TRUE(RunUntil([&] { return report.has_value(); }));
  EXPECT_FALSE(report->success);
  EXPECT_NE(report->text.find("ARPortal"), std::string::npos) << report->text;
}

}  // namespace
}  // namespace touchline::testing
