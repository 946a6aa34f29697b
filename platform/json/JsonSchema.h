#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/JsonField.h"
#include "platform/json/SharedString.h"

namespace touchline::platform {

// How the mapper fills one C++ value from one JSON value, derived once per type from the
// records' JsonFields(). It lets the parser walk documents in its own source file, so that no
// header of the mapper's users pulls in the JSON library.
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
struct JsonSchema {
  enum class Kind : std::uint8_t {
    String,
    SharedString,
    OptionalString,
    Bool,
    Integer,
    Floating,
    Record,
    List,
  };
  // A key's first 16 bytes, zero-filled, as two words: one comparison of them tells most keys
  // apart without a byte loop.
  struct KeyPrefix {
    std::uint64_t words[2] = {0, 0};

    explicit KeyPrefix(std::string_view key) {
      std::memcpy(words, key.data(), key.size() < 16 ? key.size() : 16);
    }
  };
  struct Member {
    std::string_view key;
    KeyPrefix prefix;
    std::size_t offset;  // of the member in its record
    const JsonSchema* schema;
    Kind kind;  // the schema's, at hand
  };
  // Type-erased std::vector<T> operations of a list.
  struct ListOps {
    std::size_t elementBytes;
    // Replaces the contents with `count` default elements; their storage.
    void* (*reset)(void* list, std::size_t count);
    // Keeps the first `count` elements.
    void (*truncate)(void* list, std::size_t count);
  };

  Kind kind;
  std::uint8_t bytes = 0;           // Integer, Floating: sizeof the C++ type
  bool isSigned = false;            // Integer
  const Member* members = nullptr;  // Record, in declaration order
  std::size_t memberCount = 0;
  const JsonSchema* element = nullptr;  // List
  const ListOps* list = nullptr;        // List
};

template <class T>
const JsonSchema& JsonSchemaOf();

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};

template <class List>
struct ListOpsOf {
  static constexpr JsonSchema::ListOps ops{
      sizeof(typename List::value_type),
      [](void* list, std::size_t count) -> void* {
        auto& items = *static_cast<List*>(list);
        items.clear();
        items.resize(count);
        return items.data();
      },
      [](void* list, std::size_t count) { static_cast<List*>(list)->resize(count); }};
};

// Member offsets come from a default-made record, the one portable way from a member pointer.
template <JsonRecord T>
struct RecordSchema {
  static constexpr auto fields = T::JsonFields();
  static constexpr std::size_t count = std::tuple_size_v<decltype(fields)>;

  std::array<JsonSchema::Member, count> members;
  JsonSchema schema;

  RecordSchema() : members(MakeMembers(std::make_index_sequence<count>())) {
    schema.kind = JsonSchema::Kind::Record;
    schema.members = members.data();
    schema.memberCount = count;
  }

  template <std::size_t... I>
  static std::array<JsonSchema::Member, count> MakeMembers(std::index_sequence<I...>) {
    static const T probe{};
    const char* base = reinterpret_cast<const char*>(&probe);
    return {MakeMember(
        std::get<I>(fields).Key,
        reinterpret_cast<const char*>(&(probe.*std::get<I>(fields).Member)) - base,
        JsonSchemaOf<std::remove_cvref_t<decltype(probe.*std::get<I>(fields).Member)>>())...};
  }

  static JsonSchema::Member MakeMember(std::string_view key, std::ptrdiff_t offset,
                                       const JsonSchema& schema) {
    return {key, JsonSchema::KeyPrefix(key), static_cast<std::size_t>(offset), &schema,
            schema.kind};
  }
};

}  // namespace detail

template <class T>
const JsonSchema& JsonSchemaOf() {
  using Kind = JsonSchema::Kind;
  if constexpr (std::same_as<T, std::string>) {
    static constexpr JsonSchema schema{Kind::String};
    return schema;
  } else if constexpr (std::same_as<T, SharedString>) {
    static constexpr JsonSchema schema{Kind::SharedString};
    return schema;
  } else if constexpr (std::same_as<T, std::optional<std::string>>) {
    static constexpr JsonSchema schema{Kind::OptionalString};
    return schema;
  } else if constexpr (std::same_as<T, bool>) {
    static constexpr JsonSchema schema{Kind::Bool};
    return schema;
  } else if constexpr (std::integral<T>) {
    static constexpr JsonSchema schema{Kind::Integer, sizeof(T), std::is_signed_v<T>};
    return schema;
  } else if constexpr (std::same_as<T, float> || std::same_as<T, double>) {
    static constexpr JsonSchema schema{Kind::Floating, sizeof(T)};
    return schema;
  } else if constexpr (JsonRecord<T>) {
    static const detail::RecordSchema<T> record;
    return record.schema;
  } else if constexpr (detail::IsVector<T>::value) {
    static const JsonSchema schema{Kind::List,
                                   0,
                                   false,
                                   nullptr,
                                   0,
                                   &JsonSchemaOf<typename detail::IsVector<T>::Element>(),
                                   &detail::ListOpsOf<T>::ops};
    return schema;
  } else {
    static_assert(sizeof(T) == 0, "the JSON mapper has no rule for this field type");
  }
}

}  // namespace touchline::platform
