// The touchline program: the desktop host of the module.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/HeadlessRunner.h"

namespace {

int Usage() {
  std::cerr << "usage: touchline run [--seconds S]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty() || args[0] != "run") return Usage();

  touchline::app::RunOptions options;
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--seconds" && i + 1 < args.size()) {
      const std::string_view value = args[++i];
      double seconds = 0;
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
      if (error != std::errc() || end != value.data() + value.size() || seconds < 0) {
        std::cerr << "error: --seconds needs a non-negative number, got '" << value << "'\n";
        return 2;
      }
      options.seconds = seconds;
    } else {
      std::cerr << "error: unknown option '" << args[i] << "'\n";
      return Usage();
    }
  }
  return touchline::app::RunHeadless(options);
}
