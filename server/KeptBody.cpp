/*
 * Hashes a body into its entity tags once, at construction, and compresses it lazily, one coding
 * at a time. Encoded may run on several threads at once: a once_flag per coding guards the one
 * write to that coding's slot, which is just read afterwards.
 */
#include "server/KeptBody.h"

#include <utility>

#include "platform/crypto/Digest.h"
#include "server/Compression.h"

namespace touchline::server {
namespace {

// 128 bits of the digest: no two bodies a server ever keeps share them.
constexpr std::size_t TagDigits = 32;

std::size_t Slot(ContentCoding coding) {
  return static_cast<std::size_t>(coding);
}

}  // namespace

KeptBody::KeptBody(std::string keptBytes, std::string type)
    : bytes(std::move(keptBytes)), contentType(std::move(type)) {
  // Hashes the member, since keptBytes has been moved from by now.
  const std::string digest = platform::Sha256Hex(bytes);
  if (digest.empty()) return;
  const std::string opaque = digest.substr(0, TagDigits);
  tag = '"' + opaque + '"';
  for (ContentCoding coding : CodingsByCost) {
    codedTags[Slot(coding)] = '"' + opaque + '-' + std::string(CodingName(coding)) + '"';
  }
}

const std::string& KeptBody::Tag(ContentCoding coding) const {
  return codedTags[Slot(coding)];
}

const std::string* KeptBody::Encoded(ContentCoding coding) const {
  if (bytes.size() < SmallestCompressed) return nullptr;
  const std::size_t slot = Slot(coding);
  // A failed or unshrunk result leaves the slot empty and is not tried again; an exception from
  // Compress leaves the flag unset, so the next caller tries.
  std::call_once(encodings->made[slot], [&] {
    std::optional<std::string> compressed = Compress(coding, bytes);
    if (compressed && compressed->size() < bytes.size())
      encodings->bytes[slot] = std::move(compressed);
  });
  const std::optional<std::string>& encoded = encodings->bytes[slot];
  return encoded ? &*encoded : nullptr;
}

}  // namespace touchline::server
