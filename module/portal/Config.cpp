/*
 * Writes the portal configuration as state by walking the JsonFields tuple of each record, so a
 * key added to a record appears here without further code. The type of a member picks the
 * WriteValue overload, and records and lists of records lead back into WriteMembers until plain
 * values remain.
 */
#include "module/portal/Config.h"

#include <concepts>
#include <string>
#include <vector>

#include "platform/json/StateWriter.h"

namespace touchline::ARPortalSubmodule {
namespace {

using platform::StateWriter;

// Declared ahead because the record and list overloads below call it while its body needs them.
template <platform::JsonRecord T>
void WriteMembers(StateWriter& writer, const T& record);

void WriteValue(StateWriter& writer, std::string_view key, const std::string& value) {
  writer.Field(key, value);
}

void WriteValue(StateWriter& writer, std::string_view key,
                const std::optional<std::string>& value) {
  if (value) {
    writer.Field(key, *value);
  } else {
    writer.NullField(key);
  }
}

template <class T>
requires std::integral<T> || std::floating_point<T>
void WriteValue(StateWriter& writer, std::string_view key, T value) {
  writer.Field(key, value);
}

template <platform::JsonRecord T>
void WriteValue(StateWriter& writer, std::string_view key, const T& record) {
  writer.BeginObject(key);
  WriteMembers(writer, record);
  writer.End();
}

template <platform::JsonRecord T>
void WriteValue(StateWriter& writer, std::string_view key, const std::vector<T>& records) {
  writer.BeginArray(key);
  for (const T& record : records) {
    writer.BeginElementObject();
    WriteMembers(writer, record);
    writer.End();
  }
  writer.End();
}

// The record as the document gave it, key by key, absent values as null.
template <platform::JsonRecord T>
void WriteMembers(StateWriter& writer, const T& record) {
  // Writes the fields in tuple order. Each WriteValue overload must be declared above this point
  // to be found for strings and numbers.
  std::apply(
      [&](const auto&... field) { (WriteValue(writer, field.Key, record.*field.Member), ...); },
      T::JsonFields());
}

}  // namespace

void Config::WriteState(StateWriter& writer) const {
  writer.Field("received", ConfigModel.has_value());
  // Before the document arrives only "received": false is written.
  if (ConfigModel) WriteValue(writer, "document", *ConfigModel);
}

}  // namespace touchline::ARPortalSubmodule
