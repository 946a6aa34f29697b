/*
 * Serves test bundles over HTTP from a map of paths to answers, and builds the archives and
 * pictures that go into them. Tests change the answers while server threads read them, so the map
 * and the request counts share one mutex. Publish combines the pieces: it hashes the bundle,
 * writes a manifest that lists the hash, and serves both under the platform's folder.
 */
#include "tests/facepaint/BundleServer.h"

#include <gtest/gtest.h>

#include "platform/bundles/BundleHash.h"
#include "platform/render/PngCodec.h"

namespace touchline::testing {

BundleServer::BundleServer() {
  // One answer per connection, so that stopping never waits for an idle client.
  loopback.Server().set_keep_alive_max_count(1);
  loopback.Server().Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    // Counted before the lookup, so requests that end in 404 are included and a test can see which
    // wrong path was asked for.
    ++requests[request.path];
    auto found = answers.find(request.path);
    if (found == answers.end()) {
      response.status = 404;
      response.set_content("not here", "text/plain");
      return;
    }
    response.status = found->second.status;
    response.set_content(found->second.body, "application/octet-stream");
  });
}

void BundleServer::Serve(const std::string& path, std::string body, int status) {
  std::lock_guard lock(mutex);
  // An earlier answer for the path is replaced, while its request count carries on.
  answers[path] = {status, std::move(body)};
}

void BundleServer::Remove(const std::string& path) {
  std::lock_guard lock(mutex);
  answers.erase(path);
}

void BundleServer::Publish(const std::string& bundle, std::optional<std::string> listedHash,
                           const std::string& platform) {
  // Passing a hash that is not the bundle's own creates a mismatch between manifest and download.
  const std::string hash = listedHash.value_or(platform::BundleHash::Of(bundle)->ToHex());
  // Publish takes no lock itself: each Serve call locks the mutex, and a std::mutex must not be
  // locked twice by one thread.
  Serve(ManifestPath(platform),
        R"({"bundles":[{"name":"facepaintbundle","hash":")" + hash + "\"}]}");
  Serve(BundlePath(platform), bundle);
}

int BundleServer::Requests(const std::string& path) const {
  std::lock_guard lock(mutex);
  auto found = requests.find(path);
  // A path that was not requested counts as 0 and gets no entry in the map.
  return found == requests.end() ? 0 : found->second;
}

std::string MakeArchive(const std::vector<platform::BundleArchiveEntry>& entries,
                        platform::BundleArchiveFormat format) {
  std::string error;
  std::optional<std::string> archive = platform::WriteBundleArchive(entries, format, &error);
  // A failed write marks the test as failed but does not stop it; the caller then goes on with an
  // empty archive.
  EXPECT_TRUE(archive) << error;
  return archive.value_or("");
}

std::string MakePicture(int width, int height) {
  platform::Texture2D texture(width, height);
  const std::vector<std::uint8_t> png = platform::EncodePng(texture);
  return {png.begin(), png.end()};
}

std::string MakeFacePaintBundle(const std::string& extraFile) {
  std::vector<platform::BundleArchiveEntry> entries{
      {"assets/images/splash/tablet_splash.png", MakePicture(30, 40)},
      {"assets/images/splash/mobile_splash.png", MakePicture(27, 48)},
  };
  // The extra file changes the archive's bytes and so its hash, which gives a second version with
  // the same splashes.
  if (!extraFile.empty()) entries.push_back({extraFile, "extra"});
  return MakeArchive(entries);
}

}  // namespace touchline::testing
