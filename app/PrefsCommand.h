#pragma once

#include <filesystem>
#include <string>

namespace CLI {
class App;
}

namespace touchline::app {

// What `touchline prefs` was asked to do.
struct PrefsOptions {
  enum class Verb { List, Get, Set, Delete };
  std::filesystem::path dataDir;
  Verb verb = Verb::List;
  std::string key;
  std::string value;
  bool asInt = false;
  int number = 0;  // the value, with asInt
};

// Adds `prefs [--data-dir DIR] list | get KEY | set KEY VALUE [--int] | delete KEY` to
// `program`: the host's view of the preference store it shares with the module.
CLI::App& AddPrefsCommand(CLI::App& program, PrefsOptions& options);

// Carries out the parsed command; the exit code.
int RunPrefs(const PrefsOptions& options);

}  // namespace touchline::app
