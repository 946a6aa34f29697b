#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/net/HttpResponse.h"
#include "platform/net/HttpSettings.h"
#include "platform/runtime/Task.h"

namespace touchline::platform {

class CurlMulti;

// The awaitable of HttpClient::Get: the transfer starts when a frame task awaits it, and the
// task resumes with the response. Destroyed with an ended task, it abandons the transfer.
class [[nodiscard]] HttpGet final : public ExternalWait {
 public:
  HttpGet(std::weak_ptr<CurlMulti> transfers, std::string url, HttpHeaders headers,
          HttpSettings settings);
  ~HttpGet() override;
  HttpGet(const HttpGet&) = delete;
  HttpGet& operator=(const HttpGet&) = delete;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle awaiting);
  HttpResponse await_resume();
  bool IsComplete() const override { return response.has_value(); }

 private:
  std::weak_ptr<CurlMulti> transfers;
  std::string url;
  HttpHeaders headers;
  HttpSettings settings;
  HttpTransferId transfer = 0;
  std::optional<HttpResponse> response;
};

}  // namespace touchline::platform
