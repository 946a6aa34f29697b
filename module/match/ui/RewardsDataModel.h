#pragma once

#include <string>

namespace touchline {

// The prizes the rewards screen shows: the two pictures and the links their taps open.
struct RewardsDataModel {
  std::string GrandPrize;
  std::string RegularPrize;
  bool showPrizes = false;
  std::string regularPrizeUrl;
  std::string grandPrizeUrl;
};

}  // namespace touchline
