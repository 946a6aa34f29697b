#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/Documents.h"
#include "server/KeptBody.h"
#include "server/KeptValue.h"
#include "server/Scenario.h"
#include "server/Store.h"

namespace touchline::server {

// A feed document as it was written, with what it was written from.
struct FeedDocument {
  std::int64_t writtenAt = 0;
  std::vector<ScenarioTarget> targets;
  KeptBody body;
};

// The unsigned feeds (targets, goal of the season, season questions) that every client polls:
// each is written once and served as it is until a write reaches the store or one of its
// targets ends.
class FeedCache {
 public:
  explicit FeedCache(const Store& store) : store(store) {}

  std::shared_ptr<const FeedDocument> Feed(TargetKind kind, const Documents& documents,
                                           std::int64_t nowMilliseconds);

 private:
  const Store& store;
  std::array<KeptValue<FeedDocument>, 3> feeds;
};

}  // namespace touchline::server
