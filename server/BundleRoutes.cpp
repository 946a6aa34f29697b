/*
 * Registers two GET routes that answer from one catalogue, which both handlers share through a
 * pointer and so keep alive for as long as the router holds either of them.
 */
#include "server/BundleRoutes.h"

#include <httplib.h>

#include <memory>

#include "server/BundleCatalog.h"

namespace touchline::server {

void AddBundleRoutes(Router& router) {
  auto catalog = std::make_shared<BundleCatalog>();
  router.Get(R"(/files/bundles/([A-Za-z]+)/([A-Za-z]+)\.manifest\.json)",
             [catalog](const httplib::Request& request, httplib::Response& response) {
               // The folder appears twice in the path and both must agree:
               // Android/Android.manifest.json reaches the catalogue, while
               // Android/Linux.manifest.json is answered 404 without a lookup.
               const std::string platform = request.matches[1].str();
               std::optional<std::string> manifest = platform == request.matches[2].str()
                                                         ? catalog->Manifest(platform)
                                                         : std::nullopt;
               if (!manifest) {
                 ReplyError(response, 404, "no such manifest");
                 return;
               }
               ReplyJson(response, std::move(*manifest));
             });
  // The name pattern has no dot, so a manifest path can't match here whichever route is tried
  // first.
  router.Get(R"(/files/bundles/([A-Za-z]+)/([a-z0-9_]+))",
             [catalog](const httplib::Request& request, httplib::Response& response) {
               auto bundle = catalog->Bundle(request.matches[1].str(), request.matches[2].str());
               if (!bundle) {
                 ReplyError(response, 404, "no such bundle");
                 return;
               }
               response.set_content(*bundle, "application/octet-stream");
             });
}

}  // namespace touchline::server
