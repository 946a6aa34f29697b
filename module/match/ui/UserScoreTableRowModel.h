#pragma once

#include <string>

namespace touchline {

// What one row of the users' table shows.
struct UserScoreTableRowModel {
  std::string PlayerName;
  // Rank as decimal.
  std::string Standing;
  // The requesting user's own row.
  bool IsBold = false;
  // Points as decimal.
  std::string Score;

  bool operator==(const UserScoreTableRowModel&) const = default;
};

}  // namespace touchline
