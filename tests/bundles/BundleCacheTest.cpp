/*
 * Exercises BundleCache against a real temporary folder: storing, loading, replacing, evicting and
 * cleaning up. Most tests share a fixture that holds one cache and two sample versions; those that
 * need another folder or size build their own. Damage is planted by writing to EntryPath directly,
 * behind the cache's back, and the next Load or the next opening of a cache on that folder has to
 * deal with it. A load answers Missing, Found or Evicted, and the tests check the files left on
 * disk as well as the answer.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/bundles/BundleCache.h"
#include "tests/support/TempFolder.h"

namespace touchline::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

constexpr const char* Name = "facepaintbundle";
// 1 << 20 is 1048576, the number that the message for an oversized entry quotes below.
constexpr std::uintmax_t Limit = 1 << 20;

BundleHash HashOf(const std::string& bytes) {
  return *BundleHash::Of(bytes);
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and the
// next line can rely on its content. No parent folders are created.
void Overwrite(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The iterator's order is unspecified, so compare the result directly only where a single file is
// expected. A folder that does not exist makes it throw.
std::vector<fs::path> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

class BundleCacheTest : public ::testing::Test {
 protected:
  // The folder must stay declared before the cache, whose initialiser uses its path.
  TempFolder folder;
  BundleCache cache{folder.Path() / "bundles"};
  const std::string version1 = "first version of the bundle";
  const std::string version2 = "second version, a little longer";

  // ASSERT_TRUE leaves only this helper on failure; the calling test still runs on.
  void Store(const std::string& bytes, std::string_view name = Name) {
    std::string error;
    ASSERT_TRUE(cache.Store(name, HashOf(bytes), bytes, &error)) << error;
  }
  BundleCache::LoadResult Load(const std::string& bytes) {
    return cache.Load(Name, HashOf(bytes), Limit);
  }
};

TEST_F(BundleCacheTest, StoredVersionLoadsUnderItsNameAndHashOnly) {
  ASSERT_TRUE(cache.Usable()) << cache.Problem();
  EXPECT_EQ(Load(version1).lookup, BundleCache::Lookup::Missing);
  Store(version1);
  BundleCache::LoadResult loaded = Load(version1);
  EXPECT_EQ(loaded.lookup, BundleCache::Lookup::Found);
  EXPECT_EQ(loaded.bytes, version1);
  // The name matches but the hash does not; the next check turns that round. Both have to match
  // for an entry to be found.
  EXPECT_EQ(Load(version2).lookup, BundleCache::Lookup::Missing);
  EXPECT_EQ(cache.Load("otherbundle", HashOf(version1), Limit).lookup,
            BundleCache::Lookup::Missing);
}

TEST_F(BundleCacheTest, ANewVersionReplacesTheOldOneOfTheSameName) {
  Store(version1);
  Store(version1, "otherbundle");
  Store(version2);
  EXPECT_EQ(cache.StoredVersions(Name), std::vector<BundleHash>{HashOf(version2)});
  EXPECT_FALSE(fs::exists(cache.EntryPath(Name, HashOf(version1))));
  EXPECT_TRUE(cache.Contains("otherbundle", HashOf(version1))) << "other bundles keep theirs";
}

TEST_F(BundleCacheTest, DamagedEntriesAreEvictedOnLoad) {
  // The second sample has the same length as the original and differs only in its letters, so
  // comparing sizes alone would not catch it.
  for (const std::string& damage :
       {version1.substr(0, 10), std::string("FIRST version of the bundle"), std::string()}) {
    Store(version1);
    Overwrite(cache.EntryPath(Name, HashOf(version1)), damage);
    EXPECT_EQ(Load(version1).lookup, BundleCache::Lookup::Evicted);
    EXPECT_FALSE(fs::exists(cache.EntryPath(Name, HashOf(version1))));
    // The first load deletes the damaged file, so the second finds nothing there and reports
    // Missing.
    EXPECT_EQ(Load(version1).lookup, BundleCache::Lookup::Missing);
  }
}

// A file planted at an entry's path, far larger than any bundle: refused by its size alone,
// before a byte of it is read.
TEST_F(BundleCacheTest, AnEntryOverTheLimitIsEvictedWithoutBeingRead) {
  const fs::path entry = cache.EntryPath(Name, HashOf(version1));
  // Nothing has been stored yet, so the entry's folder has to be made by hand.
  fs::create_directories(entry.parent_path());
  {
    // The inner block closes the stream, so its bytes are written before resize_file sets the
    // final size.
    std::ofstream planted(entry, std::ios::binary);
    planted << version1;
  }
  fs::resize_file(entry, std::uintmax_t{2} << 30);  // sparse: 2 GiB that take no disk
  const BundleCache::LoadResult loaded = Load(version1);
  EXPECT_EQ(loaded.lookup, BundleCache::Lookup::Evicted);
  EXPECT_NE(loaded.problem.find("2147483648 bytes, over the limit of 1048576"), std::string::npos)
      << loaded.problem;
  EXPECT_TRUE(loaded.bytes.empty());
  EXPECT_FALSE(fs::exists(entry));

  // Within the limit the whole file is read, but not one byte past it.
  Store(version1);
  // The limit is inclusive: 27 bytes pass a limit of 27. With 26 even this undamaged entry is
  // evicted, so a caller's limit that is too low costs it the stored copy.
  EXPECT_EQ(cache.Load(Name, HashOf(version1), version1.size()).lookup, BundleCache::Lookup::Found);
  EXPECT_EQ(cache.Load(Name, HashOf(version1), version1.size() - 1).lookup,
            BundleCache::Lookup::Evicted);
}

TEST(BundleCache, OlderLayoutsGoWhenTheCacheOpens) {
  TempFolder folder;
  const fs::path older = folder.Path() / "v1" / "0123" / "abcd.bundle";
  fs::create_directories(older.parent_path());
  Overwrite(older, "a copy of the first layout");
  // Opening the cache removes the old layout's folder but has to leave unrelated files beside it
  // alone.
  Overwrite(folder.Path() / "vendor-notes", "not a layout");
  BundleCache cache(folder.Path());
  EXPECT_FALSE(fs::exists(folder.Path() / "v1"));
  EXPECT_TRUE(fs::exists(folder.Path() / "vendor-notes"));
  EXPECT_TRUE(fs::is_directory(cache.Root()));
}

TEST_F(BundleCacheTest, LeftoversOfInterruptedWritesGoWhenTheCacheOpens) {
  Store(version1);
  const fs::path entry = cache.EntryPath(Name, HashOf(version2));
  Overwrite(entry.string() + ".partial-123", version2.substr(0, 5));
  // Opening a second cache on the same folder is what triggers the cleaning; the finished entry
  // has to survive it.
  BundleCache reopened(folder.Path() / "bundles");
  EXPECT_EQ(FilesBelow(reopened.Root()),
            std::vector<fs::path>{cache.EntryPath(Name, HashOf(version1))});
  EXPECT_EQ(reopened.Load(Name, HashOf(version1), Limit).bytes, version1);
}

TEST_F(BundleCacheTest, AFailedWriteLeavesTheCacheAsItWas) {
  Store(version1);
  // A folder in the new version's place makes the final rename fail.
  const fs::path blocked = cache.EntryPath(Name, HashOf(version2));
  fs::create_directories(blocked / "in-the-way");
  std::string error;
  EXPECT_FALSE(cache.Store(Name, HashOf(version2), version2, &error));
  EXPECT_NE(error.find("into place"), std::string::npos) << error;
  EXPECT_EQ(Load(version1).bytes, version1);
  // The old version is still there and no partly written file is left behind. The blocking folders
  // do not count, since only regular files are listed.
  EXPECT_EQ(FilesBelow(cache.Root()),
            std::vector<fs::path>{cache.EntryPath(Name, HashOf(version1))});
}

TEST(BundleCache, IsOffWithoutAUsableFolder) {
  TempFolder folder;
  Overwrite(folder.Path() / "file", "in the way");
  // An empty path and a path that is already a regular file both turn the cache off. Store then
  // fails, while Load simply answers Missing.
  for (const fs::path& place : {fs::path(), folder.Path() / "file"}) {
    BundleCache cache(place);
    EXPECT_FALSE(cache.Usable()) << place;
    EXPECT_FALSE(cache.Problem().empty());
    std::string error;
    EXPECT_FALSE(cache.Store(Name, HashOf("x"), "x", &error));
    EXPECT_EQ(cache.Load(Name, HashOf("x"), Limit).lookup, BundleCache::Lookup::Missing);
  }
}

TEST(BundleCache, PastItsSizeTheVersionUsedLongestAgoGoes) {
  TempFolder folder;
  // Two entries of 100 bytes fit into 250; the third brings the total to 300, so one has to go.
  BundleCache cache(folder.Path(), 250);
  const std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
  std::string error;
  ASSERT_TRUE(cache.Store("u/a", HashOf(a), a, &error));
  ASSERT_TRUE(cache.Store("u/b", HashOf(b), b, &error));
  // Make "a" the older one, then use "b" and store a third.
  fs::last_write_time(cache.EntryPath("u/a", HashOf(a)),
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  // "b" starts an hour older than "a", so it survives only because Load counts as a use and renews
  // its time. Without that, "b" would be the one removed.
  fs::last_write_time(cache.EntryPath("u/b", HashOf(b)),
                      fs::file_time_type::clock::now() - std::chrono::hours(3));
  EXPECT_EQ(cache.Load("u/b", HashOf(b), Limit).lookup, BundleCache::Lookup::Found);
  ASSERT_TRUE(cache.Store("u/c", HashOf(c), c, &error));
  EXPECT_FALSE(cache.Contains("u/a", HashOf(a)));
  EXPECT_TRUE(cache.Contains("u/b", HashOf(b)));
  EXPECT_TRUE(cache.Contains("u/c", HashOf(c)));
}

}  // namespace
}  // namespace touchline::platform
