#pragma once

namespace touchline::platform {

// A platform service that takes part in the frame (physics, pointer routing, HTTP, tweens,
// the front end). Each hook runs at its place in Runtime::Frame; systems run in the order they
// were created.
class RuntimeSystem {
 public:
  virtual ~RuntimeSystem() = default;
  // After FixedUpdate of every component, once per fixed step.
  virtual void FixedStep(float /*step*/) {}
  // After the fixed steps: route this frame's pointer events.
  virtual void RoutePointer() {}
  // After Update, before waiting tasks resume: pick up finished I/O.
  virtual void PollIo() {}
  // After LateUpdate.
  virtual void LateStep(float /*deltaTime*/) {}
  virtual void Render() {}
};

}  // namespace touchline::platform
