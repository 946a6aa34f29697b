/*
 * Hashes the fields, the secret and the time as one SHA-512 stream without separators; the order
 * of the pieces is part of the signature, so changing it changes the result.
 */
#include "module/common/RequestSignature.h"

#include "platform/crypto/Digest.h"

namespace touchline {

std::string Sha512Hex(std::string_view text) {
  return platform::Sha512Hex(text);
}

std::string RequestSignature(std::initializer_list<std::string_view> fields,
                             std::string_view secret, std::string_view unixSeconds) {
  platform::Digest digest(platform::Digest::Algorithm::Sha512);
  for (std::string_view field : fields) digest.Update(field);
  digest.Update(secret);
  digest.Update(unixSeconds);
  return digest.FinishHex();
}

}  // namespace touchline
