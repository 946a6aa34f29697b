#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "module/common/ImageCache.h"
#include "module/match/data/LeaderboardModel.h"
#include "module/match/data/LeaderboardPlayerDetails.h"
#include "module/match/data/TargetsDataModel.h"
#include "module/match/data/UserHistoryModel.h"
#include "module/match/data/UserModel.h"
#include "module/match/data/UserPrizes.h"
#include "platform/json/JsonParser.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"
#include "platform/runtime/Task.h"

namespace touchline {

// Turns the bodies the fetcher delivers into records and hands them to the screens through
// typed events. It holds the user's identity, derives the player tally of the leaderboard and
// brings every headshot and team logo of a feed into the run-wide image lookup.
class DataDispatcher : public platform::SingletonComponent<DataDispatcher> {
 public:
  // What the host writes for a user without a name or an e-mail address.
  static constexpr const char* UserNameNotDefined = "UserNameIsNotDefined";
  static constexpr const char* EmailNotDefined = "EmailIsNotDefined";
  // Save-store folder of the image cache; an image is kept under ImageCache::KeyFor(url).
  static constexpr const char* HeadshotsFolder = ImageCache::Folder;

  // Feeds name their pictures in texts of their own: a lookup by view makes no string per URL.
  struct UrlHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view url) const noexcept {
      return std::hash<std::string_view>{}(url);
    }
  };
  // Headshots, team logos and the several-winners icon by URL.
  using HeadshotLookup = std::unordered_map<std::string, std::shared_ptr<platform::Texture2D>,
                                            UrlHash, std::equal_to<>>;
  using Image = std::shared_ptr<platform::Texture2D>;

  platform::Event<const TargetsDataModel&> TargetDataModelReceived;
  platform::Event<const TargetsDataModel&> PotsDataModelReceived;
  platform::Event<const LeaderboardModel&> LeaderBoardModelReceived;
  platform::Event<const std::vector<LeaderboardPlayerDetails>&> LeaderBoardPlayersReceived;
  platform::Event<const UserModel&> UserModelReceived;
  platform::Event<const UserHistory::UserHistoryModel&> UserHistoryModelReceived;
  platform::Event<const UserPrizes&> UserPrizesModelReceived;
  platform::Event<const std::string&> ImageReady;
  std::string Username;
  std::string Email;
  std::string VornID;
  std::string UserVoteForPlayerOfSeason;
  std::optional<TargetsDataModel> response;
  std::optional<UserModel> userModel;
  std::optional<UserHistory::UserHistoryModel> historyModel;
  std::optional<LeaderboardModel> leaderboardModel;
  // Background, then instruction image.
  platform::Event<const Image&, const Image&> BgDownloaded;
  std::map<std::string, LeaderboardPlayerDetails> PlayerLeaderboard;

  // Run-wide, shared by every dispatcher and never cleared: decoded images by URL, and the
  // URLs whose download has begun (a failed one stays, so it is not tried again this run).
  static HeadshotLookup& UltimateHeadshotLookup(platform::Runtime& runtime);
  static std::unordered_set<std::string>& CurrentlyDownloading(platform::Runtime& runtime);

  // True for a user the host marked as having no name or no e-mail address.
  bool UserIsNotDefined() const;

  void OnConfigReceived(std::string_view message);
  void OnMessageReceived(std::string_view message);
  void OnPotsMessageReceived(std::string_view message);
  void OnLeaderboardMessageReceived(std::string_view message);
  void OnSoccerLeaderboardMessageReceived(std::string_view message);
  void OnUserScoreMessageReceived(std::string_view message);
  void OnUserHistoryMessageReceived(std::string_view message);
  void OnUserPrizeMessageReceived(std::string_view message);

  // The players who won targets of `response`, most wins first; ties keep the order in which
  // the players were first credited. Rebuilds PlayerLeaderboard.
  std::vector<LeaderboardPlayerDetails> BuildPlayerTally();

  // Brings one image into the lookup: from the lookup, the save store or a download.
  platform::Task GetTexture2DFromURL(std::string url);
  // Downloads two images (outside the lookup and the store) and raises BgDownloaded.
  platform::Task GetBgAndInstructionsTexture2DFromURL(std::string bgURL,
                                                      std::string instructionURL);

  std::string_view TypeName() const override { return "DataDispatcher"; }

 protected:
  void Start() override;

 private:
  void SubscribeToFetcher();
  void ReadIdentity();
  template <class Record>
  std::optional<Record> Parse(std::string_view message, std::string_view what);
  void RequestFeedImages(const TargetsDataModel& feed, bool logosOnlyForNamedTeams);
  // True when the cached picture settled the URL: it is in the lookup now, or it was refused.
  bool LoadSavedImage(const std::string& url, const std::string& key);

  platform::JsonParser parser;
  std::vector<std::string> tallyOrder;
  std::string logoUrl;  // reused for each logo of a feed
};

}  // namespace touchline
