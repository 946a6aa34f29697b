#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/ConditionalGet.h"
#include "platform/net/HttpResponse.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"
#include "platform/runtime/Task.h"

namespace touchline {

class DataDispatcher;

// The match game's and the season vote's only reader of the servers. Each body goes on
// unparsed through an event; the last targets feed and the user's history are kept in the
// save store so that a later run can show them before the network answers.
class DataFetcher : public platform::SingletonComponent<DataFetcher> {
 public:
  platform::Event<const std::string&> MessageReceived;
  platform::Event<const std::string&> ConfigReceived;
  platform::Event<const std::string&> UserScoreReceived;
  platform::Event<const std::string&> UserHistoryReceived;
  platform::Event<const std::string&> UserPrizeReceived;
  platform::Event<const std::string&> PotsMessageReceived;
  platform::Event<const std::string&> GotsMessageReceived;
  platform::Event<> StartMoTM;
  platform::Event<> GetCongif;
  platform::Event<> StartPots;
  platform::Event<> LeaderBoardData;
  platform::Event<> SoccerLeaderBoardData;
  platform::Event<> StartGots;
  platform::Event<const std::string&> LeaderboardMessageReceived;
  platform::Event<const std::string&> SoccerLeaderboardMessageReceived;
  platform::Event<> FetchUserScore;
  platform::Event<const std::string&> GetUserPrizes;

  // Save-store entry of the last targets feed; the history is kept under the user's e-mail.
  static constexpr const char* TargetsKey = "targets";

  // The requests. Those that stop all first drop every pending request of this component but a
  // configuration request under way.
  void OnGetConfig();
  void OnStartMoTM();
  void OnStartPots();
  void OnStartGots();
  void OnLeaderboardData();
  void OnSoccerLeaderboardData();
  void GetUserHistory();
  void GetUserScore();
  void OnGetUserPrizes(const std::string& targetName);
  // Asks the instance for the targets feed.
  void RefreshData();

  // The targets feed again, as the refresh interval asks while the match game is open: only if
  // it changed since the last answer (a 304 or the same body raises nothing), never beside
  // another feed request, and without dropping the other requests under way. A changed feed
  // arrives as the first did and brings the user's score and history again.
  void RefreshFeed();
  // The interval between the refreshes, in seconds (0: none), fixed when the configuration
  // arrives.
  std::int64_t RefreshSeconds() const { return refreshSeconds; }
  // True while a refreshed feed's MessageReceived runs: the screens follow it where they are.
  bool IsRefreshArrival() const { return refreshArriving; }
  bool FeedRequestInFlight() const;
  // The leaderboard again for a refreshed feed; unlike OnLeaderboardData it drops nothing.
  void RefreshLeaderboard();
  // The answer to a targets feed request, as its task hands it over (`refresh` for the
  // conditional refreshes). A successful body may be moved out of `reply`.
  void OnFeedReply(platform::HttpResponse& reply, bool refresh);

  bool IsUserScoreReceived() const { return isUserScoreReceived; }
  bool IsUserHistoryReceived() const { return isUserHistoryReceived; }

  std::string_view TypeName() const override { return "DataFetcher"; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  using BodyHandler = void (DataFetcher::*)(std::string body);

  void OnConfigReady();
  void ScheduleRefreshes();
  void OnRefreshDue();
  // A GET awaited on this component; the body goes to `handler` on success.
  platform::Task Fetch(std::string what, std::string url, platform::HttpHeaders headers,
                       BodyHandler handler);
  platform::Task FetchFeed(std::string url, platform::HttpHeaders headers, bool refresh);
  platform::TaskId Request(std::string what, std::string url, BodyHandler handler,
                           platform::HttpHeaders headers = {});
  // Starts the task and keeps its id among the requests a stop-all ends.
  platform::TaskId Track(platform::Task task);
  bool InFlight(platform::TaskId id) const;
  // Whether an answer can be read; a failure is logged (one line) and is not.
  bool Readable(const platform::HttpResponse& reply, std::string_view what);
  void StopAllButConfig();
  void RequestLeaderboard();
  // The dispatcher, for the signed requests; null (and a logged reason) when the user must
  // not be asked for.
  const DataDispatcher* SigningUser(std::string_view what);

  void ConfigArrived(std::string body);
  void FeedArrived(const std::string& body, bool document);
  void PotsArrived(std::string body);
  void GotsArrived(std::string body);
  void LeaderboardArrived(std::string body);
  void SoccerLeaderboardArrived(std::string body);
  void HistoryArrived(std::string body);
  void ScoreArrived(std::string body);
  void PrizeArrived(std::string body);

  std::string configURL;
  std::string dataURL;
  std::string userPrizeData;
  std::string userHistoryData;
  std::string userScoreData;
  std::string leaderboardDataURL;
  std::string soccerLeaderboardURL;
  std::string playerOfTheSeasonFeedURL;
  std::string goalOfTheSeasonFeedURL;
  bool isUserScoreReceived = false;
  bool isUserHistoryReceived = false;
  // The requests started and not known to have ended; the configuration's among them.
  std::vector<platform::TaskId> requests;
  platform::TaskId configRequest = 0;
  platform::TaskId feedRequest = 0;
  platform::TaskId historyRequest = 0;
  platform::TaskId scoreRequest = 0;
  platform::TaskId leaderboardRequest = 0;

  std::int64_t refreshSeconds = 0;
  // The last feed that arrived from the network, and its tag for the next refresh.
  std::string lastFeed;
  platform::ConditionalGet feedTag;
  bool refreshArriving = false;
  // A refresh came due while the host had the module in the background.
  bool refreshMissed = false;
  // The feed request under way has been said to be slow.
  bool slowFeedLogged = false;
};

}  // namespace touchline
