#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/Digest.h"

namespace touchline::platform {

// The 128-bit content hash that names one version of a bundle: the first 16 bytes of the
// SHA-256 of the bundle file, written as 32 hex digits in manifests and cache names.
struct BundleHash {
  static constexpr std::size_t Size = 16;
  std::array<std::uint8_t, Size> bytes{};

  // Exactly 32 hex digits, either case; nullopt for anything else.
  static std::optional<BundleHash> FromHex(std::string_view hex);
  // The hash of `content`; nullopt only when no digest is available.
  static std::optional<BundleHash> Of(std::string_view content);

  // 32 lower-case hex digits.
  std::string ToHex() const;

  friend bool operator==(const BundleHash&, const BundleHash&) = default;
};

// A bundle's hash taken piece by piece, as a file is read, so that the file is never held
// twice and reading can stop at a limit.
class BundleHasher {
 public:
  BundleHasher() : digest(Digest::Algorithm::Sha256) {}
  void Update(std::string_view piece) { digest.Update(piece); }
  // nullopt only when no digest is available. The hasher cannot be updated afterwards.
  std::optional<BundleHash> Finish();

 private:
  Digest digest;
};

}  // namespace touchline::platform
