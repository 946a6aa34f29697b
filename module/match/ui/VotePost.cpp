/*
 * Builds a vote's JSON body and signed URL, then posts them off the main thread. Send prepares
 * both on the calling thread, so the worker has its own copies and does not need the VotePost any
 * more. Success, refusal and a caught exception all end as one boolean, handed back through the
 * main-thread queue.
 */
#include "module/match/ui/VotePost.h"

#include <exception>
#include <memory>
#include <utility>

#include "module/common/RequestSignature.h"
#include "module/common/UnixSeconds.h"
#include "platform/json/JsonEscape.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpPost.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/WorkerThreads.h"

namespace touchline {

std::string VotePost::Body() const {
  std::string body;
  // The fixed text takes at most 106 characters, so 128 covers it; escaping may lengthen the
  // values, in which case the string simply grows.
  body.reserve(128 + userName.size() + email.size() + userId.size() + responseId.size() +
               targetName.size());
  body += R"({"user": {"userName":")";
  platform::AppendJsonEscaped(body, userName);
  body += R"(","userEmail":")";
  platform::AppendJsonEscaped(body, email);
  body += R"(","sessionId":")";
  platform::AppendJsonEscaped(body, userId);
  body += R"(","score":{"input":")";
  platform::AppendJsonEscaped(body, responseId);
  body += R"(","targetName":")";
  platform::AppendJsonEscaped(body, targetName);
  body += R"(","valid":)";
  body += valid ? "true" : "false";
  body += "}}}";
  return body;
}

std::string VotePost::Url(std::string_view serverUrl, std::string_view secret,
                          std::string_view ts) const {
  // Signs the raw field values, not their escaped form in the body, with the same ts that goes
  // into the query.
  const std::string sign =
      SignedRequest::Vote(userName, email, userId, responseId, targetName, secret, ts);
  // ts is digits and the signature hex, so nothing in the query needs encoding.
  std::string url(serverUrl);
  url += Path;
  url += "?ts=";
  url += ts;
  url += "&sign=";
  url += sign;
  return url;
}

void VotePost::Send(platform::Runtime& runtime, std::string_view serverUrl, std::string_view secret,
                    std::function<void(bool)> onFinished) const {
  std::string url = Url(serverUrl, secret, UnixSecondsText(runtime.GetWallClock()));
  platform::InitializeHttp();
  platform::Log& log = runtime.GetLog();
  // The log is captured by reference and must outlive the worker; url, body and the HTTP settings
  // are captured by value.
  runtime.GetWorkerThreads().Start(
      [url = std::move(url), body = Body(), onFinished = std::move(onFinished),
       queue = runtime.GetMainThread(), http = runtime.GetSystem<platform::HttpClient>().Settings(),
       &log] {
        bool accepted = false;
        try {
          const platform::HttpResponse reply =
              platform::HttpPost(url, "application/json", body, Timeout, http);
          if (reply.Succeeded()) {
            log.Info("Response: " + reply.body);
            accepted = true;
          } else {
            log.Error("The vote was not taken (" +
                      std::string(platform::HttpResultName(reply.result)) + "): " + reply.error);
          }
        } catch (const std::exception& failure) {
          log.Error(std::string("The vote was not sent: ") + failure.what());
        }
        // onFinished must hold a callable, since it is called without a test. It gets false unless
        // the reply succeeded.
        queue->Post([onFinished, accepted] { onFinished(accepted); });
      },
      Timeout);
}

}  // namespace touchline
