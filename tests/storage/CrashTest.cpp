/*
 * Checks that a write which either store reported as done is still there after the writing process
 * is killed. Each of 30 rounds forks a writer that sends a small record through a pipe after each
 * store call; the parent waits for a chosen number of records, kills the writer, drains the pipe
 * and reopens the stores to compare. Keys and values are computed from round and index alone, so
 * the parent can rebuild what it expects without receiving it. The parent opens the stores after
 * waitpid and closes them before the next fork, so no open database crosses a fork.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveStore.h"
#include "tests/support/TempFolder.h"

namespace touchline::platform {
namespace {

using touchline::testing::TempFolder;

// A child writes to both stores in a loop and reports each write whose call returned true;
// the parent kills it at a different point each round and checks every reported value.
enum class Kind : std::uint32_t { PreferenceString, PreferenceInt, SaveBytes, SaveString, Failed };

// Sent as raw bytes between two processes of the same binary. Two 32-bit fields make 8 bytes, and
// a pipe write that small is atomic, so a kill leaves a whole record or none.
struct Report {
  Kind kind;
  std::uint32_t index;
};

// Round 2, index 5, kind 'b' gives "r2/b5". ExpectReportedValues takes this form apart again, so
// the kind must stay one character directly after the slash.
std::string Key(int round, std::uint32_t index, char kind) {
  return "r" + std::to_string(round) + "/" + kind + std::to_string(index);
}

std::string Text(int round, std::uint32_t index) {
  std::string text = "round " + std::to_string(round) + " write " + std::to_string(index) + " ";
  for (std::uint32_t i = 0; i < index % 40; ++i) text += "é⚽";
  return text;
}

// Round 3, write 17 gives 300017. Indexes stay below 100000, so no two rounds share a number and
// none equals the -1 used as default when reading back.
int Number(int round, std::uint32_t index) {
  return round * 100000 + static_cast<int>(index);
}

// Every fourth blob is large enough to span many pages and trigger checkpoints.
std::vector<std::uint8_t> Bytes(int round, std::uint32_t index) {
  // Index 3 gives 307203 bytes, index 2 gives 194, and index 0 gives none, so empty blobs are
  // covered too.
  std::size_t size = index % 4 == 3 ? 300 * 1024 + index : (index * 97) % 5000;
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i * 131 + static_cast<std::size_t>(round) * 7 + index);
  }
  return bytes;
}

[[noreturn]] void RunWriter(const std::filesystem::path& folder, int round, int reportFd) {
  auto send = [reportFd](Kind kind, std::uint32_t index) {
    Report report{kind, index};
    if (write(reportFd, &report, sizeof report) != sizeof report) _exit(3);
  };
  std::string error;
  auto preferences = PreferenceStore::Open(folder, &error);
  auto save = SaveStore::Open(folder, &error);
  if (preferences == nullptr || save == nullptr) {
    send(Kind::Failed, 0);
    _exit(2);
  }
  auto check = [&](bool written, Kind kind, std::uint32_t index) {
    // The store call is evaluated as an argument, so the record leaves after that call has
    // returned. A kill between the two leaves a stored value unreported, which the parent accepts.
    send(written ? kind : Kind::Failed, index);
  };
  for (std::uint32_t i = 0; i < 100000; ++i) {
    check(preferences->SetString(Key(round, i, 's'), Text(round, i)), Kind::PreferenceString, i);
    check(preferences->SetInt(Key(round, i, 'n'), Number(round, i)), Kind::PreferenceInt, i);
    check(save->SaveBytes(Key(round, i, 'b'), Bytes(round, i)), Kind::SaveBytes, i);
    check(save->SaveString(Key(round, i, 't'), Text(round, i)), Kind::SaveString, i);
  }
  _exit(0);
}

// Reads whole reports until `wanted` arrived, the pipe closed or the real-time bound passed.
bool ReadReports(int fd, std::size_t wanted, std::vector<Report>& reports) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::vector<char> pending;
  while (reports.size() < wanted && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) continue;
    char buffer[sizeof(Report)];
    // Asking for just the missing bytes keeps one read from running into the next record. End of
    // file, once the writer is gone, ends the wait through the check below.
    ssize_t got = read(fd, buffer, sizeof(Report) - pending.size());
    if (got <= 0) return false;
    pending.insert(pending.end(), buffer, buffer + got);
    if (pending.size() == sizeof(Report)) {
      Report report{};
      std::memcpy(&report, pending.data(), sizeof report);
      reports.push_back(report);
      pending.clear();
    }
  }
  return reports.size() >= wanted;
}

void ExpectReportedValues(const std::filesystem::path& folder, int round,
                          const std::vector<Report>& reports) {
  std::string error;
  auto preferences = PreferenceStore::Open(folder, &error);
  ASSERT_NE(preferences, nullptr) << error;
  auto save = SaveStore::Open(folder, &error);
  ASSERT_NE(save, nullptr) << error;
  for (const Report& report : reports) {
    SCOPED_TRACE(report.index);
    std::uint32_t i = report.index;
    switch (report.kind) {
      case Kind::PreferenceString:
        EXPECT_EQ(preferences->GetString(Key(round, i, 's'), "lost"), Text(round, i));
        break;
      case Kind::PreferenceInt:
        EXPECT_EQ(preferences->GetInt(Key(round, i, 'n'), -1), Number(round, i));
        break;
      case Kind::SaveBytes:
        EXPECT_EQ(save->LoadBytes(Key(round, i, 'b')), Bytes(round, i));
        break;
      case Kind::SaveString:
        EXPECT_EQ(save->LoadString(Key(round, i, 't')), Text(round, i));
        break;
      case Kind::Failed:
        ADD_FAILURE() << "the writer saw a failed write";
        break;
    }
  }
  // A write in flight at the kill may be absent, but never torn.
  for (const auto& key : save->Keys("r" + std::to_string(round))) {
    // For "r4/b12" the slash is at 2, so the number starts at 4 and reads 12.
    std::uint32_t i = static_cast<std::uint32_t>(std::stoul(key.substr(key.find('/') + 2)));
    if (key[key.find('/') + 1] == 'b') {
      EXPECT_EQ(save->LoadBytes(key), Bytes(round, i)) << key;
    } else {
      EXPECT_EQ(save->LoadString(key), Text(round, i)) << key;
    }
  }
  EXPECT_TRUE(preferences->SetInt("survived", round));
  EXPECT_TRUE(save->SaveString("survived", std::to_string(round)));
}

TEST(CrashTest, KilledWriterLosesNoWriteWhoseCallReturned) {
  TempFolder temp;
  auto folder = temp.Path() / "data";
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(folder, round, fds[1]);
    }
    // The parent's copy of the write end must go, or the pipe would never report end of file after
    // the kill and the draining read would last until its deadline.
    close(fds[1]);
    std::vector<Report> reports;
    // Round 0 kills after 1 record, round 1 after 8, round 6 after 6. The results lie between 1
    // and 37 and differ in all 30 rounds, so the kill follows different kinds of write.
    std::size_t killAfter = 1 + static_cast<std::size_t>(round * 7) % 37;
    bool reached = ReadReports(fds[0], killAfter, reports);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(reached) << "the writer stopped reporting";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Whatever the child reported before dying counts as well.
    ReadReports(fds[0], SIZE_MAX, reports);
    close(fds[0]);
    ExpectReportedValues(folder, round, reports);
  }
}

}  // namespace
}  // namespace touchline::platform
