#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace touchline::tools {

// One include that breaks a rule of the house.
struct LayeringViolation {
  std::filesystem::path file;  // relative to the checked root
  std::string included;        // as written in the include
  std::string through;         // the repository header it came through, if not direct
  std::string rule;
};

// Checks the includes of every source under `root` against the rules of the house:
//  - platform/ never includes module/, app/ or server/;
//  - module/ never reaches curl, SQLite, SDL, OpenGL, EGL, OpenSSL, simdjson, spng, jpeg,
//    FFmpeg, libpq or ALSA headers, not even through a repository header;
//  - server/ reaches the module only for the request signature;
//  - app/ reaches the module only through module/embed and the settings record;
//  - an experience's scene builders (module/<experience>/scene) include, of other experiences,
//    only what its own code is built on, and never their builders; module/scenes, the kit they
//    share, includes no experience's builders but in its catalog.
// Violations come sorted by file.
std::vector<LayeringViolation> CheckLayering(const std::filesystem::path& root);

// One line for a report: "module/a/B.h includes <simdjson.h> through platform/json/P.h: ...".
std::string Describe(const LayeringViolation& violation);

}  // namespace touchline::tools
