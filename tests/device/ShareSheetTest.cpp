/*
 * Checks sharing a file, first with a result chosen by the test and then on the desktop, where a
 * launcher is given the folder that holds the file. The outcome comes back through a callback on
 * the main loop, so each test shares, ticks and then reads the stored result. Launch problems also
 * arrive this way, as Unknown.
 */
#include "platform/device/ShareSheet.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/device/ArgumentRecorder.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::ShareResult;
using platform::ShareSheet;

class ShareSheetTest : public RuntimeFixture {
 protected:
  ShareSheet& sheet = runtime.GetContext().Get<ShareSheet>();
  platform::Object& owner = Make("Owner");
  platform::Component& component = owner.AddComponent<platform::Component>();
  std::optional<std::pair<ShareResult, std::string>> result;

  void Share(std::string file) {
    // Clearing the last result first keeps an earlier callback from satisfying the next check.
    result.reset();
    sheet.Share(runtime, component, {std::move(file), "ARPortal Share!", ""},
                [this](ShareResult r, const std::string& target) { result.emplace(r, target); });
  }
};

TEST_F(ShareSheetTest, ARecordedShareReportsTheResultATestChoseOnTheMainLoop) {
  Share("/data/files/screenshot.png");
  EXPECT_FALSE(result);
  Tick();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->first, ShareResult::Completed);
  sheet.SetRecordedResult(ShareResult::Dismissed, "");
  Share("/data/files/screenshot.png");
  Tick();
  ASSERT_TRUE(result);
  EXPECT_EQ(ShareResultName(result->first), "Dismissed");
  ASSERT_EQ(sheet.Requests().size(), 2u);
  EXPECT_EQ(sheet.Requests()[0].subject, "ARPortal Share!");
  runtime.Destroy(owner);
  // The owner is destroyed before this request is made, so the rule covers new requests as well as
  // pending ones.
  Share("/data/files/screenshot.png");
  Tick();
  EXPECT_FALSE(result) << "nothing reaches a gone owner";
}

TEST_F(ShareSheetTest, OnTheDesktopTheFilesFolderIsTheLaunchersOnlyArgument) {
  ArgumentRecorder launcher;
  sheet.SetMode(ShareSheet::Mode::Reveal);
  sheet.SetLauncher(launcher.Program());

  // The space, $(id) and ; would split or change the path if a shell read it. The test does not
  // create this folder, since the recording script just writes down what it is given.
  const std::string photos = (launcher.Folder() / "photos $(id) ;x").string();
  Share(photos + "/screenshot.png");
  // Waiting for the process makes its output complete; the tick after it delivers the callback.
  sheet.WaitForLaunchers();
  Tick();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->first, ShareResult::Completed);
  EXPECT_EQ(result->second, launcher.Program());
  EXPECT_EQ(launcher.Arguments(), photos + "\n");

  // A relative path has no certain folder to show, and the caller still gets a callback.
  Share("relative/screenshot.png");
  Tick();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->first, ShareResult::Unknown);
  sheet.SetLauncher("touchline-no-such-launcher");
  Share(photos + "/screenshot.png");
  Tick();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->first, ShareResult::Unknown);
}

}  // namespace
}  // namespace touchline::testing
