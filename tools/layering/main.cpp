// layering-check [ROOT]: the rules of the house over the sources under ROOT (default: the
// current folder). Prints each violation; exit code 1 when there is any.
#include <iostream>

#include "tools/layering/LayeringCheck.h"

int main(int argc, char** argv) {
  const std::filesystem::path root = argc > 1 ? argv[1] : ".";
  if (!std::filesystem::is_directory(root / "platform")) {
    std::cerr << "layering-check: " << root.string() << " holds no platform/ folder\n";
    return 2;
  }
  const auto violations = touchline::tools::CheckLayering(root);
  for (const auto& violation : violations) std::cout << Describe(violation) << '\n';
  if (!violations.empty()) {
    std::cout << violations.size() << " include(s) break the layering\n";
    return 1;
  }
  std::cout << "layering: every include keeps to its layer\n";
  return 0;
}
