/*
 * Asks the servers for the configuration, the feeds, the leaderboards and the user's score,
 * history and prizes, and passes the bodies on unparsed through events. Awake wires the trigger
 * events and fills the URLs from the settings; Start requests the configuration, and OnConfigReady
 * swaps in its endpoints, shows saved data, starts the targets feed and sets the refresh timer.
 * Requests run as tasks whose ids Track keeps, so that a new screen's request can stop the older
 * ones and a refresh can see what is still under way. Replies pass Readable before an arrival
 * method saves or raises them. The dispatcher supplies the user's identity and must hold it before
 * a signed request can go out.
 */
#include "module/match/data/DataFetcher.h"

#include <utility>

#include "module/common/ImageCache.h"
#include "module/common/RequestSignature.h"
#include "module/common/Settings.h"
#include "module/common/UnixSeconds.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataDispatcher.h"
#include "module/match/data/FeedRefreshInterval.h"
#include "platform/json/JsonDocumentCheck.h"
#include "platform/json/JsonParser.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlQuery.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"

namespace touchline {

namespace {

constexpr const char* ConfigUrlKey = "config_url";
// Scheduling and cancelling use the same name, which is how ScheduleRefreshes finds the timer it
// has to replace.
constexpr const char* RefreshCall = "RefreshFeed";
// Score, history and prize bodies this short ("{}", "[]") mean "no data".
constexpr std::size_t NoDataLength = 2;

// Only the length counts: "{}" has 2 bytes and fails, "[1]" has 3 and passes, and an empty body
// fails as well.
bool HasData(const std::string& body) {
  return body.size() > NoDataLength;
}

// The history is saved under the user's e-mail; an address that names one of the store's own
// entries (the feed, the cache tag, the image folder) must not overwrite it.
bool IsOwnEntry(std::string_view key) {
  const std::string_view folder = DataDispatcher::HeadshotsFolder;
  // The folder matches only as a whole path part: the folder name itself or the name followed by
  // '/'. A key that merely begins with the same letters stays usable. The size comparison comes
  // first, so the index after it is within the key. An empty key is refused too, which covers a
  // user whose e-mail is not set.
  return key.empty() || key == DataFetcher::TargetsKey || key == ImageCache::VersionKey ||
         (key.starts_with(folder) && (key.size() == folder.size() || key[folder.size()] == '/'));
}

}  // namespace

void DataFetcher::Awake() {
  // Subscribing with this component as owner and a member pointer lets seven events without
  // arguments share one form; GetUserPrizes carries a target name and is subscribed apart.
  const auto subscribe = [this](platform::Event<>& event, void (DataFetcher::*operation)()) {
    event.Subscribe(*this, [this, operation] { (this->*operation)(); });
  };
  subscribe(StartMoTM, &DataFetcher::OnStartMoTM);
  subscribe(GetCongif, &DataFetcher::OnGetConfig);
  subscribe(StartPots, &DataFetcher::OnStartPots);
  subscribe(LeaderBoardData, &DataFetcher::OnLeaderboardData);
  subscribe(SoccerLeaderBoardData, &DataFetcher::OnSoccerLeaderboardData);
  subscribe(StartGots, &DataFetcher::OnStartGots);
  subscribe(FetchUserScore, &DataFetcher::GetUserScore);
  GetUserPrizes.Subscribe(*this,
                          [this](const std::string& targetName) { OnGetUserPrizes(targetName); });

  platform::Runtime& runtime = GetRuntime();
  const Settings& settings = runtime.GetContext().Get<Settings>();
  const auto& preferences = runtime.GetContext().Get<platform::Stores>().preferences;
  // A URL kept in the preferences wins; the one from the settings serves when there is no such
  // entry or no preferences store.
  configURL =
      preferences ? preferences->GetString(ConfigUrlKey, settings.configUrl) : settings.configUrl;
  // Starting values. OnConfigReady later replaces the targets feed, prize, history, score and
  // leaderboard URLs; the soccer leaderboard and the two season feeds keep what is set here.
  dataURL = settings.targetsFeedUrl;
  userPrizeData = settings.gameServerUrl + "/argame2/marrowind/prizes";
  userHistoryData = settings.gameServerUrl + "/argame2/marrowind/history";
  userScoreData = settings.gameServerUrl + "/argame2/marrowind/score";
  leaderboardDataURL = settings.gameServerUrl + "/argame2/scores/leaderboard/Overall";
  soccerLeaderboardURL = settings.seasonServerUrl + "/argame2/scores/leaderboard/soccerar";
  playerOfTheSeasonFeedURL = settings.seasonServerUrl + "/argame2/brindles/questions?v=2";
  goalOfTheSeasonFeedURL = settings.goalOfTheSeasonFeedUrl;
}

void DataFetcher::Start() {
  if (Config* config = Config::Instance(GetRuntime())) {
    OnGetConfig();
    config->ConfigReady.Subscribe(*this, [this] { OnConfigReady(); });
  } else {
    // A scene that only reads leaderboards (the soccer game) has nowhere to keep it.
    GetLog().Info("[DataFetcher] no Config in the scene: the configuration is not requested");
  }
  // A feed raised from the network asks for the history until one with data has come, so a failed
  // or empty history gets another chance with the next feed.
  MessageReceived.Subscribe(*this, [this](const std::string&) {
    if (!isUserHistoryReceived) GetUserHistory();
  });
  // Back in front: what came due meanwhile is asked for at once, and the interval runs from now.
  GetRuntime().PauseChanged.Subscribe(*this, [this](bool paused) {
    // One flag stands for however many refreshes came due in the background, so the return costs a
    // single request. The timer is restarted because its old rhythm could fire too soon: with a
    // period of 60 seconds and a return 50 seconds after the missed call, the next would follow 10
    // seconds later.
    if (paused || !refreshMissed) return;
    refreshMissed = false;
    RefreshFeed();
    ScheduleRefreshes();
  });
}

void DataFetcher::OnConfigReady() {
  platform::Runtime& runtime = GetRuntime();
  const Config* config = Config::Instance(runtime);
  if (config == nullptr || !config->ConfigModel) return;
  const touchline::ConfigModel& model = *config->ConfigModel;
  const Endpoints& endpoints = model.tarnsPredictor.endpoints;
  dataURL = endpoints.mainData;
  userPrizeData = endpoints.userPrizeData;
  userHistoryData = endpoints.userHistoryData;
  userScoreData = endpoints.userScoreData;
  leaderboardDataURL = endpoints.leaderboardData;

  const auto& saves = runtime.GetContext().Get<platform::Stores>().saves;
  DataDispatcher* dispatcher = DataDispatcher::Instance(runtime);
  // Saved data is shown before RefreshData asks the network, so the fresh feed arrives after the
  // saved one and not before it.
  if (model.global.useCache && saves && dispatcher) {
    if (std::optional<std::string> feed = saves->LoadString(TargetsKey)) {
      // Handed straight to the dispatcher and not raised through MessageReceived: a saved feed
      // neither triggers the history request nor is written back to the store.
      dispatcher->OnMessageReceived(*feed);
    }
    // The same test guards the saving in HistoryArrived; without it an address equal to "targets"
    // would load the feed as a history.
    if (!IsOwnEntry(dispatcher->Email)) {
      std::optional<std::string> history = saves->LoadString(dispatcher->Email);
      if (history && HasData(*history)) dispatcher->OnUserHistoryMessageReceived(*history);
    }
  }
  // Must come after the endpoints are set, since the feed request it leads to copies dataURL when
  // it starts.
  RefreshData();

  refreshSeconds = FeedRefreshInterval::Seconds(
      runtime.GetContext().Get<Settings>().feedRefreshSeconds, model.tarnsPredictor.updateInterval);
  ScheduleRefreshes();
}

// Replaces a running timer, so it may be called again at any time. The first refresh comes a full
// period from now: with 30 seconds, at 30, 60 and 90. Zero or a negative interval leaves no timer.
void DataFetcher::ScheduleRefreshes() {
  CancelScheduled(RefreshCall);
  if (refreshSeconds <= 0) return;
  const auto period = static_cast<double>(refreshSeconds);
  ScheduleRepeating(RefreshCall, period, period, [this] { OnRefreshDue(); });
}

void DataFetcher::OnRefreshDue() {
  if (GetRuntime().Paused()) {
    refreshMissed = true;
    return;
  }
  RefreshFeed();
}

// Goes through the event of the registered instance, which runs OnStartMoTM along with other
// subscribers of StartMoTM. Without an instance nothing happens.
void DataFetcher::RefreshData() {
  if (DataFetcher* instance = Instance(GetRuntime())) instance->StartMoTM.Raise();
}

void DataFetcher::OnGetConfig() {
  configRequest = Request("configuration", configURL, &DataFetcher::ConfigArrived);
}

void DataFetcher::StopAllButConfig() {
  // Without its configuration the scene would never hear ConfigReady: no feed, no endpoints,
  // and a start-up cover that never lifts. Every other request may be dropped.
  platform::TaskScheduler& tasks = GetRuntime().GetTasks();
  // Ids that are stopped leave the list in the same pass. A configuration id whose task has ended
  // is removed like the others. The refresh timer is a scheduled call and not in this list, so it
  // keeps running.
  std::erase_if(requests, [&](platform::TaskId id) {
    if (id == configRequest && tasks.IsRunning(id)) return false;
    tasks.Stop(id);
    return true;
  });
}

void DataFetcher::OnStartMoTM() {
  StopAllButConfig();
  slowFeedLogged = false;
  // Sent without the remembered tag and marked as no refresh, so the full body is asked for and
  // raised even when it equals the last one.
  feedRequest = Track(FetchFeed(dataURL, {}, false));
}

void DataFetcher::RefreshFeed() {
  if (InFlight(feedRequest)) {
    // One warning per slow request: with a 30 second interval and a feed that takes 100, the
    // refreshes at 30, 60 and 90 are all skipped but only the first is logged. A new feed request
    // clears the flag.
    if (!slowFeedLogged) {
      GetLog().Warning("[DataFetcher] the targets feed is still on its way; the refresh waits");
      slowFeedLogged = true;
    }
    return;
  }
  slowFeedLogged = false;
  // The remembered tag goes along so that the server can answer 304 without a body.
  feedRequest = Track(FetchFeed(dataURL, feedTag.Headers(), true));
}

bool DataFetcher::FeedRequestInFlight() const {
  return InFlight(feedRequest);
}

void DataFetcher::OnStartPots() {
  StopAllButConfig();
  Request("season feed", playerOfTheSeasonFeedURL, &DataFetcher::PotsArrived);
}

void DataFetcher::OnStartGots() {
  StopAllButConfig();
  Request("goal-of-the-season feed", goalOfTheSeasonFeedURL, &DataFetcher::GotsArrived);
}

void DataFetcher::OnLeaderboardData() {
  StopAllButConfig();
  RequestLeaderboard();
}

void DataFetcher::RefreshLeaderboard() {
  if (!InFlight(leaderboardRequest)) RequestLeaderboard();
}

void DataFetcher::RequestLeaderboard() {
  const DataDispatcher* dispatcher = DataDispatcher::Instance(GetRuntime());
  // Without a dispatcher the leaderboard is still requested, with an empty userEmail; only the
  // signed requests need a defined user.
  const std::string email = dispatcher ? dispatcher->Email : std::string();
  leaderboardRequest =
      Request("leaderboard", platform::BuildUrl(leaderboardDataURL, {{"userEmail", email}}),
              &DataFetcher::LeaderboardArrived, {{"accept", "application/json"}});
}

// Stops no other request, unlike OnLeaderboardData, and keeps no id of its own, so a second call
// does not wait for the first.
void DataFetcher::OnSoccerLeaderboardData() {
  const DataDispatcher* dispatcher = DataDispatcher::Instance(GetRuntime());
  const std::string email = dispatcher ? dispatcher->Email : std::string();
  Request("soccer leaderboard", platform::BuildUrl(soccerLeaderboardURL, {{"userEmail", email}}),
          &DataFetcher::SoccerLeaderboardArrived, {{"accept", "application/json"}});
}

const DataDispatcher* DataFetcher::SigningUser(std::string_view what) {
  const DataDispatcher* dispatcher = DataDispatcher::Instance(GetRuntime());
  if (dispatcher == nullptr) {
    GetLog().Warning("[DataFetcher] no DataDispatcher for the " + std::string(what) + " request");
    return nullptr;
  }
  // A user without a name or e-mail yields null without a log line; the warning above is only for
  // a missing dispatcher.
  return dispatcher->UserIsNotDefined() ? nullptr : dispatcher;
}

void DataFetcher::GetUserHistory() {
  const DataDispatcher* user = SigningUser("history");
  if (user == nullptr) return;
  platform::Runtime& runtime = GetRuntime();
  // The time is turned into text once, because the signature covers the same ts that the URL
  // carries; reading the clock twice could give two different seconds.
  const std::string ts = UnixSecondsText(runtime.GetWallClock());
  const std::string sign = SignedRequest::UserData(
      user->Email, runtime.GetContext().Get<Settings>().gameServerSecret, ts);
  historyRequest = Request(
      "history",
      platform::BuildUrl(userHistoryData, {{"email", user->Email}, {"ts", ts}, {"sign", sign}}),
      &DataFetcher::HistoryArrived);
}

void DataFetcher::GetUserScore() {
  const DataDispatcher* user = SigningUser("score");
  if (user == nullptr) return;
  platform::Runtime& runtime = GetRuntime();
  const std::string ts = UnixSecondsText(runtime.GetWallClock());
  const std::string sign = SignedRequest::UserData(
      user->Email, runtime.GetContext().Get<Settings>().gameServerSecret, ts);
  scoreRequest = Request(
      "score",
      platform::BuildUrl(userScoreData, {{"email", user->Email}, {"ts", ts}, {"sign", sign}}),
      &DataFetcher::ScoreArrived);
}

void DataFetcher::OnGetUserPrizes(const std::string& targetName) {
  const DataDispatcher* user = SigningUser("prize");
  if (user == nullptr) return;
  platform::Runtime& runtime = GetRuntime();
  const std::string ts = UnixSecondsText(runtime.GetWallClock());
  // The prize request is signed over VornID and the target name, not the e-mail, so the signature
  // has to be made anew for another target.
  const std::string sign = SignedRequest::UserPrize(
      user->VornID, targetName, runtime.GetContext().Get<Settings>().gameServerSecret, ts);
  Request("prize",
          platform::BuildUrl(
              userPrizeData,
              {{"vornId", user->VornID}, {"target", targetName}, {"ts", ts}, {"sign", sign}}),
          &DataFetcher::PrizeArrived);
}

platform::TaskId DataFetcher::Request(std::string what, std::string url, BodyHandler handler,
                                      platform::HttpHeaders headers) {
  return Track(Fetch(std::move(what), std::move(url), std::move(headers), handler));
}

platform::TaskId DataFetcher::Track(platform::Task task) {
  platform::TaskScheduler& tasks = GetRuntime().GetTasks();
  // Ended tasks are cleared out whenever a new one starts, which keeps the list from growing over
  // a long session of refreshes.
  std::erase_if(requests, [&](platform::TaskId id) { return !tasks.IsRunning(id); });
  const platform::TaskId id = StartTask(std::move(task));
  // Id 0 stands for no task; the request fields start with it and InFlight reports it as not
  // running.
  if (id != 0) requests.push_back(id);
  return id;
}

bool DataFetcher::InFlight(platform::TaskId id) const {
  return id != 0 && GetRuntime().GetTasks().IsRunning(id);
}

bool DataFetcher::Readable(const platform::HttpResponse& reply, std::string_view what) {
  if (!reply.Succeeded()) {
    GetLog().Error("[DataFetcher] " + std::string(what) + " request failed (" +
                   std::string(platform::HttpResultName(reply.result)) +
                   (reply.status != 0 ? " " + std::to_string(reply.status) : std::string()) +
                   "): " + reply.error);
    return false;
  }
  // No document parser takes more; a body this large must not replace a saved one either.
  if (reply.body.size() > platform::JsonParser::DefaultMaxBytes) {
    GetLog().Error("[DataFetcher] " + std::string(what) + " body of " +
                   std::to_string(reply.body.size()) + " bytes is over the document limit");
    return false;
  }
  return true;
}

// The texts and headers are taken by value because the coroutine outlives the call: a reference to
// a caller's local would dangle by the time the reply resumes it and `what` is read for the log.
platform::Task DataFetcher::Fetch(std::string what, std::string url, platform::HttpHeaders headers,
                                  BodyHandler handler) {
  platform::HttpResponse reply = co_await GetRuntime().GetSystem<platform::HttpClient>().Get(
      std::move(url), std::move(headers));
  if (Readable(reply, what)) (this->*handler)(std::move(reply.body));
}

platform::Task DataFetcher::FetchFeed(std::string url, platform::HttpHeaders headers,
                                      bool refresh) {
  platform::HttpResponse reply = co_await GetRuntime().GetSystem<platform::HttpClient>().Get(
      std::move(url), std::move(headers));
  // Failed replies are handed over as well; OnFeedReply does its own check with Readable.
  OnFeedReply(reply, refresh);
}

void DataFetcher::OnFeedReply(platform::HttpResponse& reply, bool refresh) {
  if (!Readable(reply, "targets feed")) return;
  // Unchanged: nothing to map, save or show again.
  if (platform::ConditionalGet::NotModified(reply)) return;
  // The server may send the same feed under a new tag, so the tag is renewed although nothing is
  // raised. A start request skips this test, because a newly opened screen needs the feed even if
  // it is unchanged.
  if (refresh && reply.body == lastFeed) {
    feedTag.Remember(reply);
    return;
  }
  const bool document = platform::IsJsonDocument(reply.body);
  // What a refresh brings only ever adds to what is shown; junk would only cost log lines.
  if (refresh && !document) {
    GetLog().Warning("[DataFetcher] the refreshed targets feed is not a document; it is dropped");
    return;
  }
  feedTag.Remember(reply);
  // The flag is true only while the subscribers of MessageReceived run, which is when they can ask
  // IsRefreshArrival to tell a refresh from a first feed.
  refreshArriving = refresh;
  FeedArrived(reply.body, document);
  refreshArriving = false;
  // Moved only now, since FeedArrived reads the body by reference; the reply's body must not be
  // used after this.
  lastFeed = std::move(reply.body);
  if (!refresh) return;
  // The standings behind a changed feed changed too; one request each, none while one is out.
  if (!InFlight(scoreRequest)) GetUserScore();
  // Raising MessageReceived may already have started a history request through the subscription in
  // Start; the check then prevents a second one.
  if (!InFlight(historyRequest)) GetUserHistory();
}

void DataFetcher::ConfigArrived(std::string body) {
  ConfigReceived.Raise(body);
}

void DataFetcher::FeedArrived(const std::string& body, bool document) {
  // Only a document replaces the saved feed: junk kept there would be all a later start
  // without a network could show.
  if (!document) {
    GetLog().Warning("[DataFetcher] the targets feed is not a document; the saved one stays");
  } else if (const auto& saves = GetRuntime().GetContext().Get<platform::Stores>().saves) {
    saves->SaveString(TargetsKey, body);
  }
  // A first feed is raised even when it is not a document and was not saved. A refreshed one gets
  // here only as a document, because OnFeedReply drops the rest.
  MessageReceived.Raise(body);
}

void DataFetcher::PotsArrived(std::string body) {
  PotsMessageReceived.Raise(body);
}

void DataFetcher::GotsArrived(std::string body) {
  GotsMessageReceived.Raise(body);
}

void DataFetcher::LeaderboardArrived(std::string body) {
  LeaderboardMessageReceived.Raise(body);
}

void DataFetcher::SoccerLeaderboardArrived(std::string body) {
  SoccerLeaderboardMessageReceived.Raise(body);
}

void DataFetcher::HistoryArrived(std::string body) {
  isUserHistoryReceived = true;
  if (!HasData(body)) {
    // Back to false so that the next feed asks again; this also holds when an earlier answer did
    // bring a history.
    isUserHistoryReceived = false;
    return;
  }
  const DataDispatcher* dispatcher = DataDispatcher::Instance(GetRuntime());
  const auto& saves = GetRuntime().GetContext().Get<platform::Stores>().saves;
  // Saving is optional: without a dispatcher or a store, or when the key or the body is refused,
  // the history is still raised below and only a later start goes without it.
  if (dispatcher && saves) {
    if (IsOwnEntry(dispatcher->Email)) {
      GetLog().Warning("[DataFetcher] the history is not kept: its key would be a store entry");
    } else if (!platform::IsJsonDocument(body)) {
      GetLog().Warning("[DataFetcher] the history is not a document; the saved one stays");
    } else {
      saves->SaveString(dispatcher->Email, body);
    }
  }
  UserHistoryReceived.Raise(body);
}

void DataFetcher::ScoreArrived(std::string body) {
  // The flag follows the latest answer: a "{}" after a real score turns it false again, and
  // nothing is raised.
  isUserScoreReceived = HasData(body);
  if (isUserScoreReceived) UserScoreReceived.Raise(body);
}

void DataFetcher::PrizeArrived(std::string body) {
  // A prize answer without data is dropped silently and leaves no flag, so a listener waiting for
  // it hears nothing.
  if (HasData(body)) UserPrizeReceived.Raise(body);
}

}  // namespace touchline
