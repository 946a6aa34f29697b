#pragma once

#include <cstddef>

namespace touchline::platform {

// The bytes that the transfers of one HTTP client may hold together while they are in flight,
// so that memory stays bounded whatever the servers send. Used from the frame loop only.
class TransferBudget {
 public:
  explicit TransferBudget(std::size_t limit) : limit(limit) {}

  // A new limit applies to later takes; bytes already held stay held.
  void SetLimit(std::size_t bytes) { limit = bytes; }
  std::size_t Limit() const { return limit; }
  std::size_t Held() const { return held; }

  // Whether `more` bytes fit beside those held.
  bool Fits(std::size_t more) const { return held <= limit && more <= limit - held; }
  // A transfer's buffer went from `before` to `after` bytes (0 when it is given up).
  void Resize(std::size_t before, std::size_t after) {
    held = held - (before < held ? before : held) + after;
  }

 private:
  std::size_t limit;
  std::size_t held = 0;
};

}  // namespace touchline::platform
