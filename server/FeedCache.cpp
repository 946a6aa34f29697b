#include "server/FeedCache.h"

namespace touchline::server {

std::shared_ptr<const FeedDocument> FeedCache::Feed(TargetKind kind, const Documents& documents,
                                                    std::int64_t nowMilliseconds) {
  return feeds[static_cast<std::size_t>(kind)].Get(
      store.Writes(),
      [&](const FeedDocument& kept) {
        return SameTargetsFinished(kept.targets, kept.writtenAt, nowMilliseconds);
      },
      [&] {
        std::vector<ScenarioTarget> targets = store.Targets(kind);
        // Only one caller makes a kind's feed at a time, so its template needs no lock.
        std::optional<Written>& written = templates[static_cast<std::size_t>(kind)];
        if (!written || written->targets != targets ||
            !SameTargetsFinished(targets, written->writtenAt, nowMilliseconds)) {
          written.emplace(Written{nowMilliseconds, targets, documents.Feed(targets)});
        }
        return FeedDocument{nowMilliseconds, std::move(targets),
                            KeptBody(written->text.Fill(store.CountVotes()), "application/json")};
      });
}

}  // namespace touchline::server
