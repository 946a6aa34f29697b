/*
 * Exercises the folder that keeps an app's files on disk: whole-file replacement, the folder's
 * permissions and the refusal of unsuitable names. SetFolder has to come before the first write,
 * and a write reports failure through its return value and an error text. The tests look at the
 * disk directly rather than trusting the class's own answers.
 */
#include "platform/device/PersistentData.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

using platform::PersistentData;

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

TEST(PersistentDataTest, AFileIsWrittenWholeReplacingTheLastAndNothingElseStaysBehind) {
  TempFolder data;
  PersistentData folder;
  folder.SetFolder(data.Path() / PersistentData::FolderName);
  std::string error;
  EXPECT_FALSE(folder.Exists("screenshot.png"));
  ASSERT_TRUE(folder.WriteFile("screenshot.png", Bytes("first photo"), &error)) << error;
  ASSERT_TRUE(folder.WriteFile("screenshot.png", Bytes("second"), &error)) << error;
  EXPECT_TRUE(folder.Exists("screenshot.png"));
  // The path is spelled out here, so a change to FolderName, which would strand files already
  // stored, fails the test.
  EXPECT_EQ(Read(data.Path() / "files" / "screenshot.png"), "second");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Folder())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1u) << "no temporary file is left";
  struct stat info {};
  ASSERT_EQ(stat(folder.Folder().c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries, leaving owner-only access to
  // compare.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(PersistentDataTest, NamesThatCouldLeaveTheFolderAndAMissingFolderAreRefused) {
  TempFolder data;
  PersistentData folder;
  std::string error;
  EXPECT_FALSE(folder.WriteFile("screenshot.png", Bytes("x"), &error)) << "no folder named yet";
  folder.SetFolder(data.Path() / "files");
  // The length of 3 keeps the zero byte inside the name; built from the literal alone, the string
  // would end after "a" and be an ordinary name.
  const std::string names[] = {"", ".", "..", "../escape.png", "a/b.png", std::string("a\0b", 3)};
  for (const std::string& name : names) {
    // Cleared for each name, so that a message left by the one before cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(folder.WriteFile(name, Bytes("x"), &error)) << name;
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(folder.Exists(name));
  }
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "escape.png"));
}

}  // namespace
}  // namespace touchline::testing
