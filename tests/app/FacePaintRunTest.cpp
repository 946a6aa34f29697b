#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "tests/app/ProgramRunner.h"
#include "tests/support/PortHolder.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

namespace fs = std::filesystem;

// The embedded server's port, as its run logged it.
std::string ServerPort(const std::string& log) {
  std::smatch found;
  return std::regex_search(log, found,
                           std::regex("embedded server at http://127\\.0\\.0\\.1:(\\d+)"))
             ? found[1].str()
             : std::string();
}

std::size_t Count(const std::string& text, const std::string& fragment) {
  std::size_t count = 0;
  for (std::size_t at = text.find(fragment); at != std::string::npos;
       at = text.find(fragment, at + 1)) {
    ++count;
  }
  return count;
}

// Two face-paint runs on one data folder, the embedded server on a port of its own in each, as
// it may be from run to run: the bundle is downloaded once and kept once.
TEST(FacePaintRunTest, TwoRunsOnNewPortsDownloadTheBundleOnceAndKeepOneCopy) {
  TempFolder folder;
  const std::string data = (folder.Path() / "data").string();
  auto ports = std::make_unique<std::array<PortHolder, 2>>();
  const std::array<std::string, 2> port{std::to_string((*ports)[0].port),
                                        std::to_string((*ports)[1].port)};
  ports.reset();  // free again, for the two runs to take
  const std::string script = (folder.Path() / "open.txt").string();
  std::ofstream(script) << "await 60 scene 'FacePaintContent' (2) opened\n"
                           "key escape\n"
                           "wait 0.2\n";
  std::array<Outcome, 2> runs;
  for (int i = 0; i < 2; ++i) {
    runs[i] = RunProgram({"run", "--experience", "facepaint", "--headless", "--data-dir", data,
                          "--server-port", port[i], "--script", script},
                         std::chrono::seconds(90));
    ASSERT_EQ(runs[i].exitCode, 0) << runs[i].err;
    ASSERT_EQ(ServerPort(runs[i].err), port[i]);
  }
  const Outcome& first = runs[0];
  const Outcome& second = runs[1];

  const std::string bundleGet = "GET /files/bundles/Linux/facepaintbundle ";
  EXPECT_EQ(Count(first.err, bundleGet), 1u) << first.err;
  EXPECT_EQ(Count(second.err, bundleGet), 0u) << second.err;
  EXPECT_EQ(Count(second.err, "loaded facepaintbundle "), 1u);
  EXPECT_NE(second.err.find(" from the cache"), std::string::npos) << second.err;
  EXPECT_NE(second.err.find("scene 'FacePaintContent' (2) opened"), std::string::npos);
  std::size_t copies = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(data) / "bundles")) {
    copies += entry.is_regular_file() ? 1 : 0;
  }
  EXPECT_EQ(copies, 1u);
}

}  // namespace
}  // namespace touchline::testing
