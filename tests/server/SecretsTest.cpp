/*
 * Checks where the server's secrets come from, how they are kept on disk and that they stay out of
 * error texts and the log. The tests use the fixture's running server and either restart it on the
 * same data folder, to see what persists, or start it with a secrets file written for the case.
 * Files made by the tests lie beside the server's data folder, not in it.
 */
#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "module/common/RequestSignature.h"
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

class SecretsTest : public ServerTest {
 public:
  std::filesystem::path WriteFile(const std::string& name, const std::string& content) {
    std::filesystem::path file = dataDir->Path() / name;
    // The stream is a temporary, closed at the end of this statement, so the content is on file
    // before the path is handed to a server.
    std::ofstream(file) << content;
    return file;
  }

  static unsigned Mode(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    // Keeps the nine permission bits and drops the file type, so a folder and a file can be
    // compared alike.
    return info.st_mode & 0777;
  }
};

TEST_F(SecretsTest, GeneratedSecretsAreOwnerOnlyAndKeptAcrossRestarts) {
  std::filesystem::path data = BaseOptions().dataDir;
  EXPECT_EQ(Mode(data / "secrets.json"), 0600u);
  EXPECT_EQ(Mode(data / "admin-token"), 0600u);
  EXPECT_EQ(Mode(data), 0700u);
  // Taken by value, since Restart destroys this server before the comparisons below.
  Secrets first = server->GetSecrets();
  std::string token = server->AdminToken();
  EXPECT_EQ(first.gameServerSecret.size(), 40u);
  EXPECT_EQ(first.seasonServerSecret.size(), 40u);
  EXPECT_NE(first.gameServerSecret, first.seasonServerSecret);
  EXPECT_GE(token.size(), 32u);

  Restart(BaseOptions());
  EXPECT_EQ(server->GetSecrets().gameServerSecret, first.gameServerSecret);
  EXPECT_EQ(server->GetSecrets().seasonServerSecret, first.seasonServerSecret);
  EXPECT_EQ(server->AdminToken(), token);
}

// A full disk under an earlier version left the generated files empty; they hold no secret, so
// the next start writes them instead of refusing for ever.
TEST_F(SecretsTest, EmptyGeneratedFilesAreWrittenAgain) {
  // Stopped before its files are emptied, so that no running server uses them meanwhile. Restart
  // then calls Stop a second time on the same server.
  server->Stop();
  const std::filesystem::path data = BaseOptions().dataDir;
  std::filesystem::resize_file(data / "secrets.json", 0);
  std::filesystem::resize_file(data / "admin-token", 0);
  Restart(BaseOptions());
  // A fatal assertion inside Restart leaves only Restart, so the pointer is checked again before
  // it is used.
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->GetSecrets().gameServerSecret.size(), 40u);
  EXPECT_GT(std::filesystem::file_size(data / "secrets.json"), 0u);
  EXPECT_GE(server->AdminToken().size(), 32u);
  EXPECT_EQ(Mode(data / "secrets.json"), 0600u);
  // The second restart tells a secret that was saved from one made afresh at each start, which
  // would also be 40 long.
  const std::string written = server->GetSecrets().gameServerSecret;
  Restart(BaseOptions());
  EXPECT_EQ(server->GetSecrets().gameServerSecret, written) << "kept once written";
}

TEST_F(SecretsTest, GivenSecretsFileSignsTheRequests) {
  // The two secrets differ, so a server that swapped them would be noticed.
  const std::string game(40, 'g');
  const std::string season = "0123456789012345678901234567890123456789";
  ServerOptions options = BaseOptions();
  options.secretsFile =
      WriteFile("given.json", R"({"gameServerSecret": ")" + game + R"(", "seasonServerSecret": ")" +
                                  season + R"("})");
  Restart(options);
  EXPECT_EQ(server->GetSecrets().gameServerSecret, game);
  EXPECT_EQ(server->GetSecrets().seasonServerSecret, season);
  Fan fan;
  // Signed with the text given in the file and not through SignedGet, which asks the server for
  // its secret; the 200 thus shows that requests are checked against the file's secret.
  std::string ts = Ts();
  auto result = Client().Get("/game/argame2/marrowind/history?email=" + fan.email + "&ts=" + ts +
                             "&sign=" + RequestSignature({fan.email}, game, ts));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
}

