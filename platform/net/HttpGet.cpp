/*
 * Starts a transfer when a task awaits it and keeps the response in this object until the task
 * resumes. The completion callback captures this, so the destructor must cancel a transfer that
 * has not yet answered.
 */
#include "platform/net/HttpGet.h"

#include <utility>

#include "platform/net/CurlMulti.h"

namespace touchline::platform {

HttpGet::HttpGet(std::weak_ptr<CurlMulti> transfers, std::string url, HttpHeaders headers,
                 HttpSettings settings)
    : transfers(std::move(transfers)),
      url(std::move(url)),
      headers(std::move(headers)),
      settings(std::move(settings)) {}

HttpGet::~HttpGet() {
  // Id 0 means nothing was started; a stored response means the callback has already run.
  if (transfer == 0 || response) return;
  if (const auto owner = transfers.lock()) owner->Cancel(transfer);
}

void HttpGet::await_suspend(Task::Handle awaiting) {
  if (const auto owner = transfers.lock()) {
    transfer = owner->Start(url, headers, settings,
                            [this](HttpResponse done) { response = std::move(done); });
  } else {
    // Storing a failure here makes IsComplete true, so the task resumes with an error instead of
    // waiting for a callback that cannot come.
    HttpResponse failure;
    failure.error = "request not sent: the HTTP client is gone";
    response = std::move(failure);
  }
  SuspendOnExternal(awaiting, *this);
}

HttpResponse HttpGet::await_resume() {
  if (!response) {
    HttpResponse failure;
    failure.error = "request resumed before it completed";
    return failure;
  }
  return std::move(*response);
}

}  // namespace touchline::platform
