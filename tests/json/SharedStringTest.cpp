/*
 * Checks a string type whose copies share one block of bytes, made either directly or through an
 * arena. The tests go from plain reading at many lengths, through the lifetime of shared bytes
 * once the arena and other copies are gone, to releasing copies on several threads and mixing the
 * type with ordinary text. Several lifetime mistakes would not fail an expectation here and show
 * up only under a memory checker.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/json/SharedString.h"

namespace touchline::platform {
namespace {

const std::string Long = "https://files.example.com/headshots/100000.png";  // over the inline size

TEST(SharedString, ReadsLikeTheTextItWasMadeFromAtEverySize) {
  // Length 0 covers the empty string, 46 is the length of Long, and 70000 no longer fits a 16-bit
  // length.
  for (std::size_t size :
       {0u, 1u, 3u, 4u, 7u, 8u, 15u, 16u, 22u, 23u, 24u, 31u, 32u, 46u, 64u, 65u, 300u, 70000u}) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
    SCOPED_TRACE(size);
    SharedStringArena arena;
    // The arena makes the same text twice, so a repeated request has to read back as correctly as
    // the first.
    for (const SharedString& made : {SharedString(text), arena.Make(text), arena.Make(text)}) {
      EXPECT_EQ(made.size(), size);
      EXPECT_EQ(made.view(), text);
      EXPECT_EQ(made.c_str()[size], '\0');
      EXPECT_EQ(std::string(made), text);
    }
  }
  // The explicit length 3 carries the NUL in the middle; built from a plain char pointer the view
  // would end after "a" with size 1.
  const SharedString withNul(std::string_view("a\0b", 3));
  EXPECT_EQ(withNul.size(), 3u);
}

TEST(SharedString, CopiesShareAndEveryCopyOutlivesTheArenaAndTheOthers) {
  std::vector<SharedString> kept;
  {
    SharedStringArena arena;
    SharedString original = arena.Make(Long);
    // Fills indexes 0 to 4999 with distinct texts, so the copy pushed below lands at 5000 and the
    // moved string at 5001.
    for (int i = 0; i < 5000; ++i) kept.push_back(arena.Make(Long + std::to_string(i)));
    SharedString copy = original;
    EXPECT_EQ(copy.data(), original.data()) << "a copy shares the bytes";
    kept.push_back(copy);
    SharedString moved = std::move(original);
    EXPECT_TRUE(original.empty());  // NOLINT(bugprone-use-after-move): moved-from is empty
    kept.push_back(std::move(moved));
  }
  // The arena and its own references are gone; the strings still read (ASan checks the rest).
  EXPECT_EQ(kept[4999], Long + "4999");
  EXPECT_EQ(kept[5000], Long);
  EXPECT_EQ(kept[5001], Long);
  // Erasing shifts the later strings down by move assignment, so the one made with number 2500
  // becomes the front.
  kept.erase(kept.begin(), kept.begin() + 2500);
  EXPECT_EQ(kept.front(), Long + "2500");
}

TEST(SharedString, CopiesMayEndOnAnyThread) {
  SharedStringArena arena;
  std::vector<SharedString> strings;
  for (int i = 0; i < 64; ++i) strings.push_back(arena.Make(Long + std::to_string(i)));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread owns its captured vector and copies it again, so references to the same bytes
    // are added and dropped on four threads at once.
    threads.emplace_back([copies = strings] {
      std::vector<SharedString> more(copies.begin(), copies.end());
      return more.size();
    });
  }
  // Drops this thread's references while the workers may still be copying, so the last release can
  // fall on either side.
  strings.clear();
  for (auto& thread : threads) thread.join();
}

TEST(SharedString, ComparesJoinsHashesAndPrintsWithEveryKindOfText) {
  SharedStringArena arena;
  const SharedString name = "Ada";
  const SharedString url = arena.Make(Long);
  const std::string ada = "Ada";
  EXPECT_TRUE(name == "Ada");
  EXPECT_TRUE(name == ada);
  EXPECT_TRUE(ada == name);
  EXPECT_TRUE(name == std::string_view("Ada"));
  EXPECT_TRUE(name != url);
  EXPECT_TRUE(name < "Bob");
  EXPECT_TRUE(url == SharedString(Long));
  EXPECT_EQ(name + "!", "Ada!");
  EXPECT_EQ("Hi " + name, "Hi Ada");
  EXPECT_EQ(ada + name, "AdaAda");
  EXPECT_EQ(url + name, Long + "Ada");
  EXPECT_TRUE(url.starts_with("https://"));
  EXPECT_EQ(url.substr(url.rfind('/') + 1), "100000.png");

  std::unordered_map<SharedString, int> counts;
  counts[url] = 1;
  // An equal text made apart from the arena has to hash and compare equal, so this raises the
  // existing count from 1 to 2 and adds no second key.
  counts[SharedString(Long)] += 1;
  EXPECT_EQ(counts.size(), 1u);
  std::map<std::string, int> byName;
  byName[name] = 2;  // converts where a std::string is wanted
  EXPECT_EQ(byName.at("Ada"), 2);

  std::ostringstream out;
  out << name << ' ' << url;
  EXPECT_EQ(out.str(), "Ada " + Long);

  SharedString changing = url;
  changing = "short";
  EXPECT_EQ(changing, "short");
  const SharedString& same = changing;
  changing = same;  // assigning a string to itself keeps the text
  EXPECT_EQ(changing, "short");
  changing.clear();
  EXPECT_TRUE(changing.empty());
}

}  // namespace
}  // namespace touchline::platform
