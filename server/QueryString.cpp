/*
 * Splits the query of a request target into decoded keys and values for lookup by name. The raw
 * text is cut at its separators first and each piece decoded afterwards, so an escaped separator
 * stays part of its key or value: "a%26b=1" gives the key "a&b".
 */
#include "server/QueryString.h"

#include "platform/crypto/Digest.h"

namespace touchline::server {

std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // An escape needs two hex digits: "%2B" gives 2 * 16 + 11 = 43, a '+'. A cut or malformed one
    // such as "%4" or "%zz" stays as written.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = platform::HexDigitValue(text[i + 1]);
      int low = platform::HexDigitValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
        continue;
      }
    }
    decoded.push_back(text[i]);
  }
  return decoded;
}

QueryString::QueryString(std::string_view target) {
  std::size_t question = target.find('?');
  if (question == std::string_view::npos) return;
  std::string_view query = target.substr(question + 1);
  std::size_t hash = query.find('#');
  if (hash != std::string_view::npos) query = query.substr(0, hash);
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (pair.empty()) continue;
    std::size_t equals = pair.find('=');
    std::string key = PercentDecoded(pair.substr(0, equals));
    std::string value =
        equals == std::string_view::npos ? "" : PercentDecoded(pair.substr(equals + 1));
    // emplace leaves an existing key alone, which is what makes the first value count.
    values.emplace(std::move(key), std::move(value));
  }
}

std::string QueryString::Get(std::string_view key) const {
  auto found = values.find(key);
  return found == values.end() ? std::string() : found->second;
}

}  // namespace touchline::server
