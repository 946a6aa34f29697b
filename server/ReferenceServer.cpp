#include "server/ReferenceServer.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <httplib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/storage/NewEntries.h"
#include "server/AdminRoutes.h"
#include "server/ArrivalServer.h"
#include "server/BundleRoutes.h"
#include "server/FileRoutes.h"
#include "server/GameRoutes.h"
#include "server/KeptPort.h"
#include "server/Router.h"
#include "server/ScenarioGenerator.h"
#include "server/SeasonRoutes.h"
#include "server/TextOutlines.h"

namespace touchline::server {
namespace {

constexpr std::size_t MaxRequestBody = 64 * 1024;

// Workers serve whole requests only, none waits in an injected delay (those are held before
// they take one) and reads are answered from kept documents, so they seldom wait: half the
// cores are enough. More only queue runnable threads ahead of the votes and the arrival loops
// (under a read flood a vote then waited a scheduler's slice behind them, and the readers
// themselves waited longer), and each thread that allocates keeps an allocator arena of its own.
std::size_t WorkerThreads() {
  return std::clamp<std::size_t>(std::thread::hardware_concurrency() / 2, 8, 32);
}
// Each connection kept open between requests holds a descriptor: at most half of what the
// process may open, so that new connections can still be taken.
std::size_t KeptConnections(const ServerOptions& options) {
  if (options.keptConnections > 0) return options.keptConnections;
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY) return 4096;
  return std::clamp<std::size_t>(files.rlim_cur / 2, 16, 4096);
}
// The kernel grows a process's descriptor table by doubling it, and where the process has
// threads each growth waits for every CPU to pass a quiescent state (tens of milliseconds on a
// busy machine) while the threads that open descriptors wait too: a crowd of new connections
// would stall at every doubling. Grown once at the start to what the kept connections need, the
// table is left as it is (it never shrinks; a few dozen kilobytes).
void ReserveDescriptors(int anyDescriptor, std::size_t connections) {
  constexpr std::size_t Others = 64;  // the store's connections, pollers, files being served
  rlimit files{};
  if (::getrlimit(RLIMIT_NOFILE, &files) != 0) return;
  std::size_t highest = connections + Others;
  if (files.rlim_cur != RLIM_INFINITY) highest = std::min<std::size_t>(highest, files.rlim_cur - 1);
  const int reserved = ::fcntl(anyDescriptor, F_DUPFD_CLOEXEC, static_cast<int>(highest));
  if (reserved >= 0) ::close(reserved);
}
constexpr int ListenBacklog = 1024;
constexpr auto ListenerStartLimit = std::chrono::seconds(5);

std::int64_t WholeSeconds(const platform::WallClock& clock) {
  return static_cast<std::int64_t>(std::floor(clock.UnixSeconds()));
}

// A request path is decoded, so a client could smuggle line breaks into the log.
std::string Printable(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return text;
}

std::string HostForUrl(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

std::string DatabaseUrl(const ServerOptions& options) {
  return options.database.empty() ? StoreDatabase::UrlInFolder(options.dataDir) : options.database;
}

}  // namespace

ReferenceServer::ReferenceServer(const ServerOptions& startOptions)
    : options(startOptions),
      clock(startOptions.clock != nullptr ? *startOptions.clock : ownClock),
      log(startOptions.log != nullptr ? *startOptions.log : ownLog),
      signatures(clock, startOptions.tsWindowSeconds) {}

std::unique_ptr<ReferenceServer> ReferenceServer::Start(const ServerOptions& options,
                                                        std::string* error) {
  std::string ignored;
  if (error == nullptr) error = &ignored;
  if (options.dataDir.empty()) {
    *error = "a data folder is required";
    return nullptr;
  }
  if (options.tlsCert.has_value() != options.tlsKey.has_value()) {
    *error = "a TLS certificate needs its key and the other way round";
    return nullptr;
  }
  // Everything that can refuse the start is found out before anything is written, so a start
  // that fails leaves the data folder as it was.
  if ((options.secrets && !ValidSecrets(*options.secrets, error)) ||
      (options.adminToken && !ValidAdminToken(*options.adminToken, error)) ||
      !CheckSecrets(options.secrets ? std::nullopt : options.secretsFile, options.dataDir, error) ||
      !Store::Check(DatabaseUrl(options), error)) {
    return nullptr;
  }
  std::unique_ptr<ReferenceServer> server(new ReferenceServer(options));
  if (!server->Bind(error) || !server->MakeData(error) || !server->Serve(error)) return nullptr;
  return server;
}

bool ReferenceServer::Bind(std::string* error) {
  bool tls = options.tlsCert.has_value();
  ArrivalLoop::Limits limits;
  limits.deadline = options.requestDeadline;
  limits.idleTimeout = options.idleTimeout;
  limits.maxBodyBytes = MaxRequestBody;
  auto expired = [this, seconds = std::chrono::duration<double>(options.requestDeadline).count()](
                     std::size_t count) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "[ReferenceServer] closed %zu connection(s) whose request did not arrive "
                  "within %g s",
                  count, seconds);
    log.Warning(text);
  };
  auto holdFor = [this](const std::string& path) { return faults.HoldFor(path); };
  try {
    if (tls) {
      auto secure = std::make_unique<ArrivalServer<httplib::SSLServer>>(
          limits, WorkerThreads(), KeptConnections(options), expired, options.tlsCert->c_str(),
          options.tlsKey->c_str());
      if (!secure->is_valid()) {
        *error = "cannot load the TLS certificate or key";
        return false;
      }
      secure->HoldBy(holdFor);
      heldCount = [server = secure.get()] { return server->Held(); };
      acceptAlongside = [server = secure.get()] { server->AcceptAlongside(ListenBacklog); };
      http = std::move(secure);
    } else {
      auto plain = std::make_unique<ArrivalServer<httplib::Server>>(
          limits, WorkerThreads(), KeptConnections(options), expired);
      plain->HoldBy(holdFor);
      heldCount = [server = plain.get()] { return server->Held(); };
      acceptAlongside = [server = plain.get()] { server->AcceptAlongside(ListenBacklog); };
      http = std::move(plain);
    }
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
  // The library listens with a backlog of 5, so a burst of parallel connects overflows the
  // queue and the dropped ones retry after a second or more. Listening again on the same
  // socket raises the backlog.
  http->set_socket_options([this](socket_t socket) {
    httplib::default_socket_options(socket);
    boundSocket = socket;
  });
  std::optional<int> kept =
      options.reusePort && options.port == 0 ? ReadKeptPort(options.dataDir) : std::nullopt;
  if (kept && (!PortIsFree(options.host, *kept) || !http->bind_to_port(options.host, *kept))) {
    kept.reset();
  }
  port = kept                ? *kept
         : options.port == 0 ? http->bind_to_any_port(options.host)
                             : (http->bind_to_port(options.host, options.port) ? options.port : -1);
  if (port <= 0) {
    boundSocket = -1;  // the library has closed it again
    *error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
    return false;
  }
  if (boundSocket >= 0) {
    ::listen(boundSocket, ListenBacklog);
    ReserveDescriptors(boundSocket, KeptConnections(options));
  }
  urls.root = options.publicUrl.value_or((tls ? "https://" : "http://") + HostForUrl(options.host) +
                                         ":" + std::to_string(port));
  while (!urls.root.empty() && urls.root.back() == '/') urls.root.pop_back();
  return true;
}

