#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/net/HttpResponse.h"
#include "platform/net/HttpSettings.h"

namespace touchline::platform {

// Sends a POST and blocks until it ends, for worker threads; any number may run at once.
// `timeout` bounds the whole exchange; the settings give trust, body cap and redirects.
// Call InitializeHttp() on the main thread before the first worker starts.
HttpResponse HttpPost(const std::string& url, std::string_view contentType, std::string body,
                      std::chrono::milliseconds timeout, const HttpSettings& settings = {});

// Process-wide libcurl start-up; idempotent. HttpClient's constructor calls it too.
void InitializeHttp();

}  // namespace touchline::platform
