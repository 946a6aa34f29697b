#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/JsonField.h"
#include "platform/json/JsonTape.h"
#include "platform/json/SharedString.h"

namespace touchline::platform {

// How the mapper fills one C++ value from one JSON value of a parsed document:
//
//   std::string, SharedString, bool a JSON string, a JSON true/false
//   std::optional<std::string>      a JSON string; absent and null stay empty, "" is a value
//   integers (int, std::int64_t...) a number with an integral value that fits: 3, 3.0, 1e3;
//                                   never 2.5 or 2^31 into an int
//   float, double                   any number that fits
//   a JsonRecord                    an object: exact keys, unknown keys ignored, the last
//                                   duplicate key wins, missing keys keep their defaults
//   std::vector<T>                  an array; an element that is not a T is dropped and the
//                                   rest kept, in order
// A value of another JSON type (null included) counts as missing: the field keeps what it had.
// Fill tells whether the value was taken; a value not taken leaves `out` untouched.
//
// Each record gets a walk of its own, made from its JsonFields() at compile time: keys are
// compared with constants and values stored without asking what kind they are, which saves
// about a fifth of a walk that looks each member up in a table.
template <class T>
struct JsonFiller;

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
}  // namespace detail

template <>
struct JsonFiller<std::string> {
  [[gnu::always_inline]] static bool Fill(JsonTape tape, SharedStringArena&, std::size_t at,
                                          std::string& out) {
    if (tape.Type(at) != '"') return false;
    out.assign(tape.String(at));
    return true;
  }
};

template <>
struct JsonFiller<SharedString> {
  [[gnu::always_inline]] static bool Fill(JsonTape tape, SharedStringArena& strings, std::size_t at,
                                          SharedString& out) {
    static_assert(JsonTape::PaddedRead >= SharedStringArena::PaddedRead);
    if (tape.Type(at) != '"') return false;
    strings.AssignPadded(out, tape.String(at));
    return true;
  }
};

template <>
struct JsonFiller<std::optional<std::string>> {
  [[gnu::always_inline]] static bool Fill(JsonTape tape, SharedStringArena&, std::size_t at,
                                          std::optional<std::string>& out) {
    if (tape.Type(at) != '"') return false;
    out.emplace(tape.String(at));
    return true;
  }
};

template <>
struct JsonFiller<bool> {
  [[gnu::always_inline]] static bool Fill(JsonTape tape, SharedStringArena&, std::size_t at,
                                          bool& out) {
    const char type = tape.Type(at);
    if (type != 't' && type != 'f') return false;
    out = type == 't';
    return true;
  }
};

template <std::integral T>
requires(!std::same_as<T, bool>) struct JsonFiller<T> {
  [[gnu::always_inline]] static bool Fill(JsonTape tape, SharedStringArena&, std::size_t at,
                                          T& out) {
    switch (tape.Type(at)) {
      case 'l': {
        const auto number = tape.Number<std::int64_t>(at);
        if (!Holds(number)) return false;
        out = static_cast<T>(number);
        return true;
      }
      case 'u': {
        const auto number = tape.Number<std::uint64_t>(at);
        if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(number);
        return true;
      }
      case 'd':
        return FillFromDouble(tape.Number<double>(at), out);
      default:
        return false;
    }
  }

 private:
  static bool Holds(std::int64_t number) {
    if constexpr (std::is_signed_v<T>) {
      return number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max();
    } else {
      return number >= 0 && static_cast<std::uint64_t>(number) <= std::numeric_limits<T>::max();
    }
  }
  static bool FillFromDouble(double number, T& out) {
    // Both bounds are zero or powers of two, so exact as doubles; the upper one is excluded.
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double high = 2.0 * static_cast<double>(std::numeric_limits<T>::max() / 2 + 1);
    if (!(number >= low && number < high)) return false;
    const auto whole = static_cast<T>(number);
    if (static_cast<double>(whole) != number) return false;
    out = whole;
    return true;
  }
};

