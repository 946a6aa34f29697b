/*
 * Drives a small command-line program and checks the values it fills in, the text it prints and
 * the result it returns. Program declares one command whose options write into its members, and
 * its Parse turns a list of words into argv and collects output in two string streams. An empty
 * result means the program should go on; otherwise the value is the exit code, 0 after help and
 * BadUsage after a mistake. Each parse gets a new Program, since members and streams keep what an
 * earlier one left.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/cli/CommandLine.h"

namespace touchline::platform::testing {
namespace {

// A program with one command, `go`, the shape both programs have.
struct Program {
  CommandLine commandLine{"tool", "A tool"};
  int port = 0;
  double seconds = 0;
  bool flag = false;
  std::string name;
  CLI::App* go = nullptr;
  std::ostringstream out, err;

  Program() {
    CLI::App& app = commandLine.App();
    // Without this, an empty command line would parse successfully and the "a command is needed"
    // case would fail.
    app.require_subcommand(1);
    go = app.add_subcommand("go", "Go somewhere");
    // The option keeps a reference to the member and writes through it during parsing, so a
    // Program has to stay in place once it is built.
    go->add_option("--port", port, "A port")->check(cli::WholeNumber(0, 65535, "a port number"));
    go->add_option("--seconds", seconds, "Seconds")
        ->check(cli::NumberAtLeast(0, "a non-negative number"));
    go->add_option("--name", name, "A name")->check(cli::NotEmpty("a name"));
    go->add_flag("--flag", flag, "A flag");
  }

  std::optional<int> Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "tool");
    // Filled only after "tool" has been inserted, because the insertion can move the strings and
    // leave earlier pointers dangling. The pointers stay valid for the call, as args lives until
    // the function returns.
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return commandLine.Parse(static_cast<int>(argv.size()), argv.data(), out, err);
  }
};

TEST(CommandLine, GoodArgumentsFillTheOptionsAndTheProgramGoesOn) {
  Program program;
  EXPECT_EQ(program.Parse({"go", "--port", "8080", "--seconds", "2.5", "--flag", "--name", "x"}),
            std::nullopt)
      << program.err.str();
  EXPECT_EQ(program.port, 8080);
  EXPECT_DOUBLE_EQ(program.seconds, 2.5);
  EXPECT_TRUE(program.flag);
  EXPECT_TRUE(program.go->parsed());
  EXPECT_EQ(program.err.str(), "");
}

TEST(CommandLine, EveryMistakeIsOneLineInOneWordingWithExitCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  // The hint names the command reached so far: "tool --help" while none is recognized, "tool go
  // --help" afterwards. "80x" checks that a number with trailing characters is not read as 80.
  // "nan" has its own case because every ordering comparison with it is false, so a test for
  // values below zero would let it pass.
  const std::vector<Case> cases = {
      {{}, "tool: a command is needed (tool --help lists the options)"},
      {{"fly"}, "tool: unknown command 'fly' (tool --help lists the options)"},
      {{"go", "--fly"}, "tool: unknown option '--fly' (tool go --help lists the options)"},
      {{"go", "extra"}, "tool: unknown argument 'extra' (tool go --help lists the options)"},
      {{"go", "--port", "70000"},
       "tool: --port needs a port number, got '70000' (tool go --help lists the options)"},
      {{"go", "--port", "80x"},
       "tool: --port needs a port number, got '80x' (tool go --help lists the options)"},
      {{"go", "--seconds", "-1"},
       "tool: --seconds needs a non-negative number, got '-1' (tool go --help lists the options)"},
      {{"go", "--seconds", "nan"},
       "tool: --seconds needs a non-negative number, got 'nan' (tool go --help lists the options)"},
      {{"go", "--name", ""},
       "tool: --name needs a name, got '' (tool go --help lists the options)"},
      {{"go", "--port"}, "tool: --port needs a value (tool go --help lists the options)"},
  };
  for (const Case& c : cases) {
    Program program;
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(program.Parse(c.args), CommandLine::BadUsage);
    EXPECT_EQ(program.err.str(), c.line + "\n");
    // Mistakes go to the error stream alone, which keeps them out of output that is piped
    // elsewhere.
    EXPECT_EQ(program.out.str(), "");
  }
}

TEST(CommandLine, HelpIsGeneratedForEachCommandAndEndsTheProgramWell) {
  Program top;
  // Help wins over the rule that a command is required, so it ends with 0 although none is given.
  EXPECT_EQ(top.Parse({"--help"}), 0);
  EXPECT_NE(top.out.str().find("go"), std::string::npos);
  EXPECT_NE(top.out.str().find("Go somewhere"), std::string::npos);

  Program command;
  EXPECT_EQ(command.Parse({"go", "--help"}), 0);
  EXPECT_NE(command.out.str().find("Usage: tool go"), std::string::npos) << command.out.str();
  EXPECT_NE(command.out.str().find("--port"), std::string::npos);
  EXPECT_EQ(command.err.str(), "");
}

TEST(CommandLine, RefuseWordsALaterProblemLikeAParseMistake) {
  Program program;
  // The command alone is valid because none of its options is required. Refuse then takes the
  // command as an argument, which puts "tool go --help" into the hint.
  ASSERT_EQ(program.Parse({"go"}), std::nullopt);
  EXPECT_EQ(program.commandLine.Refuse(*program.go, "no way", program.err), CommandLine::BadUsage);
  EXPECT_EQ(program.err.str(), "tool: no way (tool go --help lists the options)\n");
}

}  // namespace
}  // namespace touchline::platform::testing
