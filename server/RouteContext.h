/*
 * Gives route handlers one bundle of references to the server's shared parts, and turns its clock
 * into the times, documents and feeds they ask for. Only the cache tag is held by value, so the
 * objects behind the references must outlive the context.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/runtime/Clock.h"
#include "server/ClipCatalog.h"
#include "server/Documents.h"
#include "server/FeedCache.h"
#include "server/PictureCatalog.h"
#include "server/Secrets.h"
#include "server/ServerUrls.h"
#include "server/SignatureCheck.h"
#include "server/Store.h"

namespace touchline::server {

// What the routes of every base share; owned by the server, outliving its listener.
struct RouteContext {
  Store& store;
  FeedCache& feeds;
  PictureCatalog& pictures;
  ClipCatalog& clips;
  const ServerUrls& urls;
  const Secrets& secrets;
  const SignatureCheck& signatures;
  const platform::WallClock& clock;
  std::string cacheTag;

  std::int64_t NowSeconds() const {
    return static_cast<std::int64_t>(std::floor(clock.UnixSeconds()));
  }
  std::int64_t NowMilliseconds() const {
    return static_cast<std::int64_t>(std::floor(clock.UnixSeconds() * 1000.0));
  }
  Documents MakeDocuments() const { return Documents(urls, NowMilliseconds()); }
  std::shared_ptr<const FeedDocument> Feed(TargetKind kind) const {
    // Read once, so the documents and the feed lookup work with the same moment.
    const std::int64_t now = NowMilliseconds();
    return feeds.Feed(kind, Documents(urls, now), now);
  }
  // The feed's body, sharing the kept document's lifetime.
  std::shared_ptr<const KeptBody> FeedBody(TargetKind kind) const {
    std::shared_ptr<const FeedDocument> feed = Feed(kind);
    // The aliasing constructor points at the body but shares ownership of the whole document.
    return {feed, &feed->body};
  }
};

}  // namespace touchline::server
