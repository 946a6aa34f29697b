#pragma once

#include <string>
#include <utility>

#include "platform/runtime/Asset.h"

namespace touchline::platform {

// A typeface texts refer to by handle; the front end maps the family name to a font file.
class Font : public Asset {
 public:
  explicit Font(std::string family) : family(std::move(family)) {}
  const std::string& Family() const { return family; }

 private:
  std::string family;
};

}  // namespace touchline::platform
