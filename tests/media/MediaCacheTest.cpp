#include "platform/media/MediaCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/media/MediaSettings.h"
#include "tests/media/ClipFixtures.h"
#include "tests/media/MediaFixture.h"

namespace touchline::testing {
namespace {

class MediaCacheTest : public MediaFixture {
 protected:
  platform::MediaCache& Cache() { return runtime.GetSystem<platform::MediaCache>(); }

  // Fetches `url` and runs until it is in the cache.
  bool Fetched(const std::string& url) {
    bool done = false;
    bool ok = false;
    Cache().Fetch(url, [&](const std::filesystem::path* file, const std::string&) {
      done = true;
      ok = file != nullptr;
    });
    return RunUntil([&] { return done; }) && ok;
  }
  bool Cached(const std::string& url) { return std::filesystem::exists(Cache().FileFor(url)); }
};

// Whatever the runs fetch, the folder keeps to its cap: the clips used least recently go first,
// and a clip fetched from the cache counts as used again.
TEST_F(MediaCacheTest, TheFolderKeepsToItsCapDroppingTheLeastRecentlyUsed) {
  const std::string clip = AsString(MakeTestClip(1, 10));
  runtime.GetContext().Get<platform::MediaSettings>().maxCacheBytes = clip.size() * 5 / 2;
  const std::string first = Serve("/lru/first.mp4", clip);
  const std::string second = Serve("/lru/second.mp4", clip);
  const std::string third = Serve("/lru/third.mp4", clip);
  ASSERT_TRUE(Fetched(first));
  ASSERT_TRUE(Fetched(second));
  ASSERT_TRUE(Fetched(first)) << "from the cache";
  EXPECT_EQ(Requests("/lru/first.mp4"), 1);
  ASSERT_TRUE(Fetched(third));
  EXPECT_TRUE(Cached(first));
  EXPECT_FALSE(Cached(second)) << "used least recently";
  EXPECT_TRUE(Cached(third));

  // A clip larger than the whole cap stays for its player; everything else goes.
  runtime.GetContext().Get<platform::MediaSettings>().maxCacheBytes = clip.size() / 2;
  const std::string big = Serve("/lru/big.mp4", AsString(MakeTestClip(2, 10)));
  ASSERT_TRUE(Fetched(big));
  EXPECT_TRUE(Cached(big));
  EXPECT_FALSE(Cached(first));
  EXPECT_FALSE(Cached(third));
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(cache.Path())) {
    files += entry.is_regular_file();
  }
  EXPECT_EQ(files, 1u) << "no temporary file is left beside it";
}

}  // namespace
}  // namespace touchline::testing
