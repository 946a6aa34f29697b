// The touchline program: the desktop host of the module.
#include <iostream>

#include "app/PrefsCommand.h"
#include "app/RunCommand.h"
#include "platform/cli/CommandLine.h"

// Both commands are registered before the arguments are parsed, and their options live here until
// one runs. The result of the command that was parsed becomes the exit code.
int main(int argc, char** argv) {
  using namespace touchline::app;
  touchline::platform::CommandLine commandLine("touchline",
                                               "The desktop host of the touchline module");
  CLI::App& program = commandLine.App();
  program.require_subcommand(1);
  RunOptions runOptions;
  CLI::App& run = AddRunCommand(program, runOptions);
  PrefsOptions prefsOptions;
  CLI::App& prefs = AddPrefsCommand(program, prefsOptions);
  // A value here ends the program before either command runs, with that value as its exit code.
  if (auto exitCode = commandLine.Parse(argc, argv, std::cout, std::cerr)) return *exitCode;
  if (run.parsed()) return RunModule(runOptions);
  if (prefs.parsed()) return RunPrefs(prefsOptions);
  return commandLine.Refuse(program, "a command is needed", std::cerr);
}
