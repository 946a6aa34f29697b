/*
 * Exercises a key-value store kept in a SQLite file: typed values survive a reopen, a read as the
 * wrong type gives the caller's default, and commits made through another connection show after a
 * reload. Each test works in its own temporary folder, so no state passes between tests. Where two
 * stores are open on one folder, one plays the writer and the other the reader. Steps that must
 * reach the disk are checked by destroying the store and opening the folder again, since reads are
 * served from memory.
 */
#include "platform/storage/PreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

#include "tests/support/TempFolder.h"

namespace touchline::platform {
namespace {

using touchline::testing::TempFolder;

// A failed open is recorded here but does not end the test, and null is still returned, so callers
// assert on the result before using it.
std::unique_ptr<PreferenceStore> OpenPreferences(const std::filesystem::path& folder) {
  std::string error;
  auto store = PreferenceStore::Open(folder, &error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

TEST(PreferenceStoreTest, WritesDeletesAndTypesSurviveReopening) {
  TempFolder temp;
  // The test creates neither of these two levels, so the open has to.
  auto folder = temp.Path() / "data" / "nested";
  {
    // The inner scope destroys this store before the folder is opened again, so the reads further
    // down depend on what reached the file.
    auto store = OpenPreferences(folder);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SetString("username", "Zoë 🏟"));
    EXPECT_TRUE(store->SetString("empty", ""));
    EXPECT_TRUE(store->SetInt("min", std::numeric_limits<int>::min()));
    EXPECT_TRUE(store->SetInt("max", std::numeric_limits<int>::max()));
    EXPECT_TRUE(store->SetInt("scene_id", 3));
    // Writing a key again replaces its type as well as its value: GetInt later falls back to -1,
    // and the key is listed once.
    EXPECT_TRUE(store->SetString("scene_id", "replaced by a string"));
    EXPECT_TRUE(store->SetInt("gone", 1));
    EXPECT_TRUE(store->DeleteKey("gone"));
    // Deleting a key that does not exist counts as success.
    EXPECT_TRUE(store->DeleteKey("never there"));
  }
  auto store = OpenPreferences(folder);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetString("username"), "Zoë 🏟");
  EXPECT_TRUE(store->HasKey("empty"));
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetInt("min", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(store->GetInt("max", 0), std::numeric_limits<int>::max());
  EXPECT_EQ(store->GetInt("scene_id", -1), -1);
  EXPECT_EQ(store->GetString("scene_id"), "replaced by a string");
  EXPECT_TRUE(store->StringEquals("username", "Zoë 🏟"));
  // The third argument stands in only for a missing or non-string value. The stored empty string
  // is compared as it is, so it differs from "default".
  EXPECT_FALSE(store->StringEquals("empty", "default", "default"));
  EXPECT_TRUE(store->StringEquals("min", "", ""));  // an int reads as the default
  EXPECT_TRUE(store->StringEquals("gone", "x", "x"));
  EXPECT_FALSE(store->StringEquals("gone", "", "x"));
  EXPECT_FALSE(store->HasKey("gone"));
  // The vector comparison is order-sensitive: keys come back sorted, not in the order they were
  // written.
  EXPECT_EQ(store->Keys(),
            (std::vector<std::string>{"empty", "max", "min", "scene_id", "username"}));

  EXPECT_TRUE(store->DeleteAll());
  EXPECT_TRUE(store->Keys().empty());
  store.reset();
  store = OpenPreferences(folder);
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->Keys().empty());
}

TEST(PreferenceStoreTest, ReadingTheOtherTypeGivesTheDefaultBeforeAndAfterReopening) {
  TempFolder temp;
  auto store = OpenPreferences(temp.Path());
  ASSERT_NE(store, nullptr);
  // Strings that look like numbers must not be read as numbers, and the reverse.
  ASSERT_TRUE(store->SetString("digits", "12"));
  ASSERT_TRUE(store->SetString("blank", ""));
  ASSERT_TRUE(store->SetInt("zero", 0));
  ASSERT_TRUE(store->SetInt("seven", 7));
  // Pass 0 reads through the store that made the writes, pass 1 through the one reopened at the
  // end of pass 0.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "in memory" : "reopened");
    EXPECT_EQ(store->GetInt("digits", -1), -1);
    EXPECT_EQ(store->GetInt("blank", -1), -1);
    EXPECT_EQ(store->GetString("zero", "d"), "d");
    EXPECT_EQ(store->GetString("seven", "d"), "d");
    EXPECT_EQ(store->GetInt("missing", -5), -5);
    EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store->GetString("digits"), "12");
    EXPECT_EQ(store->GetInt("seven", -1), 7);
    // Without the reset, the assignment would open the new store while the old one still existed.
    store.reset();
    store = OpenPreferences(temp.Path());
    ASSERT_NE(store, nullptr);
  }
}

