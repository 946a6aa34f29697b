/*
 * Drives VideoPlayer components through preparing, playing, pausing, looping and stopping, and
 * judges them by their events, their clock and the shade of the picture they show. A test serves a
 * clip, builds a player with MakePlayer, ticks a frame and then calls Prepare or Play. The
 * player's events land in a Counts owned by the test, which reads it once RunUntil or RunFor has
 * moved the frames on. Work that depends on the decoder's speed is awaited with RunUntil, while
 * positions on the clock are reached with RunFor and compared as numbers.
 */
#include "platform/media/VideoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/media/AudioSystem.h"
#include "platform/media/MediaCache.h"
#include "platform/media/VideoFrameBudget.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/media/ClipFixtures.h"
#include "tests/media/MediaFixture.h"

namespace touchline::testing {
namespace {

using platform::VideoPlayer;

// A real decoder under a sanitizer on a loaded machine takes many seconds for what is instant
// elsewhere.
constexpr std::chrono::seconds DecodeBound{60};

class VideoPlayerTest : public MediaFixture {
 protected:
  // What a player has reported so far. The handlers write here by reference, so a Counts has to
  // stay at its address for as long as its player may raise events.
  struct Counts {
    int prepared = 0;
    int ends = 0;
    std::vector<std::string> errors;
  };

  // Puts a renderer and a player on one object and subscribes to the events before the caller can
  // prepare, so that no early event is missed. Nothing is fetched on the test's behalf: Prepare or
  // Play is left to the caller, who can first set volume, looping or the target.
  VideoPlayer& MakePlayer(const std::string& url, Counts& counts) {
    platform::Object& object = Make("Screen");
    object.AddComponent<platform::MeshRenderer>();
    auto& player = object.AddComponent<VideoPlayer>();
    player.SetUrl(url);
    player.prepareCompleted.Subscribe(object, [&counts](VideoPlayer&) { ++counts.prepared; });
    player.loopPointReached.Subscribe(object, [&counts](VideoPlayer&) { ++counts.ends; });
    player.errorReceived.Subscribe(object, [&counts](VideoPlayer&, const std::string& message) {
      counts.errors.push_back(message);
    });
    return player;
  }

  // The shade of the picture the player shows now.
  static int ShownShade(const VideoPlayer& player) {
    const auto& texture = player.Texture();
    // Without a picture the answer is -1, which lies outside the range of a colour channel.
    if (!texture || texture->Width() == 0) return -1;
    return texture->GetPixel(texture->Width() / 2, texture->Height() / 2).r;
  }
  static bool Shows(const VideoPlayer& player, int index) {
    // Compares with a tolerance of 6 levels, since a decoded shade need not match the drawn one
    // exactly.
    return std::abs(ShownShade(player) - ClipShade(index)) <= 6;
  }
};

TEST_F(VideoPlayerTest, PreparingFetchesOnceShowsThePosterOnTheMaterialAndSaysSoOnce) {
  // One second at 10 pictures a second: ten pictures, with indices 0 to 9, each drawn in the shade
  // ClipShade gives for its index.
  const std::string url = Serve("/clips/a.mp4", AsString(MakeTestClip(1, 10)));
  Counts counts;
  VideoPlayer& player = MakePlayer(url, counts);
  Tick();
  player.Prepare();
  // Prepare returns before the work is done; the result comes in a later frame through
  // prepareCompleted.
  EXPECT_FALSE(player.IsPrepared());
  ASSERT_TRUE(RunUntil([&] { return counts.prepared > 0; })) << "never prepared";
  EXPECT_EQ(counts.prepared, 1);
  EXPECT_TRUE(counts.errors.empty());
  EXPECT_TRUE(player.IsPrepared());
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.Width(), 64);
  EXPECT_EQ(player.Height(), 32);
  EXPECT_NEAR(player.Length(), 1.0, 0.05);
  EXPECT_TRUE(Shows(player, 0));
  auto* renderer = player.GetComponent<platform::MeshRenderer>();
  // The material holds the very texture object the player writes to, not a copy of it.
  EXPECT_EQ(renderer->GetMaterial().GetTexture("_MainTex"), player.Texture());

  // A second player of the same video reads the cached file.
  Counts second;
  VideoPlayer& other = MakePlayer(url, second);
  Tick();
  other.Prepare();
  ASSERT_TRUE(RunUntil([&] { return second.prepared > 0; }));
  EXPECT_EQ(Requests("/clips/a.mp4"), 1);

