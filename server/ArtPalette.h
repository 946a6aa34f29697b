#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The club's colours, as the module's own screens use them, for the server's pictures.
namespace touchline::server::palette {

inline constexpr std::string_view Navy = "#0B1F3A";
inline constexpr std::string_view DeepNavy = "#071426";
inline constexpr std::string_view Panel = "#132C52";
// The module's stand-in behind pictures that have not arrived.
inline constexpr std::string_view PanelLight = "#1C3A66";
// The edge of the module's cards.
inline constexpr std::string_view CardEdge = "#2A4673";
inline constexpr std::string_view Sky = "#2C5596";
inline constexpr std::string_view Gold = "#F2B705";
inline constexpr std::string_view GoldDark = "#C48F00";
inline constexpr std::string_view White = "#FFFFFF";
inline constexpr std::string_view Muted = "#9AA5B1";
inline constexpr std::string_view Green = "#2BB673";
inline constexpr std::string_view Red = "#E5484D";

// Which of `count` variants a name gets (a kit, a hair colour): the same for the same name on
// every run and machine.
inline std::size_t VariantOf(std::string_view name, std::size_t count, unsigned salt = 0) {
  std::uint32_t hash = 2166136261u ^ salt;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  hash ^= hash >> 15;
  return count == 0 ? 0 : hash % count;
}

}  // namespace touchline::server::palette
