/*
 * Runs a BundleCache on temporary folders and checks that entries are found by URL and content
 * hash together. The tests store bytes under their own hash, then damage, block or age the entry
 * files through EntryPath and watch what Load, Store and Contains report. Fixture tests get a
 * fresh folder and cache each, while the last two build their own to try unusable places and a
 * size limit.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/bundles/BundleCache.h"
#include "tests/support/TempFolder.h"

namespace touchline::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr const char* Url = "http://127.0.0.1:1/bundles/Linux/facepaintbundle";

BundleHash HashOf(const std::string& bytes) {
  return *BundleHash::Of(bytes);
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are on disk before the cache looks. Truncating matters because shorter bytes would otherwise
// leave the tail of the old contents.
void Overwrite(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Folders are left out. The order of a recursive walk is unspecified, so the tests compare the
// result with lists of a single file.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

class BundleCacheTest : public ::testing::Test {
 protected:
  // Must be declared before the cache, whose initializer uses its path; destruction in reverse
  // order also ends the cache before the folder.
  TempFolder folder;
  BundleCache cache{folder.Path() / "bundles"};
  const std::string version1 = "first version of the bundle";
  const std::string version2 = "second version, a little longer";

  // A failing ASSERT returns from this helper only, so the calling test still runs on after a
  // failed store.
  void Store(const std::string& bytes, std::string_view url = Url) {
    std::string error;
    ASSERT_TRUE(cache.Store(url, HashOf(bytes), bytes, &error)) << error;
  }
};

TEST_F(BundleCacheTest, StoredVersionLoadsUnderItsUrlAndHashOnly) {
  ASSERT_TRUE(cache.Usable()) << cache.Problem();
  EXPECT_EQ(cache.Load(Url, HashOf(version1)).lookup, BundleCache::Lookup::Missing);
  Store(version1);
  BundleCache::LoadResult loaded = cache.Load(Url, HashOf(version1));
  EXPECT_EQ(loaded.lookup, BundleCache::Lookup::Found);
  EXPECT_EQ(loaded.bytes, version1);
  EXPECT_EQ(cache.Load(Url, HashOf(version2)).lookup, BundleCache::Lookup::Missing);
  // Same bytes and hash, but port 2 instead of 1: the whole URL is part of the key.
  EXPECT_EQ(cache.Load("http://127.0.0.1:2/bundles/Linux/facepaintbundle", HashOf(version1)).lookup,
            BundleCache::Lookup::Missing);
}

TEST_F(BundleCacheTest, ANewVersionReplacesTheOldOneOfTheSameUrl) {
  const std::string otherUrl = "http://127.0.0.1:1/bundles/Android/facepaintbundle";
  Store(version1);
  // Both URLs hold identical bytes and so the same hash, which shows that replacing a version goes
  // by URL and not by hash.
  Store(version1, otherUrl);
  Store(version2);
  EXPECT_EQ(cache.StoredVersions(Url), std::vector<BundleHash>{HashOf(version2)});
  EXPECT_FALSE(fs::exists(cache.EntryPath(Url, HashOf(version1))));
  EXPECT_TRUE(cache.Contains(otherUrl, HashOf(version1))) << "other URLs keep theirs";
}

TEST_F(BundleCacheTest, DamagedEntriesAreEvictedOnLoad) {
  // The damage is a cut file, altered letters at the same length and an empty file. The second
  // keeps all 27 bytes, so comparing sizes would not detect it.
  for (const std::string& damage :
       {version1.substr(0, 10), std::string("FIRST version of the bundle"), std::string()}) {
    Store(version1);
    Overwrite(cache.EntryPath(Url, HashOf(version1)), damage);
    // Eviction is reported once: this load deletes the file, and the next one finds nothing. Each
    // round therefore stores the entry again.
    EXPECT_EQ(cache.Load(Url, HashOf(version1)).lookup, BundleCache::Lookup::Evicted);
    EXPECT_FALSE(fs::exists(cache.EntryPath(Url, HashOf(version1))));
    EXPECT_EQ(cache.Load(Url, HashOf(version1)).lookup, BundleCache::Lookup::Missing);
  }
}

TEST_F(BundleCacheTest, LeftoversOfInterruptedWritesGoWhenTheCacheOpens) {
  Store(version1);
  const fs::path entry = cache.EntryPath(Url, HashOf(version2));
  // Leftovers carry the entry's path plus a ".partial-" suffix, which is how they differ from the
  // finished entry that has to survive reopening.
  Overwrite(entry.string() + ".partial-123", version2.substr(0, 5));
  BundleCache reopened(folder.Path() / "bundles");
  EXPECT_EQ(FilesBelow(reopened.Root()),
            std::vector<fs::path>{cache.EntryPath(Url, HashOf(version1))});
  EXPECT_EQ(reopened.Load(Url, HashOf(version1)).bytes, version1);
}

TEST_F(BundleCacheTest, AFailedWriteLeavesTheCacheAsItWas) {
  Store(version1);
  // A folder in the new version's place makes the final rename fail.
  const fs::path blocked = cache.EntryPath(Url, HashOf(version2));
  // The inner folder keeps the blocker from being empty, so a plain remove cannot clear it away.
  fs::create_directories(blocked / "in-the-way");
  std::string error;
  EXPECT_FALSE(cache.Store(Url, HashOf(version2), version2, &error));
  EXPECT_NE(error.find("into place"), std::string::npos) << error;
  EXPECT_EQ(cache.Load(Url, HashOf(version1)).bytes, version1);
  // No temporary file may stay behind after the failed rename. The blocking folders do not show up
  // because only regular files are listed.
  EXPECT_EQ(FilesBelow(cache.Root()),
            std::vector<fs::path>{cache.EntryPath(Url, HashOf(version1))});
}

TEST(BundleCache, IsOffWithoutAUsableFolder) {
  TempFolder folder;
  Overwrite(folder.Path() / "file", "in the way");
  // An empty path and a path already taken by a regular file both switch the cache off. Store then
  // fails, while Load reports an ordinary miss.
  for (const fs::path& place : {fs::path(), folder.Path() / "file"}) {
    BundleCache cache(place);
    EXPECT_FALSE(cache.Usable()) << place;
    EXPECT_FALSE(cache.Problem().empty());
    std::string error;
    EXPECT_FALSE(cache.Store(Url, HashOf("x"), "x", &error));
    EXPECT_EQ(cache.Load(Url, HashOf("x")).lookup, BundleCache::Lookup::Missing);
  }
}

TEST(BundleCache, PastItsSizeTheVersionUsedLongestAgoGoes) {
  TempFolder folder;
  // Room for two entries of 100 bytes but not for three, since 300 exceeds 250, so the third store
  // has to push one out.
  BundleCache cache(folder.Path(), 250);
  const std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
  std::string error;
  ASSERT_TRUE(cache.Store("u/a", HashOf(a), a, &error));
  ASSERT_TRUE(cache.Store("u/b", HashOf(b), b, &error));
  // Make "a" the older one, then use "b" and store a third.
  fs::last_write_time(cache.EntryPath("u/a", HashOf(a)),
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  fs::last_write_time(cache.EntryPath("u/b", HashOf(b)),
                      fs::file_time_type::clock::now() - std::chrono::hours(3));
  // At this point "b" is the older file, three hours against two. It outlives "a" only because
  // loading it counts as a use.
  EXPECT_EQ(cache.Load("u/b", HashOf(b)).lookup, BundleCache::Lookup::Found);
  ASSERT_TRUE(cache.Store("u/c", HashOf(c), c, &error));
  EXPECT_FALSE(cache.Contains("u/a", HashOf(a)));
  EXPECT_TRUE(cache.Contains("u/b", HashOf(b)));
  EXPECT_TRUE(cache.Contains("u/c", HashOf(c)));
}

}  // namespace
}  // namespace touchline::platform
