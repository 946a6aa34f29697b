/*
 * Registers the season server's two reads and its vote on the router. The handlers parse the
 * query, take their data from the shared context and leave the reply to common helpers.
 */
#include "server/SeasonRoutes.h"

#include <httplib.h>

#include "server/KeptReply.h"
#include "server/QueryString.h"
#include "server/VoteHandler.h"

namespace touchline::server {

void AddSeasonRoutes(Router& router, const RouteContext& context) {
  // The handlers copy this pointer, not the context, so the context must outlive the router's use
  // of them.
  const RouteContext* ctx = &context;

  router.Get("/season/argame2/brindles/questions",
             [ctx](const httplib::Request& request, httplib::Response& response) {
               // The version is compared as text, so "02" is refused too, before the feed body is
               // asked for.
               if (QueryString(request.target).Get("v") != "2") {
                 ReplyError(response, 404, "unknown feed version");
                 return;
               }
               ReplyKept(request, response, ctx->FeedBody(TargetKind::Season));
             });

  router.Get("/season/argame2/scores/leaderboard/soccerar",
             [ctx](const httplib::Request& request, httplib::Response& response) {
               ReplyJson(response, ctx->MakeDocuments().SoccerLeaderboard(
                                       ctx->store.SoccerScores(),
                                       QueryString(request.target).Get("userEmail")));
             });

  router.Post(
      "/season/argame2/score", [ctx](const httplib::Request& request, httplib::Response& response) {
        HandleVote(*ctx, TargetKind::Season, ctx->secrets.seasonServerSecret, request, response);
      });
}

}  // namespace touchline::server
