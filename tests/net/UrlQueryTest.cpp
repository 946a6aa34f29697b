/*
 * Pins down percent-encoding of query text and the joining of parameters onto a base URL, with
 * tables of input and exact output. The first test takes single components and the second whole
 * URLs, so a change in encoding shows up in both. Neither needs a fixture or shares state.
 */
#include "platform/net/UrlQuery.h"

#include <gtest/gtest.h>

namespace touchline::testing {
namespace {

using platform::BuildUrl;
using platform::EncodeQueryComponent;

TEST(UrlQueryTest, EncodesOnlyWhatWouldChangeTheQuery) {
  struct Case {
    const char* raw;
    const char* encoded;
  };
  const Case cases[] = {
      {"ann.lee@example.com", "ann.lee@example.com"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"!$'()*,;:@/?", "!$'()*,;:@/?"},
      {"a&b=c", "a%26b%3Dc"},  // would add a parameter
      {"a+b", "a%2Bb"},        // decoded as a space by form parsers
      {"x y", "x%20y"},
      {"top#frag", "top%23frag"},  // would end the query
      {"100%", "100%25"},
      {"J\xC3\xBCrgen", "J%C3%BCrgen"},
      {"\"<>[]\\^`{|}", "%22%3C%3E%5B%5D%5C%5E%60%7B%7C%7D"},
      {"line\nbreak\r\t", "line%0Abreak%0D%09"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeQueryComponent(c.raw), c.encoded) << c.raw;
  // The length is given explicitly because a plain C string would end at the NUL, and the test
  // would see just "a".
  EXPECT_EQ(EncodeQueryComponent(std::string_view("a\0b", 3)), "a%00b");
}

TEST(UrlQueryTest, JoinsParametersOntoTheBase) {
  struct Case {
    const char* base;
    const char* expected;
  };
  const Case cases[] = {
      {"https://host/history", "https://host/history?email=a%26b%3Dc&ts=17"},
      {"https://host/questions?v=2", "https://host/questions?v=2&email=a%26b%3Dc&ts=17"},
      {"https://host/list?", "https://host/list?email=a%26b%3Dc&ts=17"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BuildUrl(c.base, {{"email", "a&b=c"}, {"ts", "17"}}), c.expected) << c.base;
  }
  // An empty list must leave the base as it is, with no trailing "?". Names are encoded just as
  // values are.
  EXPECT_EQ(BuildUrl("https://host/a", {}), "https://host/a");
  EXPECT_EQ(BuildUrl("https://host/a", {{"odd key", "v"}}), "https://host/a?odd%20key=v");
}

}  // namespace
}  // namespace touchline::testing
