/*
 * Wraps OpenSSL's digest context and offers hex helpers on top. A single flag in the state carries
 * failure through the sequence of construction, updates and finish: once it is false, later steps
 * do nothing and the result is empty.
 */
#include "platform/crypto/Digest.h"

#include <openssl/evp.h>

#include <array>

namespace touchline::platform {

struct Digest::State {
  struct ContextDeleter {
    void operator()(EVP_MD_CTX* owned) const { EVP_MD_CTX_free(owned); }
  };
  std::unique_ptr<EVP_MD_CTX, ContextDeleter> context{EVP_MD_CTX_new()};
  bool ok = false;
};

Digest::Digest(Algorithm algorithm) : state(std::make_unique<State>()) {
  const EVP_MD* md = algorithm == Algorithm::Sha256 ? EVP_sha256() : EVP_sha512();
  // The context may be null if it could not be allocated; the flag then stays false and no later
  // call touches it.
  state->ok = state->context && EVP_DigestInit_ex(state->context.get(), md, nullptr) == 1;
}

// Defined here because State is incomplete in the header, and unique_ptr needs the whole type to
// delete it.
Digest::~Digest() = default;

void Digest::Update(std::string_view part) {
  if (state->ok && !part.empty()) {
    state->ok = EVP_DigestUpdate(state->context.get(), part.data(), part.size()) == 1;
  }
}

std::vector<unsigned char> Digest::Finish() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned length = 0;
  const bool finished =
      state->ok && EVP_DigestFinal_ex(state->context.get(), digest.data(), &length) == 1;
  // Cleared whatever the outcome, so a second Finish returns empty bytes and a late Update is
  // ignored.
  state->ok = false;
  if (!finished) return {};
  return {digest.begin(), digest.begin() + length};
}

std::string Digest::FinishHex() {
  return HexLower(Finish());
}

std::string HexLower(const std::vector<unsigned char>& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex(bytes.size() * 2, '0');
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The high four bits come first: 0x3c gives '3' and then 'c'.
    hex[2 * i] = digits[bytes[i] >> 4];
    hex[2 * i + 1] = digits[bytes[i] & 0x0f];
  }
  return hex;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Sha512Hex(std::string_view text) {
  Digest digest(Digest::Algorithm::Sha512);
  digest.Update(text);
  return digest.FinishHex();
}

std::string Sha256Hex(std::string_view bytes) {
  Digest digest(Digest::Algorithm::Sha256);
  digest.Update(bytes);
  return digest.FinishHex();
}

}  // namespace touchline::platform
