#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace touchline::platform {

// An incremental message digest, so that the parts of a signed message (a secret among them)
// are hashed in place rather than copied into one buffer. Any failure of the underlying
// library makes the result empty, which every peer rejects like a wrong digest.
class Digest {
 public:
  enum class Algorithm { Sha256, Sha512 };

  explicit Digest(Algorithm algorithm);
  ~Digest();
  Digest(const Digest&) = delete;
  Digest& operator=(const Digest&) = delete;

  void Update(std::string_view part);
  // The digest's bytes; empty on failure. The digest cannot be updated afterwards.
  std::vector<unsigned char> Finish();
  // The digest as lower-case hex; empty on failure.
  std::string FinishHex();

 private:
  struct State;
  std::unique_ptr<State> state;
};

// Lower-case hex of `bytes`.
std::string HexLower(const std::vector<unsigned char>& bytes);
// The value of one hex digit, either case; -1 for any other character.
int HexDigitValue(char c);

// Lower-case hex SHA-512 (128 digits) of `text`'s bytes; empty if the digest is unavailable.
std::string Sha512Hex(std::string_view text);

// Lower-case hex SHA-256 (64 digits) of `bytes`; empty if the digest is unavailable.
std::string Sha256Hex(std::string_view bytes);

}  // namespace touchline::platform
