#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/ContentCoding.h"

namespace touchline::server {

// `bytes` compressed in `coding`, at a level that suits a body made once and sent many times;
// nullopt if the library failed.
std::optional<std::string> Compress(ContentCoding coding, std::string_view bytes);

}  // namespace touchline::server
