/*
 * Starts the touchline program as a child process and judges it from outside: by its exit code,
 * the lines on stderr, the JSON dumps on stdout or in a file, and what it leaves in its data
 * folder. RunProgram starts a run and waits for its end, so the runs of a test follow one another
 * and pass state on through the data folder they share. Scripts and settings are written to files
 * before the run that reads them. A run still going after 30 seconds is killed and gives 128 + 9 =
 * 137, so a hang fails the exit code check.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/storage/SaveStore.h"
#include "platform/storage/SqliteDatabase.h"
#include "tests/app/ProgramRunner.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/PortHolder.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

// GoogleTest makes a new fixture object for each test, so no test sees the folder object of
// another. Data() is the same folder that Write() fills: a test that compares the data folder
// before and after a run therefore names a subfolder, or its own scripts and settings would be
// part of the comparison.
class ProgramTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string Data() const { return folder.Path().string(); }
  // The stream is a temporary, so it is flushed and closed at the end of its statement, before the
  // path is handed to a run that opens the file.
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = folder.Path() / name;
    std::ofstream(path) << text;
    return path.string();
  }
};

TEST_F(ProgramTest, ScriptedRunOpensTheExperienceAndQuitsBackToTheHost) {
  // The first dump comes before any wait and so catches the opening scene, build index 0; the
  // second comes after three seconds, when index 3 is expected. The waits add up to 3 + 2.5 + 1 =
  // 6.5 seconds, well under the 20 given to the run, so the tap on backIcon has time to end it
  // first.
  const std::string script = Write("walk.txt",
                                   "# the dispatcher counts down, then the match game opens\n"
                                   "dump\n"
                                   "wait 3\n"
                                   "dump\n"
                                   "# the start-up covers lift, then the header's back leaves\n"
                                   "wait 2.5\n"
                                   "tap backIcon\n"
                                   "wait 1\n");
  const std::string dumpFile = (folder.Path() / "dump.jsonl").string();
  // With a file named for --dump, the dumps are read from that file below and not from run.out.
  const Outcome run = RunProgram({"run", "--experience", "match", "--data-dir", Data() + "/data",
                                  "--script", script, "--dump", dumpFile, "--seconds", "20"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("info: "), std::string::npos);
  EXPECT_NE(run.err.find("the module quit back to the host"), std::string::npos) << run.err;

  std::ifstream in(dumpFile);
  std::stringstream text;
  text << in.rdbuf();
  // A dump takes one line, so counting the lines counts the dumps; Lines drops empty ones.
  const auto dumps = Lines(text.str());
  // An assertion and not an expectation, because the checks after it index into the vector.
  ASSERT_EQ(dumps.size(), 3u) << "two script dumps and the final one";
  EXPECT_NE(dumps[0].find("\"buildIndex\":0"), std::string::npos);
  EXPECT_NE(dumps[0].find("\"name\":\"WarningPanel\""), std::string::npos);
  EXPECT_NE(dumps[1].find("\"buildIndex\":3"), std::string::npos);
  EXPECT_NE(dumps[1].find("\"process\":{"), std::string::npos);
}

TEST_F(ProgramTest, MatchGameFillsTheHeadshotLookupFromTheEmbeddedServer) {
  // The dash sends the dump to stdout, which reaches the test as run.out; log lines go to stderr
  // and do not mix with it.
  const Outcome run = RunProgram(
      {"run", "--experience", "match", "--data-dir", Data(), "--seconds", "8", "--dump", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto dumps = Lines(run.out);
  ASSERT_FALSE(dumps.empty());
  // The last dump shows the state after the full eight seconds, when the downloads have had the
  // most time.
  const std::string& last = dumps.back();
  EXPECT_NE(last.find("\"name\":\"MatchGame\""), std::string::npos);
  const std::string countKey = "\"headshotLookup\":{\"count\":";
  const std::size_t lookup = last.find(countKey);
  ASSERT_NE(lookup, std::string::npos) << last.substr(0, 300);
  // stoi starts right behind the key and stops at the first character that is no digit, so text
  // such as "count":24, gives 24. The assertion above it matters: with npos the offset would point
  // at unrelated text.
  const int count = std::stoi(last.substr(lookup + countKey.size()));
  EXPECT_GT(count, 20) << "headshots and logos of the feed";
  EXPECT_NE(last.find("_dark.png"), std::string::npos) << "team logos";
  // The embedded server's scenario has a match in progress: live mode, on its voting screen.
  EXPECT_NE(last.find("\"CurrentScreen\":\"Voting\",\"IsGameLive\":true"), std::string::npos);
  // The same screen name is looked for in a second place, next to isMenuOpen, so the two parts of
  // the dump must agree.
  EXPECT_NE(last.find("\"isMenuOpen\":false,\"currentScreen\":\"Voting\""), std::string::npos);
}

TEST_F(ProgramTest, TappedSponsorLinkIsRecordedInTheDumpInsteadOfOpened) {
  // A first run shows the instructions over the voting screen; their sponsor links out.
  const std::string script = Write("sponsor.txt",
                                   "wait 5.5\n"
                                   "tap instructionSponsor\n"
                                   "tap exitInstruction\n"
                                   "wait 1\n"
                                   "dump\n");
  // Neither --dump nor --seconds is given, yet the dump is expected on stdout and the run is
  // expected to end by itself with 0 when the script is through.
  const Outcome run =
      RunProgram({"run", "--experience", "match", "--data-dir", Data(), "--script", script});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto dumps = Lines(run.out);
  ASSERT_FALSE(dumps.empty());
  const std::string& dump = dumps.front();
  // The server's port is not known beforehand, so the text is matched in two pieces around it: up
  // to the colon here, then the path, searched from this position on. The count of 1 also rules
  // out that the second tap opened a link.
  const std::size_t links = dump.find("\"openedLinks\":{\"count\":1,\"urls\":[\"http://127.0.0.1:");
  ASSERT_NE(links, std::string::npos) << dump.substr(dump.find("\"process\""));
  EXPECT_NE(dump.find("/files/pages/sponsor.html\"]", links), std::string::npos);
  EXPECT_NE(dump.find("\"CurrentScreen\":\"Voting\""), std::string::npos);
}

TEST_F(ProgramTest, PortalShowsItsPicturesOnboardingAndHintFromTheEmbeddedServer) {
  // Three dumps come of this: one with the instructions still up, one after NextButton has closed
  // them, and the final one the run adds itself. The tap on BackButton then has half a second to
  // quit to the host.
  const std::string script = Write("portal.txt",
                                   "# dispatch, loading, three seconds of splash\n"
                                   "wait 6.5\n"
                                   "dump\n"
                                   "tap NextButton\n"
                                   "wait 1\n"
                                   "dump\n"
                                   "tap BackButton\n"
                                   "wait 0.5\n");
  const Outcome run = RunProgram({"run", "--experience", "portal", "--data-dir", Data(), "--script",
                                  script, "--dump", "-", "--seconds", "20"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("the module quit back to the host"), std::string::npos) << run.err;
  // The received configuration is logged over several lines; each carries its level.
  EXPECT_NE(run.err.find("info: Received: {"), std::string::npos) << run.err;
  // A message of several lines must have its level repeated on every line, so that stderr can be
  // filtered line by line. Blank lines are not checked, since Lines leaves them out.
  for (const std::string& line : Lines(run.err)) {
    EXPECT_TRUE(line.starts_with("info: ") || line.starts_with("warning: ") ||
                line.starts_with("error: "))
        << line;
  }
  const auto dumps = Lines(run.out);
  ASSERT_EQ(dumps.size(), 3u);
  EXPECT_NE(dumps[0].find("\"name\":\"Portal\""), std::string::npos);
  EXPECT_NE(dumps[0].find("\"step\":\"instructions\""), std::string::npos) << dumps[0];
  EXPECT_NE(dumps[0].find("\"portalAssets\":{\"count\":9,"), std::string::npos);
  EXPECT_NE(dumps[0].find("/files/img/portal/sky.png\",\"width\":1024,\"height\":512"),
            std::string::npos);
  EXPECT_NE(dumps[1].find("\"step\":\"done\""), std::string::npos) << dumps[1];
  // The long needle ties the values to one object: active and the opacity of 1 must follow the
  // name HintScreen directly. Searching for them separately could match some other object in the
  // dump. It also depends on the order in which the dump writes its members.
  EXPECT_NE(dumps[1].find("\"name\":\"HintScreen\",\"active\":true,\"components\":["
                          "{\"type\":\"RectTransform\"},{\"type\":\"CanvasGroup\",\"opacity\":1,"),
            std::string::npos)
      << "the scanning hint shows";
}

TEST_F(ProgramTest, FacePaintLoadsTheEmbeddedServersBundleAndOpensItsContent) {
  // Both pairs deduce to two const char pointers, though the literals differ in length, which is
  // what lets them stand in one braced list. The screens differ in shape: 1080 / 1920 is 0.5625
  // and gets the mobile picture, 1536 / 2048 is 0.75 and gets the tablet one.
  for (const auto& [screen, splash] :
       {std::pair{"1080x1920", "mobile_splash.png"}, std::pair{"1536x2048", "tablet_splash.png"}}) {
    // Both rounds use the same data folder, so the second starts with whatever the first has
    // cached.
    const Outcome run = RunProgram({"run", "--experience", "facepaint", "--data-dir", Data(),
                                    "--screen", screen, "--seconds", "5", "--dump", "-"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto dumps = Lines(run.out);
    ASSERT_FALSE(dumps.empty()) << run.err;
    const std::string& last = dumps.back();
    EXPECT_NE(last.find("\"name\":\"FacePaintContent\""), std::string::npos) << run.err;
    EXPECT_NE(last.find(std::string("\"sprite\":\"facepaintbundle:assets/images/splash/") + splash),
              std::string::npos)
        << screen;
  }
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "bundles" / "v2")) << "the cache";
}

// Every command is a process of its own, so a value that comes back has been through the store on
// disk.
TEST_F(ProgramTest, PrefsRoundTripShowsTheHostsView) {
  const std::string dir = Data();
  // The name is one entry of argv and no shell is involved, so its space needs no quoting.
  EXPECT_EQ(RunProgram({"prefs", "--data-dir", dir, "set", "username", "Ann Lee"}).exitCode, 0);
  EXPECT_EQ(RunProgram({"prefs", "--data-dir", dir, "set", "scene_id", "4", "--int"}).exitCode, 0);
  EXPECT_EQ(RunProgram({"prefs", "--data-dir", dir, "get", "username"}).out, "Ann Lee\n");
  EXPECT_EQ(RunProgram({"prefs", "--data-dir", dir, "get", "scene_id"}).out, "4\n");
  // The list is expected in key order, not in the order of setting: username was set first but
  // comes last. The type in brackets shows that --int stored a number and not the text "4".
  EXPECT_EQ(RunProgram({"prefs", "--data-dir", dir, "list"}).out,
            "scene_id (int) = 4\nusername (string) = Ann Lee\n");
  EXPECT_EQ(RunProgram({"prefs", "--data-dir", dir, "delete", "username"}).exitCode, 0);
  // A key that is not there gives 1, which a caller can tell from the 2 for a mistake on the
  // command line.
  EXPECT_EQ(RunProgram({"prefs", "--data-dir", dir, "get", "username"}).exitCode, 1);
}

// Help that was asked for goes to stdout with exit code 0, while a mistake goes to stderr with 2.
// The top level, a command and a verb below a command are each asked for their help.
TEST_F(ProgramTest, EachCommandHasItsHelpAndMistakesExitWithTwo) {
  const Outcome top = RunProgram({"--help"});
  EXPECT_EQ(top.exitCode, 0);
  EXPECT_NE(top.out.find("prefs"), std::string::npos) << top.out;
  EXPECT_NE(top.out.find("Examples:\n  touchline run --experience match\n"), std::string::npos)
      << top.out;
  const Outcome run = RunProgram({"run", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("Usage: touchline run"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("--phone-bridge"), std::string::npos);
  const Outcome set = RunProgram({"prefs", "set", "--help"});
  EXPECT_EQ(set.exitCode, 0);
  EXPECT_NE(set.out.find("--int"), std::string::npos) << set.out;

  EXPECT_EQ(RunProgram({}).exitCode, 2);
  const Outcome verb = RunProgram({"prefs", "--data-dir", Data(), "rename", "a"});
  EXPECT_EQ(verb.exitCode, 2);
  // Compared as a whole, so an extra line or a usage text printed after the message would fail the
  // test.
  EXPECT_EQ(verb.err,
            "touchline: unknown command 'rename' (touchline prefs --help lists the options)\n");
  const Outcome notInt = RunProgram({"prefs", "--data-dir", Data(), "set", "n", "x", "--int"});
  EXPECT_EQ(notInt.exitCode, 2);
  EXPECT_NE(notInt.err.find("--int needs a whole number, got 'x'"), std::string::npos);
  // Both mistaken prefs commands named this folder, and neither may have created the database:
  // arguments are checked before the store is opened.
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "preferences.db"));
}

// The settings file's picture cap reaches the HTTP client: no picture fits in 100 bytes.
TEST_F(ProgramTest, PictureCapFromTheSettingsHoldsEveryDownload) {
  // The route keeps match on build index 3, so the game still opens and asks for its pictures; the
  // cap alone makes the difference to a normal run.
  const std::string settings = Write("capped.json", R"({"httpMaxImageBytes": 100,
        "routes": [{"name": "match", "sceneId": 1, "sceneIndex": 3}]})");
  const Outcome run = RunProgram({"run", "--experience", "match", "--settings", settings,
                                  "--data-dir", Data(), "--seconds", "6", "--dump", "-"});
  // A refused picture is logged but does not fail the run, hence exit code 0 together with an
  // empty lookup.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find("body exceeds the limit of 100 bytes"), std::string::npos) << run.err;
  const auto dumps = Lines(run.out);
  ASSERT_FALSE(dumps.empty());
  EXPECT_NE(dumps.back().find("\"headshotLookup\":{\"count\":0"), std::string::npos);
}

TEST_F(ProgramTest, DemoUserIsWrittenWhenNoneIsGiven) {
  const std::string dir = Data();
  // Zero seconds is enough, because the host's keys are written at the start and not while frames
  // run. The prefs command afterwards reads them from disk.
  ASSERT_EQ(RunProgram({"run", "--data-dir", dir, "--seconds", "0"}).exitCode, 0);
  EXPECT_EQ(RunProgram({"prefs", "--data-dir", dir, "get", "email"}).out, "demo.fan@example.com\n");
}

// Everything that can refuse a start is found before anything is written: whether the data
// folder held an earlier run's stores, server secrets, token and database, or did not exist,
// it is left exactly as it was.
TEST_F(ProgramTest, BadStartsGiveOneErrorLineAndLeaveTheDataFolderAsItWas) {
  // Holds its port as long as this object lives, which is the whole test, so the occupiedPort case
  // finds it taken in both of its rounds.
  PortHolder busy;
  const std::string badScript = Write("bad.txt", "wait 1\njump 3\n");
  const std::string notSettings = Write("settings.json", "{ not json");
  const std::string sceneless = Write(
      "sceneless.json", R"({"routes": [{"name": "cricket", "sceneId": 9, "sceneIndex": 42}]})");
  const std::string negativeBudget = Write("budget.json", R"({"httpInFlightBytes": -1})");
  // Made once and copied for every case that needs it, so that no case works on a folder another
  // case has touched.
  const std::filesystem::path earlierRun = folder.Path() / "earlier";
  ASSERT_EQ(RunProgram({"run", "--data-dir", earlierRun.string(), "--seconds", "0"}).exitCode, 0);
  ASSERT_TRUE(std::filesystem::exists(earlierRun / "server" / "secrets.json"));
  auto corrupt = [](const std::string& relative) {
    // The name is captured by value, as the parameter it comes from is gone when the case runs
    // this. The folders are created first because in a first start nothing exists yet; after an
    // earlier run the stream truncates the real file and fills it with 4096 bytes that are no
    // valid content.
    return [relative](const std::filesystem::path& dir) {
      std::filesystem::create_directories((dir / relative).parent_path());
      std::ofstream(dir / relative, std::ios::binary) << std::string(4096, 'x');
    };
  };
  // One way to refuse a start: `expected` is a part of the single error line, and `prepare`, where
  // there is one, damages the data folder before the run. Entries without damage leave it out and
  // get the null default, which the loop tests before calling.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* expected;
    std::function<void(const std::filesystem::path&)> prepare = nullptr;
  };
  const std::vector<Case> cases = {
      {"unknownOption", {"--fly"}, "unknown option '--fly'"},
      {"badNumber", {"--seconds", "soon"}, "--seconds needs a non-negative number, got 'soon'"},
      {"badPort", {"--server-port", "70000"}, "--server-port needs a port number"},
      {"bothWays", {"--experience", "match", "--scene-id", "1"}, "--experience excludes"},
      {"unknownExperience", {"--experience", "cricket"}, "unknown experience 'cricket'"},
      {"badScriptLine", {"--script", badScript}, "script line 2"},
      {"unreadableSettings", {"--settings", Data() + "/missing.json"}, "cannot read settings"},
      {"malformedSettings", {"--settings", notSettings}, "not a settings document"},
      {"routeWithoutScene", {"--settings", sceneless}, "route 'cricket' opens build index 42"},
      {"negativeBudget", {"--settings", negativeBudget}, "httpInFlightBytes must not be negative"},
      {"unwritableDump", {"--dump", Data() + "/absent/dump.json"}, "cannot write dump file"},
      {"occupiedPort", {"--server-port", std::to_string(busy.port)}, "did not start"},
      {"corruptSaveStore", {}, "save.db", corrupt("save.db")},
      {"corruptPreferences", {}, "preferences.db", corrupt("preferences.db")},
      {"corruptServerDatabase", {}, "did not start", corrupt("server/touchline-server.db")},
      {"corruptServerSecrets", {}, "did not start", corrupt("server/secrets.json")},
  };
  for (const Case& c : cases) {
    for (bool fromEarlierRun : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (fromEarlierRun ? " after an earlier run" : " first"));
      // Case and round both go into the name, such as badPort-earlier and badPort-first, so each
      // of the runs has a folder of its own. In a first start without `prepare` it does not exist
      // at all.
      const std::filesystem::path dir =
          folder.Path() / (std::string(c.name) + (fromEarlierRun ? "-earlier" : "-first"));
      if (fromEarlierRun) {
        std::filesystem::copy(earlierRun, dir, std::filesystem::copy_options::recursive);
      }
      if (c.prepare) c.prepare(dir);
      // Taken after `prepare`, so the damaged file belongs to the state that must be kept: a start
      // that repaired or removed it would fail here.
      const auto before = FolderSnapshot(dir);
      std::vector<std::string> args = {"run",        "--headless", "--data-dir",
                                       dir.string(), "--seconds",  "0"};
      // The case's arguments come last. The badNumber case thus gives --seconds a second time, and
      // its bad value must be refused although a good one stands before it.
      args.insert(args.end(), c.args.begin(), c.args.end());
      const Outcome run = RunProgram(args);
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
      // A single line means that nothing was logged before the error, so the start was refused
      // before its ordinary messages began.
      EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
      EXPECT_EQ(FolderSnapshot(dir), before) << "the failed start changed the data folder";
    }
  }
}

// A first start on a full disk (every file the run writes cut off after `limit` bytes, so the
// secrets, the server's database or its scenario fail in turn) stops with one line and takes out
// what it made: the data folder is as it was, and the next start works. A second start on a
// full disk leaves the earlier run's folder as it was too.
TEST_F(ProgramTest, AStartOnAFullDiskLeavesTheDataFolderAsItWasAndTheNextStartWorks) {
  const std::filesystem::path earlier = folder.Path() / "earlier";
  ASSERT_EQ(RunProgram({"run", "--data-dir", earlier.string(), "--seconds", "0"}).exitCode, 0);
  // The limit counts for each file by itself, not for their sum, so a small file may be completed
  // while a larger one is cut off. Stderr is a pipe and not a file with a size, so the error line
  // still arrives with a limit of 0.
  for (const rlim_t limit : {rlim_t{0}, rlim_t{4096}, rlim_t{20'000}, rlim_t{120'000}}) {
    for (bool fromEarlierRun : {false, true}) {
      SCOPED_TRACE(std::to_string(limit) +
                   (fromEarlierRun ? " bytes, after an earlier run" : " bytes, first start"));
      // Only a disk with no room at all stops a start that has its files already.
      if (fromEarlierRun && limit > 0) continue;
      // Gives full-0, full-0-earlier, full-4096 and so on, since every round needs a folder no
      // other round has used.
      const std::filesystem::path dir =
          folder.Path() / ("full-" + std::to_string(limit) + (fromEarlierRun ? "-earlier" : ""));
      if (fromEarlierRun) {
        std::filesystem::copy(earlier, dir, std::filesystem::copy_options::recursive);
      }
      const auto before = FolderSnapshot(dir);
      // The limit is the last parameter, so the usual 30 seconds and an empty environment have to
      // be written out to reach it.
      const Outcome run =
          RunProgram({"run", "--headless", "--data-dir", dir.string(), "--seconds", "0"},
                     std::chrono::seconds(30), {}, limit);
      EXPECT_EQ(run.exitCode, 2) << run.err;
      EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
      EXPECT_TRUE(run.err.starts_with("touchline: ")) << run.err;
      EXPECT_EQ(FolderSnapshot(dir), before) << "the failed start changed the data folder";
      // Asks about the folder itself: a first start has to remove even the folder it made, while
      // an earlier run's folder has to stay.
      EXPECT_EQ(std::filesystem::exists(dir), fromEarlierRun);

      // No limit this time, but the same folder, so a half-written file left by the failed start
      // would get in the way here.
      const Outcome next =
          RunProgram({"run", "--headless", "--data-dir", dir.string(), "--seconds", "0"});
      EXPECT_EQ(next.exitCode, 0) << next.err;
      // A file of zero bytes is what a start under the limit of 0 could leave behind and a later
      // one mistake for real secrets.
      EXPECT_GT(std::filesystem::file_size(dir / "server" / "secrets.json"), 0u);
    }
  }
}

// A host key that cannot be written (here a write the database refuses, as a full disk does)
// stops the start with one line: the run does not go on as the previous user in the previous
// experience, and nothing else is written.
TEST_F(ProgramTest, AHostKeyThatCannotBeWrittenStopsTheStartAndNothingElseIsWritten) {
  // Two routes with different scene ids, 1 and 3, so that the stored scene_id tells at the end
  // which start wrote it.
  const std::string settings = Write("offline.json", R"({
      "gameServerSecret": "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
      "seasonServerSecret": "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
      "routes": [{"name": "match", "sceneId": 1, "sceneIndex": 3},
                 {"name": "portal", "sceneId": 3, "sceneIndex": 6}]})");
  const std::filesystem::path dir = folder.Path() / "data";
  const std::vector<std::string> offline = {"run",        "--headless", "--no-server",
                                            "--settings", settings,     "--data-dir",
                                            dir.string(), "--seconds",  "0"};
  // Both starts are built from copies of the same arguments and differ in experience, user and
  // dump file, so the first shows that the common part works.
  std::vector<std::string> first = offline;
  first.insert(first.end(), {"--experience", "match", "--email", "earlier@example.com"});
  ASSERT_EQ(RunProgram(first).exitCode, 0);
  {
    std::string error;
    platform::SqliteOptions refusing;
    // A trigger is stored in the database file, so it also meets the program's own connection in
    // the next run. It refuses just the email key, so a start that saved its keys one by one could
    // leave others behind. The cast is needed because SQLite never treats a text and a blob as
    // equal.
    refusing.schema =
        "CREATE TRIGGER full_disk BEFORE INSERT ON preferences WHEN NEW.key = CAST('email' AS "
        "BLOB) BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END";
    ASSERT_NE(platform::SqliteDatabase::Open(dir, "preferences.db", refusing, &error), nullptr)
        << error;
  }
  // Taken after the trigger is in place, as adding it changes the database file.
  const auto before = FolderSnapshot(dir);
  std::vector<std::string> second = offline;
  // The dump file would lie inside the compared folder, so creating it too early would show up as
  // a change.
  second.insert(second.end(), {"--experience", "portal", "--email", "next@example.com", "--dump",
                               (dir / "dump.json").string()});
  const Outcome run = RunProgram(second);
  EXPECT_EQ(run.exitCode, 2) << run.err;
  EXPECT_EQ(run.err, "touchline: cannot write the host's keys to " +
                         (dir / "preferences.db").string() + ": database or disk is full\n");
  EXPECT_EQ(FolderSnapshot(dir), before) << "nothing else is written, no key of the new start";
  // Still the scene id of match from the first start; portal would have made it 3.
  EXPECT_EQ(RunProgram({"prefs", "--data-dir", dir.string(), "get", "scene_id"}).out, "1\n");
}

// The embedded server takes the port of its last run when it is free, so the pictures cached
// under their URLs are found again: a second run adds no copies under another address. A port
// another server holds is left to it.
TEST_F(ProgramTest, EmbeddedRunsReuseTheirPortSoTheCachesHitAndLeaveAPortInUseToItsHolder) {
  const std::string dir = Data() + "/data";
  const std::vector<std::string> args = {"run",        "--headless", "--experience", "match",
                                         "--data-dir", dir,          "--seconds",    "6"};
  const auto serverUrl = [](const Outcome& run) {
    const std::string said = "info: embedded server at ";
    const std::size_t at = run.err.find(said);
    return at == std::string::npos
               ? std::string()
               : run.err.substr(at + said.size(), run.err.find('\n', at) - at - said.size());
  };
  // Cached pictures not under `root`; how many come before the second run depends on how many
  // downloads the first finished, not on the port.
  const auto keysElsewhere = [&](const std::string& root) {
    std::string error;
    const auto saves = platform::SaveStore::Open(dir, &error);
    std::vector<std::string> elsewhere;
    for (const std::string& key : saves->Keys("headshots")) {
      // The slash after the root matters: without it, port 4321 would also accept the keys of port
      // 43210.
      if (!key.starts_with("headshots/" + root + "/")) elsewhere.push_back(key);
    }
    return elsewhere;
  };
  const Outcome first = RunProgram(args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const Outcome second = RunProgram(args);
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_EQ(serverUrl(second), serverUrl(first));
  EXPECT_EQ(keysElsewhere(serverUrl(first)), std::vector<std::string>{});

  // Another server of the same user listening there (as the server does, with SO_REUSEPORT)
  // keeps its port.
  const std::string url = serverUrl(first);
  // The last colon is the one before the port; the first stands after the scheme.
  const int port = std::stoi(url.substr(url.rfind(':') + 1));
  const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
  // Sockets of one user that both set SO_REUSEPORT can share a port on Linux, so a bind that
  // succeeds does not tell the third run that the port is free.
  const int yes = 1;
  ::setsockopt(holder, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  // This bind also shows that the second run has let go of the port.
  ASSERT_EQ(::bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(holder, 1), 0);
  // Has to run while the holder listens. The holder is closed before the result is asserted, since
  // a failed assertion returns at once and would leave the socket open.
  const Outcome third = RunProgram({"run", "--headless", "--data-dir", dir, "--seconds", "0"});
  ::close(holder);
  ASSERT_EQ(third.exitCode, 0) << third.err;
  EXPECT_NE(serverUrl(third), url);
  // An empty address would pass the comparison above too, so it is ruled out here.
  EXPECT_FALSE(serverUrl(third).empty());
}

}  // namespace
}  // namespace touchline::testing
