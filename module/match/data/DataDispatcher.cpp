/*
 * Turns the messages of DataFetcher into models, keeps the latest ones and raises an event for
 * each. Start subscribes a handler per message kind; most handlers go through Parse, store the
 * result and announce it. The feed handlers also start picture tasks, which try the shared lookup,
 * the list of tried URLs, the saved pictures and the network, in that order. Lookup and list
 * belong to the runtime, so they outlast a single dispatcher. The player tally is computed from
 * the last feed, so it needs a feed to have arrived before the leaderboard.
 */
#include "module/match/data/DataDispatcher.h"

#include <algorithm>
#include <string>
#include <utility>

#include "module/common/ImageCache.h"
#include "module/common/PictureDecoding.h"
#include "module/common/Settings.h"
#include "module/match/data/Config.h"
#include "module/match/data/DataFetcher.h"
#include "module/match/data/TeamLogoUrl.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Runtime.h"
#include "platform/storage/Stores.h"

namespace touchline {

namespace {

constexpr const char* UsernameKey = "username";
constexpr const char* EmailKey = "email";
constexpr const char* VornIdKey = "vorn_id";

// The run-wide image state, one per runtime.
struct SharedImages {
  DataDispatcher::HeadshotLookup lookup;
  // Besides running downloads this holds URLs that failed or were refused; being listed is what
  // stops another attempt.
  std::unordered_set<std::string> downloading;
};

// Takes a URL off the downloading list when its task ends before the download settles (its
// component went away), so that a later visit can fetch it; a settled failure stays listed.
class PendingDownload {
 public:
  // Both arguments are kept as references and must outlive the guard. In GetTexture2DFromURL the
  // URL is a parameter of the coroutine, which is destroyed after the guard.
  PendingDownload(std::unordered_set<std::string>& downloading, const std::string& url)
      : downloading(downloading), url(url) {}
  ~PendingDownload() {
    if (!settled) downloading.erase(url);
  }
  // A copy would take the URL off the list a second time, perhaps while a new download of it is
  // running.
  PendingDownload(const PendingDownload&) = delete;
  PendingDownload& operator=(const PendingDownload&) = delete;
  void Settle() { settled = true; }

