#pragma once

#include "platform/net/HttpResponse.h"

namespace touchline::platform {

// Asks again for a resource only if it changed: keeps the entity tag of its last full answer
// and sends it back as If-None-Match, so that an unchanged resource is answered 304 Not
// Modified without a body.
class ConditionalGet {
 public:
  static constexpr int NotModifiedStatus = 304;

  // The next request's headers: If-None-Match with the kept tag; none before a tagged answer.
  const HttpHeaders& Headers() const { return headers; }
  // Whether `response` says the resource is as it was at the last full answer.
  static bool NotModified(const HttpResponse& response) {
    return response.Succeeded() && response.status == NotModifiedStatus;
  }
  // Keeps the tag of a full answer; an answer without one makes the next request unconditional.
  void Remember(const HttpResponse& response);
  void Forget() { headers.clear(); }

 private:
  HttpHeaders headers;
};

}  // namespace touchline::platform
