#include "module/common/RequestSignature.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

namespace touchline {
namespace {

struct DigestContextDeleter {
  void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

// Incremental SHA-512, so the signature's parts (the secret among them) are hashed in place
// rather than copied into a concatenated buffer. Any OpenSSL failure makes the result empty.
class Sha512 {
 public:
  Sha512() : context(EVP_MD_CTX_new()) {
    ok = context && EVP_DigestInit_ex(context.get(), EVP_sha512(), nullptr) == 1;
  }

  void Update(std::string_view part) {
    if (ok && !part.empty()) ok = EVP_DigestUpdate(context.get(), part.data(), part.size()) == 1;
  }

  std::string FinishHex() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned length = 0;
    if (!ok || EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) return {};
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex(std::size_t{length} * 2, '0');
    for (unsigned i = 0; i < length; ++i) {
      hex[2 * i] = digits[digest[i] >> 4];
      hex[2 * i + 1] = digits[digest[i] & 0x0f];
    }
    return hex;
  }

 private:
  std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> context;
  bool ok = false;
};

}  // namespace

std::string Sha512Hex(std::string_view text) {
  Sha512 digest;
  digest.Update(text);
  return digest.FinishHex();
}

std::string RequestSignature(std::initializer_list<std::string_view> fields,
                             std::string_view secret, std::string_view unixSeconds) {
  Sha512 digest;
  for (std::string_view field : fields) digest.Update(field);
  digest.Update(secret);
  digest.Update(unixSeconds);
  return digest.FinishHex();
}

}  // namespace touchline
