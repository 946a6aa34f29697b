#include "platform/net/HttpClient.h"

#include <utility>

#include "platform/net/CurlMulti.h"

namespace touchline::platform {

HttpClient::HttpClient(Runtime& /*runtime*/) : transfers(std::make_shared<CurlMulti>()) {}

HttpClient::~HttpClient() = default;

HttpGet HttpClient::Get(std::string url, HttpHeaders headers) {
  return HttpGet(transfers, std::move(url), std::move(headers), settings);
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
