#include "platform/json/JsonParser.h"

#include <simdjson.h>

// Records are filled from simdjson's DOM tape directly (JsonTape follows the layout of its
// doc/tape.md): its element API costs some 5% more per feed, and the walk needs the string
// buffer's padding anyway. The tape has kept this layout through every 3.x release; check it
// again before another major one.
static_assert(simdjson::SIMDJSON_VERSION_MAJOR == 3, "JsonTape follows simdjson 3's tape");
// The string buffer is sized for the worst case of 5/3 of the document's length plus the
// padding, so the padding's bytes from any string's start are always inside it.
static_assert(simdjson::SIMDJSON_PADDING >= touchline::platform::JsonTape::PaddedRead);

namespace touchline::platform {

struct JsonParser::Engine {
  explicit Engine(std::size_t maxBytes) : parser(maxBytes) {}

  simdjson::dom::parser parser;
  SharedStringArena strings;
};

JsonParser::JsonParser(std::size_t maxBytes) : engine(std::make_unique<Engine>(maxBytes)) {}
JsonParser::~JsonParser() = default;
JsonParser::JsonParser(JsonParser&&) noexcept = default;
JsonParser& JsonParser::operator=(JsonParser&&) noexcept = default;

JsonStatus JsonParser::ParseTape(std::string_view text, std::string& error) {
  simdjson::dom::element root;
  const simdjson::error_code code = engine->parser.parse(text.data(), text.size()).get(root);
  if (code == simdjson::EMPTY) return JsonStatus::NoDocument;
  if (code != simdjson::SUCCESS) {
    error = simdjson::error_message(code);
    return JsonStatus::Malformed;
  }
  return JsonStatus::Ok;
}

JsonTape JsonParser::Tape() const {
  return JsonTape(engine->parser.doc.tape.get(), engine->parser.doc.string_buf.get());
}

SharedStringArena& JsonParser::Strings() {
  return engine->strings;
}

bool JsonParser::IsDocument(std::string_view text) {
  simdjson::dom::element root;
  return engine->parser.parse(text.data(), text.size()).get(root) == simdjson::SUCCESS &&
         root.is_object();
}

}  // namespace touchline::platform
