#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "module/match/ui/GameScreen.h"
#include "module/match/ui/RewardsDataModel.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class StateWriter;
}

namespace touchline {

class ServerLoadImage;

// Shows the grand and the regular prize named in the configuration, once a match has been in
// progress since the match game started (the controller keeps ShowPrizes up to date).
class RewardsScreen : public platform::SingletonComponent<RewardsScreen, GameScreen> {
 public:
  std::string_view TypeName() const override { return "RewardsScreen"; }
  void WriteState(platform::StateWriter& state) const override;

  // Bound to the two pictures: each opens its prize's link, if it has one.
  void OnClickGrandPrize();
  void OnClickRegularPrize();

  platform::WeakRef<ServerLoadImage> grandPrize;
  platform::WeakRef<ServerLoadImage> regularPrize;
  platform::Event<const RewardsDataModel&> SetRewardsModel;
  // The local date at start, "yyyy-MM-dd".
  std::string dateToday;
  bool ShowPrizes = false;
  std::optional<RewardsDataModel> currentModel;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void OnSetRewardsModel(const RewardsDataModel& model);
  void OpenLink(const std::string& url);
};

}  // namespace touchline
