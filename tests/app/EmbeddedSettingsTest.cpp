/*
 * Starts a reference server on a temporary folder, derives Settings from its root URL and fetches
 * the URLs listed from them, expecting 200 for each.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "module/common/Settings.h"
#include "server/ReferenceServer.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {
namespace {

// The embedded default must point at what the reference server really serves.
TEST(EmbeddedSettings, EveryUrlOfTheServerRootIsServed) {
  TempFolder folder;
  server::ServerOptions options;
  options.dataDir = folder.Path();
  std::string error;
  auto reference = server::ReferenceServer::Start(options, &error);
  ASSERT_TRUE(reference) << error;
  const Settings settings = Settings::ForServerRoot(reference->RootUrl());
  httplib::Client client(reference->RootUrl());
  const std::string root = reference->RootUrl();
  for (const std::string& url :
       {settings.configUrl, settings.portalConfigUrl, settings.portalAmbienceUrl,
        settings.targetsFeedUrl,
        settings.goalOfTheSeasonFeedUrl, settings.loadingPlaceholderUrl,
        settings.headshotPlaceholderUrl, settings.multipleWinnersIconUrl,
        settings.logoPrefix + "hrb_dark.png", settings.sponsorLinkUrl,
        settings.seasonBackgroundUrl, settings.seasonInstructionsUrl,
        settings.seasonServerUrl + "/argame2/brindles/questions?v=2"}) {
    // The client is given a path, so the root is cut off below; that is only right if the URL
    // begins with the root. rfind with position 0 looks for it nowhere else.
    ASSERT_EQ(url.rfind(root, 0), 0u) << url;
    const auto response = client.Get(url.substr(root.size()));
    // No answer at all ends the test, as there is no status to read; a wrong status lets the
    // remaining URLs be tried.
    ASSERT_TRUE(response) << url;
    EXPECT_EQ(response->status, 200) << url;
  }
  reference->Stop();
}

}  // namespace
}  // namespace touchline::testing
