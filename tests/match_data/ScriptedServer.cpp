/*
 * Answers HTTP GETs on a loopback port from a table of bodies keyed by path, and records each
 * arrival so a test can count and inspect requests. The handler runs on the HTTP library's threads
 * while the test calls from its own, so one mutex guards all the tables and one condition variable
 * signals arrivals, releases and answers. A request is counted on arrival, waits while its path is
 * held, then is counted again as answered. To fix a completion order, a test calls Hold before the
 * request is sent, then WaitRequests, Release and WaitAnswered.
 */
#include "tests/match_data/ScriptedServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace touchline::testing {

ScriptedServer::ScriptedServer() {
  loopback.Http().Get(R"(.*)",
                      [this](const httplib::Request& request, httplib::Response& response) {
                        std::unique_lock lock(mutex);
                        targets.push_back(request.target);
                        ++requests[request.path];
                        // Cleared first, so LastHeader cannot return a header that only an earlier
                        // request of this path carried. If a name repeats within one request, its
                        // last value stays.
                        auto& headers = lastHeaders[request.path];
                        headers.clear();
                        for (const auto& [name, value] : request.headers) headers[name] = value;
                        changed.notify_all();
                        // Waiting gives up the mutex, so other requests and the test's own calls
                        // go on meanwhile. The result is ignored: after ten seconds a path still
                        // held is answered anyway.
                        changed.wait_for(lock, std::chrono::seconds(10),
                                         [&] { return stopping || !held.contains(request.path); });
                        // Looked up after the wait, so a Reply made while the path is held still
                        // decides the answer.
                        const auto body = bodies.find(request.path);
                        if (body == bodies.end()) {
                          response.status = 404;
                        } else {
                          response.set_content(body->second, "application/json");
                        }
                        // Counted once the response is filled in; the client may not have received
                        // it yet.
                        ++answered[request.path];
                        changed.notify_all();
                      });
  loopback.Start();
}

ScriptedServer::~ScriptedServer() {
  {
    // The lock ends before Stop, because the handlers woken here need the mutex to finish.
    std::lock_guard lock(mutex);
    stopping = true;
    changed.notify_all();
  }
  loopback.Stop();
}

std::string ScriptedServer::Url(std::string_view path) const {
  return loopback.Url(path);
}

void ScriptedServer::Reply(const std::string& path, std::string body) {
  std::lock_guard lock(mutex);
  bodies[path] = std::move(body);
}

void ScriptedServer::Hold(const std::string& path) {
  std::lock_guard lock(mutex);
  held.insert(path);
}

void ScriptedServer::Release(const std::string& path) {
  std::lock_guard lock(mutex);
  held.erase(path);
  changed.notify_all();
}

int ScriptedServer::Requests(const std::string& path) const {
  std::lock_guard lock(mutex);
  const auto found = requests.find(path);
  return found == requests.end() ? 0 : found->second;
}

int ScriptedServer::Answered(const std::string& path) const {
  std::lock_guard lock(mutex);
  const auto found = answered.find(path);
  return found == answered.end() ? 0 : found->second;
}

std::string ScriptedServer::LastHeader(const std::string& path, const std::string& name) const {
  std::lock_guard lock(mutex);
  const auto found = lastHeaders.find(path);
  if (found == lastHeaders.end()) return {};
  // Header names are kept as sent; compare them without case.
  for (const auto& [key, value] : found->second) {
    // Equal sizes are checked first, since this form of std::equal reads as many characters of
    // name as key has.
    if (key.size() == name.size() &&
        std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      return value;
    }
  }
  return {};
}

std::vector<std::string> ScriptedServer::Targets() const {
  std::lock_guard lock(mutex);
  return targets;
}

bool ScriptedServer::WaitRequests(const std::string& path, int count,
                                  std::chrono::milliseconds bound) const {
  std::unique_lock lock(mutex);
  // The count is a total since construction, not since this call, so requests that came earlier
  // satisfy it at once.
  return changed.wait_for(lock, bound, [&] {
    const auto found = requests.find(path);
    return found != requests.end() && found->second >= count;
  });
}

bool ScriptedServer::WaitAnswered(const std::string& path, int count,
                                  std::chrono::milliseconds bound) const {
  std::unique_lock lock(mutex);
  return changed.wait_for(lock, bound, [&] {
    const auto found = answered.find(path);
    return found != answered.end() && found->second >= count;
  });
}

}  // namespace touchline::testing