bool ReferenceServer::MakeData(std::string* error) {
  // A start that fails half-way (a full disk) takes out what it made, so the next one can
  // start afresh.
  const platform::NewEntries made(options.dataDir);
  if (MakeFiles(error)) return true;
  demo.reset();
  feeds.reset();
  store.reset();
  made.Remove();
  return false;
}

bool ReferenceServer::MakeFiles(std::string* error) {
  std::error_code failure;
  if (std::filesystem::create_directories(options.dataDir, failure)) {
    std::filesystem::permissions(options.dataDir, std::filesystem::perms::owner_all, failure);
  }
  if (failure) {
    *error = "cannot create " + options.dataDir.string() + ": " + failure.message();
    return false;
  }
  std::optional<Secrets> loaded =
      options.secrets ? options.secrets
                      : LoadOrCreateSecrets(options.secretsFile, options.dataDir, error);
  if (!loaded) return false;
  secrets = std::move(*loaded);
  std::optional<std::string> token =
      options.adminToken ? options.adminToken : LoadOrCreateAdminToken(options.dataDir, error);
  if (!token) return false;
  adminToken = std::move(*token);
  if (options.reusePort && ReadKeptPort(options.dataDir) != port &&
      !KeepPort(options.dataDir, port, error)) {
    return false;
  }
  try {
    store = std::make_unique<Store>(DatabaseUrl(options));
    feeds = std::make_unique<FeedCache>(*store);
    Scenario scenario = GenerateScenario(options.seed, WholeSeconds(clock));
    if (store->Dialect() == StoreDialect::Sqlite) {
      // One process owns the file: each start makes the scenario anew around its clock.
      store->LoadScenario(scenario, false);
    } else if (!store->LoadScenarioIfNone(scenario) && store->ScenarioSeed() != options.seed) {
      // Instances come and go on a shared database; they all serve the first one's scenario.
      *error = "the database serves the scenario of seed " +
               std::to_string(store->ScenarioSeed().value_or(0)) + ", not " +
               std::to_string(options.seed);
      return false;
    }
    pictures = std::make_unique<PictureCatalog>(scenario.targets);
    if (const TextOutlines& words = TextOutlines::Get(); !words.Available()) {
      log.Warning("[ReferenceServer] the pictures are drawn without their words: " +
                  words.Problem());
    }
    clips = std::make_unique<ClipCatalog>();
    if (options.liveDemo) {
      // On a shared database one instance plays it; the others would move the match as well.
      demoClaim = store->ClaimLiveDemo();
      if (demoClaim) {
        demo = std::make_unique<LiveDemo>(*store, clock, log);
      } else {
        log.Info("[ReferenceServer] another instance of the database plays the live demo");
      }
    }
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
  for (const auto& [path, fault] : options.faults) faults.Set(path, fault);
  return true;
}

bool ReferenceServer::Serve(std::string* error) {
  context = std::make_unique<RouteContext>(
      RouteContext{*store, *feeds, leaderboard, *pictures, *clips, urls, secrets, signatures, clock,
                   "touchline-" + std::to_string(options.seed)});

  http->set_payload_max_length(MaxRequestBody);
  http->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    std::lock_guard lock(timingMutex);
    requestStarts[&request] = std::chrono::steady_clock::now();
    return httplib::Server::HandlerResponse::Unhandled;
  });
  // A database that cannot be reached is a passing state a client may retry; nothing of the
  // failure's text reaches the client.
  http->set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr failure) {
        try {
          std::rethrow_exception(failure);
        } catch (const StoreUnavailable&) {
          ReplyError(response, 503, "the database is unavailable");
        } catch (...) {
          ReplyError(response, 500, "internal error");
        }
      });
  http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
    LogRequest(request, response.status);
  });

  Router router(*http, &faults);
  AddGameRoutes(router, *context);
  AddSeasonRoutes(router, *context);
  AddFileRoutes(router, *context);
  AddBundleRoutes(router);
  AddAdminRoutes(*http, *context, faults, adminToken, [this] { Reset(); });

  // Only now that every route is there may connections be taken.
  acceptAlongside();
  listener = std::thread([this] { http->listen_after_bind(); });
  // stop() only takes effect once the accept loop runs, so wait for it before handing out the
  // server: a caller may stop it at once.
  auto limit = std::chrono::steady_clock::now() + ListenerStartLimit;
  while (!http->is_running() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!http->is_running()) {
    *error = "the listener did not start";
    Stop();
    return false;
  }
  log.Info("[ReferenceServer] listening on " + urls.root);
  return true;
}

