#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/net/HttpGet.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpSettings.h"
#include "platform/runtime/RuntimeSystem.h"

namespace touchline::platform {

class Runtime;

// The run's HTTP client (runtime.GetSystem<HttpClient>()): GETs run side by side on one
// connection pool and are picked up by the frame loop, never blocking it.
class HttpClient final : public RuntimeSystem {
 public:
  explicit HttpClient(Runtime& runtime);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  const HttpSettings& Settings() const { return settings; }
  // Applies to requests started afterwards; the in-flight budget to every later byte.
  void SetSettings(HttpSettings value);

  // For frame tasks: `HttpResponse response = co_await http.Get(url, headers);`
  HttpGet Get(std::string url, HttpHeaders headers = {});
  // A Get for a picture: its body is held to the image cap.
  HttpGet GetImage(std::string url, HttpHeaders headers = {});
  // Bytes the transfers in flight hold now, of the budget.
  std::size_t InFlightBytes() const;
  // Callback style: `done` runs in the I/O phase of a later frame, unless cancelled first.
  HttpTransferId Send(const std::string& url, const HttpHeaders& headers,
                      std::function<void(HttpResponse)> done);
  void Cancel(HttpTransferId id);
  // Transfers started and neither delivered nor cancelled.
  std::size_t ActiveTransfers() const;

  void PollIo() override;

 private:
  HttpSettings settings;
  std::shared_ptr<CurlMulti> transfers;
};

}  // namespace touchline::platform
