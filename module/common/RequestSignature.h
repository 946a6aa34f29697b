#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace touchline {

// Lower-case hex SHA-512 (128 digits) of the UTF-8 bytes of `text`; empty if the digest is
// unavailable.
std::string Sha512Hex(std::string_view text);

// The game servers' request signature: SHA-512 over the request's fields in their fixed order,
// then the shared secret, then the Unix seconds, concatenated without separators. Empty if the
// digest is unavailable, which the servers reject like any wrong signature.
std::string RequestSignature(std::initializer_list<std::string_view> fields,
                             std::string_view secret, std::string_view unixSeconds);

// The signed requests, each with its fields in the order the servers check them.
namespace SignedRequest {

// User history and user score.
inline std::string UserData(std::string_view email, std::string_view secret,
                            std::string_view unixSeconds) {
  return RequestSignature({email}, secret, unixSeconds);
}

inline std::string UserPrize(std::string_view userId, std::string_view targetName,
                             std::string_view secret, std::string_view unixSeconds) {
  return RequestSignature({userId, targetName}, secret, unixSeconds);
}

inline std::string DataSharing(std::string_view email, bool share, std::string_view secret,
                               std::string_view unixSeconds) {
  return RequestSignature({email, share ? "true" : "false"}, secret, unixSeconds);
}

// Match vote with the game-server secret; season vote with the season-server secret.
inline std::string Vote(std::string_view username, std::string_view email, std::string_view userId,
                        std::string_view responseId, std::string_view targetName,
                        std::string_view secret, std::string_view unixSeconds) {
  return RequestSignature({username, email, userId, responseId, targetName}, secret, unixSeconds);
}

}  // namespace SignedRequest

}  // namespace touchline
