#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/json/JsonField.h"
#include "platform/json/JsonResult.h"
#include "platform/json/JsonSchema.h"

namespace touchline::platform {

// Parses JSON documents into records. It keeps the parser's buffers between documents, so keep
// one per thread and reuse it; documents longer than its cap are rejected as malformed.
class JsonParser {
 public:
  static constexpr std::size_t DefaultMaxBytes = 16 * 1024 * 1024;

  explicit JsonParser(std::size_t maxBytes = DefaultMaxBytes);
  ~JsonParser();
  JsonParser(JsonParser&&) noexcept;
  JsonParser& operator=(JsonParser&&) noexcept;

  // The record, or why there is none. The record owns its strings: it outlives the next parse.
  template <JsonRecord T>
  JsonResult<T> Parse(std::string_view text) {
    JsonResult<T> result;
    result.Status = ParseInto(text, JsonSchemaOf<T>(), &result.Value, result.Error);
    return result;
  }

  // Whether `text` is a document some record could be read from: JSON with an object at the root.
  bool IsDocument(std::string_view text);

 private:
  // Fills `record`, described by `schema`, from `text`. A root that is not an object leaves it
  // untouched and is no document.
  JsonStatus ParseInto(std::string_view text, const JsonSchema& schema, void* record,
                       std::string& error);

  struct Engine;
  std::unique_ptr<Engine> engine;
};

// For a one-off document; anything parsed often keeps its own JsonParser.
template <JsonRecord T>
JsonResult<T> ParseJson(std::string_view text, std::size_t maxBytes = JsonParser::DefaultMaxBytes) {
  JsonParser parser(maxBytes);
  return parser.Parse<T>(text);
}

}  // namespace touchline::platform
