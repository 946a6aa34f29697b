/*
 * Reads the #include lines of the sources under the platform, module, server and app folders as
 * plain text and reports those that break a layering rule. CheckLayering builds a Checker whose
 * Run walks the folders and hands each source to CheckFile, which tests the direct includes. Files
 * in module/ also go through WrappedReached, which follows quoted includes from header to header,
 * and CheckRooms, which keeps the experiences' scene builders apart. Paths stay relative to the
 * root throughout and are joined to it only to touch the disk, so they serve as cache keys and as
 * text for prefix tests alike.
 */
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

constexpr const char* OwnRoomsRule =
    "an experience's scene builders use its own code, what that code is built on and the scene "
    "kit, never another experience's builders";
constexpr const char* KitRule =
    "module/scenes holds what the experiences share; only its catalog includes their builders";

// substr clamps to the text's length, so a text shorter than the prefix compares unequal instead
// of failing.
bool Starts(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The experience a module path belongs to ("match" for module/match/ui/Carousel.h), and whether
// it lies in that experience's scene builders; nothing for the shared folders.
struct Room {
  std::string experience;
  bool scene = false;
};
std::optional<Room> RoomOf(std::string_view path) {
  static constexpr std::string_view Experiences[] = {"launch", "match",     "season",
                                                     "portal", "facepaint", "soccer"};
  if (!Starts(path, "module/")) return std::nullopt;
  path.remove_prefix(std::string_view("module/").size());
  for (std::string_view experience : Experiences) {
    // The slash must follow the name directly, so module/matchday/X.h would not count as "match";
    // the size test keeps the index in range.
    if (Starts(path, experience) && path.size() > experience.size() &&
        path[experience.size()] == '/') {
      // What is left starts at that slash: module/match/scene/A.h leaves "/scene/A.h" and gives
      // {"match", true}, while module/match/ui/Carousel.h gives {"match", false}.
      return Room{std::string(experience), Starts(path.substr(experience.size()), "/scene/")};
    }
  }
  return std::nullopt;
}

// Decides which files are checked in their own right; a header with another extension is still
// followed when a checked module file includes it.
bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".hpp" || extension == ".cpp" || extension == ".cc";
}

std::vector<Include> ReadIncludes(const fs::path& file) {
  // Group 1 tells < from a quote, group 2 is the name. The anchor skips lines commented out with
  // //, but conditionals are not evaluated, so an include inside an inactive #if counts too.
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
    // Directory iteration has no specified order; sorting by file, then by include, keeps the
    // report steady between machines.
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
        // WrappedReached names the file itself for a direct include; that becomes an empty
        // `through`, which Describe leaves out.
        Add(file, wrapped, through == file.generic_string() ? "" : through, ModuleRule);
      }
      CheckRooms(file);
    }
  }

  // Each experience's scene builders sit in module/<experience>/scene beside its code.
  void CheckRooms(const fs::path& file) {
    const std::string path = file.generic_string();
    const std::optional<Room> room = RoomOf(path);
    const bool kit = Starts(path, "module/scenes/");
    // Only the shared kit and the scene builders are held to these rules; an experience's other
    // code may include another experience.
    if (!kit && !(room && room->scene)) return;
    for (const Include& include : Includes(file)) {
      if (include.system) continue;
      const std::optional<Room> reached = RoomOf(include.name);
      if (!reached) continue;
      if (kit) {
        // The kit may use an experience's ordinary code, just not its builders. Comparing the stem
        // exempts the catalog's header and source together.
        if (reached->scene && file.stem() != "SceneCatalog") Add(file, include.name, "", KitRule);
      } else if (reached->experience != room->experience &&
                 (reached->scene || !BuiltOn(room->experience, reached->experience))) {
        Add(file, include.name, "", OwnRoomsRule);
      }
    }
  }

  // Whether the code of `experience` (outside its scene builders) includes that of `other`.
  bool BuiltOn(const std::string& experience, const std::string& other) {
    auto found = builtOn.find(experience);
    if (found == builtOn.end()) {
      std::set<std::string> reached;
      const fs::path folder = root / "module" / experience;
      for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::path relative = fs::relative(entry.path(), root);
        const std::optional<Room> own = RoomOf(relative.generic_string());
        // Builders are left out of the scan; otherwise a builder's own include of another
        // experience would be the very thing that permits it.
        if (!entry.is_regular_file() || !IsSource(entry.path()) || !own || own->scene) continue;
        for (const Include& include : Includes(relative)) {
          if (const auto room = RoomOf(include.name); room && !include.system)
            reached.insert(room->experience);
        }
      }
      // Stored even when empty, so each experience's folder is scanned once per run. Only direct
      // includes are gathered: if match includes season and season includes portal, match is not
      // thereby built on portal.
      found = builtOn.emplace(experience, std::move(reached)).first;
    }
    return found->second.count(other) > 0;
  }

  // The wrapped third-party headers `file` reaches, each with the repository header that
  // includes it (the file itself when direct).
  std::map<std::string, std::string> WrappedReached(const fs::path& file) {
    // A platform header that includes a wrapped library exposes it to every module file that
    // reaches that header, while an include in a platform .cpp stays out of sight unless that .cpp
    // is itself included.
    std::map<std::string, std::string> reached;
    std::set<std::string> seen;
    std::vector<fs::path> pending{file};
    while (!pending.empty()) {
      const fs::path current = pending.back();
      pending.pop_back();
      // Ends include cycles and keeps a header reached by several routes from being read twice.
      if (!seen.insert(current.generic_string()).second) continue;
      for (const Include& include : Includes(current)) {
        if (include.system) {
          for (std::string_view library : WrappedLibraries) {
            // emplace keeps the first finder, giving one entry per library header. The starting
            // file is popped first, so a direct include wins over an indirect one.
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
    // The root is tried first and wins if both exist. Normalizing turns a/../b.h into b.h, so one
    // file has one key in `seen` and in the cache.
    for (const fs::path& candidate : {fs::path(name), includer.parent_path() / name}) {
      if (fs::is_regular_file(root / candidate)) return candidate.lexically_normal();
    }
    return std::nullopt;
  }

  // The returned reference must outlive later insertions: CheckRooms is still looping over one
  // list when BuiltOn adds others. std::map leaves existing elements in place, which makes that
  // work.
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
  std::map<std::string, std::set<std::string>> builtOn;
  std::vector<LayeringViolation> violations;
};

}  // namespace

// Each call starts with empty caches, so edits to the sources between calls are seen.
std::vector<LayeringViolation> CheckLayering(const std::filesystem::path& root) {
  return Checker(root).Run();
}

std::string Describe(const LayeringViolation& violation) {
  std::string line = violation.file.generic_string() + " includes " + violation.included;
  if (!violation.through.empty()) line += " through " + violation.through;
  return line + ": " + violation.rule;
}

}  // namespace touchline::tools
