/*
 * Registers HTTP routes that start and finish matches, run a reset callback, and set or clear
 * injected faults. Each handler is wrapped so that the bearer token is checked before its action
 * runs. The match actions look up their target first, and the ids or fault settings in a body are
 * checked before the store or the injector is changed.
 */
#include "server/AdminRoutes.h"

#include <httplib.h>
#include <openssl/crypto.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "server/MatchControl.h"
#include "server/Router.h"

namespace touchline::server {
namespace {

// CRYPTO_memcmp takes equally long wherever the first difference lies, but it reads the same
// number of bytes from both sides, so the sizes must be compared first. A missing header gives an
// empty string and fails there.
bool Authorised(const httplib::Request& request, const std::string& token) {
  std::string expected = "Bearer " + token;
  std::string given = request.get_header_value("Authorization");
  return given.size() == expected.size() &&
         CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

// Writes the 404 itself, so a caller that gets nothing just returns. A target of another kind
// counts as unknown too.
std::optional<ScenarioTarget> FindMatch(const RouteContext& context,
                                        const httplib::Request& request,
                                        httplib::Response& response) {
  std::optional<ScenarioTarget> target = context.store.FindTarget(request.matches[1].str());
  if (!target || target->kind != TargetKind::Match) {
    ReplyError(response, 404, "unknown match");
    return std::nullopt;
  }
  return target;
}

void StartMatch(const RouteContext& context, const httplib::Request& request,
                httplib::Response& response) {
  std::optional<ScenarioTarget> target = FindMatch(context, request, response);
  if (!target) return;
  KickOff(context.store, target->targetName, context.NowSeconds());
  ReplyJson(response, R"({"status":"in progress"})");
}

void FinishMatch(const RouteContext& context, const httplib::Request& request,
                 httplib::Response& response) {
  std::optional<ScenarioTarget> target = FindMatch(context, request, response);
  if (!target) return;
  // With exceptions off, malformed JSON gives a discarded value, which is not an object and so
  // ends in the 400 below.
  nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  auto correct = body.is_object() ? body.find("correct") : body.end();
  if (!body.is_object() || correct == body.end() || !correct->is_array()) {
    ReplyError(response, 400, R"(expected {"correct": ["<response id>", ...]})");
    return;
  }
  // The ids are all checked before FinalWhistle is called, so one unknown id leaves the match as
  // it was. An empty list passes, with no winners.
  std::vector<std::string> winners;
  for (const nlohmann::json& item : *correct) {
    bool known = item.is_string() &&
                 std::any_of(target->responses.begin(), target->responses.end(),
                             [&](const ScenarioResponse& r) { return r.response == item; });
    if (!known) {
      ReplyError(response, 400, "unknown response in correct");
      return;
    }
    winners.push_back(item.get<std::string>());
  }
  FinalWhistle(context.store, *target, winners, context.NowSeconds());
  ReplyJson(response, R"({"status":"finished"})");
}

void SetFault(FaultInjector& faults, const httplib::Request& request, httplib::Response& response) {
  nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
  std::optional<Fault> fault;
  std::string path;
  if (body.is_object() && body.value("path", "").starts_with("/")) {
    path = body.value("path", "");
    std::string value;
    // The last of these keys that holds an unsigned number wins: `status` 503 with `bytes` 10
    // gives "10". Negative, fractional or text values are skipped; if none is left, ParseFault
    // gets an empty string.
    for (const char* key : {"status", "delayMs", "bytes"}) {
      if (body.contains(key) && body[key].is_number_unsigned()) {
        value = std::to_string(body[key].get<std::uint64_t>());
      }
    }
    fault = ParseFault(body.value("kind", ""), value);
  }
  if (!fault) {
    ReplyError(response, 400,
               R"(expected {"path": "/...", "kind": "status|delay|truncate|malformed|drop|huge"})");
    return;
  }
  faults.Set(path, *fault);
  ReplyJson(response, R"({"status":"set"})");
}

}  // namespace

// The handlers keep pointers to `context` and `faults`, so both must outlive the server's use of
// these routes; `token` and `reset` are copied into them.
void AddAdminRoutes(httplib::Server& server, const RouteContext& context, FaultInjector& faults,
                    const std::string& token, std::function<void()> reset) {
  const RouteContext* ctx = &context;
  FaultInjector* injector = &faults;
  auto guarded = [token](auto action) {
    return [token, action](const httplib::Request& request, httplib::Response& response) {
      if (!Authorised(request, token)) {
        ReplyError(response, 401, "admin token required");
        return;
      }
      action(request, response);
    };
  };
  Router router(server, nullptr);
  // The group matches one path segment, which FindMatch reads as matches[1]:
  // /admin/matches/final/start gives "final".
  router.Post(R"(/admin/matches/([^/]+)/start)",
              guarded([ctx](const httplib::Request& request, httplib::Response& response) {
                StartMatch(*ctx, request, response);
              }));
  router.Post(R"(/admin/matches/([^/]+)/finish)",
              guarded([ctx](const httplib::Request& request, httplib::Response& response) {
                FinishMatch(*ctx, request, response);
              }));
  router.Post("/admin/reset",
              guarded([reset](const httplib::Request&, httplib::Response& response) {
                // Returns before the reply is written, so a client that sees the answer knows the
                // callback has finished.
                reset();
                ReplyJson(response, R"({"status":"reset"})");
              }));
  router.Post("/admin/faults",
              guarded([injector](const httplib::Request& request, httplib::Response& response) {
                SetFault(*injector, request, response);
              }));
  router.Delete("/admin/faults",
                guarded([injector](const httplib::Request&, httplib::Response& response) {
                  injector->Clear();
                  ReplyJson(response, R"({"status":"cleared"})");
                }));
}

}  // namespace touchline::server