template <std::floating_point T>
struct JsonFiller<T> {
  [[gnu::always_inline]] static bool Fill(JsonTape tape, SharedStringArena&, std::size_t at,
                                          T& out) {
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
    if constexpr (sizeof(T) < sizeof(double)) {
      // Narrowing a double beyond the type's range is undefined.
      constexpr double max = std::numeric_limits<T>::max();
      if (!(number >= -max && number <= max)) return false;
    }
    out = static_cast<T>(number);
    return true;
  }
};

template <class T, class A>
struct JsonFiller<std::vector<T, A>> {
  static bool Fill(JsonTape tape, SharedStringArena& strings, std::size_t at,
                   std::vector<T, A>& out) {
    if (tape.Type(at) != '[') return false;
    const std::size_t end = tape.End(at) - 1;  // the closing word
    std::size_t count = tape.Count(at);
    if (count == JsonTape::CountLimit) {
      count = 0;
      for (std::size_t item = at + 1; item < end; item = tape.Next(item)) ++count;
    }
    out.clear();
    // Room for the elements up to a bound only: a list of values that are not elements (a
    // hostile server's millions of numbers where records belong) must not reserve gigabytes.
    out.reserve(std::min(count, std::max<std::size_t>(1, ReserveBytes / sizeof(T))));
    // Each element is made just before it is filled; a value that is not an element leaves
    // it untouched, and the next value takes it.
    T* slot = nullptr;
    for (std::size_t item = at + 1; item < end; item = tape.Next(item)) {
      if (slot == nullptr) slot = &out.emplace_back(Fresh());
      if (JsonFiller<T>::Fill(tape, strings, item, *slot)) slot = nullptr;
    }
    if (slot != nullptr) out.pop_back();
    return true;
  }

 private:
  static constexpr std::size_t ReserveBytes = std::size_t{8} << 20;
  // Elements are copies of one made once: for a record of many fields, g++ clears a new one
  // with `rep stos`, whose start-up costs more than copying the fields.
  static const T& Fresh() {
    static const T fresh{};
    return fresh;
  }
};

template <JsonRecord T>
struct JsonFiller<T> {
  static bool Fill(JsonTape tape, SharedStringArena& strings, std::size_t at, T& out) {
    if (tape.Type(at) != '{') return false;
    const std::size_t end = tape.End(at) - 1;  // the closing word
    std::size_t key = at + 1;
    // Documents mostly list their keys in the record's order: while they do, each key is
    // compared with one member's only. The first key out of order ends that; it and the keys
    // after it are looked up among all members.
    FillInOrder(tape, strings, key, end, out, Members());
    for (; key < end; key = tape.Next(key + 1)) FillAny(tape, strings, key, out, Members());
    return true;
  }

 private:
  static constexpr auto fields = T::JsonFields();
  using Members = std::make_index_sequence<std::tuple_size_v<decltype(fields)>>;
  template <std::size_t I>
  static constexpr JsonKey key{std::get<I>(fields).Key};

  template <std::size_t I>
  [[gnu::always_inline]] static bool FillIfKey(JsonTape tape, SharedStringArena& strings,
                                               std::size_t at, T& out) {
    if (!key<I>.Matches(tape.StringEntry(at))) return false;
    auto& member = out.*(std::get<I>(fields).Member);
    JsonFiller<std::remove_cvref_t<decltype(member)>>::Fill(tape, strings, at + 1, member);
    return true;
  }
  template <std::size_t I>
  [[gnu::always_inline]] static bool FillNext(JsonTape tape, SharedStringArena& strings,
                                              std::size_t& at, std::size_t end, T& out) {
    if (at >= end || !FillIfKey<I>(tape, strings, at, out)) return false;
    at = tape.Next(at + 1);
    return true;
  }
  template <std::size_t... I>
  [[gnu::always_inline]] static void FillInOrder(JsonTape tape, SharedStringArena& strings,
                                                 std::size_t& at, std::size_t end, T& out,
                                                 std::index_sequence<I...>) {
    (void)(... && FillNext<I>(tape, strings, at, end, out));
  }
  template <std::size_t... I>
  [[gnu::always_inline]] static void FillAny(JsonTape tape, SharedStringArena& strings,
                                             std::size_t at, T& out, std::index_sequence<I...>) {
    (void)(... || FillIfKey<I>(tape, strings, at, out));
  }
};

}  // namespace touchline::platform
