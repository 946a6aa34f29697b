/*
 * Answers HTTP requests from a table of bodies that tests fill through Serve, and counts the
 * requests for each path. The handler runs on the server's own threads, so the table and the
 * counts are used only under the mutex. Both are static and outlive a single test, while the cache
 * folder is new for each one.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/MediaSettings.h"
#include "tests/net/LoopbackServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {

// A run whose media cache lives in a temporary folder, and a loopback server that answers each
// path with the body a test gives it and counts the requests.
class MediaFixture : public RuntimeFixture {
 protected:
  static void SetUpTestSuite() {
    files = std::make_unique<LoopbackServer>();
    files->Server().Get(R"(/(.*))", [](const httplib::Request& request, httplib::Response& out) {
      std::lock_guard lock(mutex);
      // Counted before the lookup, so requests answered with 404 count as well.
      ++requests[request.path];
      auto found = bodies.find(request.path);
      if (found == bodies.end()) {
        out.status = 404;
        return;
      }
      out.set_content(found->second, "video/mp4");
    });
    ASSERT_TRUE(files->Start());
  }
  static void TearDownTestSuite() { files.reset(); }

  TempFolder cache;

  void SetUp() override {
    runtime.GetContext().Get<platform::MediaSettings>().cacheFolder = cache.Path();
  }

  // Serving a path again replaces its body and starts its count from 0.
  static std::string Serve(const std::string& path, std::string body) {
    std::lock_guard lock(mutex);
    bodies[path] = std::move(body);
    requests[path] = 0;
    return files->Url(path);
  }
  // Gives a URL without registering a body, so the server answers 404 unless the path was served
  // before.
  static std::string Missing(const std::string& path) { return files->Url(path); }
  static int Requests(const std::string& path) {
    std::lock_guard lock(mutex);
    return requests[path];
  }

 private:
  static inline std::unique_ptr<LoopbackServer> files;
  static inline std::mutex mutex;
  static inline std::map<std::string, std::string> bodies;
  static inline std::map<std::string, int> requests;
};

}  // namespace touchline::testing
