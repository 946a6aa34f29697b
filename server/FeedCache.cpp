/*
 * Hands out the kept feed of a target kind, and writes it anew once the store's write count has
 * moved or another target has finished since.
 */
#include "server/FeedCache.h"

namespace touchline::server {

std::shared_ptr<const FeedDocument> FeedCache::Feed(TargetKind kind, const Documents& documents,
                                                    std::int64_t nowMilliseconds) {
  // The kind's value is the index, so it must stay below the array's size.
  return feeds[static_cast<std::size_t>(kind)].Get(
      store.Writes(),
      [&](const FeedDocument& kept) {
        return SameTargetsFinished(kept.targets, kept.writtenAt, nowMilliseconds);
      },
      [&] {
        std::vector<ScenarioTarget> targets = store.Targets(kind);
        std::string json = documents.Feed(targets, store.CountVotes());
        return FeedDocument{nowMilliseconds, std::move(targets),
                            KeptBody(std::move(json), "application/json")};
      });
}

}  // namespace touchline::server
