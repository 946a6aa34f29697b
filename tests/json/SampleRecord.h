/*
 * Supplies the records that the JSON tests parse into. JsonFields ties each key to a member for
 * the mapper, the defaulted comparison lets a test check a whole record at once, and the PrintTo
 * overloads make a mismatch readable in the test output.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/json/JsonField.h"
#include "platform/json/SharedString.h"

namespace touchline::platform::testing {

// A record with one field of every kind the mapper fills.
struct Inner {
  std::string name;
  int count = 0;

  // The mapper learns the keys from this list, so a new member also needs an entry here to be
  // filled.
  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"name", &Inner::name}, JsonField{"count", &Inner::count}};
  }
  bool operator==(const Inner&) const = default;
};

struct Sample {
  // Several defaults are deliberately not zero or empty, so that a field left alone differs from
  // one overwritten with nothing. Tests depend on these exact values.
  std::string text = "default";
  std::optional<std::string> maybe;
  bool flag = false;
  int count = 7;
  std::int64_t millis = 0;
  double ratio = 0.25;
  float scale = 1.0F;
  Inner inner;
  std::vector<Inner> items;
  std::vector<std::string> names;
  SharedString label;
  std::vector<SharedString> tags;

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"text", &Sample::text},     JsonField{"maybe", &Sample::maybe},
                      JsonField{"flag", &Sample::flag},     JsonField{"count", &Sample::count},
                      JsonField{"millis", &Sample::millis}, JsonField{"ratio", &Sample::ratio},
                      JsonField{"scale", &Sample::scale},   JsonField{"inner", &Sample::inner},
                      JsonField{"items", &Sample::items},   JsonField{"names", &Sample::names},
                      JsonField{"label", &Sample::label},   JsonField{"tags", &Sample::tags}};
  }
  // Compares every member, and floating-point ones exactly, so expected values must round just as
  // the parsed ones do.
  bool operator==(const Sample&) const = default;
};

// GoogleTest finds this through the argument's namespace, so it must stay in the same one as the
// record.
inline void PrintTo(const Inner& inner, std::ostream* os) {
  *os << "{" << inner.name << "," << inner.count << "}";
}

// A present optional is printed in quotes, which keeps an empty string apart from an absent one.
inline void PrintTo(const Sample& s, std::ostream* os) {
  *os << "text=" << s.text << " maybe=" << (s.maybe ? "\"" + *s.maybe + "\"" : "absent")
      << " flag=" << s.flag << " count=" << s.count << " millis=" << s.millis
      << " ratio=" << s.ratio << " scale=" << s.scale << " inner=";
  PrintTo(s.inner, os);
  *os << " items=[";
  for (const Inner& item : s.items) PrintTo(item, os);
  *os << "] names=[";
  for (const std::string& name : s.names) *os << name << ";";
  *os << "] label=" << s.label << " tags=[";
  for (const SharedString& tag : s.tags) *os << tag << ";";
  *os << "]";
}

}  // namespace touchline::platform::testing
