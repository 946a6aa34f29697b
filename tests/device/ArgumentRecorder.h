#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace touchline::testing {

// A stand-in for a desktop helper program: it writes each argument it is given on a line of
// its own, so a test sees exactly what the helper was handed.
class ArgumentRecorder {
 public:
  ArgumentRecorder() {
    std::ofstream script(program);
    // "$@" keeps the arguments as they came.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << arguments
           << "'\n";
    script.close();
    EXPECT_EQ(chmod(program.c_str(), 0700), 0);
  }

  const std::string& Program() const { return program; }
  const std::filesystem::path& Folder() const { return folder.Path(); }
  // What the program wrote, one argument a line.
  std::string Arguments() const {
    std::ifstream in(arguments);
    std::stringstream written;
    written << in.rdbuf();
    return written.str();
  }

 private:
  TempFolder folder;
  std::string program = (folder.Path() / "launcher").string();
  std::string arguments = (folder.Path() / "args").string();
};

}  // namespace touchline::testing
