#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/bundles/BundleArchiveWriter.h"
#include "tests/net/LoopbackServer.h"

namespace touchline::testing {

// A file server on loopback whose bundles and manifests a test sets and changes, and that
// counts the requests for each path.
class BundleServer {
 public:
  BundleServer();

  bool Start() { return loopback.Start(); }
  // The base a host writes under facepaint_url, with its trailing "/".
  std::string Base() const { return loopback.Url("/bundles/"); }
  std::string Url(const std::string& path) const { return loopback.Url(path); }

  // Answers GET `path` with `body` (and `status`).
  void Serve(const std::string& path, std::string body, int status = 200);
  void Remove(const std::string& path);
  // Puts `bundle` at "<Platform>/facepaintbundle" and a manifest naming `listedHash` (the
  // bundle's own hash unless given) for it.
  void Publish(const std::string& bundle, std::optional<std::string> listedHash = std::nullopt,
               const std::string& platform = "Linux");

  int Requests(const std::string& path) const;
  static std::string BundlePath(const std::string& platform = "Linux") {
    return "/bundles/" + platform + "/facepaintbundle";
  }
  static std::string ManifestPath(const std::string& platform = "Linux") {
    return "/bundles/" + platform + "/" + platform + ".manifest.json";
  }

 private:
  struct Answer {
    int status;
    std::string body;
  };
  LoopbackServer loopback;
  mutable std::mutex mutex;
  std::map<std::string, Answer> answers;
  std::map<std::string, int> requests;
};

// An archive of `entries`; fails the test if it cannot be written.
std::string MakeArchive(const std::vector<platform::BundleArchiveEntry>& entries,
                        platform::BundleArchiveFormat format = platform::BundleArchiveFormat::Tar);
// A PNG of `width` x `height`.
std::string MakePicture(int width, int height);
// The face-paint bundle with both splash pictures: tablet 30 x 40, mobile 27 x 48.
std::string MakeFacePaintBundle(const std::string& extraFile = "");

}  // namespace touchline::testing