 private:
  std::unordered_set<std::string>& downloading;
  const std::string& url;
  bool settled = false;
};

}  // namespace

DataDispatcher::HeadshotLookup& DataDispatcher::UltimateHeadshotLookup(platform::Runtime& runtime) {
  return runtime.GetContext().Get<SharedImages>().lookup;
}

std::unordered_set<std::string>& DataDispatcher::CurrentlyDownloading(platform::Runtime& runtime) {
  return runtime.GetContext().Get<SharedImages>().downloading;
}

bool DataDispatcher::UserIsNotDefined() const {
  // One placeholder value is enough to count the user as undefined.
  return Username == UserNameNotDefined || Email == EmailNotDefined;
}

void DataDispatcher::Start() {
  SubscribeToFetcher();
  ReadIdentity();
}

void DataDispatcher::SubscribeToFetcher() {
  DataFetcher* fetcher = DataFetcher::Instance(GetRuntime());
  if (fetcher == nullptr) {
    GetLog().Warning("[DataDispatcher] no DataFetcher in the scene");
    return;
  }
  using Handler = void (DataDispatcher::*)(std::string_view);
  const auto bind = [this](platform::Event<const std::string&>& event, Handler handler) {
    // The subscription is made in this component's name. Handlers receive a view of the event's
    // string, so whatever they keep has to be copied out, as parsing does.
    event.Subscribe(*this, [this, handler](const std::string& body) { (this->*handler)(body); });
  };
  bind(fetcher->ConfigReceived, &DataDispatcher::OnConfigReceived);
  bind(fetcher->MessageReceived, &DataDispatcher::OnMessageReceived);
  bind(fetcher->LeaderboardMessageReceived, &DataDispatcher::OnLeaderboardMessageReceived);
  bind(fetcher->SoccerLeaderboardMessageReceived,
       &DataDispatcher::OnSoccerLeaderboardMessageReceived);
  bind(fetcher->UserScoreReceived, &DataDispatcher::OnUserScoreMessageReceived);
  bind(fetcher->UserHistoryReceived, &DataDispatcher::OnUserHistoryMessageReceived);
  bind(fetcher->UserPrizeReceived, &DataDispatcher::OnUserPrizeMessageReceived);
  bind(fetcher->PotsMessageReceived, &DataDispatcher::OnPotsMessageReceived);
}

void DataDispatcher::ReadIdentity() {
  const auto& preferences = GetRuntime().GetContext().Get<platform::Stores>().preferences;
  if (preferences) {
    Username = preferences->GetString(UsernameKey);
    Email = preferences->GetString(EmailKey);
    VornID = preferences->GetString(VornIdKey);
  }
  if (VornID.empty()) {
    GetLog().Error("Missing Vorn Id");
    GetRuntime().RequestQuit();
  }
  if (Email.empty()) {
    // The id stands in for a missing address, and the result is stored so that later readers of
    // the preferences find the same value.
    Email = VornID;
    if (preferences) preferences->SetString(EmailKey, Email);
  }
  if (Username.empty()) {
    Username = VornID;
    if (preferences) preferences->SetString(UsernameKey, Username);
  }
}

template <class Record>
std::optional<Record> DataDispatcher::Parse(std::string_view message, std::string_view what) {
  // The common first step of the handlers: a message that does not parse is logged and gives
  // nullopt, and the caller then returns with its previous model untouched. The second argument
  // serves the log text alone.
  platform::JsonResult<Record> parsed = parser.Parse<Record>(message);
  if (!parsed.Ok()) {
    GetLog().Error("[DataDispatcher] the " + std::string(what) + " is not a document" +
                   (parsed.Error.empty() ? std::string() : ": " + parsed.Error));
    return std::nullopt;
  }
  return std::move(parsed.Value);
}

void DataDispatcher::OnConfigReceived(std::string_view message) {
  // Parsed here and not through Parse, because a bad configuration has a further effect: it also
  // clears the one held so far.
  platform::JsonResult<touchline::ConfigModel> parsed =
      parser.Parse<touchline::ConfigModel>(message);
  if (!parsed.Ok()) GetLog().Error("Model is null");
  Config* config = Config::Instance(GetRuntime());
  if (config == nullptr) {
    GetLog().Error("[DataDispatcher] no Config in the scene");
    return;
  }
  // Cleared before the check below, so after a failed parse components find no configuration
  // instead of an outdated one.
  config->ConfigModel.reset();
  if (!parsed.Ok()) return;
  config->ConfigModel = std::move(parsed.Value);

  const Global& global = config->ConfigModel->global;
  if (const auto& saves = GetRuntime().GetContext().Get<platform::Stores>().saves) {
    // The saved pictures are checked against the document's useCache and crc before ConfigReady,
    // so its listeners start with that done.
    ImageCache::Validate(*saves, global.useCache, global.crc);
  }
  config->ConfigReady.Raise();
}

void DataDispatcher::OnMessageReceived(std::string_view message) {
  std::optional<TargetsDataModel> feed = Parse<TargetsDataModel>(message, "targets feed");
  if (!feed) return;
  // Stored first, since both the picture requests and the listeners read the stored copy. The
  // season feed uses the same member, so whichever feed came last is the one tallied.
  response = std::move(feed);
  RequestFeedImages(*response, false);
  TargetDataModelReceived.Raise(*response);
}

void DataDispatcher::OnPotsMessageReceived(std::string_view message) {
  std::optional<TargetsDataModel> feed = Parse<TargetsDataModel>(message, "season feed");
  if (!feed) return;
  response = std::move(feed);
  RequestFeedImages(*response, true);
  PotsDataModelReceived.Raise(*response);
}

void DataDispatcher::OnLeaderboardMessageReceived(std::string_view message) {
  std::optional<LeaderboardModel> board = Parse<LeaderboardModel>(message, "leaderboard");
  if (!board) return;
  leaderboardModel = std::move(board);
  LeaderBoardModelReceived.Raise(*leaderboardModel);
  // The players are counted from the stored feed and not from this board. Without a feed the
  // listeners get an empty list.
  LeaderBoardPlayersReceived.Raise(BuildPlayerTally());
}

void DataDispatcher::OnSoccerLeaderboardMessageReceived(std::string_view message) {
  std::optional<LeaderboardModel> board = Parse<LeaderboardModel>(message, "soccer leaderboard");
  if (!board) return;
  // Replaces the other leaderboard, as both kinds share one member and one event; no player tally
  // follows here.
  leaderboardModel = std::move(board);
  LeaderBoardModelReceived.Raise(*leaderboardModel);
}

void DataDispatcher::OnUserScoreMessageReceived(std::string_view message) {
  std::optional<UserModel> score = Parse<UserModel>(message, "user score");
  if (!score) return;
  userModel = std::move(score);
  UserModelReceived.Raise(*userModel);
}

void DataDispatcher::OnUserHistoryMessageReceived(std::string_view message) {
  std::optional<UserHistory::UserHistoryModel> history =
      Parse<UserHistory::UserHistoryModel>(message, "user history");
  if (!history) return;
  historyModel = std::move(history);
  UserHistoryModelReceived.Raise(*historyModel);
}

void DataDispatcher::OnUserPrizeMessageReceived(std::string_view message) {
  std::optional<UserPrizes> prize = Parse<UserPrizes>(message, "user prize");
  if (!prize) return;
  // The prize is not kept, so the reference is good only while the event is being raised.
  UserPrizesModelReceived.Raise(*prize);
}

std::vector<LeaderboardPlayerDetails> DataDispatcher::BuildPlayerTally() {
  // Emptied before the feed is checked, so a missing feed does not leave the previous tally
  // behind.
  PlayerLeaderboard.clear();
  tallyOrder.clear();
  if (!response) {
    GetLog().Warning("response is null");
    return {};
  }
  for (const targets& target : response->targets) {
    int most = 0;
    // The highest vote count has to be known before any answer can be judged. With votes 5, 3 and
    // 5 the highest is 5, and the first and third players each gain a point.
    for (const responses& answer : target.responses) most = std::max(most, answer.votes);
    for (const responses& answer : target.responses) {
      const metaData& player = answer.metaData;
      if (answer.votes != most || player.playerName.empty()) continue;
      // The first win creates the entry with score 0, and the increment below makes it 1. Later
      // wins find the entry and keep the name and picture it began with.
      auto [entry, inserted] = PlayerLeaderboard.try_emplace(
          player.playerId,
          LeaderboardPlayerDetails{player.playerName, player.playerId, player.playerImage, 0});
      ++entry->second.Score;
      // Noted once per player, in order of first win, which decides the order of equal scores.
      if (inserted) tallyOrder.push_back(player.playerId);
    }
  }
  std::vector<LeaderboardPlayerDetails> tally;
  tally.reserve(tallyOrder.size());
  for (const std::string& id : tallyOrder) tally.push_back(PlayerLeaderboard.at(id));
  // Stability matters for ties: scores A 2, B 3, C 2 come out as B, A, C.
  std::stable_sort(tally.begin(), tally.end(),
                   [](const auto& a, const auto& b) { return a.Score > b.Score; });
  return tally;
}

void DataDispatcher::RequestFeedImages(const TargetsDataModel& feed, bool logosOnlyForNamedTeams) {
  // Looked up once: a feed names thousands of pictures.
  platform::Runtime& runtime = GetRuntime();
  const Settings& settings = runtime.GetContext().Get<Settings>();
  const HeadshotLookup& lookup = UltimateHeadshotLookup(runtime);
  // Most pictures of a feed are in the lookup already; those need no task at all.
  const auto request = [&](std::string_view url) {
    const std::string_view wanted = url.empty() ? settings.loadingPlaceholderUrl : url;
    // The task gets a string of its own, because the view may point into logoUrl, which the next
    // request overwrites.
    if (!lookup.contains(wanted)) StartTask(GetTexture2DFromURL(std::string(wanted)));
  };
  for (const targets& target : feed.targets) {
    for (const responses& answer : target.responses) {
      if (!answer.metaData.playerName.empty()) request(answer.metaData.playerImage);
    }
    const targetMetaData& match = target.metaData;
    // One named team is enough to request both logos; the match is passed over when neither has a
    // name.
    if (logosOnlyForNamedTeams && match.homeTeam.empty() && match.awayTeam.empty()) continue;
    // The member serves as a reusable buffer, so each logo must be requested before the next one
    // is written into it.
    AssignTeamLogoUrl(logoUrl, settings.logoPrefix, match.awayTeam);
    request(logoUrl);
    AssignTeamLogoUrl(logoUrl, settings.logoPrefix, match.homeTeam);
    request(logoUrl);
  }
  request(settings.multipleWinnersIconUrl);
}

// Returns true when no download is needed, either because the picture is now in the lookup or
// because it was refused, and false when the caller should fetch it.
bool DataDispatcher::LoadSavedImage(const std::string& url, const std::string& key) {
  platform::Runtime& runtime = GetRuntime();
  const auto& saves = runtime.GetContext().Get<platform::Stores>().saves;
  if (!saves || !saves->Exists(key)) return false;
  std::optional<std::vector<std::uint8_t>> bytes = saves->LoadBytes(key);
  DecodedPicture decoded;
  // If the bytes cannot be read, the result keeps no texture and the entry is handled below like a
  // damaged one.
  if (bytes)
    decoded = DecodePicture(runtime, *bytes, PictureShown::OnACard, "[DataDispatcher]", url);
  if (decoded.refused) {
    // Said once: the URL counts as tried for the rest of the run, as a failed download does.
    CurrentlyDownloading(runtime).insert(url);
    return true;
  }
  Image image = std::move(decoded.texture);
  if (!image) {
    // A damaged entry would hide the picture for good; drop it and download again.
    GetLog().Warning("[DataDispatcher] dropping an unreadable cached image of " + url);
    saves->Delete(key);
    return false;
  }
  image->wrapMode = platform::TextureWrapMode::Clamp;
  // Entered before ImageReady is raised, so that a listener looking the URL up at once finds the
  // picture.
  UltimateHeadshotLookup(runtime).emplace(url, std::move(image));
  ImageReady.Raise(url);
  return true;
}

platform::Task DataDispatcher::GetTexture2DFromURL(std::string url) {
  platform::Runtime& runtime = GetRuntime();
  // The component may be gone once the download returns, so the code after the wait uses the
  // runtime and this reference in place of members.
  const platform::WeakRef<DataDispatcher> self = platform::MakeWeak(*this);
  if (url.empty()) url = runtime.GetContext().Get<Settings>().loadingPlaceholderUrl;
  // The checks run from cheapest to dearest: memory, the list of tried URLs, then the saved
  // pictures. There is no wait between them and the insert below, so a second task for the same
  // URL finds it listed.
  if (UltimateHeadshotLookup(runtime).contains(url)) co_return;
  if (CurrentlyDownloading(runtime).contains(url)) co_return;
  const std::string key = ImageCache::KeyFor(url);
  if (LoadSavedImage(url, key)) co_return;
  CurrentlyDownloading(runtime).insert(url);

  // Set up after the insert and before the wait, the point at which the task can be dropped.
  PendingDownload pending(CurrentlyDownloading(runtime), url);
  platform::HttpResponse reply = co_await runtime.GetSystem<platform::HttpClient>().GetImage(url);
  // From here an early return leaves the URL listed. After a 404, for example, a later feed naming
  // the same picture does not ask for it again in this run.
  pending.Settle();
  if (!reply.Succeeded()) {
    runtime.GetLog().Error("[DataDispatcher] image download failed (" +
                           std::string(platform::HttpResultName(reply.result)) + " " +
                           std::to_string(reply.status) + "): " + url + " " + reply.error);
    co_return;
  }
  const DecodedPicture decoded =
      DecodePicture(runtime, reply.Bytes(), PictureShown::OnACard, "[DataDispatcher]", url);
  if (decoded.refused) co_return;
  Image image = decoded.texture;
  if (!image) {
    runtime.GetLog().Error("[DataDispatcher] not an image: " + url);
    co_return;
  }
  image->wrapMode = platform::TextureWrapMode::Clamp;
  HeadshotLookup& lookup = UltimateHeadshotLookup(runtime);
  if (lookup.contains(url)) co_return;
  // Goes in before the event and before the URL leaves the list, so there is no moment at which
  // the picture is in neither place.
  lookup.emplace(url, image);
  if (DataDispatcher* live = self.Get()) live->ImageReady.Raise(url);
  CurrentlyDownloading(runtime).erase(url);
  if (const auto& saves = runtime.GetContext().Get<platform::Stores>().saves) {
    // Saved last, after listeners have been told, with the configured byte budget for the picture
    // cache.
    ImageCache::Save(*saves, url, image->sourceBytes,
                     runtime.GetContext().Get<Settings>().pictureCacheBytes);
  }
}

platform::Task DataDispatcher::GetBgAndInstructionsTexture2DFromURL(std::string bgURL,
                                                                    std::string instructionURL) {
  platform::Runtime& runtime = GetRuntime();
  const platform::WeakRef<DataDispatcher> self = platform::MakeWeak(*this);
  platform::HttpClient& http = runtime.GetSystem<platform::HttpClient>();
  Image images[2];
  // The pointers refer to the coroutine's own parameters, which live in its frame and stay valid
  // across both waits.
  const std::string* urls[2] = {&bgURL, &instructionURL};
  for (int i = 0; i < 2; ++i) {
    // Fetched one after the other, without the lookup or the saved pictures, so each call
    // downloads both afresh. If the first fails, the second is not requested.
    platform::HttpResponse reply = co_await http.GetImage(*urls[i]);
    if (reply.Succeeded()) {
      DecodedPicture decoded = DecodePicture(runtime, reply.Bytes(), PictureShown::OnTheScreen,
                                             "[DataDispatcher]", *urls[i]);
      if (decoded.refused) co_return;
      images[i] = std::move(decoded.texture);
    }
    // Still null after a failed reply as well as after bytes that gave no texture, so one check
    // covers both.
    if (!images[i]) {
      runtime.GetLog().Error("[DataDispatcher] background image download failed: " + *urls[i] +
                             " " + reply.error);
      co_return;
    }
    images[i]->wrapMode = platform::TextureWrapMode::Clamp;
  }
  // Raised once with both pictures, so a listener never has to deal with half a pair.
  if (DataDispatcher* live = self.Get()) live->BgDownloaded.Raise(images[0], images[1]);
}

}  // namespace touchline
