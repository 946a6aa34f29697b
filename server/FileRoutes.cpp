/*
 * Registers the GET routes for configuration, feeds, pictures, clips and small HTML pages. The two
 * configuration documents are built for each request, while the feeds come from the context as
 * kept bodies, and ReplyKept is given the request along with them. For the other routes a pattern
 * picks the key out of the path; a key that is not found gets a 404 with a JSON-style error reply.
 */
#include "server/FileRoutes.h"

#include <httplib.h>

#include <array>

#include "server/ConfigDocuments.h"
#include "server/KeptReply.h"

namespace touchline::server {
namespace {

// The page route matches lower-case letters only, so a name with a digit or a dash here could not
// be reached.
constexpr std::array<std::pair<const char*, const char*>, 4> Pages{{
    {"prize", "Your prize"},
    {"club", "About the club"},
    {"tour", "Book a stadium tour"},
    {"sponsor", "Our sponsor"},
}};

// The title goes into the HTML as it stands, so one with '&' or '<' must be written escaped in the
// table.
std::string Page(const char* title) {
  return std::string("<!doctype html><html><head><meta charset=\"utf-8\"><title>") + title +
         "</title></head><body><h1>" + title +
         "</h1><p>A page of the touchline reference server.</p></body></html>\n";
}

}  // namespace

void AddFileRoutes(Router& router, const RouteContext& context) {
  // The handlers keep this pointer and use it at each request, so the context must outlive the
  // router.
  const RouteContext* ctx = &context;

  router.Get("/files/config.json", [ctx](const httplib::Request&, httplib::Response& response) {
    ReplyJson(response,
              MatchConfigDocument(ctx->urls, ctx->cacheTag, ctx->store.Targets(TargetKind::Match)));
  });
  router.Get("/files/portal-config.json",
             [ctx](const httplib::Request&, httplib::Response& response) {
               ReplyJson(response, PortalConfigDocument(ctx->urls, ctx->cacheTag));
             });
  router.Get("/files/targets.json",
             [ctx](const httplib::Request& request, httplib::Response& response) {
               ReplyKept(request, response, ctx->FeedBody(TargetKind::Match));
             });
  router.Get("/files/gots.json",
             [ctx](const httplib::Request& request, httplib::Response& response) {
               ReplyKept(request, response, ctx->FeedBody(TargetKind::GoalOfSeason));
             });
  // The group takes in the folder: "/files/img/a/b.png" looks up "img/a/b.png".
  router.Get(R"(/files/(img/[A-Za-z0-9_/.-]+\.png))", [ctx](const httplib::Request& request,
                                                            httplib::Response& response) {
    auto png = ctx->pictures.Find(request.matches[1].str());
    if (!png) {
      ReplyError(response, 404, "no such picture");
      return;
    }
    response.set_content(reinterpret_cast<const char*>(png->data()), png->size(), "image/png");
  });
  // Group 1 is the whole key, such as "video/goal.mp4"; the inner groups only limit the folder and
  // the extension. The same key then decides the content type.
  router.Get(R"(/files/((video|audio)/[A-Za-z0-9_-]+\.(mp4|m4a)))",
             [ctx](const httplib::Request& request, httplib::Response& response) {
               const std::string path = request.matches[1].str();
               auto clip = ctx->clips.Find(path);
               if (!clip) {
                 ReplyError(response, 404, "no such clip");
                 return;
               }
               response.set_content(reinterpret_cast<const char*>(clip->data()), clip->size(),
                                    ClipCatalog::ContentType(path));
             });
  router.Get(R"(/files/pages/([a-z]+)\.html)",
             [](const httplib::Request& request, httplib::Response& response) {
               std::string name = request.matches[1].str();
               for (const auto& [page, title] : Pages) {
                 if (name == page) {
                   response.set_content(Page(title), "text/html; charset=utf-8");
                   return;
                 }
               }
               ReplyError(response, 404, "no such page");
             });
}

}  // namespace touchline::server
