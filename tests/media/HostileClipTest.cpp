#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <vector>

#include "platform/media/SoundTimeline.h"
#include "platform/media/VideoFrameBudget.h"
#include "platform/media/VideoStream.h"
#include "tests/media/ClipFixtures.h"
#include "tests/support/BoundedChild.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

constexpr std::size_t AddressLimit = std::size_t{1} << 30;
constexpr long StatedPeakKb = 200 * 1024;

// Plays `file` to its end as a player would, on a clock that runs as fast as the loop does;
// false when it fails or does not end within a minute.
bool PlayThrough(const std::filesystem::path& file) {
  platform::VideoStream stream(file, false, platform::VideoFrameBudget());
  stream.SetPlaying(true);
  platform::VideoFrame frame;
  std::vector<float> mix(800 * platform::AudioChannels);
  const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  double time = 0;
  while (std::chrono::steady_clock::now() < bound) {
    std::string error;
    if (stream.GetStatus(&error) == platform::VideoStream::Status::Failed) return false;
    if (std::isinf(stream.DecodedUntil())) return true;
    time += 1.0 / 60;
    stream.TakeFrameDue(time, frame);
    stream.MixSound(mix, 1);
  }
  return false;
}

// A sound track whose time stamps leap (each sample lasting 2^31 ticks, its edit list gone)
// plays in bounded memory: the leaps are not filled with silence.
TEST(HostileClipTest, SoundWhoseTimeStampsLeapPlaysWithinAStatedPeak) {
  if (SanitizedBuild) GTEST_SKIP() << "the address-space limit cannot be set under a sanitizer";
  TempFolder folder;
  const std::vector<std::uint8_t> clip = MakeTestClip(2, 10, true);
  struct Case {
    const char* name;
    std::optional<std::uint32_t> timescale;
  } cases[] = {{"48 kHz clock", std::nullopt}, {"a clock of one tick a second", 1}};
  for (const Case& c : cases) {
    const auto file = folder.Path() / "leaps.mp4";
    const std::vector<std::uint8_t> hostile = WithSoundTimesJumping(clip, 1u << 31, c.timescale);
    ASSERT_NE(hostile, clip) << "the fixture found the sound track";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(hostile.data()),
               static_cast<std::streamsize>(hostile.size()));
    const BoundedOutcome run = RunInBoundedChild([&] { return PlayThrough(file); }, AddressLimit);
    EXPECT_EQ(run.exitCode, 0) << c.name;
    EXPECT_LT(run.peakResidentKb, StatedPeakKb) << c.name;
  }
}

// Time stamps leaping by hours, by decades, beyond any clock or backwards: each piece of sound
// follows on from the last, so what is held is what was decoded.
TEST(HostileClipTest, TimeStampsThatLeapAnyWayCostNoMoreThanTheSound) {
  if (SanitizedBuild) GTEST_SKIP() << "the address-space limit cannot be set under a sanitizer";
  struct Case {
    const char* name;
    double leap;  // seconds between one piece's stamp and the next
    bool allHeard = true;
  } cases[] = {
      {"2^31 ticks at 48 kHz", 2147483648.0 / 48000},
      {"2^31 ticks at 1 Hz", 2147483648.0},
      {"backwards by an hour", -3600},
      // Beyond the timeline's clock every stamp is the same, so each piece overlaps the last.
      {"beyond any clock", 1e300, false},
  };
  for (const Case& c : cases) {
    const BoundedOutcome run = RunInBoundedChild(
        [&] {
          constexpr std::size_t Frames = 1024;
          const std::vector<float> piece(Frames * platform::AudioChannels, 0.5f);
          platform::SoundTimeline timeline;
          double stamp = 1e6;
          for (std::size_t i = 0; i < 200; ++i) {
            timeline.Add(piece, stamp);
            stamp += c.leap;
            if (timeline.Bytes() > (i + 1) * piece.size() * sizeof(float)) return false;
          }
          std::vector<float> out(200 * piece.size(), 0.0f);
          timeline.MixInto(out, 1);
          return !c.allHeard || std::count(out.begin(), out.end(), 0.5f) ==
                                    static_cast<std::ptrdiff_t>(out.size());
        },
        AddressLimit);
    EXPECT_EQ(run.exitCode, 0) << c.name;
    EXPECT_LT(run.peakResidentKb, StatedPeakKb) << c.name;
  }
}

}  // namespace
}  // namespace touchline::testing
