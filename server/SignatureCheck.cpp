/*
 * Judges a signed request. Verify first refuses absent values, then a timestamp that does not
 * parse or lies outside the window, and only then computes the signature to compare with. Nothing
 * is kept between calls.
 */
#include "server/SignatureCheck.h"

#include <openssl/crypto.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "module/common/RequestSignature.h"

namespace touchline::server {
namespace {

// `ts` as the module writes it: a signed 32-bit decimal without grouping or blanks.
bool ParseTimestamp(std::string_view text, std::int64_t& value) {
  const char* end = text.data() + text.size();
  // from_chars takes a minus but no plus sign or leading blank, and `stop == end` refuses trailing
  // characters, so "12x" fails.
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end && value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

SignatureVerdict SignatureCheck::Verify(std::initializer_list<std::string_view> fields,
                                        std::string_view secret, std::string_view ts,
                                        std::string_view sign) const {
  if (ts.empty() || sign.empty()) return SignatureVerdict::Missing;
  std::int64_t seconds = 0;
  if (!ParseTimestamp(ts, seconds)) return SignatureVerdict::StaleTimestamp;
  // Both ends of the window count: at 1000.9 with a window of 300, now is 1000 and 700 to 1300
  // pass.
  auto now = static_cast<std::int64_t>(std::floor(clock.UnixSeconds()));
  if (seconds < now - windowSeconds || seconds > now + windowSeconds) {
    return SignatureVerdict::StaleTimestamp;
  }
  std::string expected = RequestSignature(fields, secret, ts);
  // The lengths must match first because CRYPTO_memcmp reads expected.size() bytes from both; its
  // time does not depend on where they differ.
  if (sign.size() != expected.size() ||
      CRYPTO_memcmp(sign.data(), expected.data(), expected.size()) != 0) {
    return SignatureVerdict::BadSignature;
  }
  return SignatureVerdict::Accepted;
}

std::string_view SignatureCheck::Describe(SignatureVerdict verdict) {
  switch (verdict) {
    case SignatureVerdict::Accepted:
      return "accepted";
    case SignatureVerdict::Missing:
      return "missing ts or sign";
    case SignatureVerdict::StaleTimestamp:
      return "stale or invalid ts";
    case SignatureVerdict::BadSignature:
      return "bad signature";
  }
  return "rejected";
}

}  // namespace touchline::server
