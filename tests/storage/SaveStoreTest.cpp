/*
 * Exercises a save store through its public calls, with a temporary folder for each test. Tests of
 * persistence close the store and open the same folder again, so nothing they read can come from
 * the first store object. Folder operations run among keys that almost match, and the remaining
 * keys are compared afterwards to catch wrongly removed entries as well as missed ones.
 */
#include "platform/storage/SaveStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "platform/storage/SqliteDatabase.h"
#include "tests/support/TempFolder.h"

namespace touchline::platform {
namespace {

using touchline::testing::TempFolder;

// A failed open is reported here with its reason, but the null store is still returned: ASSERT
// macros need a function returning void, so callers check for null themselves.
std::unique_ptr<SaveStore> OpenSave(const std::filesystem::path& folder) {
  std::string error;
  auto store = SaveStore::Open(folder, &error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

TEST(SaveStoreTest, EntriesSurviveReopeningWithExactBytes) {
  TempFolder temp;
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x00, 0x0d, 0xff, 0x00};
  std::vector<std::uint8_t> large(3 * 1024 * 1024 + 17);
  // As 31 is odd, each run of 256 bytes holds every byte value once, zero included.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 31);
  {
    auto store = OpenSave(temp.Path());
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SaveString("crc", "old"));
    EXPECT_TRUE(store->SaveString("crc", "new"));
    // The length of 8 is given because a string built from the literal alone would stop at the NUL
    // and hold just "with".
    EXPECT_TRUE(store->SaveString("targets", std::string("with\0nul", 8)));
    EXPECT_TRUE(store->SaveBytes("headshots/a.png", png));
    EXPECT_TRUE(store->SaveBytes("headshots/large.jpg", large));
    EXPECT_TRUE(store->SaveBytes("empty", {}));
    EXPECT_TRUE(store->SaveString("gone", "x"));
    EXPECT_TRUE(store->Delete("gone"));
    EXPECT_TRUE(store->Delete("never there"));
  }
  auto store = OpenSave(temp.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->LoadString("crc"), "new");
  EXPECT_EQ(store->LoadString("targets"), std::string("with\0nul", 8));
  EXPECT_EQ(store->LoadBytes("headshots/a.png"), png);
  EXPECT_EQ(store->LoadBytes("headshots/large.jpg"), large);
  // An empty entry is an entry, not a missing one.
  EXPECT_TRUE(store->Exists("empty"));
  EXPECT_EQ(store->LoadBytes("empty"), std::vector<std::uint8_t>{});
  EXPECT_EQ(store->LoadString("empty"), "");
  // Texts and bytes are one kind of content.
  EXPECT_EQ(store->LoadString("headshots/a.png"), std::string(png.begin(), png.end()));
  EXPECT_FALSE(store->Exists("gone"));
  EXPECT_EQ(store->LoadString("gone"), std::nullopt);
  EXPECT_EQ(store->LoadBytes("gone"), std::nullopt);
}

// Near misses for a folder match. '%' and '_' are wildcards of SQL LIKE, '*' and '?' of GLOB, and
// "Headshots/upper" differs by case alone. '.' and '0' are the characters just before and after
// '/' in ASCII, so "headshots.bak" and "headshots0" catch a key range that is one character too
// wide.
const std::vector<std::string> neighbourhood = {
    "headshots",
    "headshots/a.png",
    "headshots/sub/b.png",
    "headshots2/x",
    "headshots.bak",
    "headshotsa",
    "headshots0",
    "Headshots/upper",
    "a_b/1",
    "axb/1",
    "a_b2/1",
    "a/b/1",
    "50%/1",
    "50x/1",
    "500/1",
    "%/1",
    "50%/deeper/2",
    "*/1",
    "x*/1",
    "x?/1",
    "xy/1",
};

struct FolderCase {
  const char* folder;
  std::set<std::string> removed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in FolderCase's namespace;
// without it a failing case prints as raw bytes.
void PrintTo(const FolderCase& folderCase, std::ostream* out) {
  *out << folderCase.folder;
}

class FolderDeleteTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderDeleteTest, RemovesOnlyKeysBelowTheFolder) {
  const FolderCase& folderCase = GetParam();
  TempFolder temp;
  auto store = OpenSave(temp.Path());
  ASSERT_NE(store, nullptr);
  for (const auto& key : neighbourhood) ASSERT_TRUE(store->SaveString(key, key));

  EXPECT_TRUE(store->DirectoryExists(folderCase.folder));
  EXPECT_TRUE(store->DeleteDirectory(folderCase.folder));
  // For "headshots" this must be false although an entry with exactly that key is still stored: a
  // folder exists through the keys below it, not through its own name.
  EXPECT_FALSE(store->DirectoryExists(folderCase.folder));

