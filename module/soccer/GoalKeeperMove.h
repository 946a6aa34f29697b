#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenParams.h"

namespace touchline {

// Keeps the goalkeeper moving sideways in front of the goal: along its local z, to a new random
// point of [minLeft, maxRight] every second, for as long as it lives. Every other move eases
// with tParams, the rest with the tweens' default easing; x and y are never touched.
class GoalKeeperMove : public platform::Component {
 public:
  static constexpr float MoveSeconds = 1;

  float minLeft = -1;
  float maxRight = 1;
  // Not consulted: every move lasts MoveSeconds.
  float speed = 1;
  platform::TweenParams tParams{platform::Ease::InOutQuad};

  // Stops the move under way and starts over from the keeper's first position.
  void Restart();

  // The move under way: its target and whether it eases with tParams.
  float Target() const { return target; }
  bool EasedMove() const { return easedMove; }
  int MovesStarted() const { return movesStarted; }

  std::string_view TypeName() const override { return "GoalKeeperMove"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Move(bool eased);

  platform::Tween move;
  float startZ = 0;
  float target = 0;
  bool easedMove = false;
  int movesStarted = 0;
};

}  // namespace touchline
