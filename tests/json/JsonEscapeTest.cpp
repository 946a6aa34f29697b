/*
 * Checks the JSON string escaper from three sides: exact output for a table of inputs, appending
 * to a partly built body, and a round trip through an independent parser.
 */
#include <gtest/gtest.h>

#include <simdjson.h>

#include <string>
#include <string_view>

#include "platform/json/JsonEscape.h"

namespace touchline::platform {
namespace {

TEST(JsonEscape, EscapesQuotesBackslashesAndControlsOnly) {
  struct Case {
    // A view rather than a C string, so that the NUL case can give its length and is not cut to
    // nothing.
    std::string_view text;
    std::string_view escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"ann.lee@example.com", "ann.lee@example.com"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"C:\\path\\", "C:\\\\path\\\\"},
      {"a\nb\tc\rd\be\ff", "a\\nb\\tc\\rd\\be\\ff"},
      {std::string_view("\0", 1), "\\u0000"},
      {"\x01\x1f", "\\u0001\\u001f"},
      {"/ and \x7f stay", "/ and \x7f stay"},
      {"J\xC3\xA9r\xC3\xB4me \xF0\x9F\x98\x80", "J\xC3\xA9r\xC3\xB4me \xF0\x9F\x98\x80"},
      {"\"\"", "\\\"\\\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonEscaped(c.text), c.escaped) << ::testing::PrintToString(std::string(c.text));
  }
}

TEST(JsonEscape, AppendsAfterWhatIsAlreadyWritten) {
  std::string body = R"({"userName":")";
  // Only the content is escaped; the caller writes the quotes around it.
  AppendJsonEscaped(body, "a\"b");
  body += "\"}";
  EXPECT_EQ(body, R"({"userName":"a\"b"})");
}

TEST(JsonEscape, EveryAsciiByteRoundTripsThroughAJsonParser) {
  std::string text;
  for (int c = 0; c < 0x80; ++c) text.push_back(static_cast<char>(c));
  // Adds UTF-8 sequences of two, three and four bytes, which must pass through unchanged.
  text += "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  const std::string json = "[\"" + JsonEscaped(text) + "\"]";
  simdjson::dom::parser parser;
  simdjson::dom::element root;
  ASSERT_EQ(parser.parse(json).get(root), simdjson::SUCCESS) << json;
  // Points into the parser's storage, so the parser must outlive the comparison.
  std::string_view decoded;
  ASSERT_EQ(root.at(0).get_string().get(decoded), simdjson::SUCCESS);
  EXPECT_EQ(decoded, text);
}

}  // namespace
}  // namespace touchline::platform
