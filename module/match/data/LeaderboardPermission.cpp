/*
 * Builds a signed URL from the user's email, the answer and the current second, then posts it from
 * a worker thread. The checks, the signing and the settings reads happen on the calling thread;
 * the worker gets what it needs through its captures and reports failures to the log. A missing or
 * undefined user ends the call before anything is signed.
 */
#include "module/match/data/LeaderboardPermission.h"

#include <exception>
#include <string>
#include <utility>

#include "module/common/RequestSignature.h"
#include "module/common/Settings.h"
#include "module/common/UnixSeconds.h"
#include "module/match/data/DataDispatcher.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpPost.h"
#include "platform/net/UrlQuery.h"
#include "platform/runtime/Runtime.h"

namespace touchline {

void LeaderboardPermission::PostUserPrefrenceToServer(bool IsShareData) {
  platform::Runtime& runtime = GetRuntime();
  const DataDispatcher* user = DataDispatcher::Instance(runtime);
  if (user == nullptr) {
    GetLog().Warning("[LeaderboardPermission] no DataDispatcher; the answer is not sent");
    return;
  }
  if (user->UserIsNotDefined()) return;

  const Settings& settings = runtime.GetContext().Get<Settings>();
  const std::string state = IsShareData ? "true" : "false";
  // Taken once: the signature and the query must carry the same text, and a second clock reading
  // could fall in the next second.
  const std::string ts = UnixSecondsText(runtime.GetWallClock());
  const std::string sign =
      SignedRequest::DataSharing(user->Email, IsShareData, settings.gameServerSecret, ts);
  std::string url =
      platform::BuildUrl(settings.gameServerUrl + "/argame2/marrowind/visibility",
                         {{"state", state}, {"ts", ts}, {"sign", sign}, {"email", user->Email}});

  platform::InitializeHttp();
  platform::Log& log = runtime.GetLog();
  // The URL and the HTTP settings are held by value, since this method does not wait for the post;
  // the log is held by reference and must outlive the worker.
  runtime.GetWorkerThreads().Start(
      [url = std::move(url), http = runtime.GetSystem<platform::HttpClient>().Settings(), &log] {
        try {
          const platform::HttpResponse reply =
              platform::HttpPost(url, "application/json", std::string(), Timeout, http);
          if (!reply.Succeeded()) {
            log.Error("[LeaderboardPermission] the sharing answer was not taken (" +
                      std::string(platform::HttpResultName(reply.result)) + "): " + reply.error);
          }
        } catch (const std::exception& failure) {
          // A thrown failure ends as a log line, like a failed reply above, and does not leave the
          // thread's function.
          log.Error(std::string("[LeaderboardPermission] the sharing answer was not sent: ") +
                    failure.what());
        }
      },
      Timeout);
}

void LeaderboardPermission::SoccerPostUserPrefrenceToServer(bool IsShareData) {
  PostUserPrefrenceToServer(IsShareData);
  GetLog().Info("Soccer User Pref");
}

}  // namespace touchline
