#pragma once

#include <ostream>
#include <string>

namespace touchline::platform {

enum class JsonStatus {
  Ok,          // Value holds the record
  NoDocument,  // empty text, only whitespace, `null`, or a root that is not an object
  Malformed,   // not JSON (or over the parser's cap); Error holds the parser's message
};

inline std::ostream& operator<<(std::ostream& os, JsonStatus status) {
  switch (status) {
    case JsonStatus::Ok:
      return os << "Ok";
    case JsonStatus::NoDocument:
      return os << "NoDocument";
    case JsonStatus::Malformed:
      return os << "Malformed";
  }
  return os;
}

// What parsing a document gave: the record, no document, or an error to log.
template <class T>
struct JsonResult {
  JsonStatus Status = JsonStatus::NoDocument;
  T Value{};
  std::string Error;

  bool Ok() const { return Status == JsonStatus::Ok; }
};

}  // namespace touchline::platform
