#include "platform/json/JsonParser.h"

#include <simdjson.h>

#include <array>
#include <cstring>
#include <limits>

// The walk reads simdjson's DOM tape directly (the layout of its doc/tape.md): its element API
// costs some 5% more per feed, and the walk needs the string buffer's padding anyway. The tape
// has kept this layout through every 3.x release; check it again before another major one.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3,
              "the tape walk below follows simdjson 3's tape");

namespace touchline::platform {

struct JsonParser::Engine {
  explicit Engine(std::size_t maxBytes) : parser(maxBytes) {}

  simdjson::dom::parser parser;
  SharedStringArena strings;
};

namespace {

using Kind = JsonSchema::Kind;

// A parsed document's tape: one 64-bit word per value with its type in the top byte; numbers
// take a second word; a string's payload is its offset in the string buffer (a 32-bit length,
// the bytes, a NUL); an object's or array's opening word holds the index after its closing
// word and the element count (capped at 2^24 - 1). The string buffer is sized for the worst
// case of 5/3 of the document's length plus the padding, so SIMDJSON_PADDING bytes from any
// string's start are always inside it.
class Tape {
 public:
  explicit Tape(const simdjson::dom::document& document)
      : words(document.tape.get()), strings(document.string_buf.get()) {}

  static constexpr std::size_t Root = 1;  // word 0 marks the root

  char Type(std::size_t at) const { return static_cast<char>(words[at] >> 56); }
  std::string_view String(std::size_t at) const {
    const std::uint8_t* entry = strings + (words[at] & PayloadMask);
    std::uint32_t length;
    std::memcpy(&length, entry, sizeof length);
    return {reinterpret_cast<const char*>(entry + sizeof length), length};
  }
  // The value's number word.
  template <class T>
  T Number(std::size_t at) const {
    T number;
    std::memcpy(&number, &words[at + 1], sizeof number);
    return number;
  }
  // For an object or array: the index after its closing word, and its element count.
  std::size_t End(std::size_t at) const { return static_cast<std::uint32_t>(words[at]); }
  std::size_t Count(std::size_t at) const { return (words[at] >> 32) & CountLimit; }
  static constexpr std::size_t CountLimit = 0xFFFFFF;  // a count this high may be more
  // The index after the value at `at`.
  std::size_t Next(std::size_t at) const {
    switch (Type(at)) {
      case '{':
      case '[':
        return End(at);
      case 'l':
      case 'u':
      case 'd':
        return at + 2;
      default:
        return at + 1;
    }
  }

 private:
  static constexpr std::uint64_t PayloadMask = (std::uint64_t{1} << 56) - 1;

