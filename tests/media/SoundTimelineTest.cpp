#include "platform/media/SoundTimeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace touchline::testing {
namespace {

using platform::AudioChannels;
using platform::AudioSampleRate;
using platform::SoundTimeline;

// `frames` stereo frames of one level.
std::vector<float> Level(std::size_t frames, float level) {
  return std::vector<float>(frames * AudioChannels, level);
}

// The left channel of the next `frames` frames, mixed at full volume.
std::vector<float> Play(SoundTimeline& timeline, std::size_t frames) {
  std::vector<float> out(frames * AudioChannels, 0.0f);
  timeline.MixInto(out, 1);
  std::vector<float> left;
  for (std::size_t i = 0; i < out.size(); i += AudioChannels) left.push_back(out[i]);
  return left;
}

constexpr double Frame = 1.0 / AudioSampleRate;

TEST(SoundTimeline, PiecesPlayAtTheirTimeWithShortGapsSilentAndOverlapsHeardOnce) {
  SoundTimeline timeline;
  timeline.Add(Level(100, 0.1f), 0);
  timeline.Add(Level(100, 0.2f), 150 * Frame);  // a gap of 50 frames
  timeline.Add(Level(100, 0.3f), 200 * Frame);  // overlaps the second piece by 50
  EXPECT_EQ(timeline.Ahead(), 300u);
  const std::vector<float> heard = Play(timeline, 320);
  EXPECT_EQ(heard[99], 0.1f);
  EXPECT_EQ(heard[100], 0.0f);
  EXPECT_EQ(heard[149], 0.0f);
  EXPECT_EQ(heard[150], 0.2f);
  EXPECT_EQ(heard[249], 0.2f);
  EXPECT_EQ(heard[250], 0.3f);
  EXPECT_EQ(heard[299], 0.3f);
  EXPECT_EQ(heard[300], 0.0f);
  EXPECT_EQ(timeline.Bytes(), 0u) << "what was played is let go";

  // Sound that arrives after its time is skipped up to the cursor, to stay with the pictures.
  timeline.Add(Level(100, 0.4f), 300 * Frame);
  EXPECT_EQ(timeline.Ahead(), 80u);
  EXPECT_EQ(Play(timeline, 1)[0], 0.4f);
}

// Leaps of a few seconds (HostileClipTest has those of hours and beyond, in a bounded child).
TEST(SoundTimeline, TimeStampsThatLeapAreADiscontinuityNotSilenceToHold) {
  for (const double leap : {5.0, -5.0}) {
    SoundTimeline timeline;
    double stamp = 1000;
    for (int piece = 0; piece < 20; ++piece) {
      timeline.Add(Level(1024, 0.5f), stamp);
      stamp += leap;
      // Pieces follow on from each other: no more is held than was decoded.
      ASSERT_LE(timeline.Bytes(), (piece + 1) * 1024u * AudioChannels * sizeof(float))
          << "leaps of " << leap << " s, piece " << piece;
    }
    const std::vector<float> heard = Play(timeline, 20 * 1024);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 0.5f), 20 * 1024) << leap;
  }

  // A gap within the bound is still silence, one just beyond it is not held.
  static_assert(SoundTimeline::MaxGapSeconds * AudioSampleRate > 12000);
  SoundTimeline timeline;
  timeline.Add(Level(10, 0.5f), 0);
  timeline.Add(Level(10, 0.5f), 12010 * Frame);
  EXPECT_EQ(timeline.Ahead(), 12020u);
  timeline.Add(Level(10, 0.5f), 12020 * Frame + SoundTimeline::MaxGapSeconds + 0.01);
  EXPECT_EQ(timeline.Ahead(), 12030u);
}

}  // namespace
}  // namespace touchline::testing
