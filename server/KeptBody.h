#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "server/ContentCoding.h"

namespace touchline::server {

// A body the server keeps between writes and sends to every client that asks: its bytes, their
// type, a strong entity tag made from the bytes once, and the bytes in each coding, compressed
// on the first request for it and kept with the body. Made from the bytes rather than from a
// write count, a tag stays the same across writes that leave the body as it was and across
// servers that made the same body.
class KeptBody {
 public:
  // Below this a body goes as it is: compressed it would save less than the packet it fits in.
  static constexpr std::size_t SmallestCompressed = 1400;

  KeptBody(std::string bytes, std::string contentType);

  const std::string& Bytes() const { return bytes; }
  const std::string& ContentType() const { return contentType; }
  // Quoted, as the ETag header carries it; empty (no tag) if the digest was unavailable.
  const std::string& Tag() const { return tag; }
  // The tag of the bytes in `coding`: each coding is a representation of its own.
  const std::string& Tag(ContentCoding coding) const;
  // The bytes in `coding`, or nullptr where that coding does not pay (a small body, one that
  // does not shrink, a library that failed). Callers for the same coding wait for the one that
  // compresses; the others go on.
  const std::string* Encoded(ContentCoding coding) const;

 private:
  struct Encodings {
    std::array<std::once_flag, CodingsByCost.size()> made;
    std::array<std::optional<std::string>, CodingsByCost.size()> bytes;
  };

  std::string bytes;
  std::string contentType;
  std::string tag;
  std::array<std::string, CodingsByCost.size()> codedTags;
  std::unique_ptr<Encodings> encodings = std::make_unique<Encodings>();
};

}  // namespace touchline::server
