#pragma once

#include <simdjson.h>

#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/json/JsonField.h"

namespace touchline::platform {

// The mapping of one JSON value onto one field. Each ReadJsonValue returns false and leaves
// `out` untouched when the value does not have the field's type (null included), which is how
// a wrong-typed value counts as missing.
//
//   std::string, bool               a JSON string, a JSON true/false
//   std::optional<std::string>      a JSON string; absent and null stay empty, "" is a value
//   integers (int, std::int64_t...) a number with an integral value that fits: 3, 3.0, 1e3;
//                                   never 2.5 or 2^31 into an int
//   float, double                   any number that fits
//   a JsonRecord                    an object: exact keys, unknown keys ignored, the last
//                                   duplicate key wins, missing keys keep their defaults
//   std::vector<T>                  an array; an element that is not a T is dropped and the
//                                   rest kept, in order
inline bool ReadJsonValue(simdjson::dom::element value, std::string& out);
inline bool ReadJsonValue(simdjson::dom::element value, std::optional<std::string>& out);
inline bool ReadJsonValue(simdjson::dom::element value, bool& out);
template <std::integral T>
requires(!std::same_as<T, bool>) bool ReadJsonValue(simdjson::dom::element value, T& out);
template <std::floating_point T>
bool ReadJsonValue(simdjson::dom::element value, T& out);
template <JsonRecord T>
bool ReadJsonValue(simdjson::dom::element value, T& out);
template <class T>
bool ReadJsonValue(simdjson::dom::element value, std::vector<T>& out);

inline bool ReadJsonValue(simdjson::dom::element value, std::string& out) {
  std::string_view text;
  if (value.get_string().get(text) != simdjson::SUCCESS) return false;
  out.assign(text.data(), text.size());
  return true;
}

inline bool ReadJsonValue(simdjson::dom::element value, std::optional<std::string>& out) {
  std::string_view text;
  if (value.get_string().get(text) != simdjson::SUCCESS) return false;
  out.emplace(text.data(), text.size());
  return true;
}

inline bool ReadJsonValue(simdjson::dom::element value, bool& out) {
  return value.get_bool().get(out) == simdjson::SUCCESS;
}

template <std::integral T>
requires(!std::same_as<T, bool>) bool ReadJsonValue(simdjson::dom::element value, T& out) {
  switch (value.type()) {
    case simdjson::dom::element_type::INT64: {
      const std::int64_t number = value.get_int64().value_unsafe();
      if (!std::in_range<T>(number)) return false;
      out = static_cast<T>(number);
      return true;
    }
    case simdjson::dom::element_type::UINT64: {
      const std::uint64_t number = value.get_uint64().value_unsafe();
      if (!std::in_range<T>(number)) return false;
      out = static_cast<T>(number);
      return true;
    }
    case simdjson::dom::element_type::DOUBLE: {
      // Both bounds are powers of two, so exact as doubles; the upper one is excluded.
      constexpr double lower = static_cast<double>(std::numeric_limits<T>::min());
      constexpr double upper = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
      const double number = value.get_double().value_unsafe();
      if (!(number >= lower && number < upper)) return false;
      const T whole = static_cast<T>(number);
      if (static_cast<double>(whole) != number) return false;
      out = whole;
      return true;
    }
    default:
      return false;
  }
}

template <std::floating_point T>
bool ReadJsonValue(simdjson::dom::element value, T& out) {
  double number = 0;
  if (value.get_double().get(number) != simdjson::SUCCESS) return false;
  if constexpr (std::numeric_limits<T>::max() < std::numeric_limits<double>::max()) {
    // Narrowing a double beyond the target's range is undefined.
    if (!(number >= -std::numeric_limits<T>::max() && number <= std::numeric_limits<T>::max())) {
      return false;
    }
  }
  out = static_cast<T>(number);
  return true;
}

namespace detail {

// Fills the field whose key is `key`, if the record has one. The key length is a constant
// per field, so most keys are rejected on their size alone.
template <class Record, class... Fields>
void ReadJsonField(std::string_view key, simdjson::dom::element value, Record& out,
                   const Fields&... fields) {
  (void)((key.size() == fields.Key.size() &&
          std::memcmp(key.data(), fields.Key.data(), fields.Key.size()) == 0 &&
          (ReadJsonValue(value, out.*fields.Member), true)) ||
         ...);
}

}  // namespace detail

template <JsonRecord T>
bool ReadJsonValue(simdjson::dom::element value, T& out) {
  static constexpr auto fields = T::JsonFields();
  simdjson::dom::object object;
  if (value.get_object().get(object) != simdjson::SUCCESS) return false;
  for (const simdjson::dom::key_value_pair field : object) {
    std::apply(
        [&](const auto&... each) { detail::ReadJsonField(field.key, field.value, out, each...); },
        fields);
  }
  return true;
}

template <class T>
bool ReadJsonValue(simdjson::dom::element value, std::vector<T>& out) {
  simdjson::dom::array array;
  if (value.get_array().get(array) != simdjson::SUCCESS) return false;
  out.clear();
  out.reserve(array.size());
  for (const simdjson::dom::element item : array) {
    if (!ReadJsonValue(item, out.emplace_back())) out.pop_back();
  }
  return true;
}

}  // namespace touchline::platform
