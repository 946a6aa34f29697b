/*
 * Builds the JSON text by hand, piece by piece, passing each string through the same escaping so
 * that quotes or line breaks in an argument can't break the one-line format.
 */
#include "app/HostCallLine.h"

#include "platform/json/JsonEscape.h"

namespace touchline::app {

std::string HostCallLine(const platform::RecordingHostBridge::Call& call) {
  using Kind = platform::RecordingHostBridge::Call::Kind;
  auto quoted = [](std::string_view text) { return "\"" + platform::JsonEscaped(text) + "\""; };
  auto value = [&](const platform::HostValue& v) {
    switch (v.kind) {
      case platform::HostValue::Kind::String:
        return quoted(v.text);
      case platform::HostValue::Kind::Object:
        return "{\"object\":" + std::to_string(v.handle) + "}";
      default:
        // Any kind other than a string or an object is printed as null, so the argument keeps its
        // position in the list.
        return std::string("null");
    }
  };
  std::string kind = call.kind == Kind::Static        ? "static"
                     : call.kind == Kind::NewInstance ? "new"
                     : call.kind == Kind::Method      ? "method"
                                                      : "currentActivity";
  std::string out = "{\"host\":" + quoted(kind);
  // Empty names are left out entirely, while the arguments array is written even when it has no
  // elements.
  if (!call.className.empty()) out += ",\"class\":" + quoted(call.className);
  if (!call.method.empty()) out += ",\"method\":" + quoted(call.method);
  if (call.kind == Kind::Method) out += ",\"target\":" + value(call.target);
  out += ",\"arguments\":[";
  for (std::size_t i = 0; i < call.arguments.size(); ++i) {
    if (i) out += ',';
    out += value(call.arguments[i]);
  }
  return out + "]}";
}

}  // namespace touchline::app
