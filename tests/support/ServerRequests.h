#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "module/common/RequestSignature.h"
#include "server/ReferenceServer.h"

namespace touchline::testing {

// What a test asks of the reference server beside the module, as its admin or as another client.
class ServerRequests {
 public:
  explicit ServerRequests(const server::ReferenceServer& server)
      : server(server), client("127.0.0.1", server.Port()) {}

  // Starts a match now.
  bool StartMatch(const std::string& target) {
    return Admin("/admin/matches/" + target + "/start", "{}");
  }

  // Ends a match now, with the given response ids correct (a JSON array).
  bool FinishMatch(const std::string& target, const std::string& correct = "[]") {
    return Admin("/admin/matches/" + target + "/finish", R"({"correct":)" + correct + "}");
  }

  // A vote of another fan, signed as the module signs one.
  bool Vote(const std::string& session, const std::string& target, const std::string& response,
            const std::string& ts) {
    const std::string name = "Fan " + session;
    const std::string email = session + "@fans.invalid";
    const std::string sign = SignedRequest::Vote(name, email, session, response, target,
                                                 server.GetSecrets().gameServerSecret, ts);
    const nlohmann::json body = {
        {"user",
         {{"userName", name},
          {"userEmail", email},
          {"sessionId", session},
          {"score", {{"input", response}, {"targetName", target}, {"valid", true}}}}}};
    const auto reply = client.Post("/game/argame2/score?ts=" + ts + "&sign=" + sign, body.dump(),
                                   "application/json");
    return reply && reply->status == 200;
  }

  // The score the user's score document gives, signed as the module signs it; absent when the
  // document has none.
  std::optional<int> UserScore(const std::string& email, const std::string& ts) {
    const std::string sign =
        SignedRequest::UserData(email, server.GetSecrets().gameServerSecret, ts);
    const auto reply =
        client.Get("/game/argame2/marrowind/score?email=" + email + "&ts=" + ts + "&sign=" + sign);
    if (!reply || reply->status != 200) return std::nullopt;
    const nlohmann::json document = nlohmann::json::parse(reply->body, nullptr, false);
    if (!document.contains("scores") || document["scores"].empty()) return std::nullopt;
    return document["scores"][0]["users"][0]["score"]["score"].get<int>();
  }

 private:
  bool Admin(const std::string& path, const std::string& body) {
    const httplib::Headers headers{{"Authorization", "Bearer " + server.AdminToken()}};
    const auto reply = client.Post(path, headers, body, "application/json");
    return reply && reply->status == 200;
  }

  const server::ReferenceServer& server;
  httplib::Client client;
};

}  // namespace touchline::testing
