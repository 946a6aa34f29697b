/*
 * Plays sounds through audio sources and judges them by the mixer's last peak, and checks how the
 * media cache shares one download. Clips of constant level make the peak equal to level times
 * volume. Sounds given by URL arrive some frames later, so those tests wait with RunUntil, while
 * playback itself is stepped with fixed frame times.
 */
#include "platform/media/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/media/AudioSystem.h"
#include "platform/media/MediaCache.h"
#include "platform/tween/VolumeTween.h"
#include "tests/media/ClipFixtures.h"
#include "tests/media/MediaFixture.h"

namespace touchline::testing {
namespace {

using platform::AudioSource;

// A clip of constant level, so the mix's peak reads the volume directly.
std::shared_ptr<platform::AudioClip> Level(float level, double seconds) {
  auto clip = std::make_shared<platform::AudioClip>();
  // Samples are interleaved in pairs, left and right, hence the factor 2: half a second at 48000 a
  // second is 24000 pairs, or 48000 values.
  clip->samples.assign(static_cast<std::size_t>(seconds * platform::AudioSampleRate) * 2, level);
  return clip;
}

class AudioSourceTest : public MediaFixture {
 protected:
  platform::AudioSystem& Mixer() { return runtime.GetSystem<platform::AudioSystem>(); }
};

TEST_F(AudioSourceTest, PlaysAtItsVolumeOnceOrLoopingOnTheRunsClock) {
  auto& source = Make("Sound").AddComponent<AudioSource>();
  source.SetClip(Level(0.8f, 0.5));
  source.SetVolume(0.5f);
  source.Play();
  Tick(0.1);
  // Level 0.8 at volume 0.5 gives 0.4.
  EXPECT_FLOAT_EQ(Mixer().LastPeak(), 0.4f);
  EXPECT_NEAR(source.Time(), 0.1, 1e-3);
  // Together with the first frame this makes 0.6 s, past the clip's end at 0.5 s.
  RunFor(0.5, 0.1);
  EXPECT_FALSE(source.IsPlaying()) << "a clip played once ends";
  Tick(0.1);
  EXPECT_EQ(Mixer().LastPeak(), 0);

  source.loop = true;
  source.Play();
  // More than two passes of the half-second clip, so the sound must have started over twice.
  RunFor(1.2, 0.1);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_FLOAT_EQ(Mixer().LastPeak(), 0.4f);

  // A fade on the volume reaches the mix; the volume stays within 0 and 1.
  platform::VolumeTo(source, 0, 0.5f);
  RunFor(0.6, 0.1);
  EXPECT_EQ(source.Volume(), 0);
  EXPECT_EQ(Mixer().LastPeak(), 0);
  source.SetVolume(3);
  EXPECT_EQ(source.Volume(), 1);
  // No frame runs before the count below, so Stop itself has to take the voice out of the mixer.
  source.Stop();
  EXPECT_EQ(Mixer().VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, AClipLoadedByUrlPlaysOnArrivalAndAFailedOneSaysWhy) {
  platform::ClipSpec spec;
  spec.seconds = 1;
  spec.sound = [](double, int) { return 0.3f; };
  std::string error;
  const std::string url = Serve("/sounds/level.m4a", AsString(platform::EncodeClip(spec, &error)));
  auto& source = Make("Sound").AddComponent<AudioSource>();
  source.LoadClip(url);
  // Play comes before the clip has arrived; the request is kept, and the sound starts on arrival
  // without a second call.
  source.Play();
  EXPECT_TRUE(source.IsPlaying()) << "waiting for its clip counts as playing";
  ASSERT_TRUE(RunUntil([&] { return source.Clip() != nullptr; }));
  EXPECT_NEAR(source.Clip()->Length(), 1.0, 0.05);
  RunFor(0.3, 0.05);
  // The level has been through a lossy codec, so it is compared with a tolerance.
  EXPECT_NEAR(Mixer().LastPeak(), 0.3f, 0.05f);

  std::vector<std::string> failures;
  auto& broken = Make("Broken").AddComponent<AudioSource>();
  // Subscribed before the load starts, so the failure cannot be missed.
  broken.LoadFailed.Subscribe(broken, [&](const std::string& why) { failures.push_back(why); });
  broken.LoadClip(Serve("/sounds/broken.m4a", "not a sound"));
  broken.Play();
  ASSERT_TRUE(RunUntil([&] { return !failures.empty(); }));
  EXPECT_FALSE(broken.IsPlaying());
  EXPECT_EQ(broken.Clip(), nullptr);
  EXPECT_NE(failures[0].find("broken.m4a"), std::string::npos) << failures[0];
}

TEST_F(AudioSourceTest, TheMediaCacheFetchesAUrlOnceForEveryoneWaitingAndDropsCancelledCallers) {
  const std::string url = Serve("/clips/shared.bin", "some bytes");
  platform::MediaCache& cache = runtime.GetSystem<platform::MediaCache>();
  std::vector<std::string> got;
  auto remember = [&](const std::filesystem::path* file, const std::string& why) {
    // A null file means the fetch failed, and the reason is recorded in place of the path.
    got.push_back(file ? file->string() : "error: " + why);
  };
  cache.Fetch(url, remember);
  cache.Fetch(url, remember);
  // Three callers wait for one URL and one withdraws: two answers with the same path are expected
  // from a single request.
  const auto cancelled = cache.Fetch(url, remember);
  cache.Cancel(cancelled);
  EXPECT_TRUE(got.empty()) << "never inside Fetch";
  ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
  EXPECT_EQ(got[0], got[1]);
  EXPECT_EQ(got[0], cache.FileFor(url).string());
  EXPECT_EQ(Requests("/clips/shared.bin"), 1);
  // Extra frames give a late answer to the cancelled caller the chance to show up.
  RunFor(0.2);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_TRUE(cache.FileFor(url).string().starts_with(cache.Folder().string()));

  got.clear();
  cache.Fetch(url, remember);
  ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
  EXPECT_EQ(Requests("/clips/shared.bin"), 1) << "served from the cache";
}

}  // namespace
}  // namespace touchline::testing
