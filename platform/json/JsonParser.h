#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/json/JsonField.h"
#include "platform/json/JsonFiller.h"
#include "platform/json/JsonResult.h"
#include "platform/json/JsonTape.h"
#include "platform/json/SharedString.h"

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
    result.Status = ParseTape(text, result.Error);
    // A root that is not an object leaves the record untouched and is no document.
    if (result.Status == JsonStatus::Ok &&
        !JsonFiller<T>::Fill(Tape(), Strings(), JsonTape::Root, result.Value)) {
      result.Status = JsonStatus::NoDocument;
    }
    return result;
  }

  // Whether `text` is a document some record could be read from: JSON with an object at the root.
  bool IsDocument(std::string_view text);

 private:
  // Parses `text`; when it is JSON, Tape() holds it until the next parse.
  JsonStatus ParseTape(std::string_view text, std::string& error);
  JsonTape Tape() const;
  SharedStringArena& Strings();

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
