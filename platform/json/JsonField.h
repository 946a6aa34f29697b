#pragma once

#include <string_view>

namespace touchline::platform {

// One field of a record read from JSON: the document's key and the member it fills. A record
// declares its fields once, in a static constexpr JsonFields() returning a std::tuple of these.
template <class Owner, class T>
struct JsonField {
  constexpr JsonField(std::string_view key, T Owner::*member) : Key(key), Member(member) {}

  std::string_view Key;
  T Owner::*Member;
};

// A record the mapper can fill: it lists its fields with JsonFields().
template <class T>
concept JsonRecord = requires {
  T::JsonFields();
};

}  // namespace touchline::platform
