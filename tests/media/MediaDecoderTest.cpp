/*
 * Encodes small clips, decodes them again and compares pictures, times and sound with what was put
 * in, then gives the decoder input that it must turn down. DecodeAll pulls pieces until the
 * decoder reports its end or an error, and the tests judge the totals it gathers. Shades, sound
 * lengths and levels are compared with tolerances because the encoding is lossy.
 */
#include "platform/media/MediaDecoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/media/ClipEncoder.h"
#include "tests/media/ClipFixtures.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

using platform::MediaDecoder;

// What one run through a decoder gave. If ended is false the run stopped on an error, described in
// error. A sound frame is one sample for each channel, and peak is the largest absolute sample
// over all channels.
struct Decoded {
  std::vector<platform::VideoFrame> pictures;
  std::size_t soundFrames = 0;
  float peak = 0;
  std::string error;
  bool ended = false;
};

// Reads on from the decoder's present position until End or Error, so a second full run over the
// same decoder needs a Rewind first.
Decoded DecodeAll(MediaDecoder& decoder) {
  Decoded out;
  platform::VideoFrame picture;
  platform::AudioChunk chunk;
  for (;;) {
    switch (decoder.Next(picture, chunk, &out.error)) {
      case MediaDecoder::Piece::Video:
        // Stored as a copy, because the same picture object is handed to the decoder again for the
        // next piece.
        out.pictures.push_back(picture);
        break;
      case MediaDecoder::Piece::Audio:
        out.soundFrames += chunk.samples.size() / platform::AudioChannels;
        for (float s : chunk.samples) out.peak = std::max(out.peak, std::fabs(s));
        break;
      case MediaDecoder::Piece::End:
        out.ended = true;
        return out;
      case MediaDecoder::Piece::Error:
        return out;
    }
  }
}

TEST(MediaDecoder, AnEncodedClipDecodesToItsPicturesInOrderAndItsSound) {
  const std::vector<std::uint8_t> clip = MakeTestClip(1, 10, true);
  ASSERT_FALSE(clip.empty());
  std::string error;
  auto decoder = MediaDecoder::OpenMemory(clip, &error);
  ASSERT_NE(decoder, nullptr) << error;
  const platform::MediaInfo& info = decoder->Info();
  EXPECT_TRUE(info.hasVideo);
  EXPECT_TRUE(info.hasAudio);
  EXPECT_EQ(info.width, 64);
  EXPECT_EQ(info.height, 32);
  EXPECT_NEAR(info.duration, 1.0, 0.05);
  EXPECT_NEAR(info.frameRate, 10, 0.01);

  Decoded all = DecodeAll(*decoder);
  ASSERT_TRUE(all.ended) << all.error;
  // One second at 10 pictures a second.
  ASSERT_EQ(all.pictures.size(), 10u) << "the last picture is not cut";
  for (std::size_t i = 0; i < all.pictures.size(); ++i) {
    const platform::VideoFrame& p = all.pictures[i];
    // Picture i is due at i / 10 seconds, so picture 3 at 0.3.
    EXPECT_NEAR(p.time, static_cast<double>(i) / 10, 1e-3);
    ASSERT_EQ(p.rgba.size(), 64u * 32u * 4u);
    // The middle pixel keeps its shade through the lossy round trip.
    const std::size_t middle = (16 * 64 + 32) * 4;
    // The pixel is row 16, column 32 of a 64 by 32 picture, at byte 4224. Shades of neighbouring
    // pictures here lie 23 apart (20, 43, 66 and so on), so a tolerance of 6 cannot take one
    // picture for the next.
    EXPECT_NEAR(p.rgba[middle], ClipShade(static_cast<int>(i)), 6) << "picture " << i;
    EXPECT_EQ(p.rgba[middle + 3], 255);
  }
  // A second of sound at the mixer's rate (the codec adds a few frames of its own).
  EXPECT_NEAR(static_cast<double>(all.soundFrames), 48000, 2100);
  // The test tone has amplitude 0.5.
  EXPECT_NEAR(all.peak, 0.5, 0.1);

  // Looping starts over with the first picture.
  ASSERT_TRUE(decoder->Rewind(&error)) << error;
  Decoded again = DecodeAll(*decoder);
  ASSERT_FALSE(again.pictures.empty());
  EXPECT_NEAR(again.pictures.front().time, 0, 1e-3);
  EXPECT_EQ(again.pictures.size(), 10u);
}

