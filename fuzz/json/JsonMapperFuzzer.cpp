// Arbitrary bytes through the mapper into a nested record with every field kind. Beyond
// crashes and sanitizer reports it checks that a reused parser maps the same text the same
// way, so no state of one document leaks into the next.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/json/JsonParser.h"

namespace {

using touchline::platform::JsonField;

struct Leaf {
  std::string playerName;
  touchline::platform::SharedString playerImage;
  std::optional<std::string> scale;
  bool playerEnabled = false;
  int votes = 0;
  std::int64_t startTime = 0;
  float u = 0;
  double endTime = 0;

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"playerName", &Leaf::playerName},
                      JsonField{"playerImage", &Leaf::playerImage},
                      JsonField{"scale", &Leaf::scale},
                      JsonField{"playerEnabled", &Leaf::playerEnabled},
                      JsonField{"votes", &Leaf::votes},
                      JsonField{"startTime", &Leaf::startTime},
                      JsonField{"u", &Leaf::u},
                      JsonField{"endTime", &Leaf::endTime}};
  }
  bool operator==(const Leaf&) const = default;
};

struct Branch {
  std::string targetName;
  Leaf metaData;
  std::vector<Leaf> responses;
  std::vector<std::string> imagesToDownload;

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"targetName", &Branch::targetName},
                      JsonField{"metaData", &Branch::metaData},
                      JsonField{"responses", &Branch::responses},
                      JsonField{"imagesToDownload", &Branch::imagesToDownload}};
  }
  bool operator==(const Branch&) const = default;
};

struct Root {
  std::vector<Branch> targets;
  Branch global;
  Leaf portal;

  static constexpr auto JsonFields() {
    return std::tuple{JsonField{"targets", &Root::targets}, JsonField{"global", &Root::global},
                      JsonField{"portal", &Root::portal}};
  }
  bool operator==(const Root&) const = default;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static touchline::platform::JsonParser parser(1 << 20);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto first = parser.Parse<Root>(text);
  const auto second = parser.Parse<Root>(text);
  // NaN never arises: JSON has no literal for it and overflowing numbers are rejected.
  if (first.Status != second.Status || !(first.Value == second.Value) ||
      first.Error != second.Error) {
    std::abort();
  }
  return 0;
}
