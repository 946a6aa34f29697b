#pragma once

namespace touchline {
class GoalKeeperMove;
}
namespace touchline::platform {
class Camera;
class Runtime;
}  // namespace touchline::platform

namespace touchline::scenes {

// The soccer scene's 3D part: a striped pitch, a goal with its net, the goalkeeper of simple
// shapes moving along the goal line, a sun, and the mouse-look camera on the penalty spot.
struct SoccerField {
  platform::Camera& camera;
  GoalKeeperMove& keeper;
};
SoccerField BuildSoccerField(platform::Runtime& runtime);

}  // namespace touchline::scenes
