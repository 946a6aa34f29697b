#pragma once

#include <curl/curl.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpResponse.h"
#include "platform/net/HttpSettings.h"
#include "platform/net/TransferBudget.h"

namespace touchline::platform {

// The transfers of one HttpClient on one curl multi handle, whose connection cache lets later
// requests reuse earlier connections, and the budget their bodies share. Driven without
// blocking from the frame loop. Internal to platform/net.
class CurlMulti {
 public:
  using Done = std::function<void(HttpResponse)>;

  CurlMulti();
  ~CurlMulti();
  CurlMulti(const CurlMulti&) = delete;
  CurlMulti& operator=(const CurlMulti&) = delete;

  // `done` runs from a later Poll, never from inside Start.
  HttpTransferId Start(const std::string& url, const HttpHeaders& headers,
                       const HttpSettings& settings, Done done);
  // Removes the transfer at once; its `done` never runs.
  void Cancel(HttpTransferId id);
  void Poll();
  std::size_t ActiveCount() const { return active.size() + failedAtStart.size(); }
  TransferBudget& Budget() { return budget; }

 private:
  struct Active {
    std::unique_ptr<CurlTransfer> transfer;
    Done done;
  };
  struct Finished {
    HttpTransferId id;
    Done done;
    HttpResponse response;
  };

  CURLM* multi = nullptr;
  TransferBudget budget{HttpSettings{}.inFlightBudgetBytes};
  HttpTransferId lastId = 0;
  std::map<HttpTransferId, Active> active;
  // Requests that failed before reaching curl; reported by the next Poll like any other.
  std::map<HttpTransferId, Finished> failedAtStart;
  // Results of the Poll under way, so that a callback can still cancel a later one.
  std::vector<Finished> delivering;
};

}  // namespace touchline::platform