TEST(MediaDecoder, TheEncoderMakesTheSameBytesForTheSameSpecAndRefusesUnusableOnes) {
  // Equal specs must match byte for byte, so nothing that changes from run to run, such as the
  // time of encoding, may enter the file.
  EXPECT_EQ(MakeTestClip(0.5, 10, true), MakeTestClip(0.5, 10, true));
  platform::ClipSpec odd;
  odd.width = 63;
  // The painter does nothing but has to be set: a spec with neither pictures nor sound is refused
  // anyway, as the last case shows, and the width would go untested.
  odd.paint = [](int, double, std::span<std::uint8_t>) {};
  std::string error;
  EXPECT_TRUE(platform::EncodeClip(odd, &error).empty());
  EXPECT_FALSE(error.empty());
  platform::ClipSpec nothing;
  EXPECT_TRUE(platform::EncodeClip(nothing, &error).empty());
}

TEST(MediaDecoder, InputThatIsNoPlayableMediaIsAnErrorNeverACrash) {
  const std::vector<std::uint8_t> clip = MakeTestClip(1, 10);
  std::vector<std::uint8_t> noise(4096);
  // A fixed seed keeps the noise the same at each run on one C library.
  std::srand(7);
  for (auto& b : noise) b = static_cast<std::uint8_t>(std::rand());
  // A playlist names further resources; the decoder must not go and fetch them.
  const std::string playlist =
      "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\nhttp://127.0.0.1:9/segment.ts\n"
      "#EXT-X-ENDLIST\n";
  // This list names a local file instead of a network address; nothing of that file may be decoded
  // either.
  const std::string concat = "ffconcat version 1.0\nfile '/etc/passwd'\n";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"noise", noise},
      {"first half of a clip",
       std::vector<std::uint8_t>(clip.begin(), clip.begin() + clip.size() / 2)},
      {"playlist", std::vector<std::uint8_t>(playlist.begin(), playlist.end())},
      {"concat list", std::vector<std::uint8_t>(concat.begin(), concat.end())},
  };
  // Each input may pass in two ways: it is refused on opening with a reason, or it opens and then
  // yields neither pictures nor sound.
  for (const Case& c : cases) {
    std::string error;
    auto decoder = MediaDecoder::OpenMemory(c.bytes, &error);
    if (decoder) {
      // Whatever opens must still end or fail cleanly.
      Decoded all = DecodeAll(*decoder);
      EXPECT_TRUE(all.pictures.empty() && all.soundFrames == 0) << c.name;
    } else {
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }

  std::string error;
  platform::MediaLimits small;
  // The clip is 64 wide, twice this limit, so it is refused on opening although it decodes under
  // the default limits.
  small.maxWidth = 32;
  EXPECT_EQ(MediaDecoder::OpenMemory(clip, &error, small), nullptr);
  EXPECT_NE(error.find("out of bounds"), std::string::npos) << error;
  EXPECT_EQ(MediaDecoder::OpenFile("/nonexistent/clip.mp4", &error), nullptr);
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

TEST(MediaDecoder, AWholeSoundDecodesFromAFileAndAClipWithoutSoundSaysSo) {
  TempFolder folder;
  platform::ClipSpec spec;
  spec.seconds = 0.5;
  // Opposite signs show whether the channels stay apart: mixing them would give 0, and swapping
  // them would flip both checks below.
  spec.sound = [](double, int channel) { return channel == 0 ? 0.25f : -0.25f; };
  std::string error;
  const auto sound = platform::EncodeClip(spec, &error);
  ASSERT_FALSE(sound.empty()) << error;
  const auto file = folder.Path() / "sound.m4a";
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // it is read back.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(sound.data()),
             static_cast<std::streamsize>(sound.size()));
  const std::vector<float> samples = platform::DecodeAllAudio(file, &error);
  ASSERT_FALSE(samples.empty()) << error;
  // Half a second is 24000 sample pairs; the margin leaves room for the frames the codec adds.
  EXPECT_NEAR(static_cast<double>(samples.size()) / 2, 24000, 2100);
  // Left and right stay apart.
  const std::size_t middle = samples.size() / 4 * 2;
  // Dividing by 4 and then doubling gives an even index, which is a left sample, with its right
  // partner one further on. The middle also keeps clear of the codec's effects at both ends.
  EXPECT_NEAR(samples[middle], 0.25, 0.05);
  EXPECT_NEAR(samples[middle + 1], -0.25, 0.05);

  const auto pictures = MakeTestClip(0.5, 10);
  const auto silent = folder.Path() / "silent.mp4";
  std::ofstream(silent, std::ios::binary)
      .write(reinterpret_cast<const char*>(pictures.data()),
             static_cast<std::streamsize>(pictures.size()));
  // A file without sound gives an empty result like a failure does, so the text of the error is
  // what tells the cases apart.
  EXPECT_TRUE(platform::DecodeAllAudio(silent, &error).empty());
  EXPECT_EQ(error, "the file has no sound");
}

}  // namespace
}  // namespace touchline::testing
