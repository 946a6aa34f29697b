/*
 * Handles a signed vote post from body to stored answer. The body is parsed into a VoteBody, its
 * signature checked against the query's ts and sign, and then the session, target, response and
 * closing time are checked in turn before the store is asked to save. The first check that fails
 * ends the handling, so nothing is stored for a refused request. The store has the last word: it
 * can still turn down a vote signed earlier than the one it holds.
 */
#include "server/VoteHandler.h"

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "server/QueryString.h"
#include "server/Router.h"

namespace touchline::server {
namespace {

// A missing key and a value of another type both give false and leave out untouched; an empty
// string passes.
bool ReadString(const nlohmann::json& object, const char* key, std::string& out) {
  auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

bool Offered(const ScenarioResponse& response, TargetKind kind) {
  // The season wheel ignores playerEnabled; the match wheel leaves disabled players out.
  return !response.playerName.empty() && (kind == TargetKind::Season || response.playerEnabled);
}

}  // namespace

std::optional<VoteBody> ParseVoteBody(std::string_view body) {
  // With exceptions off, a body that is not JSON yields a discarded value, which is not an object
  // either.
  nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
  if (!document.is_object()) return std::nullopt;
  auto user = document.find("user");
  if (user == document.end() || !user->is_object()) return std::nullopt;
  auto score = user->find("score");
  if (score == user->end() || !score->is_object()) return std::nullopt;
  auto valid = score->find("valid");
  VoteBody vote;
  if (!ReadString(*user, "userName", vote.userName) ||
      !ReadString(*user, "userEmail", vote.userEmail) ||
      !ReadString(*user, "sessionId", vote.sessionId) || !ReadString(*score, "input", vote.input) ||
      !ReadString(*score, "targetName", vote.targetName) || valid == score->end() ||
      !valid->is_boolean()) {
    return std::nullopt;
  }
  vote.valid = valid->get<bool>();
  return vote;
}

void HandleVote(const RouteContext& context, TargetKind kind, const std::string& secret,
                const httplib::Request& request, httplib::Response& response) {
  std::optional<VoteBody> vote = ParseVoteBody(request.body);
  if (!vote) {
    ReplyError(response, 400, "malformed vote body");
    return;
  }
  QueryString query(request.target);
  SignatureVerdict verdict = context.signatures.Verify(
      {vote->userName, vote->userEmail, vote->sessionId, vote->input, vote->targetName}, secret,
      query.Get("ts"), query.Get("sign"));
  if (!CheckSignature(response, verdict)) return;

  // Votes count per target and session, so voters without an id would all replace one another's
  // answer.
  if (vote->sessionId.empty()) {
    ReplyError(response, 400, "missing sessionId");
    return;
  }
  std::optional<ScenarioTarget> target = context.store.FindTarget(vote->targetName);
  // A target of the other kind gets the same reply as one that does not exist.
  if (!target || target->kind != kind) {
    ReplyError(response, 404, "unknown target");
    return;
  }
  auto answer = std::find_if(target->responses.begin(), target->responses.end(),
                             [&](const ScenarioResponse& r) { return r.response == vote->input; });
  if (answer == target->responses.end() || !Offered(*answer, kind)) {
    ReplyError(response, 400, "response not offered");
    return;
  }
  // The end itself is closed: with endTime 5000 a vote at 4999 ms passes and one at 5000 ms gets
  // the 409.
  if (static_cast<double>(context.NowMilliseconds()) >= target->endTime) {
    ReplyError(response, 409, "voting is over");
    return;
  }
  // The signature check has accepted ts, so it is a whole number of seconds.
  std::int64_t ts = 0;
  const std::string signedAt = query.Get("ts");
  std::from_chars(signedAt.data(), signedAt.data() + signedAt.size(), ts);
  VoteOutcome outcome = context.store.SaveVote({vote->targetName, vote->userName, vote->userEmail,
                                                vote->sessionId, vote->input, vote->valid, ts},
                                               context.NowMilliseconds());
  if (outcome == VoteOutcome::Superseded) {
    ReplyError(response, 409, "a later vote of this session is stored");
    return;
  }
  ReplyJson(response,
            nlohmann::json{
                {"status", "accepted"}, {"targetName", vote->targetName}, {"input", vote->input}}
                .dump());
}

}  // namespace touchline::server
