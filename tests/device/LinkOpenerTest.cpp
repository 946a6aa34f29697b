/*
 * Checks which links may leave the app and what becomes of one that does. A table pins the URL
 * check by itself, the runtime's opener is then used in its default mode, where an accepted link
 * is just recorded, and two standalone openers in launch mode start a recording script and a
 * program that does not exist. Opened() is the common evidence: it grows for recorded and launched
 * links and stays as it was for refused or failed ones.
 */
#include "platform/device/LinkOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/runtime/Log.h"
#include "tests/device/ArgumentRecorder.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::IsOpenableUrl;
using platform::LinkOpener;
using platform::OpenUrlResult;

TEST(LinkOpenerTest, OnlyAbsoluteHttpAndHttpsLinksMayLeave) {
  struct Case {
    const char* url;
    bool openable;
  };
  // The scheme is matched in any case, and shell characters such as $(x) and ; are allowed, so
  // keeping them harmless is the launch step's job. A leading "-" is refused because a launcher
  // could read it as an option; a space, a line feed and DEL (0x7f) are refused too.
  const Case cases[] = {
      {"https://club.example/sponsor", true},
      {"http://club.example", true},
      {"HTTPS://Club.Example/a?b=1&c=$(x);y", true},
      {"https://club.example/%20name", true},
      {"", false},
      {"club.example/sponsor", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://club.example/", false},
      {"-https://club.example", false},
      {"https://", false},
      {"https:///path-without-host", false},
      {"https://club.example/a b", false},
      {"https://club.example/\n--new-window", false},
      {"https://club.example/\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
}

class LinkOpenerRunTest : public RuntimeFixture {};

TEST_F(LinkOpenerRunTest, RecordsByDefaultAndRefusesWhatIsNotAWebLink) {
  EXPECT_EQ(platform::OpenUrl(runtime, "https://club.example/a"), OpenUrlResult::Recorded);
  EXPECT_EQ(platform::OpenUrl(runtime, "file:///etc/passwd"), OpenUrlResult::Refused);
  EXPECT_EQ(platform::OpenUrl(runtime, "http://club.example/b"), OpenUrlResult::Recorded);
  // The accepted links stay in call order, and the refused one between them leaves no gap or
  // entry.
  EXPECT_EQ(runtime.GetContext().Get<LinkOpener>().Opened(),
            (std::vector<std::string>{"https://club.example/a", "http://club.example/b"}));
  EXPECT_TRUE(logged.Contains(platform::Log::Level::Warning, "refused"));
}

TEST(LinkOpenerLaunchTest, LauncherGetsTheLinkAsItsOnlyArgumentAndNoShellReadsIt) {
  ArgumentRecorder launcher;
  platform::Log log;
  LinkOpener opener;
  opener.SetMode(LinkOpener::Mode::Launch);
  opener.SetLauncher(launcher.Program());
  const std::string marker = (launcher.Folder() / "ran").string();
  // A shell reading this link would run touch and create the marker file. ${IFS} takes the place
  // of a space, which the URL check would refuse before anything was launched.
  const std::string url = "https://club.example/a?b=1&c=$(touch${IFS}" + marker + ");`id`|x";
  ASSERT_EQ(opener.Open(url, log), OpenUrlResult::Launched);
  // The script runs as a process of its own, so its output is complete only after this wait.
  opener.WaitForLaunchers();

  // The recorder ends each argument with a newline, so a link split in two would show up as an
  // extra line.
  EXPECT_EQ(launcher.Arguments(), url + "\n");
  struct stat ignored {};
  EXPECT_NE(stat(marker.c_str(), &ignored), 0) << "nothing in the link was run";
  EXPECT_EQ(opener.Opened(), std::vector<std::string>{url});
}

TEST(LinkOpenerLaunchTest, MissingLauncherIsAFailureNotAnOpenedLink) {
  platform::Log log;
  platform::LogCapture lines(log);
  LinkOpener opener;
  opener.SetMode(LinkOpener::Mode::Launch);
  opener.SetLauncher("touchline-no-such-launcher");
  EXPECT_EQ(opener.Open("https://club.example/", log), OpenUrlResult::Failed);
  EXPECT_TRUE(opener.Opened().empty());
  EXPECT_TRUE(lines.Contains(platform::Log::Level::Error, "cannot start"));
}

}  // namespace
}  // namespace touchline::testing
