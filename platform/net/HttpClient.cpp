/*
 * Hands requests to one shared CurlMulti, each with the settings in force when the call is made,
 * and drives them from PollIo. Send starts its transfer at once, whereas Get and GetImage only
 * build an awaitable that starts when awaited. The in-flight limit lives in the CurlMulti's
 * budget, so it is pushed there whenever the settings change.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <utility>

#include "platform/net/CurlMulti.h"

namespace touchline::platform {

HttpClient::HttpClient(Runtime& /*runtime*/) : transfers(std::make_shared<CurlMulti>()) {
  transfers->Budget().SetLimit(settings.inFlightBudgetBytes);
}

HttpClient::~HttpClient() = default;

void HttpClient::SetSettings(HttpSettings value) {
  settings = std::move(value);
  transfers->Budget().SetLimit(settings.inFlightBudgetBytes);
}

HttpGet HttpClient::Get(std::string url, HttpHeaders headers) {
  return HttpGet(transfers, std::move(url), std::move(headers), settings);
}

HttpGet HttpClient::GetImage(std::string url, HttpHeaders headers) {
  HttpSettings image = settings;
  // The smaller cap wins: the defaults give 16 MiB, but a general cap of 8 MiB holds pictures to 8
  // MiB too.
  image.maxBodyBytes = std::min(settings.maxBodyBytes, settings.maxImageBytes);
  return HttpGet(transfers, std::move(url), std::move(headers), std::move(image));
}

std::size_t HttpClient::InFlightBytes() const {
  return transfers->Budget().Held();
}

HttpTransferId HttpClient::Send(const std::string& url, const HttpHeaders& headers,
                                std::function<void(HttpResponse)> done) {
  return transfers->Start(url, headers, settings, std::move(done));
}

void HttpClient::Cancel(HttpTransferId id) {
  transfers->Cancel(id);
}

std::size_t HttpClient::ActiveTransfers() const {
  return transfers->ActiveCount();
}

void HttpClient::PollIo() {
  transfers->Poll();
}

}  // namespace touchline::platform
