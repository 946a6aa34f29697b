/*
 * Appends JSON text straight to the caller's string, with a stack of levels deciding where commas
 * go. Every key and element passes through Separate(), which consults the innermost level. The
 * Begin methods push a level after writing the opening bracket, and End() pops it and writes the
 * matching closer, so each Begin needs its own End.
 */
#include "platform/json/StateWriter.h"

#include <cmath>
#include <cstdio>

#include "platform/json/JsonEscape.h"

namespace touchline::platform {

StateWriter::StateWriter(std::string& out, bool hasMembers) : out(out) {
  levels.push_back({hasMembers, '\0'});
}

// The first entry of a level writes no comma but sets the flag, so the second one does: "a", then
// ",b".
void StateWriter::Separate() {
  Level& level = levels.back();
  if (level.hasMembers) out += ',';
  level.hasMembers = true;
}

void StateWriter::Key(std::string_view key) {
  Separate();
  out += '"';
  AppendJsonEscaped(out, key);
  out += "\":";
}

void StateWriter::AppendInteger(std::int64_t value) {
  out += std::to_string(value);
}

void StateWriter::AppendNumber(double value) {
  // JSON has no spelling for NaN or infinity, so both become null.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Six significant digits keep the text short: 1234567 is written as 1.23457e+06, well within 32
  // characters.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  out += buffer;
}

void StateWriter::Field(std::string_view key, std::string_view value) {
  Key(key);
  out += '"';
  AppendJsonEscaped(out, value);
  out += '"';
}

void StateWriter::Field(std::string_view key, bool value) {
  Key(key);
  out += value ? "true" : "false";
}

void StateWriter::Field(std::string_view key, double value) {
  Key(key);
  AppendNumber(value);
}

void StateWriter::NullField(std::string_view key) {
  Key(key);
  out += "null";
}

void StateWriter::BeginObject(std::string_view key) {
  Key(key);
  out += '{';
  // Pushed only after Key(), so that the comma is counted on the parent level and the new level
  // starts empty.
  levels.push_back({false, '}'});
}

void StateWriter::BeginArray(std::string_view key) {
  Key(key);
  out += '[';
  levels.push_back({false, ']'});
}

void StateWriter::Element(std::string_view value) {
  Separate();
  out += '"';
  AppendJsonEscaped(out, value);
  out += '"';
}

void StateWriter::Element(double value) {
  Separate();
  AppendNumber(value);
}

void StateWriter::Element(bool value) {
  Separate();
  out += value ? "true" : "false";
}

void StateWriter::BeginElementObject() {
  Separate();
  out += '{';
  levels.push_back({false, '}'});
}

void StateWriter::BeginElementArray() {
  Separate();
  out += '[';
  levels.push_back({false, ']'});
}

void StateWriter::End() {
  // The outermost level belongs to the caller, who closes it.
  if (levels.size() <= 1) return;
  out += levels.back().close;
  levels.pop_back();
}

}  // namespace touchline::platform
