// Writes the fuzzers' seed inputs into <folder>/<fuzzer name>/: valid pictures of every kind the
// decoders take, short clips and real documents, so that mutations start deep inside the decoders
// instead of at their signature checks.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/BundleArchiveWriter.h"
#include "platform/media/ClipEncoder.h"
#include "platform/render/PngCodec.h"
#include "server/ConfigDocuments.h"
#include "server/Documents.h"
#include "server/LeaderboardDocument.h"
#include "server/ScenarioGenerator.h"
#include "server/Standings.h"
#include "tests/media/ClipFixtures.h"
#include "tests/render/ImageFixtures.h"

namespace {

namespace fs = std::filesystem;
using touchline::platform::testing::PatternTexture;
using touchline::platform::testing::RawJpeg;
using touchline::platform::testing::RawPng;
using touchline::platform::testing::SetJpegSize;
using touchline::platform::testing::SetPngSize;
using touchline::testing::WithSoundTimesJumping;

// Fixed rather than read from the clock, so the time given to the document writers is the same on
// every run. GenerateScenario takes it as it stands; Documents and Standings::Rank take it times
// 1000.
constexpr std::int64_t SeasonNow = 1'750'000'000;

// One fuzzer's seed folder and the number of files put into it, which main prints at the end.
// Names must differ within a folder: a repeated name would overwrite the earlier file and still be
// counted.
class Corpus {
 public:
  // Creates missing parent folders too and accepts a folder that already exists, leaving older
  // files in place. A failure throws and ends up in main's handler.
  Corpus(const fs::path& root, const char* fuzzer) : folder(root / fuzzer) {
    fs::create_directories(folder);
  }
  // Binary mode keeps newline bytes inside pictures and archives from being translated on
  // platforms that do so.
  void Write(const std::string& name, std::string_view bytes) {
    std::ofstream(folder / name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ++written;
  }
  // Leaves the counting to the overload it calls, so a file is counted once.
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  int Written() const { return written; }

 private:
  fs::path folder;
  int written = 0;
};

// Samples that differ from one another, packed as the PNG row format wants them.
std::vector<std::uint8_t> Samples(int width, int height, int channels, int bitDepth) {
  // Rows are rounded up to whole bytes one by one, as PNG requires: 7 grey samples of 2 bits are
  // 14 bits and take 2 bytes, while 7 RGB samples of 16 bits take 42.
  const std::size_t rowBits = static_cast<std::size_t>(width * channels * bitDepth);
  const std::size_t rowBytes = (rowBits + 7) / 8;
  std::vector<std::uint8_t> samples(rowBytes * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The cast wraps at 256. As 37 is odd, the sequence 11, 48, 85 and so on goes through all 256
    // byte values before it repeats.
    samples[i] = static_cast<std::uint8_t>(i * 37 + 11);
  }
  return samples;
}

// Writes 39 files: 15 pairs of colour type and depth, each plain and interlaced, a transparent
// variant for the 4 palette depths, 2 from the program's own encoder and 3 with a false size.
void WritePngs(Corpus& corpus) {
  struct Format {
    int colorType;
    int channels;
    std::vector<int> depths;
  };
  const Format formats[] = {
      {0, 1, {1, 2, 4, 8, 16}},  // grey
      {2, 3, {8, 16}},           // RGB
      {3, 1, {1, 2, 4, 8}},      // palette
      {4, 2, {8, 16}},           // grey and alpha
      {6, 4, {8, 16}},           // RGBA
  };
  // Odd sizes, so that packed rows end inside a byte and the interlace passes differ in length.
  constexpr int Width = 7;
  constexpr int Height = 5;
  for (const Format& format : formats) {
    for (int depth : format.depths) {
      std::vector<std::uint8_t> samples = Samples(Width, Height, format.channels, depth);
      std::vector<std::uint8_t> palette;
      std::vector<std::uint8_t> transparency;
      if (format.colorType == 3) {
        // A palette as large as the depth can address, so that no packed index points past its
        // end: depth 2 gives 4 entries, or 12 bytes of RGB.
        const int entries = 1 << depth;
        for (int i = 0; i < entries * 3; ++i) palette.push_back(static_cast<std::uint8_t>(i * 29));
        // Every index within the palette.
        if (depth == 8) {
          for (std::uint8_t& sample : samples) sample = static_cast<std::uint8_t>(sample % entries);
        }
        // One alpha value per palette entry, starting from the first. PNG lets the list stop early
        // and treats the remaining entries as opaque, so at depth 8 the other 253 stay solid.
        transparency = {0, 128, 255};
      }
      const std::string name =
          "type" + std::to_string(format.colorType) + "-depth" + std::to_string(depth);
      corpus.Write(name + ".png", RawPng(Width, Height, format.colorType, depth, samples, palette));
      corpus.Write(name + "-adam7.png",
                   RawPng(Width, Height, format.colorType, depth, samples, palette, {}, true));
      if (!transparency.empty()) {
        corpus.Write(name + "-trns.png", RawPng(Width, Height, format.colorType, depth, samples,
                                                palette, transparency));
      }
    }
  }
  // And what the program itself writes.
  corpus.Write("encoded-rgba.png", touchline::platform::EncodePng(PatternTexture(9, 6)));
  corpus.Write("encoded-rgb.png", touchline::platform::EncodePng(PatternTexture(9, 6), false));
  // Small files whose headers announce far more than they hold, as a hostile host serves them.
  for (const std::uint32_t side : {4096u, 65535u, 0x7fffffffu}) {
    // Encoded anew for each side because SetPngSize changes the bytes in place. The pixel data
    // stays that of a 9 x 6 picture. The last side, 2147483647, is the largest that PNG allows.
    std::vector<std::uint8_t> announced = touchline::platform::EncodePng(PatternTexture(9, 6));
    SetPngSize(announced, side, side);
    corpus.Write("announces-" + std::to_string(side) + ".png", announced);
  }
}

void WriteJpegs(Corpus& corpus) {
  struct Kind {
    const char* name;
    int components;
    bool progressive;
    int quality;
  };
  const Kind kinds[] = {
      {"grey-baseline", 1, false, 90},   {"grey-progressive", 1, true, 90},
      {"rgb-baseline", 3, false, 95},    {"rgb-progressive", 3, true, 75},
      {"rgb-low-quality", 3, false, 20}, {"cmyk-baseline", 4, false, 90},
  };
  // Neither side is a multiple of 8, so the blocks at the right and bottom edges are only partly
  // covered by the picture: 19 x 11 needs 3 x 2 blocks in a grey file.
  constexpr int Width = 19;
  constexpr int Height = 11;
  for (const Kind& kind : kinds) {
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(Width * Height * kind.components));
    for (std::size_t i = 0; i < samples.size(); ++i) {
      // Multiples of 7 alone would repeat every 256 bytes; mixing in i / 13, which changes every
      // 13 samples, breaks up that pattern.
      samples[i] = static_cast<std::uint8_t>((i * 7) ^ (i / 13));
    }
    corpus.Write(std::string(kind.name) + ".jpg",
                 RawJpeg(Width, Height, kind.components, samples, kind.progressive, kind.quality));
    // The same file announcing 4096 x 4096 and 65535 x 65535 in its frame header.
    for (const std::uint16_t side : {std::uint16_t{4096}, std::uint16_t{65535}}) {
      std::vector<std::uint8_t> announced =
          RawJpeg(Width, Height, kind.components, samples, kind.progressive, kind.quality);
      SetJpegSize(announced, side, side);
      corpus.Write(std::string(kind.name) + "-announces-" + std::to_string(side) + ".jpg",
                   announced);
    }
  }
}

// The documents the module reads, as the reference server writes them.
void WriteDocuments(Corpus& corpus) {
  using namespace touchline::server;
  const Scenario scenario = GenerateScenario(7, SeasonNow);
  ServerUrls urls;
  urls.root = "http://127.0.0.1:8080";
  const Documents documents(urls, SeasonNow * 1000);
  // Only the match targets go into the config, feed, history, score and leaderboard documents;
  // season.json is the one built from targets of all kinds.
  std::vector<ScenarioTarget> matches;
  for (const ScenarioTarget& target : scenario.targets) {
    if (target.kind == TargetKind::Match) matches.push_back(target);
  }
  std::vector<StoredVote> votes;
  VoteCounts counts;
  // The vote list and the tallies are filled in the same pass, so the counts in the feeds agree
  // with the votes that the leaderboard ranks.
  for (const SeededVote& vote : scenario.fanVotes) {
    votes.push_back(
        {vote.targetName, vote.userName, vote.userEmail, vote.sessionId, vote.response, true, 0});
    ++counts[vote.targetName][vote.response];
  }
  // History and score describe a single fan, so they get just the votes that share the first
  // vote's email. The leaderboard below ranks all votes and is then written for that same fan,
  // which requires the scenario to hold at least one vote.
  std::vector<StoredVote> firstFan;
  for (const StoredVote& vote : votes) {
    if (vote.userEmail == votes.front().userEmail) firstFan.push_back(vote);
  }
  corpus.Write("config.json", MatchConfigDocument(urls, "seed", matches));
  corpus.Write("portal-config.json", PortalConfigDocument(urls, "seed"));
  corpus.Write("targets.json", documents.Feed(matches).Fill(counts));
  corpus.Write("season.json", documents.Feed(scenario.targets).Fill(counts));
  corpus.Write("history.json", documents.History(matches, firstFan));
  corpus.Write("score.json", documents.Score(matches, firstFan));
  corpus.Write("leaderboard.json",
               LeaderboardDocument(Standings::Rank(matches, votes, SeasonNow * 1000), {})
                   .For(votes.front().userEmail));
  corpus.Write("soccer.json", documents.SoccerLeaderboard(scenario.soccerScores, ""));
  corpus.Write("empty.json", "{}");
}

void WriteVectorStrings(Corpus& corpus) {
  // Covers spaces, signs, exponents, a bare leading dot, one component too many, one too few, and
  // values near the float limit of about 3.4e38. The files are named by position, vector-0.txt to
  // vector-5.txt, so inserting a text renames those after it.
  const char* texts[] = {"1,2,3", " -0.5 , 2e3 , .25 ", "1.0,2.0,3.0,4.0",
                         "0,0",   "1e38,-1e38,0",       "3.14159,2.71828,1.41421"};
  int index = 0;
  for (const char* text : texts) corpus.Write("vector-" + std::to_string(index++) + ".txt", text);
}

// Bundles as the server builds them (tar and zip), and archives the reader must refuse.
void WriteBundles(Corpus& corpus) {
  using touchline::platform::BundleArchiveEntry;
  using touchline::platform::BundleArchiveFormat;
  using Kind = BundleArchiveEntry::Kind;
  const std::string splash = [] {
    const auto png = touchline::platform::EncodePng(PatternTexture(4, 4));
    return std::string(png.begin(), png.end());
  }();
  // Each entry is a path, its contents and a kind; for the two link kinds the second field holds
  // the link's target instead. In the hardlink case a.txt comes first so that the link refers to
  // an entry already in the archive.
  const std::vector<std::pair<std::string, std::vector<BundleArchiveEntry>>> archives = {
      {"bundle",
       {{"assets/images/splash/", "", Kind::Directory},
        {"assets/images/splash/mobile_splash.png", splash},
        {"assets/images/splash/tablet_splash.png", splash}}},
      {"empty-file", {{"a.txt", ""}}},
      {"dot-dot", {{"../escape.txt", "x"}}},
      {"absolute", {{"/etc/escape.txt", "x"}}},
      {"symlink", {{"link", "/etc/passwd", Kind::SymbolicLink}}},
      {"hardlink", {{"a.txt", "x"}, {"b.txt", "a.txt", Kind::HardLink}}},
      {"duplicate", {{"a.txt", "x"}, {"a.txt", "y"}}},
  };
  for (const auto& [name, entries] : archives) {
    for (const auto& [format, extension] : {std::pair{BundleArchiveFormat::Tar, ".tar"},
                                            std::pair{BundleArchiveFormat::Zip, ".zip"}}) {
      std::string error;
      // A format that cannot express a set of entries is skipped without stopping the run, so the
      // 7 sets in 2 formats give at most 14 files and the printed count may be lower.
      if (auto bytes = touchline::platform::WriteBundleArchive(entries, format, &error)) {
        corpus.Write(name + extension, *bytes);
      }
    }
  }
}

// Short clips as the media encoder writes them: pictures alone, pictures with sound, sound alone.
void WriteClips(Corpus& corpus) {
  // Every fourth byte is alpha and stays opaque. The others shift by 40 with each picture, so the
  // first byte is 0, 40, then 80, and consecutive pictures differ.
  const auto paint = [](int index, double, std::span<std::uint8_t> rgba) {
    for (std::size_t i = 0; i < rgba.size(); ++i) {
      rgba[i] = static_cast<std::uint8_t>(
          i % 4 == 3 ? 255 : i * 5 + static_cast<std::size_t>(index) * 40);
    }
  };
  // A sine of 440 Hz on channel 0 and 550 Hz on channel 1, so the channels can be told apart; 0.4
  // keeps it well below full scale.
  const auto tone = [](double time, int channel) {
    return static_cast<float>(0.4 * std::sin(6.2832 * (440 + 110 * channel) * time));
  };
  struct Clip {
    const char* name;
    bool pictures, sound;
  } clips[] = {{"pictures.mp4", true, false},
               {"pictures-sound.mp4", true, true},
               {"sound.m4a", false, true}};
  for (const Clip& clip : clips) {
    // A new recipe for each clip, so a callback set for one does not carry over to the next. At 5
    // pictures a second, 0.6 seconds asks for 3 pictures, which keeps the seeds small.
    touchline::platform::ClipRecipe recipe;
    recipe.width = 32;
    recipe.height = 16;
    recipe.framesPerSecond = 5;
    recipe.seconds = 0.6;
    recipe.videoBitRate = 50'000;
    if (clip.pictures) recipe.paint = paint;
    if (clip.sound) recipe.sound = tone;
    std::string error;
    const auto bytes = touchline::platform::EncodeClip(recipe, &error);
    // Unlike an archive that cannot be written, a clip that fails to encode ends the whole run
    // through main's handler.
    if (bytes.empty()) throw std::runtime_error(error);
    corpus.Write(clip.name, bytes);
    // A hostile server's variants: sound whose time stamps leap by hours, or by decades.
    if (clip.sound) {
      // A jump of 2^31 ticks lasts about 12 hours at 48,000 ticks a second, but about 68 years at
      // one tick a second.
      const std::string name(clip.name);
      corpus.Write("leaps-" + name, WithSoundTimesJumping(bytes, 1u << 31, std::nullopt));
      corpus.Write("leaps-one-tick-a-second-" + name, WithSoundTimesJumping(bytes, 1u << 31, 1));
    }
  }
}

}  // namespace

// Exits with 2 for wrong usage, 1 when something throws and 0 otherwise. Files written before a
// failure stay on disk.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_corpus FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  try {
    // The folder names tie each group of seeds to its fuzzer, so a renamed fuzzer needs its name
    // changed here as well.
    Corpus png(root, "png_decode");
    WritePngs(png);
    Corpus jpeg(root, "jpeg_decode");
    WriteJpegs(jpeg);
    Corpus json(root, "json_mapper");
    WriteDocuments(json);
    Corpus vectors(root, "vector_string");
    WriteVectorStrings(vectors);
    Corpus bundles(root, "bundle_archive");
    WriteBundles(bundles);
    Corpus clips(root, "media_demux");
    WriteClips(clips);
    std::printf(
        "seed corpus in %s: %d PNG, %d JPEG, %d documents, %d vector strings, %d archives, %d "
        "clips\n",
        root.c_str(), png.Written(), jpeg.Written(), json.Written(), vectors.Written(),
        bundles.Written(), clips.Written());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_fuzz_corpus: %s\n", e.what());
    return 1;
  }
  return 0;
}