  const std::uint64_t* words;
  const std::uint8_t* strings;
};

static_assert(simdjson::SIMDJSON_PADDING >= SharedStringArena::PaddedRead &&
              SharedStringArena::PaddedRead >= 16);

// Whether a document's key is the member's: its size, then its first 16 bytes as two words
// (the tape's padding makes the reads safe, a mask drops what lies past the key), and only
// for longer keys the bytes after them.
bool IsKeyOf(const JsonSchema::Member& member, std::string_view key) {
  static constexpr auto masks = [] {
    std::array<std::array<std::uint64_t, 2>, 17> table{};
    for (std::size_t size = 0; size <= 16; ++size) {
      for (std::size_t byte = 0; byte < size; ++byte) {
        table[size][byte / 8] |= std::uint64_t{0xFF} << (8 * (byte % 8));
      }
    }
    return table;
  }();
  const std::size_t size = key.size();
  if (member.key.size() != size) return false;
  std::uint64_t words[2];
  std::memcpy(words, key.data(), sizeof words);
  const auto& mask = masks[size < 16 ? size : 16];
  return (words[0] & mask[0]) == member.prefix.words[0] &&
         (words[1] & mask[1]) == member.prefix.words[1] &&
         (size <= 16 || std::memcmp(member.key.data() + 16, key.data() + 16, size - 16) == 0);
}

template <class T>
void Store(void* out, T value) {
  std::memcpy(out, &value, sizeof value);
}

void StoreInteger(const JsonSchema& schema, void* out, std::int64_t value) {
  switch (schema.bytes) {
    case 1:
      return schema.isSigned ? Store(out, static_cast<std::int8_t>(value))
                             : Store(out, static_cast<std::uint8_t>(value));
    case 2:
      return schema.isSigned ? Store(out, static_cast<std::int16_t>(value))
                             : Store(out, static_cast<std::uint16_t>(value));
    case 4:
      return schema.isSigned ? Store(out, static_cast<std::int32_t>(value))
                             : Store(out, static_cast<std::uint32_t>(value));
    default:
      return Store(out, value);
  }
}

// A number goes into an integer field when its value is whole and the field's type holds it.
bool FillInteger(const Tape& tape, std::size_t at, const JsonSchema& schema, void* out) {
  const unsigned bits = 8u * schema.bytes;
  // The field's range, [low, high].
  const std::int64_t low = schema.isSigned ? (bits == 64 ? std::numeric_limits<std::int64_t>::min()
                                                         : -(std::int64_t{1} << (bits - 1)))
                                           : 0;
  const std::uint64_t high = schema.isSigned ? (std::uint64_t{1} << (bits - 1)) - 1
                             : bits == 64    ? std::numeric_limits<std::uint64_t>::max()
                                             : (std::uint64_t{1} << bits) - 1;
  switch (tape.Type(at)) {
    case 'l': {
      const auto number = tape.Number<std::int64_t>(at);
      if (number < low || (number > 0 && static_cast<std::uint64_t>(number) > high)) return false;
      StoreInteger(schema, out, number);
      return true;
    }
    case 'u': {
      const auto number = tape.Number<std::uint64_t>(at);
      if (number > high) return false;
      StoreInteger(schema, out, static_cast<std::int64_t>(number));
      return true;
    }
    case 'd': {
      // Both bounds are powers of two, so exact as doubles; the upper one is excluded.
      const auto number = tape.Number<double>(at);
      const double lowBound = static_cast<double>(low);
      const double highBound = 2.0 * static_cast<double>(high / 2 + 1);
      if (!(number >= lowBound && number < highBound)) return false;
      if (number < 0) {
        const auto whole = static_cast<std::int64_t>(number);
        if (static_cast<double>(whole) != number) return false;
        StoreInteger(schema, out, whole);
      } else {
        const auto whole = static_cast<std::uint64_t>(number);
        if (static_cast<double>(whole) != number) return false;
        StoreInteger(schema, out, static_cast<std::int64_t>(whole));
      }
      return true;
    }
    default:
      return false;
  }
}

bool FillFloating(const Tape& tape, std::size_t at, const JsonSchema& schema, void* out) {
  double number = 0;
  switch (tape.Type(at)) {
    case 'd':
      number = tape.Number<double>(at);
      break;
    case 'l':
      number = static_cast<double>(tape.Number<std::int64_t>(at));
      break;
    case 'u':
      number = static_cast<double>(tape.Number<std::uint64_t>(at));
      break;
    default:
      return false;
  }
  if (schema.bytes == sizeof(float)) {
    // Narrowing a double beyond float's range is undefined.
    constexpr double max = std::numeric_limits<float>::max();
    if (!(number >= -max && number <= max)) return false;
    Store(out, static_cast<float>(number));
  } else {
    Store(out, number);
  }
  return true;
}

// The walk over one document's tape, filling records as their schemas say. The tape goes by
// value: the walk stores through pointers that could alias anything, and a copy in registers
// need not be read again after each store.
bool FillRecord(Tape tape, SharedStringArena& strings, std::size_t at, const JsonSchema& schema,
                void* out);
bool FillList(Tape tape, SharedStringArena& strings, std::size_t at, const JsonSchema& schema,
              void* out);

// Inlined into the record and list walks: most values are leaves, and a call for each would
// cost about as much as filling it.
[[gnu::always_inline]] inline bool Fill(Tape tape, SharedStringArena& strings, std::size_t at,
                                        Kind kind, const JsonSchema& schema, void* out) {
  switch (kind) {
    case Kind::String:
      if (tape.Type(at) != '"') return false;
      static_cast<std::string*>(out)->assign(tape.String(at));
      return true;
    case Kind::SharedString:
      if (tape.Type(at) != '"') return false;
      strings.AssignPadded(*static_cast<SharedString*>(out), tape.String(at));
      return true;
    case Kind::OptionalString:
      if (tape.Type(at) != '"') return false;
      static_cast<std::optional<std::string>*>(out)->emplace(tape.String(at));
      return true;
    case Kind::Bool:
      if (tape.Type(at) != 't' && tape.Type(at) != 'f') return false;
      *static_cast<bool*>(out) = tape.Type(at) == 't';
      return true;
    case Kind::Integer:
      return FillInteger(tape, at, schema, out);
    case Kind::Floating:
      return FillFloating(tape, at, schema, out);
    case Kind::Record:
      return FillRecord(tape, strings, at, schema, out);
    case Kind::List:
      return FillList(tape, strings, at, schema, out);
  }
  return false;
}

bool FillRecord(Tape tape, SharedStringArena& strings, std::size_t at, const JsonSchema& schema,
                void* out) {
  if (tape.Type(at) != '{') return false;
  const JsonSchema::Member* members = schema.members;
  const std::size_t count = schema.memberCount;
  const std::size_t end = tape.End(at) - 1;  // the closing word
  // Documents mostly list their keys in the record's order, so the search starts after the
  // member matched last.
  std::size_t next = 0;
  for (std::size_t key = at + 1; key < end;) {
    const std::size_t value = key + 1;
    const std::string_view name = tape.String(key);
    std::size_t i = next;
    for (std::size_t tried = 0; tried < count; ++tried, i = i + 1 == count ? 0 : i + 1) {
      const JsonSchema::Member& member = members[i];
      if (IsKeyOf(member, name)) {
        Fill(tape, strings, value, member.kind, *member.schema,
             static_cast<char*>(out) + member.offset);
        next = i + 1 == count ? 0 : i + 1;
        break;
      }
    }
    key = tape.Next(value);
  }
  return true;
}

bool FillList(Tape tape, SharedStringArena& strings, std::size_t at, const JsonSchema& schema,
              void* out) {
  if (tape.Type(at) != '[') return false;
  const JsonSchema::ListOps& list = *schema.list;
  const JsonSchema& element = *schema.element;
  const std::size_t end = tape.End(at) - 1;
  std::size_t count = tape.Count(at);
  if (count == Tape::CountLimit) {
    count = 0;
    for (std::size_t item = at + 1; item < end; item = tape.Next(item)) ++count;
  }
  // All elements are made at once, then filled in place; a value that is not an element
  // leaves its slot untouched, and the next value takes it.
  char* slots = static_cast<char*>(list.reset(out, count));
  std::size_t filled = 0;
  for (std::size_t item = at + 1; item < end; item = tape.Next(item)) {
    if (Fill(tape, strings, item, element.kind, element, slots + filled * list.elementBytes)) {
      ++filled;
    }
  }
  if (filled < count) list.truncate(out, filled);
  return true;
}

}  // namespace

JsonParser::JsonParser(std::size_t maxBytes) : engine(std::make_unique<Engine>(maxBytes)) {}
JsonParser::~JsonParser() = default;
JsonParser::JsonParser(JsonParser&&) noexcept = default;
JsonParser& JsonParser::operator=(JsonParser&&) noexcept = default;

JsonStatus JsonParser::ParseInto(std::string_view text, const JsonSchema& schema, void* record,
                                 std::string& error) {
  simdjson::dom::element root;
  const simdjson::error_code code = engine->parser.parse(text.data(), text.size()).get(root);
  if (code == simdjson::EMPTY) return JsonStatus::NoDocument;
  if (code != simdjson::SUCCESS) {
    error = simdjson::error_message(code);
    return JsonStatus::Malformed;
  }
  const Tape tape(engine->parser.doc);
  return Fill(tape, engine->strings, Tape::Root, schema.kind, schema, record)
             ? JsonStatus::Ok
             : JsonStatus::NoDocument;
}

bool JsonParser::IsDocument(std::string_view text) {
  simdjson::dom::element root;
  return engine->parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS &&
         root.is_object();
}

}  // namespace touchline::platform
