/*
 * Covers what both stores do when the file cannot be used or another writer holds it. The first
 * tests prepare bad or good folders and compare snapshots around Check(), which must predict the
 * outcome of Open() without altering anything on disk. The later tests hold SQLite's write lock
 * from a second connection, so that writes fail after a short timeout, then release it and see the
 * same store work again. Failures must show up as false or null together with an error text or a
 * log entry.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "platform/runtime/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/TempFolder.h"

namespace touchline::platform {
namespace {

using touchline::testing::TempFolder;

// The parent folder must exist already: the stream creates the file but no folders, and a failed
// open passes silently here.
void WriteFile(const std::filesystem::path& file, const std::string& content) {
  std::ofstream out(file, std::ios::binary);
  out << content;
}

// Both stores must turn a bad file into an error text; the tests run each case on each.
struct OpenCase {
  const char* name;
  // Receives a data folder path that does not exist yet and creates what its case needs. The file
  // name lets one case serve both stores; cases that put a file in place of a folder ignore it.
  void (*prepare)(const std::filesystem::path& folder, const char* fileName);
};

// The second case writes the 16-byte SQLite signature plus 8176 filler bytes, 8192 in all like the
// first, so a test of the signature alone would let it through.
const OpenCase openCases[] = {
    {"garbage file",
     [](const std::filesystem::path& folder, const char* fileName) {
       std::filesystem::create_directories(folder);
       WriteFile(folder / fileName, std::string(8192, 'x'));
     }},
    {"header intact, pages garbage",
     [](const std::filesystem::path& folder, const char* fileName) {
       std::filesystem::create_directories(folder);
       WriteFile(folder / fileName,
                 std::string("SQLite format 3\0", 16) + std::string(8176, '\xee'));
     }},
    {"data folder is a file",
     [](const std::filesystem::path& folder, const char*) {
       std::filesystem::create_directories(folder.parent_path());
       WriteFile(folder, "not a folder");
     }},
    {"parent of data folder is a file",
     [](const std::filesystem::path& folder, const char*) {
       WriteFile(folder.parent_path(), "not a folder");
     }},
};

// A check finds what opening would find, and leaves everything as it was.
TEST(StoreFailureTest, UnusableFilesGiveAnErrorInsteadOfAStore) {
  for (const OpenCase& openCase : openCases) {
    SCOPED_TRACE(openCase.name);
    {
      TempFolder temp;
      // Two levels below the temporary folder leave room for the case that turns the parent into a
      // file.
      auto folder = temp.Path() / "parent" / "data";
      openCase.prepare(folder, PreferenceStore::FileName);
      const auto before = testing::FolderSnapshot(temp.Path());
      std::string error;
      EXPECT_FALSE(PreferenceStore::Check(folder, &error));
      EXPECT_FALSE(error.empty());
      // Compared before Open() runs, since opening is allowed to change the folder and the check
      // is not.
      EXPECT_EQ(testing::FolderSnapshot(temp.Path()), before) << "the check changed the folder";
      // Without clearing, the text left by Check() would satisfy the next expectation even if
      // Open() had set nothing.
      error.clear();
      EXPECT_EQ(PreferenceStore::Open(folder, &error), nullptr);
      EXPECT_FALSE(error.empty());
    }
    {
      TempFolder temp;
      auto folder = temp.Path() / "parent" / "data";
      openCase.prepare(folder, SaveStore::FileName);
      const auto before = testing::FolderSnapshot(temp.Path());
      std::string error;
      EXPECT_FALSE(SaveStore::Check(folder, &error));
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(testing::FolderSnapshot(temp.Path()), before) << "the check changed the folder";
      error.clear();
      EXPECT_EQ(SaveStore::Open(folder, &error), nullptr);
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(StoreFailureTest, CheckPassesUsableStoresWithoutTouchingThem) {
  TempFolder temp;
  // A folder that is absent counts as usable, because opening would create it; the check itself
  // must not create even the first missing level.
  const auto missing = temp.Path() / "not" / "yet";
  std::string error;
  EXPECT_TRUE(PreferenceStore::Check(missing, &error)) << error;
  EXPECT_TRUE(SaveStore::Check(missing, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "not")) << "the check made the folder";

  const auto folder = temp.Path() / "data";
  {
    auto preferences = PreferenceStore::Open(folder, &error);
    auto saves = SaveStore::Open(folder, &error);
    ASSERT_TRUE(preferences && saves) << error;
    ASSERT_TRUE(preferences->SetString("username", "Fan"));
    ASSERT_TRUE(saves->SaveString("targets", "{}"));
  }
  // The scope above has closed both stores, so this is the state at rest, with no connection open.
  const auto closed = testing::FolderSnapshot(folder);
  EXPECT_TRUE(PreferenceStore::Check(folder, &error)) << error;
  EXPECT_TRUE(SaveStore::Check(folder, &error)) << error;
  EXPECT_EQ(testing::FolderSnapshot(folder), closed);

  // Still open elsewhere (the host), with its log and shared memory beside the file.
  auto open = SaveStore::Open(folder, &error);
  ASSERT_NE(open, nullptr) << error;
  ASSERT_TRUE(open->SaveString("crc", "1"));
  // Taken after the write, so it includes the log's contents. A check that moved the log into the
  // database, or removed it, would make the snapshots differ.
  const auto inUse = testing::FolderSnapshot(folder);
  EXPECT_TRUE(SaveStore::Check(folder, &error)) << error;
  EXPECT_EQ(testing::FolderSnapshot(folder), inUse);
}

// Another process (the host) holding the write lock past the busy timeout.
class HeldLock {
 public:
  // BEGIN IMMEDIATE takes the write lock at once, without changing any data. SQLite sets
  // connections against each other even within one process, so this acts as a separate program
  // would.
  explicit HeldLock(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db);
    held = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  // Closing rolls back an open transaction, so a test that ends early still lets go of the lock.
  ~HeldLock() { sqlite3_close(db); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // The constructor cannot fail the test itself, so tests assert this first; otherwise the writes
  // expected to fail would meet no lock.
  bool Held() const { return held; }
  void Release() { sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr); }

 private:
  sqlite3* db = nullptr;
  bool held = false;
};

TEST(StoreFailureTest, PreferenceWriteBlockedByTheHostIsReportedAndLeavesTheCopy) {
  TempFolder temp;
  Log log;
  LogCapture capture(log);
  std::string error;
  // With a 20 millisecond timeout each refused write gives up quickly, well before the lock is
  // released.
  auto store = PreferenceStore::Open(temp.Path(), &error, {&log, std::chrono::milliseconds(20)});
  ASSERT_NE(store, nullptr) << error;
  ASSERT_TRUE(store->SetString("current_game", "before"));
  ASSERT_TRUE(store->SetInt("tutorial_complete", -1));

  // The lock comes after the two writes above, which need the file free.
  HeldLock lock(temp.Path() / PreferenceStore::FileName);
  ASSERT_TRUE(lock.Held());
  EXPECT_FALSE(store->SetString("current_game", "after"));
  EXPECT_FALSE(store->SetInt("tutorial_complete", 0));
  EXPECT_FALSE(store->DeleteKey("current_game"));
  EXPECT_FALSE(store->DeleteAll());
  EXPECT_TRUE(capture.Contains(Log::Level::Error, "[PreferenceStore]"));
  // Reads are served from memory, so this shows that the refused writes and deletions did not
  // reach the copy either.
  EXPECT_EQ(store->GetString("current_game"), "before");
  EXPECT_EQ(store->GetInt("tutorial_complete"), -1);

  lock.Release();
  EXPECT_TRUE(store->SetString("current_game", "after"));
  // Reloading makes the next read prove that the value is in the file and not just in memory.
  ASSERT_TRUE(store->Reload());
  EXPECT_EQ(store->GetString("current_game"), "after");
}

TEST(StoreFailureTest, SaveWriteBlockedByAnotherWriterIsReported) {
  TempFolder temp;
  Log log;
  LogCapture capture(log);
  std::string error;
  auto store = SaveStore::Open(temp.Path(), &error, {&log, std::chrono::milliseconds(20)});
  ASSERT_NE(store, nullptr) << error;
  ASSERT_TRUE(store->SaveString("headshots/a", "kept"));

  HeldLock lock(temp.Path() / SaveStore::FileName);
  ASSERT_TRUE(lock.Held());
  EXPECT_FALSE(store->SaveString("crc", "x"));
  EXPECT_FALSE(store->SaveBytes("headshots/b", std::vector<std::uint8_t>{1, 2}));
  EXPECT_FALSE(store->Delete("headshots/a"));
  // The folder holds "headshots/a", whose survival is checked below, so a deletion that went
  // through despite returning false would be noticed.
  EXPECT_FALSE(store->DeleteDirectory("headshots"));
  EXPECT_TRUE(capture.Contains(Log::Level::Error, "[SaveStore]"));
  // Readers are not blocked by a writer in a write-ahead log.
  EXPECT_EQ(store->LoadString("headshots/a"), "kept");

  lock.Release();
  // The same write that was refused above now succeeds on the same store, so a failure leaves no
  // lasting state behind.
  EXPECT_TRUE(store->SaveString("crc", "x"));
  EXPECT_EQ(store->LoadString("crc"), "x");
}

}  // namespace
}  // namespace touchline::platform
