#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace touchline::platform {

struct QueryParam {
  std::string_view key;
  std::string_view value;
};

// Percent-encodes a query key or value so that it stays one value: unreserved characters,
// the sub-delimiters other than '&', '=' and '+', and ':', '@', '/', '?' stay literal;
// everything else (space as %20, '#', '%', non-ASCII bytes) becomes %XX.
std::string EncodeQueryComponent(std::string_view text);

// `base` followed by the encoded parameters, joined with '?' or, when `base` already has a
// query, with '&'. Signatures are computed over the raw values, not over this text.
std::string BuildUrl(std::string_view base, std::span<const QueryParam> params);
std::string BuildUrl(std::string_view base, std::initializer_list<QueryParam> params);

}  // namespace touchline::platform
