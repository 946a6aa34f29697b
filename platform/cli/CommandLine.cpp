/*
 * Runs CLI11 and turns its outcomes into an exit code or permission to go on. Parse lets CLI11 do
 * the parsing, maps its exceptions to help or a refusal, and then looks for leftover arguments
 * itself. Every mistake ends in Refuse, which adds the program name and the path of the command
 * concerned. The validators supply the "needs ..." texts that Reworded later recognises, so their
 * wording and its searches must change together.
 */
#include "platform/cli/CommandLine.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace touchline::platform {

namespace {

std::string Needs(const std::string& what, const std::string& value) {
  return "needs " + what + ", got '" + value + "'";
}

// CLI11's messages in the programs' wording: "--name needs ...".
std::string Reworded(const CLI::Error& error) {
  std::string message = error.what();
  if (message == "A subcommand is required") return "a command is needed";
  // A rejected value: "--name: needs ...".
  if (const std::size_t colon = message.find(": needs "); colon != std::string::npos) {
    // Only the colon goes: "--port: needs a port number, got 'x'" becomes "--port needs a port
    // number, got 'x'".
    return message.erase(colon, 1);
  }
  // A missing value: "--name: 1 required TYPE missing".
  if (const std::size_t colon = message.find(": 1 required "); colon != std::string::npos) {
    return message.substr(0, colon) + " needs a value";
  }
  return message;
}

// A lone "-" counts as a word, not an option, hence the size check.
std::string Unexpected(const std::string& argument, const char* what) {
  return argument.size() > 1 && argument[0] == '-'
             ? "unknown option '" + argument + "'"
             : "unknown " + std::string(what) + " '" + argument + "'";
}

}  // namespace

CommandLine::CommandLine(std::string program, std::string description)
    : app(std::move(description), std::move(program)) {
  // Unknown arguments are reported by Parse in the programs' own wording.
  app.allow_extras();
  app.set_help_flag("-h,--help", "Print this help and exit");
}

// Follows the last selected subcommand at each level until none is selected below it; with no
// command given, that is the app itself.
const CLI::App& CommandLine::DeepestCommand() const {
  const CLI::App* command = &app;
  for (;;) {
    const auto selected = command->get_subcommands();
    if (selected.empty()) return *command;
    command = selected.back();
  }
}

int CommandLine::Refuse(const CLI::App& command, std::string_view problem,
                        std::ostream& err) const {
  // Walks up through the parents and puts each name in front, so the hint shows what to type, such
  // as "prog bundles list --help".
  std::string path = command.get_name();
  for (const CLI::App* parent = command.get_parent(); parent; parent = parent->get_parent()) {
    path = parent->get_name() + " " + path;
  }
  err << app.get_name() << ": " << problem << " (" << path << " --help lists the options)\n";
  return BadUsage;
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();  // follows the selected commands down
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    // The order of the handlers matters: RequiredError derives from ParseError, so it has to be
    // caught before the general case.
    return 0;
  } catch (const CLI::RequiredError& error) {
    // A word where a command was needed is an unknown command rather than a missing one.
    const CLI::App& command = DeepestCommand();
    const std::vector<std::string> rest = command.remaining();
    if (!rest.empty() && command.get_subcommands().empty()) {
      return Refuse(command, Unexpected(rest.front(), "command"), err);
    }
    return Refuse(command, Reworded(error), err);
  } catch (const CLI::ParseError& error) {
    return Refuse(DeepestCommand(), Reworded(error), err);
  }
  const CLI::App& command = DeepestCommand();
  // Extras are let through by the parser, so a clean parse can still leave arguments nobody took.
  // The recursive call gathers them from the subcommands too, and the first one is reported.
  if (const std::vector<std::string> rest = app.remaining(true); !rest.empty()) {
    return Refuse(command, Unexpected(rest.front(), "argument"), err);
  }
  return std::nullopt;
}

namespace cli {

CLI::Validator WholeNumber(long long low, long long high, std::string what) {
  return CLI::Validator(
      [low, high, what](std::string& value) -> std::string {
        long long number = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars stops at the first character it cannot use, so the end check refuses "80x";
        // the error check covers empty text and values too large for long long.
        if (error != std::errc() || end != value.data() + value.size() || number < low ||
            number > high) {
          return Needs(what, value);
        }
        // To CLI11 an empty string means the value is accepted.
        return {};
      },
      "");
}

CLI::Validator NumberAtLeast(double low, std::string what) {
  return CLI::Validator(
      [low, what](std::string& value) -> std::string {
        double number = 0;
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars also reads "inf" and "nan". The range check alone would let NaN through, as
        // every comparison with it is false.
        if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(number) ||
            number < low) {
          return Needs(what, value);
        }
        return {};
      },
      "");
}

CLI::Validator NotEmpty(std::string what) {
  return CLI::Validator(
      [what](std::string& value) -> std::string { return value.empty() ? Needs(what, value) : ""; },
      "");
}

}  // namespace cli

}  // namespace touchline::platform
