#include "tools/layering/LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string_view>
#include <tuple>

namespace touchline::tools {

namespace {

namespace fs = std::filesystem;

struct Include {
  std::string name;
  bool system = false;  // <...>
};

// Third-party headers the module reaches only through the platform, by path prefix.
constexpr std::string_view WrappedLibraries[] = {
    "curl/",       "sqlite3.h",      "SDL",         "GL/",          "GLES",        "EGL/",
    "KHR/",        "openssl/",       "simdjson",    "spng.h",       "jpeglib.h",   "jerror.h",
    "jconfig.h",   "jmorecfg.h",     "turbojpeg.h", "libavformat/", "libavcodec/", "libavutil/",
    "libswscale/", "libswresample/", "libpq-fe.h",  "libpq/",       "alsa/"};

constexpr const char* ModuleRule =
    "module/ reaches curl, SQLite, SDL, OpenGL, OpenSSL, simdjson, the image codecs, FFmpeg, "
    "libpq and ALSA only through platform/";

bool Starts(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

std::vector<Include> ReadIncludes(const fs::path& file) {
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> includes;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_search(line, match, directive)) {
      includes.push_back({match[2].str(), match[1].str() == "<"});
    }
  }
  return includes;
}

class Checker {
 public:
  explicit Checker(fs::path root) : root(std::move(root)) {}

  std::vector<LayeringViolation> Run() {
    for (const char* top : {"platform", "module", "server", "app"}) {
      const fs::path folder = root / top;
      if (!fs::is_directory(folder)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && IsSource(entry.path())) {
          CheckFile(fs::relative(entry.path(), root), top);
        }
      }
    }
    std::sort(violations.begin(), violations.end(), [](const auto& a, const auto& b) {
      return std::tie(a.file, a.included) < std::tie(b.file, b.included);
    });
    return violations;
  }

 private:
  void CheckFile(const fs::path& file, std::string_view top) {
    for (const Include& include : Includes(file)) {
      const std::string& name = include.name;
      if (top == "platform" && !include.system &&
          (Starts(name, "module/") || Starts(name, "app/") || Starts(name, "server/"))) {
        Add(file, name, "", "platform/ never includes module/, app/ or server/");
      }
      if (top == "server" && Starts(name, "module/") &&
          name != "module/common/RequestSignature.h") {
        Add(file, name, "", "server/ reaches the module only for the request signature");
      }
      // The program is a host like any other: it opens the module through its entry point.
      if (top == "app" && Starts(name, "module/") && !Starts(name, "module/embed/") &&
          name != "module/common/Settings.h") {
        Add(file, name, "", "app/ reaches the module through its entry point, module/embed");
      }
    }
    if (top == "module") {
      for (const auto& [wrapped, through] : WrappedReached(file)) {
        Add(file, wrapped, through == file.generic_string() ? "" : through, ModuleRule);
      }
    }
  }

  // The wrapped third-party headers `file` reaches, each with the repository header that
  // includes it (the file itself when direct).
  std::map<std::string, std::string> WrappedReached(const fs::path& file) {
    std::map<std::string, std::string> reached;
    std::set<std::string> seen;
    std::vector<fs::path> pending{file};
    while (!pending.empty()) {
      const fs::path current = pending.back();
      pending.pop_back();
      if (!seen.insert(current.generic_string()).second) continue;
      for (const Include& include : Includes(current)) {
        if (include.system) {
          for (std::string_view library : WrappedLibraries) {
            if (Starts(include.name, library))
              reached.emplace(include.name, current.generic_string());
          }
        } else if (auto resolved = Resolve(current, include.name)) {
          pending.push_back(*resolved);
        }
      }
    }
    return reached;
  }

  // A quoted include names a file from the repository root, or next to the includer.
  std::optional<fs::path> Resolve(const fs::path& includer, const std::string& name) const {
    for (const fs::path& candidate : {fs::path(name), includer.parent_path() / name}) {
      if (fs::is_regular_file(root / candidate)) return candidate.lexically_normal();
    }
    return std::nullopt;
  }

  const std::vector<Include>& Includes(const fs::path& file) {
    auto found = cache.find(file.generic_string());
    if (found == cache.end()) {
      found = cache.emplace(file.generic_string(), ReadIncludes(root / file)).first;
    }
    return found->second;
  }

  void Add(const fs::path& file, std::string included, std::string through, std::string rule) {
    violations.push_back({file, std::move(included), std::move(through), std::move(rule)});
  }

  fs::path root;
  std::map<std::string, std::vector<Include>> cache;
  std::vector<LayeringViolation> violations;
};

}  // namespace

std::vector<LayeringViolation> CheckLayering(const std::filesystem::path& root) {
  return Checker(root).Run();
}

std::string Describe(const LayeringViolation& violation) {
  std::string line = violation.file.generic_string() + " includes " + violation.included;
  if (!violation.through.empty()) line += " through " + violation.through;
  return line + ": " + violation.rule;
}

}  // namespace touchline::tools
