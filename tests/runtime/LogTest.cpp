/*
 * Checks what the log does to a message before anyone reads it: unprintable bytes are escaped,
 * long messages lose their middle, and each printed line is marked with its level. The first two
 * are tested through LogText and a sink, the last through PrintedLines.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Log.h"
#include "platform/runtime/LogText.h"

namespace touchline::testing {
namespace {

using platform::Log;
using platform::LogText;
using platform::MaxLogMessageBytes;

// Each offending byte becomes its own \x and two lowercase hex digits, while line breaks, tabs and
// valid UTF-8 pass through. A C1 control is escaped although its encoding is valid.
TEST(LogTest, RawBytesAreEscapedAndTextStaysAsItIs) {
  // The NUL row gives its length, as the string would otherwise end at the NUL. The C1 row splits
  // its literal because the 2 would be read as part of the hex escape.
  struct Case {
    const char* name;
    std::string message;
    std::string kept;
  } cases[] = {
      {"plain text and its line breaks", "Received:\n{\"a\": 1}\tend",
       "Received:\n{\"a\": 1}\tend"},
      {"UTF-8", "Müller – 東京 🏟", "Müller – 東京 🏟"},
      {"terminal escape", "red \x1b[31mtext", "red \\x1b[31mtext"},
      {"carriage return over a line", "ok\rforged", "ok\\x0dforged"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
      {"a byte that is no UTF-8", "caf\xe9!", "caf\\xe9!"},
      {"a cut sequence at the end", "x\xe6\x9d", "x\\xe6\\x9d"},
      {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
      {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
      {"a C1 control",
       "\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogText(c.message), c.kept) << c.name;
}

TEST(LogTest, ALongMessageKeepsItsStartAndEndAndSaysHowMuchWasLeftOut) {
  const std::string head = "[PortalMediator] portal config:\nReceived: {";
  const std::string tail = "\"end\": true}";
  const std::string body(14'700'000, 'x');
  const std::string message = head + body + tail;
  Log log;
  std::string seen;
  // The sink is handed a view, so the text is copied to be looked at after the call.
  log.AddSink([&](Log::Level, std::string_view text) { seen = text; });
  log.Info(message);

  // The 64 bytes leave room for the note that stands in for the middle.
  EXPECT_LE(seen.size(), MaxLogMessageBytes + 64);
  EXPECT_EQ(seen.substr(0, head.size()), head);
  EXPECT_EQ(seen.substr(seen.size() - tail.size()), tail);
  // The note itself is not counted as kept: of 43 + 14,700,000 + 12 = 14,700,055 bytes, it reports
  // that total less the limit.
  const std::size_t kept = MaxLogMessageBytes;
  EXPECT_NE(seen.find(" (" + std::to_string(message.size() - kept) + " bytes left out) "),
            std::string::npos)
      << seen.substr(6000, 200);

  // The cut falls between characters: what is kept of a text of two-byte letters stays letters.
  const std::string letters = [] {
    std::string text;
    for (int i = 0; i < 10'000; ++i) text += "é";
    return text;
  }();
  // The leading dot puts every two-byte letter at an odd offset, so a cut at an even offset would
  // split one.
  const std::string cut = LogText("." + letters);
  // Half a letter is not valid UTF-8 and would show up as an escape.
  EXPECT_EQ(cut.find("\\x"), std::string::npos) << "no letter was split";
  EXPECT_NE(cut.find("bytes left out"), std::string::npos);
}

// A closing line break ends the last line and does not start another, but an empty line inside a
// message, or an empty message, still gets its prefix.
TEST(LogTest, EveryPrintedLineCarriesTheLevel) {
  EXPECT_EQ(Log::PrintedLines(Log::Level::Info, "one line"), "info: one line\n");
  EXPECT_EQ(Log::PrintedLines(Log::Level::Warning, "label:\nReceived: {\n  \"a\": 1\n}\n"),
            "warning: label:\nwarning: Received: {\nwarning:   \"a\": 1\nwarning: }\n");
  EXPECT_EQ(Log::PrintedLines(Log::Level::Error, "a\n\nb"), "error: a\nerror: \nerror: b\n");
  EXPECT_EQ(Log::PrintedLines(Log::Level::Info, ""), "info: \n");
}

}  // namespace
}  // namespace touchline::testing
