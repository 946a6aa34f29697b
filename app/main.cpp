// The touchline program: the desktop host of the module.
#include <iostream>
#include <string>

#include "app/PrefsCommand.h"
#include "app/RunCommand.h"
#include "platform/cli/CommandLine.h"

// Builds the command line with its run and prefs commands, parses the arguments and hands over to
// the command that was chosen, whose result becomes the exit code. The options live here because
// parsing fills RunOptions only after AddRunCommand has returned, so they must not be read before
// Parse. When Parse gives an exit code, the program ends with it and runs neither command. The
// final Refuse answers a parse that chose neither.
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
  // Both the program's help and the run command's show how to start.
  const std::string examples =
      "Examples:\n"
      "  touchline run --experience match\n"
      "      Play the match game in a window (headless where there is no display)\n"
      "  touchline run --headless --experience match --script taps.txt --dump state.json \\\n"
      "                --screenshot last.png\n"
      "      Play the script taps.txt without a window, then write the state to state.json and\n"
      "      the last frame to last.png";
  program.footer(examples);
  run.footer(examples);
  if (auto exitCode = commandLine.Parse(argc, argv, std::cout, std::cerr)) return *exitCode;
  if (run.parsed()) return RunModule(runOptions);
  if (prefs.parsed()) return RunPrefs(prefsOptions);
  return commandLine.Refuse(program, "a command is needed", std::cerr);
}
