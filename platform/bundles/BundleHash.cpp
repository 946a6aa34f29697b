/*
 * Turns bundle hashes into hex and back, and computes them from content. Of feeds a BundleHasher
 * in one piece, so it agrees with a hash taken piece by piece.
 */
#include "platform/bundles/BundleHash.h"

#include <algorithm>
#include <vector>

namespace touchline::platform {

std::optional<BundleHash> BundleHash::FromHex(std::string_view hex) {
  if (hex.size() != 2 * Size) return std::nullopt;
  BundleHash hash;
  for (std::size_t i = 0; i < Size; ++i) {
    const int high = HexDigitValue(hex[2 * i]);
    const int low = HexDigitValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // The first digit of a pair is the high half: "a7" gives 10 * 16 + 7 = 167.
    hash.bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return hash;
}

std::optional<BundleHash> BundleHash::Of(std::string_view content) {
  BundleHasher hasher;
  hasher.Update(content);
  return hasher.Finish();
}

std::optional<BundleHash> BundleHasher::Finish() {
  const std::vector<unsigned char> full = digest.Finish();
  // A failed digest is empty, and copy_n would read past its end.
  if (full.size() < BundleHash::Size) return std::nullopt;
  BundleHash hash;
  std::copy_n(full.begin(), BundleHash::Size, hash.bytes.begin());
  return hash;
}

std::string BundleHash::ToHex() const {
  return HexLower(std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

}  // namespace touchline::platform
