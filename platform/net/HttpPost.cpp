/*
 * Runs one POST on its own curl handle, blocking the calling thread; no budget is passed, so its
 * body counts toward no in-flight limit.
 */
#include "platform/net/HttpPost.h"

#include <algorithm>
#include <utility>

#include "platform/net/CurlTransfer.h"

namespace touchline::platform {

HttpResponse HttpPost(const std::string& url, std::string_view contentType, std::string body,
                      std::chrono::milliseconds timeout, const HttpSettings& settings) {
  HttpSettings bounded = settings;
  bounded.totalTimeout = timeout;
  // Connecting may not outlast the exchange: a 5 s timeout lowers the default 10 s connect limit
  // to 5 s.
  bounded.connectTimeout = std::min(settings.connectTimeout, timeout);
  CurlTransfer transfer(url, {}, bounded);
  transfer.SetPost(contentType, std::move(body));
  if (transfer.SetupFailure()) return *transfer.SetupFailure();
  return transfer.Finish(curl_easy_perform(transfer.Easy()));
}

void InitializeHttp() {
  EnsureCurlInitialized();
}

}  // namespace touchline::platform