  // Preparing a prepared player says so again, in a later frame.
  player.Prepare();
  // Still 1 straight after the call: the event is not raised from inside Prepare, so a caller may
  // subscribe or finish its own setup first.
  EXPECT_EQ(counts.prepared, 1);
  Tick();
  EXPECT_EQ(counts.prepared, 2);
}

TEST_F(VideoPlayerTest, PlaybackFollowsTheRunsClockAndEndsOnceAtTheClipsLength) {
  const std::string url = Serve("/clips/b.mp4", AsString(MakeTestClip(1, 10)));
  Counts counts;
  VideoPlayer& player = MakePlayer(url, counts);
  Tick();
  player.Play();  // prepares first
  ASSERT_TRUE(RunUntil([&] { return player.IsPlaying(); }));
  EXPECT_EQ(counts.prepared, 1);
  // Eleven steps of 0.05 s. At 10 pictures a second, 0.55 s falls in the span of picture 5, which
  // runs from 0.5 to 0.6 s.
  RunFor(0.55, 0.05);
  player.Pause();
  EXPECT_NEAR(player.Time(), 0.55, 1e-6) << "the frame Play() came in does not count";
  // The picture due at 0.55 s is the sixth; a slow decoder shows it late, never the wrong one.
  ASSERT_TRUE(RunUntil([&] { return Shows(player, 5); })) << "shows " << ShownShade(player);
  EXPECT_NEAR(player.Time(), 0.55, 1e-6) << "paused";

  player.Play();
  // Brings the clock to 0.95 s, just short of the clip's one second; the 0.1 s further down
  // carries it past the end.
  RunFor(0.4, 0.05);
  EXPECT_EQ(counts.ends, 0);
  EXPECT_TRUE(player.IsPlaying());
  RunFor(0.1, 0.05);
  EXPECT_EQ(counts.ends, 1);
  EXPECT_FALSE(player.IsPlaying());
  // A further second beyond the end would expose a player that reports its end again in later
  // frames.
  RunFor(1);
  EXPECT_EQ(counts.ends, 1);
  ASSERT_TRUE(RunUntil([&] { return Shows(player, 9); })) << "the last picture stays";

  // Stop lets the file go; playing again starts from the beginning.
  player.Stop();
  EXPECT_FALSE(player.IsPrepared());
  player.Play();
  ASSERT_TRUE(RunUntil([&] { return player.IsPlaying(); }));
  EXPECT_EQ(player.Time(), 0);
  EXPECT_TRUE(Shows(player, 0));
  // The second count comes from playing after Stop, which had to prepare the file again.
  EXPECT_EQ(counts.prepared, 2);
  EXPECT_TRUE(counts.errors.empty());
}

TEST_F(VideoPlayerTest, ALoopingVideoReachesItsEndAtEveryPassAndKeepsPlaying) {
  const std::string url = Serve("/clips/loop.mp4", AsString(MakeTestClip(0.5, 10)));
  Counts counts;
  VideoPlayer& player = MakePlayer(url, counts);
  player.isLooping = true;
  Tick();
  player.Play();
  ASSERT_TRUE(RunUntil([&] { return player.IsPlaying(); }));
  // Passes of 0.5 s end at 0.5 s and 1.0 s, which makes two ends and leaves the clock 0.1 s into
  // the next pass, where picture 1 is due.
  RunFor(1.1, 0.05);
  EXPECT_EQ(counts.ends, 2);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.Time(), 0.1, 1e-6);
  // Holds the clock still, so that a slow decoder can catch up with the picture that is due.
  player.Pause();
  ASSERT_TRUE(RunUntil([&] { return Shows(player, 1); })) << "the second pass shows its pictures";
}

TEST_F(VideoPlayerTest, WhatCannotBePreparedIsOneErrorAndABadFileIsFetchedAnewNextTime) {
  const std::string garbage = Serve("/clips/garbage.mp4", std::string(5000, 'x'));
  // Wider than any screen shows: each picture would cost far more memory than it could show.
  const std::string wide =
      Serve("/clips/wide.mp4", AsString(MakeTestClip(0.2, 5, false, 2050, 16)));
  struct Case {
    const char* name;
    std::string url;
    const char* says;
  } cases[] = {
      {"missing", Missing("/clips/missing.mp4"), "HTTP 404"},
      {"not a video", garbage, "not a media file"},
      {"pictures too big", wide, "the video's size 2050x16 is out of bounds"},
      {"not http", "file:///etc/passwd", "not an http or https URL"},
      {"no URL", "", "no video URL"},
  };
  for (const Case& c : cases) {
    Counts counts;
    VideoPlayer& player = MakePlayer(c.url, counts);
    Tick();
    player.Prepare();
    ASSERT_TRUE(RunUntil([&] { return !counts.errors.empty(); })) << c.name;
    // Runs on after the first error, so that a repeated report or a late prepareCompleted would be
    // counted.
    RunFor(0.2);
    ASSERT_EQ(counts.errors.size(), 1u) << c.name;
    EXPECT_NE(counts.errors[0].find(c.says), std::string::npos)
        << c.name << ": " << counts.errors[0];
    EXPECT_EQ(counts.prepared, 0) << c.name;
    EXPECT_FALSE(player.IsPrepared()) << c.name;
  }
  EXPECT_EQ(Requests("/clips/garbage.mp4"), 1);
  EXPECT_FALSE(std::filesystem::exists(runtime.GetSystem<platform::MediaCache>().FileFor(garbage)))
      << "a file that does not decode does not stay in the cache";

  // Once the server has a real video there, the next attempt fetches it and plays.
  Serve("/clips/garbage.mp4", AsString(MakeTestClip(0.5, 10)));
  Counts again;
  VideoPlayer& player = MakePlayer(garbage, again);
  Tick();
  player.Prepare();
  // Stops waiting on an error too, so that a failed second attempt shows up at once in the count
  // below and not as a timeout.
  ASSERT_TRUE(RunUntil([&] { return again.prepared > 0 || !again.errors.empty(); }));
  EXPECT_EQ(again.prepared, 1);
  EXPECT_EQ(Requests("/clips/garbage.mp4"), 1) << "counted since it was served anew";
}

