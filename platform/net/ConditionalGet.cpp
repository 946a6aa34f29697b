/*
 * Updates the stored If-None-Match header from a full answer, keeping at most one header in the
 * list.
 */
#include "platform/net/ConditionalGet.h"

namespace touchline::platform {

void ConditionalGet::Remember(const HttpResponse& response) {
  const std::string* tag = response.Header("ETag");
  if (tag == nullptr || tag->empty()) {
    Forget();
    return;
  }
  if (headers.empty()) headers.push_back({"If-None-Match", {}});
  headers.front().value = *tag;
}

}  // namespace touchline::platform
