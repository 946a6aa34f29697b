/*
 * Pins down how JSON text becomes a typed record. The mapper tests feed documents through one
 * helper, which compares the whole record with a default one edited by the case, so a field that
 * should have stayed untouched is checked as well. The parser tests cover the layer above: the
 * three statuses, the error text, reuse of one parser and the size cap. The rule throughout is
 * that a value of the wrong type or range is skipped without failing the document, while broken
 * syntax fails all of it.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/JsonParser.h"
#include "tests/json/SampleRecord.h"

namespace touchline::platform {
namespace {

using testing::Inner;
using testing::Sample;

struct MappingCase {
  const char* name;
  std::string_view json;
  // Names only the fields that should differ; an empty function means the document must change
  // nothing.
  std::function<void(Sample&)> expect;  // applied to a default Sample
};

// One parser serves the whole table, so state left over from an earlier case would show up in a
// later one. A status other than Ok ends the table at that case, because the record would mean
// nothing; a differing record is reported and the loop goes on.
void ExpectMappings(const std::vector<MappingCase>& cases) {
  JsonParser parser;
  for (const MappingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const JsonResult<Sample> result = parser.Parse<Sample>(c.json);
    ASSERT_EQ(result.Status, JsonStatus::Ok) << result.Error;
    Sample expected;
    c.expect(expected);
    EXPECT_EQ(result.Value, expected);
  }
}

TEST(JsonMapper, FillsEveryFieldKindIncludingNestedRecordsAndLists) {
  ExpectMappings({
      {"every field",
       R"({"text":"a\"b\u00e9\ud83d\ude00","maybe":"m","flag":true,"count":-3,
           "millis":1700000000123,"ratio":1.5,"scale":2,"inner":{"name":"in","count":4},
           "items":[{"name":"x","count":1},{"count":2},{}],"names":["p","","q"],
           "label":"a label longer than the inline buffer","tags":["short","",null,
           "https://files.example.com/headshots/100000.png"]})",
       [](Sample& s) {
         s.text = "a\"b\xC3\xA9\xF0\x9F\x98\x80";
         s.maybe = "m";
         s.flag = true;
         s.count = -3;
         s.millis = 1700000000123;
         s.ratio = 1.5;
         s.scale = 2.0F;
         s.inner = {"in", 4};
         // Keys missing inside a list element fall back to Inner's defaults, so {"count":2} has an
         // empty name and {} still yields an element.
         s.items = {{"x", 1}, {"", 2}, {"", 0}};
         s.names = {"p", "", "q"};
         s.label = "a label longer than the inline buffer";
         // The null is dropped but the empty string is kept, so four array values give three tags.
         s.tags = {"short", "", "https://files.example.com/headshots/100000.png"};
       }},
      {"embedded NUL kept", R"({"text":"a\u0000b"})",
       [](Sample& s) { s.text = std::string("a\0b", 3); }},
      {"last duplicate key wins", R"({"count":1,"count":2})", [](Sample& s) { s.count = 2; }},
  });
}

TEST(JsonMapper, MissingUnknownMisspelledAndWrongTypedValuesKeepDefaults) {
  const auto unchanged = [](Sample&) {};
  ExpectMappings({
      {"empty object", "{}", unchanged},
      {"unknown keys, nested too",
       R"({"other":{"text":"no"},"list":[{"count":9}],"inner":{"extra":[1,2]}})", unchanged},
      {"keys are case- and space-exact", R"({"Text":"x","text ":"x","COUNT":3,"coun":3})",
       unchanged},
      {"null everywhere",
       R"({"text":null,"maybe":null,"flag":null,"count":null,"millis":null,"ratio":null,
           "scale":null,"inner":null,"items":null,"names":null})",
       unchanged},
      {"string given number, bool, object", R"({"text":5,"label":true,"tags":{}})", unchanged},
      {"bool given 1 and \"true\"", R"({"flag":1})", unchanged},
      {"bool given string", R"({"flag":"true"})", unchanged},
      {"int given string and bool", R"({"count":"5","millis":true})", unchanged},
      {"double given string", R"({"ratio":"1.5","scale":"2"})", unchanged},
      {"record given array and string", R"({"inner":[{"name":"x"}]})", unchanged},
      {"list given object and string", R"({"items":{"name":"x"},"names":"p"})", unchanged},
      {"a wrong value does not stop the fields after it", R"({"count":"x","flag":true})",
       [](Sample& s) { s.flag = true; }},
  });
}

TEST(JsonMapper, ListDropsOnlyItsWrongTypedElements) {
  ExpectMappings({
      {"strings among others", R"({"names":["a",1,null,"b",{},["c"],true]})",
       [](Sample& s) {
         // The "c" sits in a nested array, which is itself a wrong-typed element; it is dropped
         // whole and not flattened into the list.
         s.names = {"a", "b"};
       }},
      {"records among others", R"({"items":[{"name":"a"},"b",3,null,[],{"name":"c"}]})",
       [](Sample& s) {
         s.items = {{"a", 0}, {"c", 0}};
       }},
      {"empty array", R"({"names":[],"items":[]})", [](Sample&) {}},
  });
}

// A large record: a list of them reserved for every value of a long array would take gigabytes.
struct Wide {
  std::string name;
  // Makes each element larger than 4096 bytes, so 500001 reserved slots would need over 2 GB.
  std::array<char, 4096> room{};

  static constexpr auto JsonFields() { return std::tuple{JsonField{"name", &Wide::name}}; }
};
struct Wides {
  std::vector<Wide> wides;

  static constexpr auto JsonFields() { return std::tuple{JsonField{"wides", &Wides::wides}}; }
};

TEST(JsonMapper, ALongListOfWrongTypedElementsReservesLittle) {
  std::string document = R"({"wides":[)";
  for (int i = 0; i < 500000; ++i) document += "1,";
  // The only usable element comes last, so the mapper has to walk past all 500000 wrong ones to
  // find it.
  document += R"({"name":"last"}]})";
  const JsonResult<Wides> result = ParseJson<Wides>(document);
  ASSERT_TRUE(result.Ok()) << result.Error;
  ASSERT_EQ(result.Value.wides.size(), 1u);
  EXPECT_EQ(result.Value.wides[0].name, "last");
  // The limit is 16 MiB, which is room for fewer than 4096 records, against 500001 values in the
  // array. Capacity is measured because size would not reveal an oversized reservation.
  EXPECT_LE(result.Value.wides.capacity() * sizeof(Wide), std::size_t{16} << 20);
}

// A null or a number leaves the optional empty, just like a missing key; only a real string, even
// one of length zero, gives it a value.
TEST(JsonMapper, OptionalStringTellsAbsentFromEmpty) {
  ExpectMappings({
      {"absent", "{}", [](Sample& s) { s.maybe.reset(); }},
      {"null is absent", R"({"maybe":null})", [](Sample& s) { s.maybe.reset(); }},
      {"wrong type is absent", R"({"maybe":0})", [](Sample& s) { s.maybe.reset(); }},
      {"empty is a value", R"({"maybe":""})", [](Sample& s) { s.maybe = ""; }},
  });
}

// A number outside the field's range is ignored, neither clamped nor wrapped: 2147483648 leaves
// count at its default of 7. The lower bounds are written as -max - 1 because the positive
// magnitude does not fit the signed type.
TEST(JsonMapper, IntegersOnlyFromIntegralNumbersInRange) {
  ExpectMappings({
      {"int bounds", R"({"count":2147483647})", [](Sample& s) { s.count = 2147483647; }},
      {"int lower bound", R"({"count":-2147483648})", [](Sample& s) { s.count = -2147483647 - 1; }},
      {"int above range", R"({"count":2147483648})", [](Sample&) {}},
      {"int below range", R"({"count":-2147483649})", [](Sample&) {}},
      {"milliseconds overflow an int but fit 64 bits",
       R"({"count":1700000000000,"millis":1700000000000})",
       [](Sample& s) { s.millis = 1700000000000; }},
      {"int64 bounds", R"({"millis":9223372036854775807})",
       [](Sample& s) { s.millis = 9223372036854775807; }},
      {"int64 lower bound", R"({"millis":-9223372036854775808})",
       [](Sample& s) { s.millis = -9223372036854775807 - 1; }},
      {"above int64 (unsigned on the tape)", R"({"millis":9223372036854775808})", [](Sample&) {}},
      {"above uint64", R"({"millis":1.8446744073709552e19})", [](Sample&) {}},
      {"fractional", R"({"count":2.5,"millis":-0.5})", [](Sample&) {}},
      {"integral double", R"({"count":3.0,"millis":1.7e12})",
       [](Sample& s) {
         // 3.0 and 1.7e12 have no fractional part and fit their fields, so they are taken although
         // written as doubles; 2.5 above is not.
         s.count = 3;
         s.millis = 1700000000000;
       }},
      {"double at 2^63 is out of int64 range", R"({"millis":9.223372036854775808e18})",
       [](Sample&) {}},
      {"huge exponent", R"({"count":1e300,"millis":-1e300})", [](Sample&) {}},
      {"float out of range, double fine", R"({"scale":1e39,"ratio":1e39})",
       [](Sample& s) { s.ratio = 1e39; }},
      {"integers into floating fields", R"({"ratio":-4,"scale":18446744073709551615})",
       [](Sample& s) {
         s.ratio = -4;
         // This integer has no exact float; the nearest is 2^64, and the expected literal rounds
         // to the same value.
         s.scale = 18446744073709551615.0F;
       }},
  });
}

// NoDocument covers blank text and valid JSON whose root is not an object. Malformed covers syntax
// errors, invalid UTF-8 and anything but whitespace after the root, including a single NUL byte.
TEST(JsonParser, TellsNoDocumentFromMalformedText) {
  struct StatusCase {
    std::string_view json;
    JsonStatus status;
  };
  const StatusCase cases[] = {
      {"", JsonStatus::NoDocument},
      {" \n\t\r ", JsonStatus::NoDocument},
      {"null", JsonStatus::NoDocument},
      {" null ", JsonStatus::NoDocument},
      {"[]", JsonStatus::NoDocument},
      {"[{\"text\":\"x\"}]", JsonStatus::NoDocument},
      {"42", JsonStatus::NoDocument},
      {"\"text\"", JsonStatus::NoDocument},
      {"{}", JsonStatus::Ok},
      {"{", JsonStatus::Malformed},
      {"{\"text\":}", JsonStatus::Malformed},
      {"{\"text\":\"x\"} {}", JsonStatus::Malformed},
      {"{\"text\":\"x\",}", JsonStatus::Malformed},
      {"{'text':'x'}", JsonStatus::Malformed},
      {"{\"text\":\"\xC3\x28\"}", JsonStatus::Malformed},
      {"nul", JsonStatus::Malformed},
      {std::string_view("{}\0", 3), JsonStatus::Malformed},
  };
  JsonParser parser;
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.json)));
    const JsonResult<Sample> result = parser.Parse<Sample>(c.json);
    EXPECT_EQ(result.Status, c.status);
    EXPECT_EQ(result.Ok(), c.status == JsonStatus::Ok);
    // Error text accompanies Malformed and nothing else; NoDocument leaves it empty.
    EXPECT_EQ(result.Error.empty(), c.status != JsonStatus::Malformed) << result.Error;
    if (!result.Ok()) {
      // Holds even where a field could be read before the error, as in {"text":"x",}: the value
      // must not be half filled.
      EXPECT_EQ(result.Value, Sample{});
    }
  }
}

TEST(JsonParser, RecordKeepsItsStringsAfterTheParserIsReused) {
  JsonParser parser;
  const JsonResult<Sample> first = parser.Parse<Sample>(
      R"({"text":"a string long enough to live on the heap","names":["first name in the list"]})");
  // Large enough to make the parser work over far more text than the first document, so strings
  // still pointing into its buffers would be likely to show damage.
  const std::string big = R"({"text":")" + std::string(100000, 'z') + R"("})";
  const JsonResult<Sample> second = parser.Parse<Sample>(big);
  const JsonResult<Sample> third = parser.Parse<Sample>(R"({"count":1})");
  ASSERT_TRUE(first.Ok() && second.Ok() && third.Ok());
  // Checked only after two further parses, which proves that the record owns its strings.
  EXPECT_EQ(first.Value.text, "a string long enough to live on the heap");
  EXPECT_EQ(first.Value.names, std::vector<std::string>{"first name in the list"});
  EXPECT_EQ(second.Value.text.size(), 100000U);
  EXPECT_EQ(third.Value.text, "default") << "nothing of an earlier document leaks into a later";
}

TEST(JsonParser, DocumentOverTheCapIsMalformedAndTheParserStillWorks) {
  // The cap is in bytes: the document below has 111 and is refused, while the later one has 11 and
  // passes through the same parser.
  JsonParser parser(64);
  const std::string big = R"({"text":")" + std::string(100, 'x') + R"("})";
  const JsonResult<Sample> rejected = parser.Parse<Sample>(big);
  EXPECT_EQ(rejected.Status, JsonStatus::Malformed);
  EXPECT_FALSE(rejected.Error.empty());
  const JsonResult<Sample> small = parser.Parse<Sample>(R"({"count":1})");
  ASSERT_TRUE(small.Ok()) << small.Error;
  EXPECT_EQ(small.Value.count, 1);
}

TEST(JsonParser, OneOffEntryPointMapsLikeAParser) {
  const JsonResult<Sample> result = ParseJson<Sample>(R"({"inner":{"name":"n"}})");
  ASSERT_TRUE(result.Ok());
  EXPECT_EQ(result.Value.inner, (Inner{"n", 0}));
  // The second argument is the size cap; this text is valid JSON but 21 bytes long, so a cap of 8
  // rejects it.
  EXPECT_EQ(ParseJson<Sample>("{\"text\":\"0123456789\"}", 8).Status, JsonStatus::Malformed);
}

}  // namespace
}  // namespace touchline::platform
