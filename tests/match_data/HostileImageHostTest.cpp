/*
 * Runs the dispatcher's image downloads against a loopback host whose pictures are far too large,
 * and checks that they all fail while the process's peak memory stays under a limit. SetUp
 * installs the two kinds of route, starts the host and builds the scene; DownloadAll starts a
 * batch together and runs until no transfer is active. The peak is reset before the first batch,
 * so the figure read at the end covers both, and it is compared only in builds without a
 * sanitizer.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "tests/match_data/MatchDataFixture.h"
#include "tests/support/LoopbackServer.h"

namespace touchline {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool Sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif
#else
constexpr bool Sanitized = false;
#endif

// A batch is 36 bodies of 63 MiB, 2268 MiB in all. Four of them held whole, 252 MiB, would already
// pass the limit of 250.
constexpr std::size_t HostileBody = 63 * 1024 * 1024;
constexpr int Downloads = 36;
constexpr std::size_t PeakLimitKb = 250 * 1024;

// The process's peak resident memory so far, in kB; 0 when unknown.
std::size_t PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The text after the six characters of "VmHWM:" is padding, a number and "kB"; stoul skips the
    // padding and stops after the digits.
    if (line.starts_with("VmHWM:")) return std::stoul(line.substr(6));
  }
  return 0;
}

// Starts the peak over from the memory resident now.
void ResetPeak() {
  // The temporary stream closes at the end of the statement, which flushes the write to the
  // kernel.
  std::ofstream("/proc/self/clear_refs") << "5";
}

// An image host gone wrong: every picture is a 63 MiB body, announced or streamed without a
// length. It streams from one small buffer, so its own memory stays flat.
class HostileImageHostTest : public testing::MatchDataFixture {
 protected:
  void SetUp() override {
    MatchDataFixture::SetUp();
    auto stream = [](std::size_t offset, httplib::DataSink& sink) {
      static const std::string slice(64 * 1024, '\x89');
      if (offset >= HostileBody) {
        // A chunked body has no length to end it, so the end must be signalled.
        sink.done();
        return true;
      }
      // A failed write returns false, which ends the stream once the client has hung up.
      return sink.write(slice.data(), std::min(slice.size(), HostileBody - offset));
    };
    host.Http().Get(R"(/announced/.*)", [stream](const httplib::Request&,
                                                   httplib::Response& res) {
      res.set_content_provider(HostileBody, "image/png",
                               [stream](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 return stream(offset, sink);
                               });
    });
    host.Http().Get(R"(/streamed/.*)", [stream](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("image/png", stream);
    });
    ASSERT_TRUE(host.Start());
    BuildScene();
    Tick();
  }

  // Starts the match screen's downloads at once and runs until every one has ended.
  void DownloadAll(const std::string& kind) {
    for (int i = 0; i < Downloads; ++i) {
      dispatcher->StartTask(
          dispatcher->GetTexture2DFromURL(host.Url("/" + kind + "/" + std::to_string(i) + ".png")));
    }
    auto& http = runtime.GetSystem<platform::HttpClient>();
    ASSERT_TRUE(RunUntil([&] { return http.ActiveTransfers() == 0; }, std::chrono::seconds(60)))
        << kind;
    EXPECT_EQ(http.InFlightBytes(), 0u) << kind << ": budget not given back";
  }

  testing::LoopbackServer host;
};

TEST_F(HostileImageHostTest, HugeBodiesKeepPeakMemoryBoundedAndFailClearly) {
  std::cout << "resident before: " << PeakResidentKb() / 1024 << " MB\n";
  ResetPeak();
  for (const char* kind : {"announced", "streamed"}) {
    // The failures are counted per batch, so the first batch's lines must go.
    logged.Clear();
    DownloadAll(kind);
    EXPECT_TRUE(DataDispatcher::UltimateHeadshotLookup(runtime).empty()) << kind;
    int failed = 0;
    for (const auto& line : logged.Lines()) {
      if (line.message.find("image download failed") != std::string::npos) ++failed;
    }
    // One line per download: a missing one would mean a silent failure, an extra one a repeated
    // report.
    EXPECT_EQ(failed, Downloads) << kind;
    // A streamed body announces no length, so the message about the cap is required of the
    // announced kind alone.
    if (std::string(kind) == "announced") {
      EXPECT_TRUE(logged.Contains("limit of " + std::to_string(16 * 1024 * 1024)))
          << "an announced body over the image cap must be refused by it";
    }
  }
  const std::size_t peak = PeakResidentKb();
  std::cout << "peak resident memory: " << peak / 1024 << " MB\n";
  // Skips after the failure checks, so those still run under a sanitizer.
  if (Sanitized) GTEST_SKIP() << "sanitizers keep freed memory aside; the peak is not comparable";
  ASSERT_GT(peak, 0u) << "no VmHWM in /proc/self/status";
  EXPECT_LT(peak, PeakLimitKb);
}

}  // namespace
}  // namespace touchline
