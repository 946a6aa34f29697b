#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace touchline::platform {

// Appends the members of one JSON object to a string, for scene dumps: a component writes
// what a person would see of it (texts, states, rows) without knowing where the dump goes.
// Members and array elements are comma-separated as they come; nesting is explicit.
class StateWriter {
 public:
  // `out` already holds an open object; `hasMembers` says whether a comma must come first.
  StateWriter(std::string& out, bool hasMembers);

  void Field(std::string_view key, std::string_view value);
  void Field(std::string_view key, const char* value) { Field(key, std::string_view(value)); }
  void Field(std::string_view key, const std::string& value) {
    Field(key, std::string_view(value));
  }
  void Field(std::string_view key, bool value);
  void Field(std::string_view key, double value);
  void Field(std::string_view key, float value) { Field(key, static_cast<double>(value)); }
  template <std::integral T>
  requires(!std::same_as<T, bool>) void Field(std::string_view key, T value) {
    Key(key);
    AppendInteger(static_cast<std::int64_t>(value));
  }
  void NullField(std::string_view key);

  void BeginObject(std::string_view key);
  void BeginArray(std::string_view key);
  // Elements of the innermost open array.
  void Element(std::string_view value);
  void Element(const char* value) { Element(std::string_view(value)); }
  void Element(const std::string& value) { Element(std::string_view(value)); }
  void Element(double value);
  void Element(bool value);
  template <std::integral T>
  requires(!std::same_as<T, bool>) void Element(T value) {
    Separate();
    AppendInteger(static_cast<std::int64_t>(value));
  }
  void BeginElementObject();
  void BeginElementArray();
  // Closes the innermost object or array opened through this writer.
  void End();

 private:
  void Key(std::string_view key);
  void Separate();
  void AppendInteger(std::int64_t value);
  void AppendNumber(double value);

  std::string& out;
  // One entry per open level: whether it holds a member yet, and its closing character.
  struct Level {
    bool hasMembers;
    char close;
  };
  std::vector<Level> levels;
};

}  // namespace touchline::platform
