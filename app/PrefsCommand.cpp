/*
 * Declares the prefs subcommand and carries it out in two steps: parsing only fills PrefsOptions,
 * and RunPrefs then opens the store and acts on them. The options object is shared by reference
 * with the parser's callbacks, so it must outlive parsing. Exit code 1 means that the key asked
 * for is missing, 2 that the store could not be opened or changed.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <climits>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/RunOptions.h"
#include "platform/cli/CommandLine.h"
#include "platform/storage/PreferenceStore.h"

namespace touchline::app {

namespace {

int Fail(const std::string& message) {
  std::cerr << "touchline: " << message << '\n';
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
  // A stored INT_MIN equals the first default, but the second read then gives INT_MIN again
  // instead of INT_MAX, so it still counts as an int. A string gives INT_MIN and then INT_MAX, and
  // falls through.
  if (asInt != INT_MIN || store.GetInt(key, INT_MAX) != INT_MAX) {
    return Shown{std::to_string(asInt), "int"};
  }
  // The default is not the empty string, so that a key holding empty text is still shown as a
  // string.
  const std::string marker = std::string("\x01", 1);
  const std::string asString = store.GetString(key, marker);
  if (asString != marker) return Shown{asString, "string"};
  return Shown{"", "other"};
}

}  // namespace

CLI::App& AddPrefsCommand(CLI::App& program, PrefsOptions& options) {
  options.dataDir = DefaultDataDir();
  CLI::App& prefs = *program.add_subcommand(
      "prefs", "Read and write the preference store the host shares with the module");
  // Exactly one verb must be given, so a bare "prefs" is a parse error and does not fall back to
  // the default verb.
  prefs.require_subcommand(1);
  prefs.add_option("--data-dir", options.dataDir, "Where the preference store lives")
      ->type_name("DIR")
      ->check(platform::cli::NotEmpty("a folder"))
      ->default_str(options.dataDir.string());
  using Verb = PrefsOptions::Verb;
  auto verb = [&](const char* name, const char* help, Verb which) -> CLI::App& {
    CLI::App& command = *prefs.add_subcommand(name, help);
    // Lets the parent's option follow the verb, as in "prefs list --data-dir DIR".
    command.fallthrough();
    command.callback([&options, which] { options.verb = which; });
    return command;
  };
  verb("list", "List every key with its type and value", Verb::List);
  verb("get", "Print the value of KEY", Verb::Get)
      .add_option("KEY", options.key, "The key")
      ->required();
  verb("delete", "Remove KEY", Verb::Delete).add_option("KEY", options.key, "The key")->required();
  CLI::App& set = verb("set", "Write VALUE under KEY", Verb::Set);
  set.add_option("KEY", options.key, "The key")->required();
  set.add_option("VALUE", options.value, "The value")->required();
  set.add_flag("--int", options.asInt, "Store VALUE as an integer");
  // This replaces the callback that the helper installed, so the verb has to be set here again.
  set.callback([&options] {
    options.verb = Verb::Set;
    if (!options.asInt) return;
    const std::string& text = options.value;
    // The number must use up the whole text: "12x" stops at the x and is refused, as is a value
    // too large for an int. Throwing here reports it as a usage error before the store is opened.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.number);
    if (ec != std::errc() || end != text.data() + text.size()) {
      throw CLI::ValidationError("--int", "needs a whole number, got '" + text + "'");
    }
  });
  return prefs;
}

int RunPrefs(const PrefsOptions& options) {
  using Verb = PrefsOptions::Verb;
  std::string error;
  auto store = platform::PreferenceStore::Open(options.dataDir, &error);
  if (!store) return Fail(error);

  if (options.verb == Verb::List) {
    for (const std::string& key : store->Keys()) {
      const auto shown = Show(*store, key);
      // The key was just listed by the store, so Show has a value to give; for a type it can't
      // read, the text is empty.
      std::cout << key << " (" << shown->type << ") = " << shown->text << '\n';
    }
    return 0;
  }
  const std::string& key = options.key;
  if (options.verb == Verb::Get) {
    const auto shown = Show(*store, key);
    if (!shown) {
      std::cerr << "touchline: no key '" << key << "'\n";
      return 1;
    }
    std::cout << shown->text << '\n';
    return 0;
  }
  if (options.verb == Verb::Set) {
    const bool written =
        options.asInt ? store->SetInt(key, options.number) : store->SetString(key, options.value);
    return written ? 0 : Fail("could not write '" + key + "'");
  }
  return store->DeleteKey(key) ? 0 : Fail("could not delete '" + key + "'");
}

}  // namespace touchline::app