TEST_F(SecretsTest, UnusableSecretsFileStopsTheStart) {
  const std::string good(40, 's');
  // Where a file is JSON, the good secret stands beside a single fault. The "not ASCII" value is
  // 38 letters and a two-byte character, 40 bytes in all, so its length in bytes matches a good
  // secret's.
  const std::pair<const char*, std::string> files[] = {
      {"not json", "gameServerSecret=abc"},
      {"missing season", R"({"gameServerSecret": ")" + good + R"("})"},
      {"too short", R"({"gameServerSecret": "short", "seasonServerSecret": ")" + good + R"("})"},
      {"not ASCII", R"({"gameServerSecret": ")" + std::string(38, 's') + "\xc3\xa9" +
                        R"(", "seasonServerSecret": ")" + good + R"("})"},
      {"wrong type", R"({"gameServerSecret": 12, "seasonServerSecret": ")" + good + R"("})"},
  };
  server->Stop();
  for (const auto& [what, content] : files) {
    ServerOptions options = BaseOptions();
    options.secretsFile = WriteFile("bad.json", content);
    std::string error;
    EXPECT_EQ(ReferenceServer::Start(options, &error), nullptr) << what;
    EXPECT_FALSE(error.empty()) << what;
    // The message may say what is wrong with the file but must not quote the usable secret in it.
    EXPECT_EQ(error.find(good), std::string::npos) << "a secret in the error text";
  }
  ServerOptions missing = BaseOptions();
  missing.secretsFile = dataDir->Path() / "absent.json";
  std::string error;
  EXPECT_EQ(ReferenceServer::Start(missing, &error), nullptr);
}

TEST_F(SecretsTest, LogHasOneLinePerRequestWithoutSecretsOrSignatures) {
  platform::LogCapture capture(log);
  Fan fan;
  nlohmann::json live = LiveTarget();
  ASSERT_EQ(PostVote(fan, OfferedResponses(live).front(), live["targetName"])->status, 200);
  History(fan);
  Client().Get("/game/argame2/marrowind/history?email=x&ts=1&sign=deadbeef");

  // The server writes a request's line after sending its answer, so the last one may lag.
  ASSERT_TRUE(server->AwaitLoggedRequests());
  std::vector<platform::LogCapture::Line> lines = capture.Lines();
  // The four are the feed read by LiveTarget, the vote, the history and the request with a bad
  // signature.
  ASSERT_EQ(lines.size(), 4u);
  // Each request's line comes from its own worker, so the order may differ from the requests'.
  auto logged = [&](const std::string& fragment) {
    return std::any_of(lines.begin(), lines.end(), [&](const platform::LogCapture::Line& line) {
      return line.message.find(fragment) != std::string::npos;
    });
  };
  EXPECT_TRUE(logged("GET /files/targets.json 200"));
  EXPECT_TRUE(logged("POST /game/argame2/score 200"));
  EXPECT_TRUE(logged("GET /game/argame2/marrowind/history 401"));
  for (const auto& line : lines) {
    EXPECT_NE(line.message.find(" ms"), std::string::npos) << line.message;
    // "sign=" would show that the query was logged, and "deadbeef" that a refused signature was;
    // the fan's address must stay out as well.
    for (const std::string& secret :
         {server->GetSecrets().gameServerSecret, server->GetSecrets().seasonServerSecret,
          server->AdminToken(), std::string("sign="), std::string("deadbeef"), fan.email}) {
      EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
    }
  }
}

}  // namespace
}  // namespace touchline::server::testing
