/*
 * Gives access to a response's body as bytes, its headers by name and a printable name for its
 * outcome.
 */
#include "platform/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace touchline::platform {

// The span points into body, so it must not outlive the response or a change to body.
std::span<const std::uint8_t> HttpResponse::Bytes() const {
  return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

const std::string* HttpResponse::Header(std::string_view name) const {
  const auto sameName = [name](const HttpHeader& header) {
    // Passing both ends makes differing lengths unequal, so a prefix never matches; unsigned char
    // keeps bytes above 0x7F valid for tolower.
    return std::equal(
        header.name.begin(), header.name.end(), name.begin(), name.end(),
        [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
  };
  // Searching backwards picks the last duplicate: with "A: 1" then "a: 2", asking for "A" yields
  // "2".
  const auto found = std::find_if(headers.rbegin(), headers.rend(), sameName);
  return found == headers.rend() ? nullptr : &found->value;
}

std::string_view HttpResultName(HttpResult result) {
  switch (result) {
    case HttpResult::Success:
      return "success";
    case HttpResult::ConnectionError:
      return "connection error";
    case HttpResult::ProtocolError:
      return "protocol error";
    case HttpResult::DataProcessingError:
      return "data processing error";
  }
  return "unknown";
}

}  // namespace touchline::platform
