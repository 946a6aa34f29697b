/*
 * Registers the game's routes, most of which run the same way: read the query, check the signature
 * over the values the route uses, then read or write the store and reply with JSON. The signature
 * comes first, so a refused request neither reads votes nor stores a choice. Documents are made
 * anew per request through MakeDocuments, and the vote itself is left to HandleVote.
 */
#include "server/GameRoutes.h"

#include <httplib.h>

#include "server/QueryString.h"
#include "server/VoteHandler.h"

namespace touchline::server {

void AddGameRoutes(Router& router, const RouteContext& context) {
  // Captured by the handlers as a pointer, so the context must live as long as the router serves.
  const RouteContext* ctx = &context;

  // History and score: both signed over the e-mail, both made from the user's match votes.
  using UserDocument = std::string (Documents::*)(const std::vector<ScenarioTarget>&,
                                                  const std::vector<StoredVote>&) const;
  // Takes the document as a member pointer, so both routes share one signature check and one way
  // of fetching votes. `make` is captured by value because the handler outlives this call.
  auto addUserDocument = [&router, ctx](const std::string& path, UserDocument make) {
    router.Get(path, [ctx, make](const httplib::Request& request, httplib::Response& response) {
      QueryString query(request.target);
      std::string email = query.Get("email");
      if (!CheckSignature(response, ctx->signatures.Verify({email}, ctx->secrets.gameServerSecret,
                                                           query.Get("ts"), query.Get("sign")))) {
        return;
      }
      ReplyJson(response, (ctx->MakeDocuments().*make)(ctx->store.Targets(TargetKind::Match),
                                                       ctx->store.VotesByEmail(email)));
    });
  };
  addUserDocument("/game/argame2/marrowind/history", &Documents::History);
  addUserDocument("/game/argame2/marrowind/score", &Documents::Score);

  router.Get("/game/argame2/marrowind/prizes", [ctx](const httplib::Request& request,
                                                     httplib::Response& response) {
    QueryString query(request.target);
    std::string userId = query.Get("vornId");
    std::string targetName = query.Get("target");
    // The values are signed as a list, user id before target name; a client has to sign them in
    // this order.
    if (!CheckSignature(response,
                        ctx->signatures.Verify({userId, targetName}, ctx->secrets.gameServerSecret,
                                               query.Get("ts"), query.Get("sign")))) {
      return;
    }
    std::optional<ScenarioTarget> target = ctx->store.FindTarget(targetName);
    // An unknown target, or one of another kind, answers "{}" just like a lost vote, and not an
    // error.
    if (!target || target->kind != TargetKind::Match) {
      ReplyJson(response, "{}");
      return;
    }
    std::optional<StoredVote> vote = ctx->store.VoteOf(targetName, userId);
    // The pointer refers to the local `vote`, which lives until Prize has returned its text.
    ReplyJson(response, ctx->MakeDocuments().Prize(*target, vote ? &*vote : nullptr));
  });

  router.Get("/game/argame2/scores/leaderboard/Overall",
             [ctx](const httplib::Request& request, httplib::Response& response) {
               QueryString query(request.target);
               // The first For takes the standings and the e-mails of those not sharing, the
               // second picks the text for the e-mail asking.
               ReplyJson(response, ctx->leaderboard
                                       .For(ctx->store.MatchStandings(ctx->NowMilliseconds()),
                                            ctx->store.EmailsNotSharing())
                                       ->For(query.Get("userEmail")));
             });

  router.Post("/game/argame2/marrowind/visibility",
              [ctx](const httplib::Request& request, httplib::Response& response) {
                QueryString query(request.target);
                std::string email = query.Get("email");
                std::string state = query.Get("state");
                // The state is signed along with the e-mail, so a signature made for "true" does
                // not fit "false".
                if (!CheckSignature(response, ctx->signatures.Verify(
                                                  {email, state}, ctx->secrets.gameServerSecret,
                                                  query.Get("ts"), query.Get("sign")))) {
                  return;
                }
                // Without this test any other text, such as "True" or an empty state, would be
                // stored as a refusal to share.
                if (state != "true" && state != "false") {
                  ReplyError(response, 400, "state must be true or false");
                  return;
                }
                ctx->store.SaveSharingChoice(email, state == "true", ctx->NowMilliseconds());
                ReplyJson(response, R"({"status":"stored"})");
              });

  router.Post(
      "/game/argame2/score", [ctx](const httplib::Request& request, httplib::Response& response) {
        HandleVote(*ctx, TargetKind::Match, ctx->secrets.gameServerSecret, request, response);
      });
}

}  // namespace touchline::server
