#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

}  // namespace touchline::platform
