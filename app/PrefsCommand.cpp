#include "app/PrefsCommand.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/RunOptions.h"
#include "platform/storage/PreferenceStore.h"

namespace touchline::app {

namespace {

constexpr const char* Usage =
    "usage: touchline prefs [--data-dir DIR] list | get KEY | set KEY VALUE [--int] | delete KEY";

int Fail(const std::string& message) {
  std::cerr << "touchline prefs: " << message << '\n';
  return 2;
}

// A stored value as the host sees it: an int, a string, or neither (another tool's type).
struct Shown {
  std::string text;
  const char* type;
};

std::optional<Shown> Show(const platform::PreferenceStore& store, const std::string& key) {
  if (!store.HasKey(key)) return std::nullopt;
  // Each read gives its default for the other type, so two distinct defaults tell them apart.
  const int asInt = store.GetInt(key, INT_MIN);
  if (asInt != INT_MIN || store.GetInt(key, INT_MAX) != INT_MAX) {
    return Shown{std::to_string(asInt), "int"};
  }
  const std::string marker = std::string("\x01", 1);
  const std::string asString = store.GetString(key, marker);
  if (asString != marker) return Shown{asString, "string"};
  return Shown{"", "other"};
}

}  // namespace

int RunPrefs(const std::vector<std::string_view>& args) {
  std::filesystem::path dataDir = DefaultDataDir();
  std::vector<std::string> words;
  bool asInt = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size()) return Fail("--data-dir needs a folder");
      dataDir = std::string(args[++i]);
    } else if (args[i] == "--int") {
      asInt = true;
    } else {
      words.emplace_back(args[i]);
    }
  }
  if (words.empty()) return Fail(Usage);
  const std::string& verb = words[0];
  const std::size_t expected = verb == "list" ? 1 : verb == "set" ? 3 : 2;
  if ((verb != "list" && verb != "get" && verb != "set" && verb != "delete") ||
      words.size() != expected || (asInt && verb != "set")) {
    return Fail(Usage);
  }
  int number = 0;
  if (asInt) {
    const std::string& text = words[2];
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec != std::errc() || end != text.data() + text.size()) {
      return Fail("--int needs a whole number, got '" + text + "'");
    }
  }

  std::string error;
  auto store = platform::PreferenceStore::Open(dataDir, &error);
  if (!store) return Fail(error);

  if (verb == "list") {
    for (const std::string& key : store->Keys()) {
      const auto shown = Show(*store, key);
      std::cout << key << " (" << shown->type << ") = " << shown->text << '\n';
    }
    return 0;
  }
  const std::string& key = words[1];
  if (verb == "get") {
    const auto shown = Show(*store, key);
    if (!shown) {
      std::cerr << "touchline prefs: no key '" << key << "'\n";
      return 1;
    }
    std::cout << shown->text << '\n';
    return 0;
  }
  if (verb == "set") {
    const bool written = asInt ? store->SetInt(key, number) : store->SetString(key, words[2]);
    return written ? 0 : Fail("could not write '" + key + "'");
  }
  return store->DeleteKey(key) ? 0 : Fail("could not delete '" + key + "'");
}

}  // namespace touchline::app
