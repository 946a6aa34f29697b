#pragma once

#include <simdjson.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/json/JsonField.h"
#include "platform/json/JsonMapper.h"
#include "platform/json/JsonResult.h"

namespace touchline::platform {

// Parses JSON documents into records. It keeps simdjson's buffers between documents, so keep
// one per thread and reuse it; documents longer than its cap are rejected as malformed.
class JsonParser {
 public:
  static constexpr std::size_t DefaultMaxBytes = 16 * 1024 * 1024;

  explicit JsonParser(std::size_t maxBytes = DefaultMaxBytes);

  // The record, or why there is none. The record owns its strings: it outlives the next parse.
  template <JsonRecord T>
  JsonResult<T> Parse(std::string_view text) {
    JsonResult<T> result;
    simdjson::dom::element root;
    result.Status = ParseRoot(text, root, result.Error);
    if (result.Ok() && !ReadJsonValue(root, result.Value)) result.Status = JsonStatus::NoDocument;
    return result;
  }

  // Whether `text` is a document some record could be read from: JSON with an object at the root.
  bool IsDocument(std::string_view text);

 private:
  JsonStatus ParseRoot(std::string_view text, simdjson::dom::element& root, std::string& error);

  simdjson::dom::parser parser;
};

// For a one-off document; anything parsed often keeps its own JsonParser.
template <JsonRecord T>
JsonResult<T> ParseJson(std::string_view text, std::size_t maxBytes = JsonParser::DefaultMaxBytes) {
  JsonParser parser(maxBytes);
  return parser.Parse<T>(text);
}

}  // namespace touchline::platform
