/*
 * Runs several HTTP transfers side by side without threads, moving them on a little at each Poll.
 * Start registers a request and returns its id, Poll gathers what has finished and then runs the
 * callbacks, and Cancel can withdraw a request at each of these points. Requests that fail inside
 * Start wait in a map of their own, so the caller holds the id before the callback runs.
 */
#include "platform/net/CurlMulti.h"

#include <algorithm>

namespace touchline::platform {

CurlMulti::CurlMulti() {
  EnsureCurlInitialized();
  multi = curl_multi_init();
}

CurlMulti::~CurlMulti() {
  // The easy handles must leave the multi handle before they are cleaned up, which clearing the
  // map does. Callbacks still waiting are dropped unrun.
  for (auto& entry : active) curl_multi_remove_handle(multi, entry.second.transfer->Easy());
  active.clear();
  if (multi != nullptr) curl_multi_cleanup(multi);
}

HttpTransferId CurlMulti::Start(const std::string& url, const HttpHeaders& headers,
                                const HttpSettings& settings, Done done) {
  const HttpTransferId id = ++lastId;
  auto transfer = std::make_unique<CurlTransfer>(url, headers, settings, &budget);
  if (transfer->SetupFailure()) {
    failedAtStart.emplace(id, Finished{id, std::move(done), *transfer->SetupFailure()});
    return id;
  }
  if (multi == nullptr || curl_multi_add_handle(multi, transfer->Easy()) != CURLM_OK) {
    HttpResponse failure;
    failure.error = "request not sent: curl refused the transfer";
    failedAtStart.emplace(id, Finished{id, std::move(done), std::move(failure)});
    return id;
  }
  active.emplace(id, Active{std::move(transfer), std::move(done)});
  return id;
}

void CurlMulti::Cancel(HttpTransferId id) {
  if (const auto found = active.find(id); found != active.end()) {
    curl_multi_remove_handle(multi, found->second.transfer->Easy());
    active.erase(found);
  }
  failedAtStart.erase(id);
  // During delivery a request has already left both maps. Only its callback is emptied, because
  // Poll is walking this list and the entry must stay in place.
  for (Finished& finished : delivering) {
    if (finished.id == id) finished.done = nullptr;
  }
}

void CurlMulti::Poll() {
  if (active.empty() && failedAtStart.empty()) return;
  std::vector<Finished> finished;
  for (auto& entry : failedAtStart) finished.push_back(std::move(entry.second));
  failedAtStart.clear();
  if (!active.empty()) {
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto found = std::find_if(active.begin(), active.end(), [message](const auto& entry) {
        return entry.second.transfer->Easy() == message->easy_handle;
      });
      if (found == active.end()) continue;
      curl_multi_remove_handle(multi, message->easy_handle);
      finished.push_back({found->first, std::move(found->second.done),
                          found->second.transfer->Finish(message->data.result)});
      active.erase(found);
    }
  }
  // A callback may start or cancel transfers, so deliver from a list Cancel can see.
  delivering = std::move(finished);
  for (std::size_t i = 0; i < delivering.size(); ++i) {
    // Moved out before the call, so a callback that cancels its own id does not destroy itself
    // while running.
    Done done = std::move(delivering[i].done);
    if (done) done(std::move(delivering[i].response));
  }
  delivering.clear();
}

}  // namespace touchline::platform
