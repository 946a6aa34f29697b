/*
 * Uses keys that look like paths, format strings, SQL or broken text and checks that both stores
 * treat them as plain data. The test writes one value per key, lists the temporary folder while
 * the databases are open, then reopens both stores and reads everything back. Each value contains
 * its own key, so two keys taken for one another would show.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/TempFolder.h"

namespace touchline::platform {
namespace {

using touchline::testing::TempFolder;

// Entries must stay distinct, since the test compares the number of stored keys with the size of
// this list. The key with a NUL needs its explicit length, or the string would end at "nul".
std::vector<std::string> HostileKeys() {
  return {
      "..",
      "../../etc/passwd",
      "/etc/passwd",
      "./",
      "a/../../b",
      "headshots/https://cdn.example.com/a/b.png?x=1&y=%20",
      "C:\\Windows\\win.ini",
      "fan@example.com",
      "%s%n%x",
      "?*[]{}",
      "'; DROP TABLE entries; --",
      "\" OR 1=1 --",
      "Joueur de l’année ⚽ 选手 🏆",
      std::string("nul\0inside", 11),
      "\xff\xfe invalid utf-8 \xc3",
      "trailing/",
      "double//slash",
      std::string(4000, 'k'),
      std::string(2000, '/'),
  };
}

std::set<std::string> Listing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    names.insert(std::filesystem::relative(entry.path(), folder).string());
  }
  return names;
}

TEST(HostileKeyTest, KeysRoundTripAsDataAndCreateNoFiles) {
  TempFolder temp;
  auto folder = temp.Path() / "data";
  const auto keys = HostileKeys();
  {
    std::string error;
    auto preferences = PreferenceStore::Open(folder, &error);
    ASSERT_NE(preferences, nullptr) << error;
    auto save = SaveStore::Open(folder, &error);
    ASSERT_NE(save, nullptr) << error;
    for (const auto& key : keys) {
      EXPECT_TRUE(preferences->SetString(key, "value of " + key));
      EXPECT_TRUE(save->SaveString(key, "content of " + key));
    }
    const std::set<std::string> allowed = {
        "data",         "data/preferences.db", "data/preferences.db-wal", "data/preferences.db-shm",
        "data/save.db", "data/save.db-wal",    "data/save.db-shm"};
    // The listing starts one level above the data folder, so a file that climbed out by one step
    // is seen too. Allowed names may be absent; just unexpected ones fail.
    for (const auto& name : Listing(temp.Path())) EXPECT_TRUE(allowed.contains(name)) << name;
  }
  std::string error;
  auto preferences = PreferenceStore::Open(folder, &error);
  ASSERT_NE(preferences, nullptr) << error;
  auto save = SaveStore::Open(folder, &error);
  ASSERT_NE(save, nullptr) << error;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(preferences->GetString(keys[i]), "value of " + keys[i]);
    EXPECT_EQ(save->LoadString(keys[i]), "content of " + keys[i]);
  }
  EXPECT_EQ(preferences->Keys().size(), keys.size());
  EXPECT_EQ(save->Keys().size(), keys.size());
  // A prefix of a key with NUL must not find it.
  EXPECT_FALSE(preferences->HasKey("nul"));
  EXPECT_FALSE(save->Exists("nul"));
}

}  // namespace
}  // namespace touchline::platform
