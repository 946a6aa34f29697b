/*
 * Builds URLs by appending encoded key=value pairs to a base that is copied unchanged. Encoding
 * goes byte by byte, so a multi-byte UTF-8 character becomes several escapes.
 */
#include "platform/net/UrlQuery.h"

#include <cstring>

namespace touchline::platform {

namespace {

bool StaysLiteral(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the string's terminator, so without the first test a zero byte would stay
  // literal.
  return c != '\0' && std::strchr("-._~!$'()*,;:@/?", c) != nullptr;
}

}  // namespace

std::string EncodeQueryComponent(std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char raw : text) {
    // A negative char would give a negative table index after the shift; as unsigned, 0xE9 splits
    // into 14 and 9 and becomes %E9.
    const auto c = static_cast<unsigned char>(raw);
    if (StaysLiteral(c)) {
      encoded.push_back(raw);
    } else {
      encoded.push_back('%');
      encoded.push_back(Hex[c >> 4]);
      encoded.push_back(Hex[c & 0x0F]);
    }
  }
  return encoded;
}

std::string BuildUrl(std::string_view base, std::span<const QueryParam> params) {
  std::string url(base);
  const auto query = base.find('?');
  char separator = '?';
  if (query != std::string_view::npos) {
    // A zero separator means none is needed before the first parameter: "a?" gives "a?k=v", while
    // "a?x=1" gives "a?x=1&k=v".
    separator = (base.back() == '?' || base.back() == '&') ? '\0' : '&';
  }
  for (const QueryParam& param : params) {
    if (separator != '\0') url.push_back(separator);
    url += EncodeQueryComponent(param.key);
    url.push_back('=');
    url += EncodeQueryComponent(param.value);
    separator = '&';
  }
  return url;
}

std::string BuildUrl(std::string_view base, std::initializer_list<QueryParam> params) {
  return BuildUrl(base, std::span<const QueryParam>(params.begin(), params.size()));
}

}  // namespace touchline::platform
