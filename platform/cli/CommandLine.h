#pragma once

// GCC 12 sees a null dereference in CLI11's inlined string splitting that cannot happen.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace touchline::platform {

// The programs' command lines on CLI11: a generated --help for every command and one wording
// for every mistake, "<program>: <what is wrong> (<command> --help lists the options)", with
// exit code 2. Options are declared on App() and its subcommands as CLI11 has them.
class CommandLine {
 public:
  static constexpr int BadUsage = 2;

  CommandLine(std::string program, std::string description);

  CLI::App& App() { return app; }

  // Nothing when the program should go on; otherwise the exit code, the help or the mistake
  // already written: 0 after --help, BadUsage after a mistake.
  std::optional<int> Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
  // A mistake found after parsing, in the same wording, naming the command it concerns.
  int Refuse(const CLI::App& command, std::string_view problem, std::ostream& err) const;

 private:
  const CLI::App& DeepestCommand() const;

  CLI::App app;
};

// Value checks with the programs' wording: "needs <what>, got '<value>'".
namespace cli {
// A whole number from `low` to `high`, described as `what` ("a port number").
CLI::Validator WholeNumber(long long low, long long high, std::string what);
// A finite number of at least `low`.
CLI::Validator NumberAtLeast(double low, std::string what);
// Any text but the empty one.
CLI::Validator NotEmpty(std::string what);
}  // namespace cli

}  // namespace touchline::platform
