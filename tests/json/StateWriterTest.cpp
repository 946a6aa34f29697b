/*
 * Checks the exact text a JSON writer appends to a string owned by the caller, who writes the
 * outer braces, and parses the larger result to prove it is valid.
 */
#include <gtest/gtest.h>

#include <simdjson.h>

#include <cmath>
#include <string>

#include "platform/json/StateWriter.h"

namespace touchline::platform {
namespace {

// The writer's output must stay a valid object whatever nesting a component writes.
TEST(StateWriter, NestedMembersFormOneValidObject) {
  std::string out = "{\"type\":\"Card\"";
  // True says the object already has a member, so the first Field starts with a comma; the other
  // test passes false after a bare "{".
  StateWriter writer(out, true);
  writer.Field("name", "J\xC3\xA9r\xC3\xB4me \"Jo\"");
  writer.Field("number", 7);
  writer.Field("share", 0.25);
  writer.Field("bold", true);
  // JSON has no NaN, so the expected text holds null here.
  writer.Field("nan", std::nan(""));
  writer.BeginArray("rows");
  writer.BeginElementObject();
  writer.Field("rank", 1);
  writer.End();
  writer.Element("two");
  writer.Element(3);
  writer.End();
  writer.BeginObject("empty");
  writer.End();
  writer.End();  // the caller's own level stays open
  out += '}';

  EXPECT_EQ(out,
            "{\"type\":\"Card\",\"name\":\"J\xC3\xA9r\xC3\xB4me \\\"Jo\\\"\",\"number\":7,"
            "\"share\":0.25,\"bold\":true,\"nan\":null,\"rows\":[{\"rank\":1},\"two\",3],"
            "\"empty\":{}}");
  simdjson::dom::parser parser;
  EXPECT_FALSE(parser.parse(out).error());
}

TEST(StateWriter, FirstMemberOfAnEmptyObjectHasNoComma) {
  std::string out = "{";
  StateWriter writer(out, false);
  writer.Field("a", "x");
  out += '}';
  EXPECT_EQ(out, "{\"a\":\"x\"}");
}

}  // namespace
}  // namespace touchline::platform
