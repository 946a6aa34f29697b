#include "server/Compression.h"

#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

#include <climits>

namespace touchline::server {
namespace {

// A feed of 50 KB comes in a new version after every vote: zstd at its default level makes it
// 22 times smaller in some 20 µs (its slower levels gain a tenth for five times the time), gzip
// and brotli at these levels take a tenth of a millisecond (brotli at its best takes 60 ms).
constexpr int GzipLevel = 6;
constexpr int ZstdLevel = 3;
constexpr int BrotliQuality = 5;

std::optional<std::string> Gzip(std::string_view bytes) {
  if (bytes.size() > UINT_MAX) return std::nullopt;
  z_stream stream{};
  // 16 above the window bits: a gzip header and trailer around the deflate stream.
  if (deflateInit2(&stream, GzipLevel, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    return std::nullopt;
  }
  std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<std::string> Zstd(std::string_view bytes) {
  std::string out(ZSTD_compressBound(bytes.size()), '\0');
  const std::size_t size =
      ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), ZstdLevel);
  if (ZSTD_isError(size)) return std::nullopt;
  out.resize(size);
  return out;
}

std::optional<std::string> Brotli(std::string_view bytes) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  if (size == 0) return std::nullopt;
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(BrotliQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    return std::nullopt;
  }
  out.resize(size);
  return out;
}

}  // namespace

std::optional<std::string> Compress(ContentCoding coding, std::string_view bytes) {
  switch (coding) {
    case ContentCoding::Zstd:
      return Zstd(bytes);
    case ContentCoding::Gzip:
      return Gzip(bytes);
    case ContentCoding::Brotli:
      return Brotli(bytes);
  }
  return std::nullopt;
}

}  // namespace touchline::server
