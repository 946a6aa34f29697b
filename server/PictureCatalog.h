#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/Scenario.h"
#include "server/SvgDrawing.h"

namespace touchline::server {

// A screen shape that pictures come in one variant of, named as the module names them.
struct DeviceClass {
  std::string_view name;
  int width;
  int height;
};
const std::vector<DeviceClass>& DeviceClasses();

// Every picture the server offers, by path below the file base ("img/..."). The list is fixed
// when the scenario is loaded; each PNG is drawn on its first request and kept, the same bytes
// for the same request on every run. Pictures are drawn side by side: a request waits only for
// the picture it asked for.
class PictureCatalog {
 public:
  explicit PictureCatalog(const std::vector<ScenarioTarget>& targets);

  // nullptr for a path that is not in the catalogue.
  std::shared_ptr<const std::vector<std::uint8_t>> Find(const std::string& path);
  // Every path, in order.
  std::vector<std::string> Paths() const;

 private:
  struct Entry {
    std::function<Picture()> draw;
    std::once_flag drawn;
    std::shared_ptr<const std::vector<std::uint8_t>> png;
  };
  void Add(std::string path, std::function<Picture()> draw);

  // Filled by the constructor only, so lookups need no lock.
  std::map<std::string, Entry> entries;
};

}  // namespace touchline::server
