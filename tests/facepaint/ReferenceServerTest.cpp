/*
 * Runs the face-paint loader end to end against a live reference server that works on a temporary
 * data folder. The server and its folder are static and last for a whole suite, while each test
 * clears the faults, points the module at the server's bundle URL, adjusts host, screen or fault,
 * and only then opens the loader. Successful runs must end in the content scene with the folder
 * and splash size that suit the device. Runs with a fault must stay in the loader scene, show the
 * connection message and leave the cache without content.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/bundles/AssetBundle.h"
#include "platform/host/HostConnection.h"
#include "platform/host/RecordingHostBridge.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Sprite.h"
#include "server/ReferenceServer.h"
#include "tests/facepaint/FacePaintFixture.h"

namespace touchline::testing {
namespace {

// The loader against the reference server, which builds the bundles itself.
class ReferenceBundles : public FacePaintFixture {
 protected:
  // ReferenceFaults inherits this, so each of the two suites starts its own server in the same
  // static members, one after the other.
  static void SetUpTestSuite() {
    serverFolder = std::make_unique<TempFolder>();
    server::ServerOptions options;
    options.dataDir = serverFolder->Path() / "data";
    std::string error;
    server = server::ReferenceServer::Start(options, &error);
    ASSERT_NE(server, nullptr) << error;
  }
  static void TearDownTestSuite() {
    // The server goes first because its data directory lies inside the temporary folder.
    server.reset();
    serverFolder.reset();
  }
  void SetUp() override {
    // The server outlives a single test, so a fault set by one would otherwise carry over into the
    // next.
    server->ClearFaults();
    SetUpModule(server->BundlesUrl());
  }

  static inline std::unique_ptr<server::ReferenceServer> server;
  static inline std::unique_ptr<TempFolder> serverFolder;
};

TEST_F(ReferenceBundles, TheDesktopLoadsTheLinuxFolder) {
  OpenLoader();
  ASSERT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintContent);
  EXPECT_TRUE(logged.Contains("Linux/Linux.manifest.json"));
  ASSERT_NE(Manager()->_splash, nullptr);
  EXPECT_EQ(Manager()->_splash->Texture()->Width(), 540);
  EXPECT_EQ(Manager()->_splash->Texture()->Height(), 960);
}

TEST_F(ReferenceBundles, ThePhoneLoadsTheAndroidFolder) {
  // Bridge and screen must be in place before OpenLoader, since the run below is expected to pick
  // the Android folder.
  runtime.GetContext().Get<platform::HostConnection>().bridge =
      std::make_shared<platform::RecordingHostBridge>();
  runtime.GetScreen() = {1536, 2048};
  OpenLoader();
  ASSERT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintContent);
  EXPECT_TRUE(logged.Contains("Android/Android.manifest.json"));
  EXPECT_TRUE(logged.Contains("/Android/facepaintbundle"));
  ASSERT_NE(Manager()->_splash, nullptr);
  EXPECT_EQ(Manager()->_splash->Texture()->Width(), 768);
  EXPECT_EQ(Manager()->_splash->Texture()->Height(), 1024);
}

struct InjectedFault {
  // Becomes the suffix of the test name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  const char* path;
  server::Fault fault;
  // True for the manifest faults and false for the bundle faults, though the status text is the
  // same for both.
  bool warningShown;
};

class ReferenceFaults : public ReferenceBundles,
                        public ::testing::WithParamInterface<InjectedFault> {};

TEST_P(ReferenceFaults, ReachTheLoaderAsTheConnectionMessage) {
  server->SetFault(GetParam().path, GetParam().fault);
  OpenLoader();
  EXPECT_EQ(runtime.ActiveSceneIndex(), scenes::FacePaintLoader);
  EXPECT_EQ(Status(), GameManager::ConnectionText);
  EXPECT_EQ(WarningShown(), GetParam().warningShown);
  // Either a missing or an empty folder passes. The existence check comes first because is_empty
  // throws on a path that does not exist.
  EXPECT_FALSE(std::filesystem::exists(CacheFolder() / "v1") &&
               !std::filesystem::is_empty(CacheFolder() / "v1"))
      << "nothing cut short is cached";
}

constexpr const char* ManifestPath = "/files/bundles/Linux/Linux.manifest.json";
constexpr const char* BundlePath = "/files/bundles/Linux/facepaintbundle";

INSTANTIATE_TEST_SUITE_P(
    Faults, ReferenceFaults,
    ::testing::Values(
        InjectedFault{"ManifestUnavailable", ManifestPath, {server::FaultKind::Status, 503}, true},
        InjectedFault{"ManifestMalformed", ManifestPath, {server::FaultKind::Malformed}, true},
        InjectedFault{"BundleTruncated", BundlePath, {server::FaultKind::Truncate}, false},
        InjectedFault{"BundleDropped", BundlePath, {server::FaultKind::Drop}, false},
        InjectedFault{"BundleUnavailable", BundlePath, {server::FaultKind::Status, 500}, false}),
    [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace touchline::testing
