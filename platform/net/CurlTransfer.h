#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/net/HttpResponse.h"
#include "platform/net/HttpSettings.h"
#include "platform/net/TransferBudget.h"

namespace touchline::platform {

// Initialises libcurl once per process; every user of curl calls it before its first handle.
void EnsureCurlInitialized();

// One easy handle set up the house way (TLS verified, http and https only, bounded redirects,
// capped body) that collects its response and turns curl's outcome into an HttpResponse. With
// a budget, the body's buffer is taken from it as it grows and given back when the transfer
// ends; a body over the cap or the budget is freed at once and the transfer fails.
// Internal to platform/net: it registers itself with curl, so it never moves.
class CurlTransfer {
 public:
  CurlTransfer(const std::string& url, const HttpHeaders& headers, const HttpSettings& settings,
               TransferBudget* budget = nullptr);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Set when the request could not be set up; such a transfer must not be performed.
  const std::optional<HttpResponse>& SetupFailure() const { return setupFailure; }
  CURL* Easy() const { return easy; }

  // Turns the request into a POST of `body`, which the transfer keeps.
  void SetPost(std::string_view contentType, std::string body);
  HttpResponse Finish(CURLcode code);

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  void Fail(HttpResult result, std::string error);
  bool AddHeaderLine(const std::string& line);
  // Makes room for `needed` bytes of body within the budget; false when it does not fit.
  bool Reserve(std::size_t needed);
  void DropBody();

  CURL* easy = nullptr;
  curl_slist* requestHeaders = nullptr;
  std::optional<HttpResponse> setupFailure;
  std::size_t maxBodyBytes;
  TransferBudget* budget;
  std::size_t held = 0;  // of the budget, for the body's buffer
  bool overBudget = false;
  std::string postBody;
  std::string body;
  HttpHeaders responseHeaders;
  std::string statusLine;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace touchline::platform
