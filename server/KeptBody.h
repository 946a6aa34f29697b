#pragma once

#include <string>

namespace touchline::server {

// A body the server keeps between writes and sends to every client that asks: its bytes, their
// type and a strong entity tag made from the bytes once. Made from the bytes rather than from a
// write count, a tag stays the same across writes that leave the body as it was and across
// servers that made the same body.
class KeptBody {
 public:
  KeptBody(std::string bytes, std::string contentType);

  const std::string& Bytes() const { return bytes; }
  const std::string& ContentType() const { return contentType; }
  // Quoted, as the ETag header carries it; empty (no tag) if the digest was unavailable.
  const std::string& Tag() const { return tag; }

 private:
  std::string bytes;
  std::string contentType;
  std::string tag;
};

}  // namespace touchline::server
