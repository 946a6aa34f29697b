#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace httplib {
struct Response;
}

namespace touchline::server {

enum class FaultKind {
  Status,     // answer with `status` and a short JSON error instead of the document
  Delay,      // hold the request `delay` before it is served, then answer normally
  Truncate,   // announce the whole body, send its first half, close the connection
  Malformed,  // a 200 whose body is cut in half and ends in junk
  Drop,       // close the connection after the headers, before any body byte
  Huge,       // the real body followed by `bytes` blanks (still valid JSON)
};

struct Fault {
  FaultKind kind = FaultKind::Status;
  int status = 503;
  std::chrono::milliseconds delay{1000};
  std::size_t bytes = 32 * 1024 * 1024;
};

// "status", "delay", ... with an optional value: the status code, the delay in ms or the size
// in bytes. nullopt for anything else.
std::optional<Fault> ParseFault(std::string_view kind, std::string_view value);
// The command line's form, "PATH=KIND[:VALUE]".
std::optional<std::pair<std::string, Fault>> ParseFaultOption(std::string_view option);
std::string_view FaultKindName(FaultKind kind);

// Faults by request path (the full path, base included, without the query). Shared by the
// listener's threads.
class FaultInjector {
 public:
  void Set(const std::string& path, const Fault& fault);
  void Clear();
  std::optional<Fault> Find(const std::string& path) const;

  // How long a request for `path` is held back before it is served (a delay fault), so that the
  // server holds it where it waits without a worker; zero for every other path.
  std::chrono::milliseconds HoldFor(const std::string& path) const;
  // Applied before the route's handler; true when the fault has produced the whole answer.
  bool Before(const Fault& fault, httplib::Response& response) const;
  // Applied to the handler's answer.
  void After(const Fault& fault, httplib::Response& response) const;

 private:
  mutable std::mutex mutex;
  std::map<std::string, Fault> faults;
};

}  // namespace touchline::server
