#include "platform/json/JsonParser.h"

namespace touchline::platform {

JsonParser::JsonParser(std::size_t maxBytes) : parser(maxBytes) {}

JsonStatus JsonParser::ParseRoot(std::string_view text, simdjson::dom::element& root,
                                 std::string& error) {
  const simdjson::error_code code = parser.parse(text.data(), text.size()).get(root);
  if (code == simdjson::EMPTY) return JsonStatus::NoDocument;
  if (code != simdjson::SUCCESS) {
    error = simdjson::error_message(code);
    return JsonStatus::Malformed;
  }
  return root.is_null() ? JsonStatus::NoDocument : JsonStatus::Ok;
}

bool JsonParser::IsDocument(std::string_view text) {
  simdjson::dom::element root;
  std::string error;
  return ParseRoot(text, root, error) == JsonStatus::Ok && root.is_object();
}

}  // namespace touchline::platform
