/*
 * Serves each kind's feed from its own slot, rewriting it once the store's write count has moved
 * or a target has ended since.
 */
#include "server/FeedCache.h"

namespace touchline::server {

std::shared_ptr<const FeedDocument> FeedCache::Feed(TargetKind kind, const Documents& documents,
                                                    std::int64_t nowMilliseconds) {
  // The kind's numeric value is the slot, so it must stay below 3.
  return feeds[static_cast<std::size_t>(kind)].Get(
      store.Writes(),
      [&](const FeedDocument& kept) {
        return SameTargetsFinished(kept.targets, kept.writtenAt, nowMilliseconds);
      },
      [&] {
        FeedDocument feed;
        feed.writtenAt = nowMilliseconds;
        feed.targets = store.Targets(kind);
        feed.json = documents.Feed(feed.targets, store.CountVotes());
        return feed;
      });
}

}  // namespace touchline::server
