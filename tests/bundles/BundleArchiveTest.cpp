/*
 * Builds small archives in memory with WriteBundleArchive, reads them back with ReadBundleArchive,
 * and checks either the files that result or the wording of the refusal. Archive and Picture
 * prepare the input, so no test here needs a file on disk. One parameterised suite runs the same
 * round trip through tar and zip; another walks a table of archives that each break a rule. The
 * last tests cover the size limit on the archive itself, damaged input, and the path rules of
 * NormalizeBundlePath on their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleArchiveWriter.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/Sprite.h"

namespace touchline::platform {
namespace {

using Kind = BundleArchiveEntry::Kind;

// A failed write is reported here, and the caller then goes on with an empty string instead of
// dereferencing an empty optional.
std::string Archive(const std::vector<BundleArchiveEntry>& entries,
                    BundleArchiveFormat format = BundleArchiveFormat::Tar) {
  std::string error;
  std::optional<std::string> archive = WriteBundleArchive(entries, format, &error);
  EXPECT_TRUE(archive) << error;
  return archive.value_or("");
}

// Encodes a real PNG so that LoadSprite has something to decode. The caller recognises the picture
// by its size, which is why 3 x 4 is not square: swapped sides would show.
std::string Picture(int width, int height) {
  Texture2D texture(width, height);
  texture.SetPixel(0, 0, {0xf2, 0xb7, 0x05, 0xff});
  const std::vector<std::uint8_t> png = EncodePng(texture);
  return {png.begin(), png.end()};
}

class BundleFormats : public ::testing::TestWithParam<BundleArchiveFormat> {};

TEST_P(BundleFormats, FilesComeBackByPathWithoutRegardToCase) {
  const std::string archive = Archive({{"Assets/", "", Kind::Directory},
                                       {"./Assets/Images/Splash.PNG", Picture(3, 4)},
                                       {"notes.txt", "hello"},
                                       {"empty", ""}},
                                      GetParam());
  std::string error;
  std::optional<BundleFiles> files = ReadBundleArchive(archive, {}, &error);
  ASSERT_TRUE(files) << error;
  AssetBundle bundle("facepaintbundle", {}, std::move(*files));
  // The directory entry yields no path, the leading "./" is gone, and letters are lower case. The
  // order is sorted, not that of the archive: "empty" was written after "notes.txt".
  EXPECT_EQ(bundle.FilePaths(),
            (std::vector<std::string>{"assets/images/splash.png", "empty", "notes.txt"}));
  ASSERT_NE(bundle.Find("NOTES.txt"), nullptr);
  EXPECT_EQ(*bundle.Find("notes.txt"), "hello");
  EXPECT_EQ(*bundle.Find("empty"), "");

  std::shared_ptr<Sprite> sprite = bundle.LoadSprite("assets/images/splash.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->Texture()->Width(), 3);
  EXPECT_EQ(sprite->Texture()->Height(), 4);
  // A sprite's name is the bundle's name, a colon and the normalised path, which lets other tests
  // tell pictures apart by name.
  EXPECT_EQ(sprite->name, "facepaintbundle:assets/images/splash.png");
  EXPECT_EQ(bundle.LoadSprite("notes.txt"), nullptr) << "not a picture";
  EXPECT_EQ(bundle.LoadSprite("missing.png"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(TarAndZip, BundleFormats,
                         ::testing::Values(BundleArchiveFormat::Tar, BundleArchiveFormat::Zip));

// The reason is a fragment of the expected error text. The name becomes part of the test's name,
// so it must be unique and hold only letters, digits and underscores.
struct Hostile {
  const char* name;
  std::vector<BundleArchiveEntry> entries;
  BundleArchiveFormat format;
  const char* reason;
};

class HostileArchive : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileArchive, IsRefusedAsAWhole) {
  const Hostile& hostile = GetParam();
  // Limits this small let a row exceed one of them with very little data, such as five one-byte
  // files against four entries.
  BundleLimits limits;
  limits.maxEntries = 4;
  limits.maxEntryBytes = 1000;
  limits.maxTotalBytes = 1500;
  limits.maxPathLength = 64;
  std::string error;
  EXPECT_FALSE(ReadBundleArchive(Archive(hostile.entries, hostile.format), limits, &error));
  // Checking the text proves that the row's own rule refused the archive and not some other one.
  EXPECT_NE(error.find(hostile.reason), std::string::npos) << error;
}

// Big is one byte over the limit of 1000 for an entry. Half fits on its own, but two of them make
// 1600, over the total of 1500.
const std::string Big(1001, 'x');
const std::string Half(800, 'x');

// Several rows put a good entry first, so a reader that returned what it had gathered before the
// bad one would fail. In "assets/../../escape.txt" the first ".." only undoes "assets"; the second
// one leaves the root.
INSTANTIATE_TEST_SUITE_P(
    Entries, HostileArchive,
    ::testing::Values(
        Hostile{"ParentInTar",
                {{"ok.txt", "a"}, {"../escape.txt", "b"}},
                BundleArchiveFormat::Tar,
                "points outside"},
        Hostile{"ParentInZip",
                {{"assets/../../escape.txt", "b"}},
                BundleArchiveFormat::Zip,
                "points outside"},
        Hostile{
            "AbsolutePath", {{"/etc/cron.d/job", "b"}}, BundleArchiveFormat::Tar, "points outside"},
        Hostile{
            "Backslashes", {{"..\\escape.txt", "b"}}, BundleArchiveFormat::Zip, "points outside"},
        Hostile{"SymbolicLink",
                {{"splash.png", "/etc/passwd", Kind::SymbolicLink}},
                BundleArchiveFormat::Tar,
                "is a link"},
        Hostile{"SymbolicLinkInZip",
                {{"splash.png", "../../x", Kind::SymbolicLink}},
                BundleArchiveFormat::Zip,
                "is a link"},
        Hostile{"HardLink",
                {{"a.txt", "a"}, {"b.txt", "a.txt", Kind::HardLink}},
                BundleArchiveFormat::Tar,
                "is a link"},
        Hostile{
            "SamePathTwice", {{"a.txt", "a"}, {"./A.txt", "b"}}, BundleArchiveFormat::Tar, "twice"},
        Hostile{"EntryOverTheLimit", {{"big.bin", Big}}, BundleArchiveFormat::Tar, "larger than"},
        Hostile{"CompressedEntryOverTheLimit",
                {{"big.bin", Big}},
                BundleArchiveFormat::Zip,
                "larger than"},
        Hostile{"TotalOverTheLimit",
                {{"a.bin", Half}, {"b.bin", Half}},
                BundleArchiveFormat::Tar,
                "add up to more"},
        Hostile{"TooManyEntries",
                {{"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}},
                BundleArchiveFormat::Zip,
                "more than 4 entries"},
        Hostile{
            "LongPath", {{std::string(65, 'a'), "a"}}, BundleArchiveFormat::Tar, "longer than 64"}),
    [](const auto& each) { return std::string(each.param.name); });

TEST(BundleArchive, AnArchiveOverItsLimitIsRefusedBeforeItIsRead) {
  const std::string archive = Archive({{"a.txt", "a"}});
  BundleLimits limits;
  // The limit is inclusive: an archive of exactly this size passes, and one byte less refuses it.
  limits.maxArchiveBytes = archive.size();
  std::string error;
  EXPECT_TRUE(ReadBundleArchive(archive, limits, &error)) << error;
  limits.maxArchiveBytes = archive.size() - 1;
  EXPECT_FALSE(ReadBundleArchive(archive, limits, &error));
  EXPECT_NE(error.find("over the limit of " + std::to_string(archive.size() - 1)),
            std::string::npos)
      << error;
}

TEST(BundleArchive, BytesThatAreNoArchiveOrCutShortAreRefused) {
  // With 5000 bytes of content, half the archive ends in the middle of the file's data and not in
  // the padding at the end.
  const std::string whole = Archive({{"a.txt", std::string(5000, 'a')}});
  for (const std::string& bytes :
       {std::string(), std::string("<html>not found</html>"), whole.substr(0, whole.size() / 2)}) {
    std::string error;
    EXPECT_FALSE(ReadBundleArchive(bytes, {}, &error)) << bytes.size() << " bytes";
    EXPECT_FALSE(error.empty());
  }
}

TEST(BundlePath, NormalizesHarmlessFormsAndRefusesEscapes) {
  EXPECT_EQ(NormalizeBundlePath("./a//B/./c.png"), "a/b/c.png");
  EXPECT_EQ(NormalizeBundlePath("dir/"), "dir");
  EXPECT_EQ(NormalizeBundlePath("a..b/c"), "a..b/c");
  // A ".." segment is refused even where it would stay inside, as in "a/../b". Dots within a name,
  // as in "a..b", are not a segment of their own and pass.
  for (const char* refused : {"", ".", "/", "/a", "a/../b", "..", "C:/x", "a\\b", "a/\x01"}) {
    EXPECT_EQ(NormalizeBundlePath(refused), std::nullopt) << refused;
  }
}

}  // namespace
}  // namespace touchline::platform
