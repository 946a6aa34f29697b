#pragma once

#include <map>
#include <string>
#include <string_view>

namespace touchline::server {

// %XX escapes decoded, everything else (a '+' too) as it is.
std::string PercentDecoded(std::string_view text);

// The query of a request target, split at '&' and '='. Only %XX escapes are decoded: the module
// appends values as they are, so a '+' in an e-mail address must stay a '+' for its signature
// to match. Of a repeated key the first value counts.
class QueryString {
 public:
  explicit QueryString(std::string_view target);

  // Empty when the key is absent.
  std::string Get(std::string_view key) const;

 private:
  std::map<std::string, std::string, std::less<>> values;
};

}  // namespace touchline::server
