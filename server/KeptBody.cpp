#include "server/KeptBody.h"

#include <utility>

#include "platform/crypto/Digest.h"

namespace touchline::server {
namespace {

// 128 bits of the digest: no two bodies a server ever keeps share them.
constexpr std::size_t TagDigits = 32;

}  // namespace

KeptBody::KeptBody(std::string keptBytes, std::string type)
    : bytes(std::move(keptBytes)), contentType(std::move(type)) {
  const std::string digest = platform::Sha256Hex(bytes);
  if (!digest.empty()) tag = '"' + digest.substr(0, TagDigits) + '"';
}

}  // namespace touchline::server