ReferenceServer::~ReferenceServer() {
  Stop();
}

void ReferenceServer::Stop() {
  if (http) http->stop();
  if (listener.joinable()) {
    listener.join();
  } else if (boundSocket >= 0) {
    // Bound, but the start failed before the library listened (and would close it).
    ::close(boundSocket);
  }
  boundSocket = -1;
  // Waits for the requests under way, while everything their handlers use is still there.
  http.reset();
  demo.reset();
  demoClaim.reset();
}

void ReferenceServer::Reset() {
  auto reload = [this] {
    store->LoadScenario(GenerateScenario(options.seed, WholeSeconds(clock)), true);
  };
  if (demo) {
    demo->Restart(reload);
  } else {
    reload();
  }
  log.Info("[ReferenceServer] scenario reset");
}

// Only the path: queries carry e-mail addresses, timestamps and signatures.
std::size_t ReferenceServer::RequestsUnderWay() const {
  std::lock_guard lock(timingMutex);
  return requestStarts.size();
}

bool ReferenceServer::AwaitLoggedRequests(std::chrono::milliseconds bound) const {
  std::unique_lock lock(timingMutex);
  return requestLogged.wait_for(lock, bound, [this] { return requestStarts.empty(); });
}

void ReferenceServer::LogRequest(const httplib::Request& request, int status) {
  std::string elapsed = "-";
  {
    std::lock_guard lock(timingMutex);
    auto found = requestStarts.find(&request);
    if (found != requestStarts.end()) {
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                            found->second)
                      .count();
      char text[32];
      std::snprintf(text, sizeof text, "%.1f ms", ms);
      elapsed = text;
    }
  }
  log.Info(Printable(request.method) + " " + Printable(request.path) + " " +
           std::to_string(status) + " " + elapsed);
  // Under way until its line is written, so that a wait for the log sees the line.
  {
    std::lock_guard lock(timingMutex);
    requestStarts.erase(&request);
  }
  requestLogged.notify_all();
}

}  // namespace touchline::server