TEST_F(VideoPlayerTest, AVideosSoundIsMixedWhilePlayingAndPausingSilencesIt) {
  const std::string url = Serve("/clips/tone.mp4", AsString(MakeTestClip(2, 10, true)));
  Counts counts;
  VideoPlayer& player = MakePlayer(url, counts);
  player.volume = 0.5f;
  Tick();
  player.Prepare();
  // Prepared, it decodes ahead without playing; the test's clock outruns any decoder.
  ASSERT_TRUE(RunUntil([&] { return player.BufferedSeconds() >= 0.2; }));
  player.Play();
  // The mixer belongs to the runtime and not to the player, so its peak shows what really reached
  // the output.
  auto& mixer = runtime.GetSystem<platform::AudioSystem>();
  RunFor(0.1, 0.02);
  // The tone's amplitude 0.5 at half volume.
  EXPECT_NEAR(mixer.LastPeak(), 0.25f, 0.03f);
  player.Pause();
  Tick();
  // Exactly zero, not merely quiet: one frame after the pause nothing of the tone may be left in
  // the mix, even though decoded sound was buffered ahead.
  EXPECT_EQ(mixer.LastPeak(), 0);
}

TEST_F(VideoPlayerTest, APreparedPausedPlayerHoldsAPictureOrTwoAndPlayersTogetherKeepToTheBudget) {
  // 256 KiB a picture, with sound, so that a playing stream decodes ahead for the sound's sake.
  const std::string url = Serve("/clips/budget.mp4", AsString(MakeTestClip(3, 30, true, 256, 256)));
  constexpr std::size_t Picture = 256 * 256 * 4;
  auto& budget = runtime.GetContext().Get<platform::VideoFrameBudget>();
  // Room for six pictures of 262,144 bytes among three players, so two each. The limit is set
  // before the players exist, so that their decoding is bound by it from the start.
  budget.SetLimit(6 * Picture);
  std::vector<VideoPlayer*> players;
  // Sized once, before the players are made: their handlers keep references to the elements, which
  // a growing vector would move.
  std::vector<Counts> counts(3);
  for (Counts& c : counts) players.push_back(&MakePlayer(url, c));
  Tick();
  for (VideoPlayer* player : players) player->Prepare();
  // Settled means prepared and with a buffer that has stopped filling, so the counts below are not
  // read halfway through decoding.
  const auto allSettled = [&] {
    return std::all_of(players.begin(), players.end(),
                       [](VideoPlayer* p) { return p->IsPrepared() && p->BufferSettled(); });
  };
  ASSERT_TRUE(RunUntil(allSettled, DecodeBound));
  for (VideoPlayer* player : players) EXPECT_LE(player->PicturesAhead(), 2u);

  // Playing, they decode ahead until the budget is used; no more than one picture each beyond.
  for (VideoPlayer* player : players) player->Play();
  std::size_t most = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Sampled each time the condition is checked, because a peak in the middle of the wait
        // would be gone by the time the buffers settle.
        most = std::max(most, budget.Held());
        return allSettled();
      },
      DecodeBound));
  RunFor(0.5);
  most = std::max(most, budget.Held());
  // Six pictures of budget and one for each of three players: at most nine pictures, or 2,359,296
  // bytes.
  EXPECT_LE(most, budget.Limit() + players.size() * Picture);
  for (VideoPlayer* player : players) player->Stop();
  EXPECT_EQ(budget.Held(), 0u) << "stopped players give their pictures back";
}

TEST_F(VideoPlayerTest, APlayerIntoASharedTextureWritesItsPicturesThere) {
  const std::string url = Serve("/clips/shared.mp4", AsString(MakeTestClip(0.5, 10)));
  Counts counts;
  VideoPlayer& player = MakePlayer(url, counts);
  auto shared = std::make_shared<platform::Texture2D>(4, 4);
  player.renderMode = platform::VideoRenderMode::RenderTexture;
  // Mode and target are set before Prepare, so the first picture already goes to the shared
  // texture.
  player.targetTexture = shared;
  Tick();
  player.Prepare();
  ASSERT_TRUE(RunUntil([&] { return counts.prepared > 0; }));
  EXPECT_EQ(player.Texture(), shared);
  // The texture began as 4x4 and was resized in place to the clip's size, so others who hold it
  // see the video without fetching a new pointer.
  EXPECT_EQ(shared->Width(), 64);
  EXPECT_TRUE(Shows(player, 0));
  // The object does have a renderer, but in this mode its material must stay untouched.
  EXPECT_FALSE(
      player.GetComponent<platform::MeshRenderer>()->GetMaterial().HasProperty("_MainTex"));
}

}  // namespace
}  // namespace touchline::testing