  std::vector<std::string> expected;
  for (const auto& key : neighbourhood) {
    if (!folderCase.removed.contains(key)) expected.push_back(key);
  }
  // Keys() has to return byte order, which is how std::string compares: "50%/1" comes before
  // "Headshots/upper", and that before "a/b/1".
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(store->Keys(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    TrickyNeighbours, FolderDeleteTest,
    ::testing::Values(FolderCase{"headshots", {"headshots/a.png", "headshots/sub/b.png"}},
                      FolderCase{"headshots/", {"headshots/a.png", "headshots/sub/b.png"}},
                      FolderCase{"headshots/sub", {"headshots/sub/b.png"}},
                      FolderCase{"a_b", {"a_b/1"}}, FolderCase{"a", {"a/b/1"}},
                      FolderCase{"50%", {"50%/1", "50%/deeper/2"}}, FolderCase{"%", {"%/1"}},
                      FolderCase{"*", {"*/1"}}, FolderCase{"x?", {"x?/1"}}));

// A folder trimmed to a size keeps the entries saved or loaded most recently, across runs; what
// lies outside it is untouched.
TEST(SaveStoreTest, TrimmingAFolderDropsTheEntriesUsedLeastRecently) {
  TempFolder temp;
  const std::vector<std::uint8_t> picture(1000, 7);
  {
    auto store = OpenSave(temp.Path());
    ASSERT_NE(store, nullptr);
    for (const char* name : {"a", "b", "c", "d"}) {
      ASSERT_TRUE(store->SaveBytes(std::string("headshots/") + name, picture));
    }
    ASSERT_TRUE(store->SaveString("targets", std::string(5000, 'x')));
    ASSERT_TRUE(store->LoadBytes("headshots/a"));  // used again after b, c and d were saved
  }
  // The use of "a" outlives the run that made it.
  auto store = OpenSave(temp.Path());
  ASSERT_NE(store, nullptr);
  // From oldest to latest use the order is b, c, d, a. The folder holds 4000 bytes, so b and c
  // have to go to reach 2000; dropping b alone would leave 3000, over 2500.
  ASSERT_TRUE(store->TrimFolder("headshots", 2500));
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"headshots/a", "headshots/d", "targets"}));
  ASSERT_TRUE(store->SaveBytes("headshots/e", picture));
  // With e the folder is back at 3000 bytes, and d is now the least recently used; a total of
  // exactly 2000 is within the limit.
  ASSERT_TRUE(store->TrimFolder("headshots/", 2000));
  EXPECT_EQ(store->Keys("headshots"), (std::vector<std::string>{"headshots/a", "headshots/e"}));
  ASSERT_TRUE(store->TrimFolder("headshots", 0));
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"targets"});
}

// A file an earlier version wrote, without the entries' last use, opens and is trimmed too.
TEST(SaveStoreTest, AFileOfAnEarlierVersionOpensAndTrims) {
  TempFolder temp;
  {
    std::string error;
    SqliteOptions earlier;
    // The key is cast because SQLite never treats a TEXT value as equal to a BLOB, even when the
    // bytes match.
    earlier.schema =
        "CREATE TABLE entries (key BLOB PRIMARY KEY NOT NULL, data BLOB NOT NULL);"
        "INSERT INTO entries VALUES (CAST('headshots/old' AS BLOB), x'0102');";
    ASSERT_NE(SqliteDatabase::Open(temp.Path(), SaveStore::FileName, earlier, &error), nullptr)
        << error;
  }
  auto store = OpenSave(temp.Path());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->LoadBytes("headshots/old"), (std::vector<std::uint8_t>{1, 2}));
  ASSERT_TRUE(store->SaveBytes("headshots/new", std::vector<std::uint8_t>(2, 3)));
  // Both entries hold 2 bytes, so one must go: "old" was loaded before "new" was saved.
  ASSERT_TRUE(store->TrimFolder("headshots", 2));
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"headshots/new"});
}

TEST(SaveStoreTest, KeysListsFoldersRecursivelyAndTheRoot) {
  TempFolder temp;
  auto store = OpenSave(temp.Path());
  ASSERT_NE(store, nullptr);
  // Saved out of order, so that sorted results are not just insertion order; "ab/4" shares the
  // first letter of folder "a" but lies outside it.
  for (const char* key : {"b", "a/2", "a/1", "a/sub/3", "ab/4"})
    ASSERT_TRUE(store->SaveString(key, ""));
  EXPECT_EQ(store->Keys("a"), (std::vector<std::string>{"a/1", "a/2", "a/sub/3"}));
  EXPECT_EQ(store->Keys("a//"), (std::vector<std::string>{"a/1", "a/2", "a/sub/3"}));
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a/1", "a/2", "a/sub/3", "ab/4", "b"}));
  EXPECT_TRUE(store->Keys("b").empty());
  EXPECT_FALSE(store->DirectoryExists("b"));
}

TEST(SaveStoreTest, NamelessKeysAndFoldersAreRefusedWithoutTouchingEntries) {
  TempFolder temp;
  auto store = OpenSave(temp.Path());
  ASSERT_NE(store, nullptr);
  ASSERT_TRUE(store->SaveString("crc", "1"));
  EXPECT_FALSE(store->SaveString("", "x"));
  EXPECT_FALSE(store->DeleteDirectory(""));
  // Trailing slashes are accepted after a folder's name, but "/" alone must not stand for the
  // whole store; emptying it takes DeleteAll().
  EXPECT_FALSE(store->DeleteDirectory("/"));
  EXPECT_EQ(store->Keys(), std::vector<std::string>{"crc"});
  EXPECT_TRUE(store->DeleteAll());
  EXPECT_TRUE(store->Keys().empty());
}

}  // namespace
}  // namespace touchline::platform
