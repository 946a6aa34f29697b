#pragma once

#include <array>
#include <string_view>

namespace touchline::server {

// The codings a kept body can be sent in besides its own bytes.
enum class ContentCoding { Zstd, Gzip, Brotli };

// Cheapest first: zstd makes and reads a feed several times faster than gzip; brotli comes
// last, as what it saves beyond them costs it ever more time to make.
inline constexpr std::array<ContentCoding, 3> CodingsByCost{
    ContentCoding::Zstd, ContentCoding::Gzip, ContentCoding::Brotli};

// As Content-Encoding names it: "zstd", "gzip", "br".
std::string_view CodingName(ContentCoding coding);

// Whether an Accept-Encoding value accepts `coding`: named (or matched by "*") without q=0.
bool Accepts(std::string_view acceptEncoding, ContentCoding coding);

}  // namespace touchline::server
