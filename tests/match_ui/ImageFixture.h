#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "module/match/data/Config.h"
#include "module/match/ui/FallbackPictures.h"
#include "module/match/ui/ImageDownloader.h"
#include "module/match/ui/ServerLoadImage.h"
#include "platform/runtime/Object.h"
#include "platform/ui/RawImage.h"
#include "server/ReferenceServer.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {

// One reference server on loopback for the whole suite; it outlives every test's runtime so
// that pooled connections close before it stops.
class ImageServer {
 protected:
  static void StartServer() {
    folder = std::make_unique<TempFolder>();
    server::ServerOptions options;
    options.dataDir = folder->Path() / "data";
    std::string error;
    server = server::ReferenceServer::Start(options, &error);
    ASSERT_NE(server, nullptr) << error;
  }
  static void StopServer() {
    server.reset();
    folder.reset();
  }

  // A picture the server offers, by its path below img/.
  static std::string Picture(const std::string& path) {
    return server->FilesUrl() + "/img/" + path;
  }
  static std::string PicturePath(const std::string& path) { return "/files/img/" + path; }

  static inline std::unique_ptr<server::ReferenceServer> server;
  static inline std::unique_ptr<TempFolder> folder;
};

// A match-game scene with its configuration and downloader, started, and helpers to make
// image components and run requests the way callers do: on a component of their own.
class ImageFixture : public RuntimeFixture, public ImageServer {
 protected:
  static void SetUpTestSuite() { StartServer(); }
  static void TearDownTestSuite() { StopServer(); }

  platform::Object& scene = Make("MatchGame");
  Config& config = scene.AddComponent<Config>();
  ImageDownloader& downloader = scene.AddComponent<ImageDownloader>();
  platform::Component& caller = Make("Caller").AddComponent<platform::Component>();
  int announced = 0;

  void SetUp() override {
    server->ClearFaults();
    downloader.ImageDownloadingDone.Subscribe(scene, [this](const std::string&) { ++announced; });
    Tick();
  }

  PictureLookup& Lookup() { return ImageDownloader::UltimateHeadshotLookup(runtime); }

  platform::TaskId Request(std::optional<std::string> url) {
    return caller.StartTask(downloader.GetTexture2DFromURL(std::move(url)));
  }
  bool Finished(platform::TaskId id) { return !runtime.GetTasks().IsRunning(id); }
  // Runs the request to its end, real I/O included.
  void Fetch(std::optional<std::string> url) {
    const platform::TaskId id = Request(std::move(url));
    ASSERT_TRUE(RunUntil([&] { return Finished(id); }));
  }

  // An image component holding a texture of the scene's, started.
  ServerLoadImage& MakeImage(std::string name, bool offline = true) {
    auto& object = Make(std::move(name));
    object.AddComponent<platform::RawImage>().SetTexture(sceneTexture);
    auto& image = object.AddComponent<ServerLoadImage>();
    image.offlineMode = offline;
    SetBuiltInFallbacks(image);
    Tick();
    return image;
  }
  static std::shared_ptr<platform::Texture2D> Shown(const ServerLoadImage& image) {
    const auto* raw = image.GetComponent<platform::RawImage>();
    return raw != nullptr ? raw->Texture() : nullptr;
  }

  std::shared_ptr<platform::Texture2D> sceneTexture = std::make_shared<platform::Texture2D>(1, 1);
};

}  // namespace touchline::testing
