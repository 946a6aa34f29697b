#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "server/FaultInjector.h"
#include "server/FeedCache.h"
#include "server/LiveDemo.h"
#include "server/PictureCatalog.h"
#include "server/RouteContext.h"
#include "server/Secrets.h"
#include "server/ServerOptions.h"
#include "server/ServerUrls.h"
#include "server/SignatureCheck.h"
#include "server/Store.h"

namespace httplib {
class Server;
struct Request;
}  // namespace httplib

namespace touchline::server {

// The club's game and file servers in one listener: "/game", "/season" and "/files" below the
// root URL, plus the token-protected "/admin". A real HTTP(S) peer for the module's tests and
// the program's embedded default.
class ReferenceServer {
 public:
  // Listening when it returns; nullptr and an error text when it cannot start.
  static std::unique_ptr<ReferenceServer> Start(const ServerOptions& options, std::string* error);
  ~ReferenceServer();
  ReferenceServer(const ReferenceServer&) = delete;
  ReferenceServer& operator=(const ReferenceServer&) = delete;

  std::string RootUrl() const { return urls.root; }
  std::string GameUrl() const { return urls.Game(); }
  std::string SeasonUrl() const { return urls.Season(); }
  std::string FilesUrl() const { return urls.root + "/files"; }
  // The face-paint bundles' base, with its trailing "/".
  std::string BundlesUrl() const { return urls.File("bundles/"); }
  int Port() const { return port; }

  const Secrets& GetSecrets() const { return secrets; }
  const std::string& AdminToken() const { return adminToken; }

  // Faults by full request path, e.g. "/files/targets.json".
  void SetFault(const std::string& path, const Fault& fault) { faults.Set(path, fault); }
  // Whole requests a delay fault holds back right now.
  std::size_t RequestsHeld() const { return http ? heldCount() : 0; }
  void ClearFaults() { faults.Clear(); }
  // A fresh scenario relative to now; votes and sharing choices are forgotten.
  void Reset();
  std::optional<bool> SharingChoice(const std::string& email) const {
    return store->SharingChoice(email);
  }
  std::optional<StoredVote> VoteOf(const std::string& targetName,
                                   const std::string& sessionId) const {
    return store->VoteOf(targetName, sessionId);
  }

  // Requests received whose log line is not written yet. The line follows the answer, so a
  // client that has its answer may still find its request under way for a moment.
  std::size_t RequestsUnderWay() const;
  // Waits (at most `bound`) until every received request has its log line.
  bool AwaitLoggedRequests(std::chrono::milliseconds bound = std::chrono::seconds(10)) const;

  // Idempotent; ends pending delays and joins the listener.
  void Stop();

 private:
  explicit ReferenceServer(const ServerOptions& options);
  // Takes the port; writes nothing.
  bool Bind(std::string* error);
  // The data folder: secrets, admin token, the kept port, store and the scenario; on failure
  // the folder is left as it was.
  bool MakeData(std::string* error);
  bool MakeFiles(std::string* error);
  // Routes, then the listener.
  bool Serve(std::string* error);
  void LogRequest(const httplib::Request& request, int status);

  ServerOptions options;
  platform::WallClock ownClock;
  platform::Log ownLog;
  platform::WallClock& clock;
  platform::Log& log;
  Secrets secrets;
  std::string adminToken;
  ServerUrls urls;
  int port = 0;
  int boundSocket = -1;
  std::unique_ptr<Store> store;
  std::unique_ptr<FeedCache> feeds;
  KeptLeaderboard leaderboard;
  std::unique_ptr<PictureCatalog> pictures;
  std::unique_ptr<ClipCatalog> clips;
  std::optional<StoreClaim> demoClaim;
  std::unique_ptr<LiveDemo> demo;
  FaultInjector faults;
  SignatureCheck signatures;
  std::unique_ptr<RouteContext> context;
  std::unique_ptr<httplib::Server> http;
  // Lets the arrival loops accept beside the library's accept loop.
  std::function<void()> acceptAlongside;
  std::function<std::size_t()> heldCount;
  std::thread listener;

  mutable std::mutex timingMutex;
  mutable std::condition_variable requestLogged;
  std::map<const httplib::Request*, std::chrono::steady_clock::time_point> requestStarts;
};

}  // namespace touchline::server
