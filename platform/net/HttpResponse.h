#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace touchline::platform {

struct HttpHeader {
  std::string name;
  std::string value;
};
using HttpHeaders = std::vector<HttpHeader>;

// Identifies a running transfer of an HttpClient; 0 is "none".
using HttpTransferId = std::uint64_t;

// How a request ended. A protocol error is a response with status 400 or above; a
// data-processing error is a response that could not be taken as a whole (over the body cap,
// cut short, malformed framing).
enum class HttpResult { Success, ConnectionError, ProtocolError, DataProcessingError };

// The outcome of one request. The body is kept for successes and protocol errors only, so a
// partial body can never be mistaken for a complete one.
struct HttpResponse {
  HttpResult result = HttpResult::ConnectionError;
  int status = 0;
  std::string body;
  HttpHeaders headers;  // of the final response, after redirects
  std::string error;    // empty on success

  bool Succeeded() const { return result == HttpResult::Success; }
  std::span<const std::uint8_t> Bytes() const;
  // The last header of that name, compared without case; nullptr when absent.
  const std::string* Header(std::string_view name) const;
};

std::string_view HttpResultName(HttpResult result);

}  // namespace touchline::platform
