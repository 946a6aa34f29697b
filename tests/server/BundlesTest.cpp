/*
 * Downloads the manifest and the bundle of a platform folder and checks them the way a client
 * would use them: the hash in the manifest must be that of the bytes served, the bytes must carry
 * the mark of the platform's archive format, and the archive must open and yield splash pictures
 * of the right size. The parameterised tests run once per folder; the last test covers paths that
 * must not be found.
 */
#include "platform/bundles/AssetBundle.h"
#include "platform/bundles/BundleArchive.h"
#include "platform/bundles/BundleHash.h"
#include "platform/ui/Sprite.h"
#include "tests/server/ServerTestSupport.h"

namespace touchline::server::testing {
namespace {

// platform names both the folder and the manifest file inside it.
struct Folder {
  const char* platform;
  const char* signature;  // how the archive format starts
  // Offset of the signature: 0 for ZIP, 257 for tar, whose "ustar" mark sits inside the first
  // header block.
  std::size_t signatureAt;
};

class BundlesTest : public ServerTest, public ::testing::WithParamInterface<Folder> {
 public:
  std::string Base() const { return "/files/bundles/" + std::string(GetParam().platform) + "/"; }
};

TEST_P(BundlesTest, TheManifestNamesTheHashOfTheBundleServed) {
  const std::string platform = GetParam().platform;
  nlohmann::json manifest = GetJson(Base() + platform + ".manifest.json");
  ASSERT_EQ(manifest["bundles"].size(), 1u);
  EXPECT_EQ(manifest["bundles"][0]["name"], "facepaintbundle");

  auto bundle = Client().Get(Base() + "facepaintbundle");
  ASSERT_TRUE(bundle);
  ASSERT_EQ(bundle->status, 200);
  EXPECT_EQ(manifest["bundles"][0]["hash"], platform::BundleHash::Of(bundle->body)->ToHex());
  EXPECT_EQ(bundle->body.compare(GetParam().signatureAt, std::strlen(GetParam().signature),
                                 GetParam().signature),
            0);
  // A second download must give the same bytes, or the hash in a manifest fetched earlier would no
  // longer fit.
  EXPECT_EQ(Client().Get(Base() + "facepaintbundle")->body, bundle->body) << "stable bytes";

  std::string error;
  std::optional<platform::BundleFiles> files =
      platform::ReadBundleArchive(bundle->body, {}, &error);
  ASSERT_TRUE(files) << error;
  // Takes the contents over by move, so files is not to be read after this.
  platform::AssetBundle read("facepaintbundle", {}, std::move(*files));
  const struct {
    const char* path;
    int width, height;
  } splashes[] = {{"assets/images/splash/tablet_splash.png", 768, 1024},
                  {"assets/images/splash/mobile_splash.png", 540, 960}};
  for (const auto& splash : splashes) {
    auto sprite = read.LoadSprite(splash.path);
    ASSERT_NE(sprite, nullptr) << splash.path;
    EXPECT_EQ(sprite->Texture()->Width(), splash.width);
    EXPECT_EQ(sprite->Texture()->Height(), splash.height);
  }
}

TEST_P(BundlesTest, FaultsApplyToTheBundlePaths) {
  server->SetFault(Base() + "facepaintbundle", {FaultKind::Status, 503});
  EXPECT_EQ(Client().Get(Base() + "facepaintbundle")->status, 503);
  EXPECT_EQ(Client().Get(Base() + GetParam().platform + ".manifest.json")->status, 200);
}

INSTANTIATE_TEST_SUITE_P(PlatformFolders, BundlesTest,
                         ::testing::Values(Folder{"Android", "PK\x03\x04", 0},
                                           Folder{"Linux", "ustar", 257}),
                         [](const auto& each) { return std::string(each.param.platform); });

// Uses the plain fixture and so runs once, since it looks at both folders itself.
TEST_F(ServerTest, UnknownBundleFoldersAndNamesAreNotFound) {
  // The last path would lead back to a real bundle if the ".." were resolved, and it must be
  // refused all the same.
  for (const char* path :
       {"/files/bundles/iOS/iOS.manifest.json", "/files/bundles/Android/Linux.manifest.json",
        "/files/bundles/Linux/otherbundle", "/files/bundlesLinux/Linux.manifest.json",
        "/files/bundles/Linux/../Linux/facepaintbundle"}) {
    auto result = Client().Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 404) << path;
  }
  EXPECT_NE(platform::BundleHash::Of(Client().Get("/files/bundles/Linux/facepaintbundle")->body),
            platform::BundleHash::Of(Client().Get("/files/bundles/Android/facepaintbundle")->body));
}

}  // namespace
}  // namespace touchline::server::testing