TEST(PreferenceStoreTest, HostWritesShowOnlyAfterReload) {
  TempFolder temp;
  auto module = OpenPreferences(temp.Path());
  auto host = OpenPreferences(temp.Path());
  ASSERT_NE(module, nullptr);
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(module->SetInt("from_lumo", 1));
  ASSERT_TRUE(host->SetInt("scene_id", 4));
  // The host opened before this key was written, so its own copy lacks it; the delete must reach
  // the file all the same.
  ASSERT_TRUE(host->DeleteKey("from_lumo"));

  // Reads come from the copy taken at open, not from the disk.
  EXPECT_EQ(module->GetInt("scene_id", -1), -1);
  EXPECT_EQ(module->GetInt("from_lumo", -1), 1);
  ASSERT_TRUE(module->Reload());
  EXPECT_EQ(module->GetInt("scene_id", -1), 4);
  EXPECT_FALSE(module->HasKey("from_lumo"));
}

TEST(PreferenceStoreTest, ReloadIfChangedSeesEachOfTheHostsCommits) {
  TempFolder temp;
  auto module = OpenPreferences(temp.Path());
  auto host = OpenPreferences(temp.Path());
  ASSERT_NE(module, nullptr);
  ASSERT_NE(host, nullptr);
  // A check with no foreign commit yet must succeed too.
  ASSERT_TRUE(module->ReloadIfChanged());
  // The ids go down as well as up, so a reload that kept the larger value would fail at 1.
  for (int id : {3, 1, 7}) {
    ASSERT_TRUE(host->SetInt("scene_id", id));
    ASSERT_TRUE(module->ReloadIfChanged());
    EXPECT_EQ(module->GetInt("scene_id", -1), id);
    ASSERT_TRUE(module->ReloadIfChanged()) << "nothing new";
    EXPECT_EQ(module->GetInt("scene_id", -1), id);
  }
  // The module's own writes show at once and are not lost to a check.
  ASSERT_TRUE(module->SetString("current_game", "match-07"));
  ASSERT_TRUE(module->ReloadIfChanged());
  EXPECT_EQ(module->GetString("current_game"), "match-07");
  ASSERT_TRUE(host->Reload());
  EXPECT_EQ(host->GetString("current_game"), "match-07");
}

TEST(PreferenceStoreTest, ValuesOfForeignTypesExistButReadAsDefaults) {
  TempFolder temp;
  auto store = OpenPreferences(temp.Path());
  ASSERT_NE(store, nullptr);
  sqlite3* other = nullptr;
  // A raw connection is needed because SetInt and SetString cannot write values of these kinds.
  ASSERT_EQ(sqlite3_open((temp.Path() / PreferenceStore::FileName).c_str(), &other), SQLITE_OK);
  // The rows hold a real, an integer of 2^33, too wide for a 32-bit int, and a blob. The keys are
  // cast to blobs, and HasKey below must find them in that form.
  ASSERT_EQ(sqlite3_exec(other,
                         "INSERT INTO preferences VALUES (CAST('real' AS BLOB), 1.5),"
                         "(CAST('wide' AS BLOB), 8589934592), (CAST('blob' AS BLOB), x'00ff')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(store->Reload());
  for (const char* key : {"real", "wide", "blob"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(store->HasKey(key));
    EXPECT_EQ(store->GetInt(key, -1), -1);
    EXPECT_EQ(store->GetString(key, "d"), "d");
  }
}

}  // namespace
}  // namespace touchline::platform
