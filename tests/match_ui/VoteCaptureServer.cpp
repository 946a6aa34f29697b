/*
 * Records each POST under a mutex, then blocks its handler until the test releases it, the server
 * stops or ten seconds pass. Test and handlers share that mutex and one condition variable, which
 * signals new posts to the test and releases to the handlers.
 */
#include "tests/match_ui/VoteCaptureServer.h"

#include <httplib.h>

namespace touchline::testing {

VoteCaptureServer::VoteCaptureServer() {
  loopback.Http().Post(
      R"(.*)", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex);
        posts.push_back({request.target, request.get_header_value("Content-Type"), request.body});
        changed.notify_all();
        // Waiting gives up the mutex, so further posts can be recorded while this one is held.
        changed.wait_for(lock, std::chrono::seconds(10), [&] {
          if (stopping || !holding) return true;
          for (const std::string& fragment : released) {
            if (request.body.find(fragment) != std::string::npos) return true;
          }
          return false;
        });
        // Read after the hold, so a status set meanwhile applies to held posts too.
        response.status = status;
        response.set_content(status < 400 ? R"({"status":"accepted"})" : R"({"error":"refused"})",
                             "application/json");
      });
  loopback.Start();
}

VoteCaptureServer::~VoteCaptureServer() {
  {
    std::lock_guard lock(mutex);
    // Must precede Stop(), so that held handlers end their wait at once.
    stopping = true;
    changed.notify_all();
  }
  loopback.Stop();
}

std::string VoteCaptureServer::Url() const {
  return loopback.Url();
}

void VoteCaptureServer::AnswerWith(int value) {
  std::lock_guard lock(mutex);
  status = value;
}

void VoteCaptureServer::HoldAll() {
  std::lock_guard lock(mutex);
  holding = true;
  // Forgets earlier releases, which would otherwise let matching new posts straight through.
  released.clear();
}

void VoteCaptureServer::Release(const std::string& bodyFragment) {
  std::lock_guard lock(mutex);
  released.insert(bodyFragment);
  changed.notify_all();
}

std::vector<VoteCaptureServer::Post> VoteCaptureServer::Posts() const {
  std::lock_guard lock(mutex);
  return posts;
}

bool VoteCaptureServer::WaitPosts(std::size_t count, std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex);
  // Counts posts since construction, and gives false on timeout.
  return changed.wait_for(lock, bound, [&] { return posts.size() >= count; });
}

}  // namespace touchline::testing
