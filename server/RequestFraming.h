#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace touchline::server {

// Tells from the bytes received so far whether one HTTP/1.1 request has fully arrived: its head
// up to the blank line, then Content-Length bytes of body or chunks up to the last one. Lets the
// server gather requests without a worker and hand over only whole ones.
class RequestFraming {
 public:
  enum class State {
    Incomplete,
    Complete,
    // The head asks for "100 Continue" before the body is sent: the library must answer it and
    // read the body itself.
    AwaitsContinue,
    // Over a limit or framed in a way the library refuses: it reads what has come and answers
    // with the error, and no more bytes are waited for.
    Refused,
  };

  RequestFraming(std::size_t maxHeadBytes, std::size_t maxBodyBytes)
      : maxHead(maxHeadBytes), maxBody(maxBodyBytes) {}

  // `received` is everything received on the connection so far (it only ever grows).
  State Scan(std::string_view received);

 private:
  enum class Body { None, Length, Chunked };
  enum class Chunk { Size, Data, DataEnd, Trailer };

  State ScanHead(std::string_view head);
  State ScanChunks(std::string_view received);

  std::size_t maxHead;
  std::size_t maxBody;
  State state = State::Incomplete;
  std::size_t headEnd = 0;  // 0 until the blank line has come
  Body body = Body::None;
  std::size_t contentLength = 0;
  // Chunked bodies: where scanning goes on, and how much chunk data is still to come.
  std::size_t position = 0;
  Chunk chunk = Chunk::Size;
  std::size_t chunkLeft = 0;
  std::size_t bodyBytes = 0;
};

// The path of a request's first line, without the query and decoded as the library decodes it;
// empty when the line is not a request line.
std::string RequestPath(std::string_view head);

}  // namespace touchline::server
