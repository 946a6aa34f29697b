/*
 * Makes the server fail to start in six ways and compares a snapshot of the data folder from
 * before with one from after. Each way runs twice, on a copy of an earlier run's folder and on a
 * new one. A case first spoils the folder or the options, then the snapshot is taken, and then the
 * start must return null with an error text.
 */
#include <fstream>
#include <functional>

#include "tests/server/ServerTestSupport.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/PortHolder.h"

namespace touchline::server::testing {
namespace {

namespace fs = std::filesystem;
using touchline::testing::FolderSnapshot;

// Creates the parent folders first because a new data folder does not exist yet. The temporary
// stream closes at the end of its statement, so the content is written out before the snapshot is
// taken.
void WriteFile(const fs::path& file, const std::string& content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
}

// Whatever stops a start is found before anything is written: the data folder is left exactly
// as it was, whether it held an earlier run's files or did not exist yet.
TEST_F(ServerTest, FailedStartLeavesTheDataFolderAsItWas) {
  // The first server has to be gone before its folder is copied, so that it changes no file during
  // the copy.
  server->Stop();
  server.reset();
  const fs::path earlierRun = BaseOptions().dataDir;
  touchline::testing::PortHolder busy;
  struct Case {
    const char* what;
    std::function<void(const fs::path& data, ServerOptions& options)> prepare;
  };
  const Case cases[] = {
      {"occupied port", [&](const fs::path&, ServerOptions& o) { o.port = busy.port; }},
      {"corrupt database",
       [](const fs::path& data, ServerOptions&) {
         WriteFile(data / Store::FileName, std::string(4096, 'x'));
       }},
      {"malformed secrets",
       [](const fs::path& data, ServerOptions&) { WriteFile(data / "secrets.json", "{"); }},
      {"short admin token",
       [](const fs::path& data, ServerOptions&) { WriteFile(data / "admin-token", "abc\n"); }},
      {"missing secrets file",
       [](const fs::path& data, ServerOptions& o) { o.secretsFile = data / "absent.json"; }},
      {"unreadable certificate",
       [&](const fs::path&, ServerOptions& o) {
         WriteFile(dataDir->Path() / "cert.pem", "not a certificate");
         o.tlsCert = dataDir->Path() / "cert.pem";
         o.tlsKey = dataDir->Path() / "cert.pem";
       }},
  };
  for (const Case& c : cases) {
    for (bool fromEarlierRun : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (fromEarlierRun ? ", earlier run" : ", new folder"));
      const fs::path data =
          dataDir->Path() / (std::string(c.what) + (fromEarlierRun ? "-earlier" : "-new"));
      if (fromEarlierRun) fs::copy(earlierRun, data, fs::copy_options::recursive);
      ServerOptions options = BaseOptions();
      options.dataDir = data;
      c.prepare(data, options);
      // Taken after prepare, so the spoiled file itself counts as part of what must stay.
      const auto before = FolderSnapshot(data);

      std::string error;
      EXPECT_EQ(ReferenceServer::Start(options, &error), nullptr);
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(FolderSnapshot(data), before);
    }
  }
}

}  // namespace
}  // namespace touchline::server::testing
