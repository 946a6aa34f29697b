#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace touchline::server {

// The face-paint bundles the file server offers, per platform folder: a manifest naming each
// bundle's content hash, and the bundle files, archives of generated splash pictures (a zip
// for "Android", a tar for "Linux", so that clients meet both formats). Built on first
// request and kept.
class BundleCatalog {
 public:
  static constexpr const char* FacePaintBundle = "facepaintbundle";
  static const std::vector<std::string>& PlatformFolders();

  // The manifest of `platform`; nullopt for a folder that is not offered.
  std::optional<std::string> Manifest(std::string_view platform);
  // The bundle file; nullptr for an unknown platform or bundle.
  std::shared_ptr<const std::string> Bundle(std::string_view platform, std::string_view name);

 private:
  struct Folder {
    std::string manifest;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> bundles;
  };
  const Folder* Find(std::string_view platform);

  std::mutex mutex;
  std::map<std::string, Folder, std::less<>> folders;
};

}  // namespace touchline::server
