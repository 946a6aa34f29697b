// The data components against the reference server on loopback: real HTTP, real signatures,
// the save store across runs of the module.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/net/HttpClient.h"
#include "platform/render/PictureBudget.h"
#include "platform/render/PngCodec.h"
#include "server/ReferenceServer.h"
#include "tests/match_data/ServedDataFixture.h"

namespace touchline {
namespace {

using testing::FanEmail;
using testing::HistoryPath;

// Plays whole runs of the module over HTTP and checks them against the server's record of
// requests, the save store and the log. A test sets faults, identity or settings, calls StartScene
// and waits with Await until the counts it needs are reached. Restart drops the scene and the
// run-wide state but keeps the stores, so StartScene must follow it. The feed and history counters
// begin again with each run, while the server's request counts carry on, which is why later runs
// compare against earlier totals.
class LoopbackTest : public testing::ServedDataFixture {
 protected:
  // Every image URL the last feed names, as the dispatcher requests them.
  std::set<std::string> NamedImages() const {
    // The icon for several winners comes from the settings and is requested whatever the feed
    // holds. The set folds repeated URLs into one.
    std::set<std::string> urls{settings.multipleWinnersIconUrl};
    // Builds a logo address from a team code in lower case: "ABC" gives the prefix followed by
    // "abc_dark.png". The cast to unsigned char is needed because std::tolower is undefined for
    // negative values.
    const auto logo = [&](std::string code) {
      for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return settings.logoPrefix + code + "_dark.png";
    };
    for (const targets& target : dispatcher->response->targets) {
      for (const responses& answer : target.responses) {
        // An answer without a player name has no headshot to request, so its image address is left
        // out.
        if (!answer.metaData.playerName.empty()) urls.insert(answer.metaData.playerImage);
      }
      urls.insert(logo(target.metaData.awayTeam));
      urls.insert(logo(target.metaData.homeTeam));
    }
    return urls;
  }
};

TEST_F(LoopbackTest, StartupRunsFromConfigurationToFeedAndAsksForHistoryAfterTheNetworkFeed) {
  StartScene();
  std::vector<std::string> order;
  config->ConfigReady.Subscribe(*scene, [&] { order.push_back("config"); });
  dispatcher->TargetDataModelReceived.Subscribe(*scene,
                                                [&](const auto&) { order.push_back("feed"); });
  dispatcher->UserHistoryModelReceived.Subscribe(*scene,
                                                 [&](const auto&) { order.push_back("history"); });
  // Starting at -1 makes the check for 0 fail if the callback does not run at all.
  int historyRequestsAtFeed = -1;
  fetcher->MessageReceived.Subscribe(*scene, [&](const std::string&) {
    historyRequestsAtFeed = Served("GET " + std::string(HistoryPath));
  });
  ASSERT_TRUE(Await([&] { return histories == 1; }));
  // Comparing the whole list also proves that each step came exactly once.
  EXPECT_EQ(order, (std::vector<std::string>{"config", "feed", "history"}));
  EXPECT_EQ(historyRequestsAtFeed, 0);
  ASSERT_TRUE(dispatcher->response);
  EXPECT_FALSE(dispatcher->response->targets.empty());
  EXPECT_TRUE(saves->Exists("targets"));
  EXPECT_TRUE(saves->Exists(FanEmail));

  // The next run shows the saved feed and history at once; the replay asks for nothing, the
  // network feed asks for the history again.
  server->SetFault("/files/targets.json",
                   server::Fault{server::FaultKind::Delay, 503, std::chrono::milliseconds(500)});
  // The half-second delay set above keeps the network feed back, so the saved documents have time
  // to appear first.
  Restart();
  StartScene();
  int feedsBeforeNetwork = -1;
  int historiesBeforeNetwork = -1;
  // The server's count survives the restart, so the second run is measured from this baseline.
  const int historyRequestsBefore = Served("GET " + std::string(HistoryPath));
  int historyRequestsAtNetworkFeed = -1;
  fetcher->MessageReceived.Subscribe(*scene, [&](const std::string&) {
    feedsBeforeNetwork = feeds;
    historiesBeforeNetwork = histories;
    historyRequestsAtNetworkFeed = Served("GET " + std::string(HistoryPath));
  });
  // Two histories are due in this run: the saved one, then the one the network feed asks for.
  ASSERT_TRUE(Await([&] { return networkFeeds == 1 && histories == 2; }));
  EXPECT_EQ(feedsBeforeNetwork, 1);
  EXPECT_EQ(historiesBeforeNetwork, 1);
  EXPECT_EQ(historyRequestsAtNetworkFeed, historyRequestsBefore);
  EXPECT_EQ(Served("GET " + std::string(HistoryPath)), historyRequestsBefore + 1);
}

struct Identity {
  const char* name;
  const char* email;
  const char* vornId;
};

class SignedRequestTest : public LoopbackTest, public ::testing::WithParamInterface<Identity> {};

TEST_P(SignedRequestTest, ServerAcceptsHistoryScorePrizeAndSharingAsSigned) {
  const Identity& user = GetParam();
  SetIdentity("Fan", user.email, user.vornId);
  StartScene();
  // The feed must be in before the prize request below, which takes its target name from the
  // dispatcher's response.
  ASSERT_TRUE(Await([&] { return feeds == 1 && Served("GET " + std::string(HistoryPath)) == 1; }));
  fetcher->FetchUserScore.Raise();
  fetcher->GetUserPrizes.Raise(dispatcher->response->targets.at(0).targetName);
  ASSERT_TRUE(Await([&] {
    return Served("GET /game/argame2/marrowind/score") == 1 &&
           Served("GET /game/argame2/marrowind/prizes") == 1;
  }));
  // The status filter is the point here: a 200 means the server accepted the signature for this
  // identity.
  EXPECT_EQ(Served("GET /game/argame2/marrowind/history", "200"), 1);
  EXPECT_EQ(Served("GET /game/argame2/marrowind/score", "200"), 1);
  EXPECT_EQ(Served("GET /game/argame2/marrowind/prizes", "200"), 1);

  permission->PostUserPrefrenceToServer(true);
  // SharingChoice is an optional, and an empty one does not equal true, so this waits until the
  // choice is stored. The soccer call then sends the opposite value, so its arrival can be told
  // from the first.
  ASSERT_TRUE(Await([&] { return server->SharingChoice(user.email) == true; }));
  permission->SoccerPostUserPrefrenceToServer(false);
  ASSERT_TRUE(Await([&] { return server->SharingChoice(user.email) == false; }));
  EXPECT_TRUE(logged.Contains("Soccer User Pref"));
  // Each of the two posts starts one worker thread.
  EXPECT_EQ(runtime.GetWorkerThreads().Started(), 2u);
}

// These values break a request that is signed or sent without proper escaping. A bare & or # would
// split or end the query, and a + could be read as a space. The literal "%41" and "%2F" must
// arrive as written, not decoded to "A" and "/". The \xC3 pairs are accented letters in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Identities, SignedRequestTest,
    ::testing::Values(Identity{"plain", "fan@example.com", "vorn-1"},
                      Identity{"queryDelimiters", "a&b=c#d e+f@x.com", "v&1=2#3 4+5"},
                      Identity{"percentAndNonAscii", "j\xC3\xA9r\xC3\xB4me%41@ex\xC3\xA4mple.com",
                               "%2Fv\xC3\xA9"}),
    [](const auto& each) { return std::string(each.param.name); });

TEST_F(LoopbackTest, TwoQuickSharingAnswersBothReachTheServer) {
  StartScene();
  // The components start on this frame, before the permission component is used.
  Tick();
  permission->PostUserPrefrenceToServer(true);
  permission->PostUserPrefrenceToServer(false);
  ASSERT_TRUE(Await([&] { return Served("POST /game/argame2/marrowind/visibility", "200") == 2; }));
  // Either answer may be the one that stays, so the test asks only that some choice was stored.
  EXPECT_TRUE(server->SharingChoice(FanEmail).has_value());
}

TEST_F(LoopbackTest, UserMarkedNotDefinedStartsNoSharingThread) {
  SetIdentity("Fan", "EmailIsNotDefined", "vorn-1");
  StartScene();
  Tick();
  permission->PostUserPrefrenceToServer(true);
  // The count can be read at once, with no waiting, because it concerns threads started and not
  // requests answered.
  EXPECT_EQ(runtime.GetWorkerThreads().Started(), 0u);
  EXPECT_FALSE(server->SharingChoice("EmailIsNotDefined").has_value());
}

TEST_F(LoopbackTest, EachImageIsFetchedOnceHoweverManyTargetsNameIt) {
  StartScene();
  int ready = 0;
  dispatcher->ImageReady.Subscribe(*scene, [&](const std::string&) { ++ready; });
  ASSERT_TRUE(Await([&] { return ImagesSettled(); }));
  // The second feed names the same images again, which must cause neither new downloads nor new
  // ImageReady signals.
  fetcher->RefreshData();
  ASSERT_TRUE(Await([&] { return feeds == 2 && ImagesSettled(); }));

  const std::set<std::string> named = NamedImages();
  // Counts two logos for each target and one image for each answer: a target with three answers
  // adds 5.
  std::size_t namings = 0;
  for (const targets& target : dispatcher->response->targets)
    namings += 2 + target.responses.size();
  // Without repeated names in the feed, the single downloads checked below would prove nothing.
  ASSERT_LT(named.size(), namings) << "the feed should name some images more than once";
  const auto& lookup = DataDispatcher::UltimateHeadshotLookup(runtime);
  EXPECT_EQ(lookup.size(), named.size());
  EXPECT_EQ(static_cast<std::size_t>(ready), named.size());
  const std::string files = server->FilesUrl();
  for (const std::string& url : named) {
    ASSERT_TRUE(lookup.contains(url)) << url;
    EXPECT_EQ(lookup.at(url)->wrapMode, platform::TextureWrapMode::Clamp);
    // Cuts the server's base off the URL to get the request path. The space after it ends the
    // path, so a longer path with the same beginning is not counted.
    EXPECT_EQ(Served("GET /files" + url.substr(files.size()) + " "), 1) << url;
    EXPECT_TRUE(saves->Exists("headshots/" + url)) << url;
  }
}

TEST_F(LoopbackTest, SavedImagesServeTheNextRunUntilTheCacheTagChanges) {
  // A saved picture that no feed names. Nothing downloads it again, so its presence tells whether
  // the cache has been emptied.
  saves->SaveString("headshots/https://old.invalid/a.png", "old");
  StartScene();
  ASSERT_TRUE(Await([&] { return ImagesSettled(); }));
  EXPECT_EQ(saves->LoadString("crc"), "touchline-1");
  // The store held no tag before this run, and a first tag does not empty the cache.
  EXPECT_TRUE(saves->Exists("headshots/https://old.invalid/a.png"));
  const std::size_t images = DataDispatcher::UltimateHeadshotLookup(runtime).size();
  const int downloads = Served("GET /files/img/");
  // Guards the comparison in the next run, which zero downloads would satisfy trivially.
  ASSERT_GT(downloads, 0);

  // Same tag: every image comes from the save store.
  Restart();
  StartScene();
  ASSERT_TRUE(Await([&] { return ImagesSettled(); }));
  EXPECT_EQ(DataDispatcher::UltimateHeadshotLookup(runtime).size(), images);
  EXPECT_EQ(Served("GET /files/img/"), downloads);
  EXPECT_TRUE(saves->Exists("headshots/https://old.invalid/a.png"));

  // A new tag empties the cache: the images are downloaded again.
  StartServer(2);
  Restart();
  StartScene();
  ASSERT_TRUE(Await([&] { return ImagesSettled(); }));
  EXPECT_EQ(saves->LoadString("crc"), "touchline-2");
  EXPECT_FALSE(saves->Exists("headshots/https://old.invalid/a.png"));
  // Two in total over three runs: one in the first, none in the second, one after the tag changed.
  EXPECT_EQ(Served("GET /files/img/several-winners.png "), 2);
  EXPECT_TRUE(saves->Exists("headshots/" + settings.multipleWinnersIconUrl));
}

TEST_F(LoopbackTest, FailedImageIsNotRetriedInTheSameRun) {
  server->SetFault("/files/img/several-winners.png", server::Fault{server::FaultKind::Status, 503});
  StartScene();
  const std::string& icon = settings.multipleWinnersIconUrl;
  // A failed image stays in the set of current downloads, so the run is settled when the icon is
  // the one entry left, not when the set is empty. That entry lasts until the run-wide state is
  // cleared.
  const auto settled = [&] {
    const auto& downloading = DataDispatcher::CurrentlyDownloading(runtime);
    return feeds > 0 && downloading.size() == 1 && downloading.contains(icon) &&
           Served("GET /files/img/several-winners.png ") == 1;
  };
  ASSERT_TRUE(Await(settled));
  ASSERT_TRUE(Await([&] { return logged.Contains("image download failed"); }));
  fetcher->RefreshData();
  ASSERT_TRUE(Await([&] { return feeds == 2; }));
  // Leaves time for a second request to appear, should the refresh cause one.
  RunFor(0.5);
  EXPECT_EQ(Served("GET /files/img/several-winners.png "), 1);
  EXPECT_FALSE(DataDispatcher::UltimateHeadshotLookup(runtime).contains(icon));
  EXPECT_FALSE(saves->Exists("headshots/" + icon));

  // A new run tries again.
  server->ClearFaults();
  Restart();
  StartScene();
  ASSERT_TRUE(Await([&] { return ImagesSettled(); }));
  EXPECT_TRUE(DataDispatcher::UltimateHeadshotLookup(runtime).contains(icon));
}

// Decoded pictures stay within the run's picture budget. A picture the budget has no room for,
// or one far larger than a card shows it, is refused in one warning, and neither kept (so its
// card keeps its placeholder) nor saved nor fetched again this run.
TEST_F(LoopbackTest, PicturesBeyondTheBudgetOrFarLargerThanACardAreRefusedOnceEach) {
  auto& budget = runtime.GetContext().Get<platform::PictureBudget>();
  budget.SetLimit(400 * 1024);  // a few of the server's 128 x 128 headshots
  const std::string& icon = settings.multipleWinnersIconUrl;
  // The picture is planted in the cache. It has 2100 x 8 = 16,800 pixels, about as many as one 128
  // x 128 headshot (16,384), so it is its width and not its memory that gets it refused.
  saves->SaveBytes("headshots/" + icon, platform::EncodePng(platform::Texture2D(2100, 8)));
  StartScene();
  ASSERT_TRUE(Await([&] { return ImagesSettled(); }));
  fetcher->RefreshData();
  ASSERT_TRUE(Await([&] { return feeds == 2 && ImagesSettled(); }));
  RunFor(0.5);

  // Counts the log lines that refuse exactly this URL; each match adds 1. The ": " after the URL
  // keeps a longer one from matching.
  const auto refusals = [&](const std::string& url) {
    std::size_t said = 0;
    for (const auto& line : logged.Lines()) {
      said += line.message.starts_with("[DataDispatcher] refused the picture " + url + ": ");
    }
    return said;
  };
  EXPECT_EQ(refusals(icon), 1u);
  EXPECT_TRUE(logged.Contains("the picture is 2100x8, far beyond the 512 pixels it is shown at"));
  const auto& lookup = DataDispatcher::UltimateHeadshotLookup(runtime);
  EXPECT_FALSE(lookup.contains(icon));
  EXPECT_EQ(Served("GET /files/img/several-winners.png "), 0) << "refused from the cache";
  EXPECT_LE(budget.Held(), budget.Limit());
  const std::string files = server->FilesUrl();
  std::size_t refused = 0;
  for (const std::string& url : NamedImages()) {
    if (url == icon) continue;
    const std::size_t said = refusals(url);
    // A sum of 1 leaves two outcomes: kept with no warning, or refused in one warning and not
    // kept. Being lost silently gives 0, and a second warning gives 2.
    EXPECT_EQ(said + lookup.count(url), 1u) << url << ": kept or refused once";
    if (said == 0) continue;
    ++refused;
    EXPECT_EQ(Served("GET /files" + url.substr(files.size()) + " "), 1) << url;
    EXPECT_FALSE(saves->Exists("headshots/" + url)) << url;
  }
  // Makes sure the limit was really reached, so that the loop above did test refusals.
  EXPECT_GT(refused, 10u) << "the feed names far more than the budget holds";
}

TEST_F(LoopbackTest, ThePictureCacheKeepsToItsCapFromTheSettings) {
  // The cap is read from the context, so InstallContext has to copy it there before the scene
  // starts.
  settings.pictureCacheBytes = 20'000;
  InstallContext();
  StartScene();
  ASSERT_TRUE(Await([&] { return ImagesSettled(); }));
  std::size_t cached = 0;
  for (const std::string& key : saves->Keys("headshots")) cached += saves->LoadBytes(key)->size();
  EXPECT_LE(cached, 20'000u);
  // Fewer files than images shows that the cap took effect; the total alone would also pass if it
  // had not been reached.
  EXPECT_LT(saves->Keys("headshots").size(), NamedImages().size());
  EXPECT_EQ(DataDispatcher::UltimateHeadshotLookup(runtime).size(), NamedImages().size())
      << "the run keeps what it shows";
}

TEST_F(LoopbackTest, JunkFeedOrHistoryLeavesTheSavedDocumentsForTheNextRunWithoutNetwork) {
  StartScene();
  ASSERT_TRUE(Await([&] { return networkFeeds == 1 && histories == 1; }));
  const std::optional<std::string> goodFeed = saves->LoadString("targets");
  const std::optional<std::string> goodHistory = saves->LoadString(FanEmail);
  // Two empty optionals would compare equal below, so both documents must exist first.
  ASSERT_TRUE(goodFeed && goodHistory);

  // A 200 whose body is cut and ends in junk, for the feed and for the history.
  server->SetFault("/files/targets.json", server::Fault{server::FaultKind::Malformed});
  server->SetFault(HistoryPath, server::Fault{server::FaultKind::Malformed});
  Restart();
  StartScene();
  // The broken feed still counts as a network feed and is still followed by a history request, the
  // second one over both runs.
  ASSERT_TRUE(
      Await([&] { return networkFeeds == 1 && Served("GET " + std::string(HistoryPath)) == 2; }));
  // The server's record says only that the answer was sent; the log line shows that the client has
  // dealt with it.
  ASSERT_TRUE(Await([&] { return logged.Contains("the history is not a document"); }));
  EXPECT_TRUE(logged.Contains("the targets feed is not a document"));
  EXPECT_EQ(saves->LoadString("targets"), goodFeed);
  EXPECT_EQ(saves->LoadString(FanEmail), goodHistory);

  // No network: the saved feed and history are what the screens get.
  server->SetFault("/files/targets.json", server::Fault{server::FaultKind::Status, 503});
  Restart();
  StartScene();
  // Both counts come from the save store. The history fault is still set but does not matter,
  // because a replayed feed asks for no history.
  ASSERT_TRUE(Await([&] { return feeds == 1 && histories == 1; }));
  RunFor(0.5);
  EXPECT_FALSE(dispatcher->response->targets.empty());
  EXPECT_EQ(networkFeeds, 0);
}

TEST_F(LoopbackTest, StopAllRequestsLeaveAConfigurationRequestUnderWay) {
  server->SetFault("/files/config.json",
                   server::Fault{server::FaultKind::Delay, 503, std::chrono::milliseconds(400)});
  StartScene();
  int ready = 0;
  config->ConfigReady.Subscribe(*scene, [&] { ++ready; });
  // This frame starts the components, so the configuration request is under way before the signals
  // are raised. The 400 ms delay keeps it pending meanwhile.
  Tick();
  // Each of them stops every other request of the fetcher while the configuration is pending.
  fetcher->LeaderBoardData.Raise();
  fetcher->StartPots.Raise();
  fetcher->StartGots.Raise();
  fetcher->StartMoTM.Raise();
  ASSERT_TRUE(Await([&] { return ready == 1; }));
  // Exactly one request with status 200 means that the configuration was neither cut off nor asked
  // for twice. The delay fault leaves the answer itself intact, despite the 503 in its fields.
  EXPECT_EQ(Served("GET /files/config.json", "200"), 1);
}

}  // namespace
}  // namespace touchline
