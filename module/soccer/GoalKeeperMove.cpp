#include "module/soccer/GoalKeeperMove.h"

#include "platform/json/StateWriter.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"
#include "platform/tween/TransformTweens.h"

namespace touchline {

void GoalKeeperMove::Awake() {
  startZ = GetTransform().LocalPosition().z;
}

void GoalKeeperMove::Start() {
  tParams = platform::TweenParams{platform::Ease::InOutQuad};
  Move(true);
}

void GoalKeeperMove::Restart() {
  platform::Transform& transform = GetTransform();
  platform::Vector3 position = transform.LocalPosition();
  position.z = startZ;
  transform.SetLocalPosition(position);
  Move(true);
}

void GoalKeeperMove::Move(bool eased) {
  // One chain of moves at a time, however often the keeper is restarted.
  move.Stop();
  target = GetRuntime().GetContext().Get<platform::Random>().Range(minLeft, maxRight);
  easedMove = eased;
  ++movesStarted;
  move = platform::MoveLocal(GetTransform(), platform::Axis::Z, target, MoveSeconds);
  if (eased) tParams.ApplyTo(move);
  // The move lives with the keeper's object; the next one needs this component as well.
  auto self = platform::MakeWeak(*this);
  move.OnComplete([self, eased] {
    GoalKeeperMove* keeper = self.Get();
    if (keeper != nullptr && !keeper->IsDestroyed()) keeper->Move(!eased);
  });
}

void GoalKeeperMove::WriteState(platform::StateWriter& writer) const {
  writer.Field("z", GetTransform().LocalPosition().z);
  writer.Field("target", target);
  writer.Field("easedMove", easedMove);
  writer.Field("movesStarted", movesStarted);
}

}  // namespace touchline
