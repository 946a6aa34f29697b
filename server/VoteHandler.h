#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/RouteContext.h"
#include "server/Scenario.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace touchline::server {

// The vote post's body: {"user": {"userName", "userEmail", "sessionId", "score": {"input",
// "targetName", "valid"}}}.
struct VoteBody {
  std::string userName;
  std::string userEmail;
  std::string sessionId;
  std::string input;
  std::string targetName;
  bool valid = false;
};

// nullopt for anything that is not that shape with those types.
std::optional<VoteBody> ParseVoteBody(std::string_view body);

// "/argame2/score" of either game server: parses, verifies the signature with `secret`, then
// stores the vote when the target is of `kind`, the response is offered and voting is open.
void HandleVote(const RouteContext& context, TargetKind kind, const std::string& secret,
                const httplib::Request& request, httplib::Response& response);

}  // namespace touchline::server
