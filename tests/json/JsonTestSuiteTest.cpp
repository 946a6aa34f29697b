#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/json/JsonParser.h"
#include "tests/json/SampleRecord.h"

namespace touchline::platform {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::string bytes(std::filesystem::file_size(path), '\0');
  std::ifstream in(path, std::ios::binary);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// The JSON conformance suite kept beside the project: y_ must parse, n_ must be rejected,
// i_ may go either way but must neither crash nor hang.
TEST(JsonTestSuite, AcceptsValidRejectsInvalidSurvivesTheRest) {
  const std::filesystem::path folder =
      std::filesystem::path(TOUCHLINE_SHARED_TESTDATA) / "json-test-suite" / "test_parsing";
  if (!std::filesystem::is_directory(folder)) {
    // CI always has the shared test data; a missing suite there is a broken set-up.
    if (std::getenv("CI") != nullptr) FAIL() << "conformance suite not found at " << folder;
    GTEST_SKIP() << "conformance suite not found at " << folder << " (set CI to make this fail)";
  }
  JsonParser parser;
  int accepted = 0;
  int rejected = 0;
  int undefined = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const std::string text = ReadFile(entry);
    const JsonResult<testing::Sample> result = parser.Parse<testing::Sample>(text);
    if (name.starts_with("y_")) {
      EXPECT_NE(result.Status, JsonStatus::Malformed) << name << ": " << result.Error;
      ++accepted;
    } else if (name.starts_with("n_")) {
      // Empty and blank texts are not JSON, but by our rule they are "no document".
      const JsonStatus expected = text.find_first_not_of(" \t\n\r") == std::string::npos
                                      ? JsonStatus::NoDocument
                                      : JsonStatus::Malformed;
      EXPECT_EQ(result.Status, expected) << name;
      ++rejected;
    } else if (name.starts_with("i_")) {
      ++undefined;
    }
  }
  EXPECT_GT(accepted, 0);
  EXPECT_GT(rejected, 0);
  EXPECT_GT(undefined, 0);
}

}  // namespace
}  // namespace touchline::platform
