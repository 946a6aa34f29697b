/*
 * Steers the AR session's camera with mouse and keys, and makes this object's transform follow it.
 * Update reads the pose from the session and writes the changed pose back there, never to the
 * transform. Apply copies it to the transform, once in Awake and again whenever the session raises
 * CameraMoved.
 */
#include "platform/ar/ARCameraController.h"

#include <cmath>

#include "platform/ar/ARSession.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

void ARCameraController::Awake() {
  ARSession& session = GetRuntime().GetSystem<ARSession>();
  session.CameraMoved.Subscribe(*this, [this] { Apply(); });
  Apply();
}

void ARCameraController::Apply() {
  const ARSession& session = GetRuntime().GetSystem<ARSession>();
  Transform& transform = GetTransform();
  transform.SetPosition(session.CameraPosition());
  transform.SetRotation(session.CameraRotation());
}

void ARCameraController::Update() {
  Runtime& runtime = GetRuntime();
  const Input& input = runtime.GetInput();
  ARSession& session = runtime.GetSystem<ARSession>();
  const float step = runtime.DeltaTime();
  float yaw = session.CameraYaw();
  float pitch = session.CameraPitch();
  // A held pointer pauses mouse look only; the keys still turn and walk.
  if (!input.PointerHeld()) {
    const Vector2 mouse = input.MouseDelta();
    yaw += mouse.x * lookSensitivity;
    pitch -= mouse.y * lookSensitivity;  // moving up looks up
  }
  const auto held = [&input](KeyCode key) { return input.GetKey(key) ? 1.0f : 0.0f; };
  // Keys give a rate, so they scale with frame time; the mouse delta is already a distance.
  yaw += (held(KeyCode::Right) - held(KeyCode::Left)) * turnSpeed * step;
  pitch += (held(KeyCode::Down) - held(KeyCode::Up)) * turnSpeed * step;
  const float ahead = held(KeyCode::W) - held(KeyCode::S);
  const float aside = held(KeyCode::D) - held(KeyCode::A);
  Vector3 position = session.CameraPosition();
  if (ahead != 0 || aside != 0) {
    // Walking keeps the eye's height, whichever way it looks.
    const float heading = yaw * DegToRad;
    // Yaw 0 walks along +z with right at +x; yaw 90 walks along +x with right at -z.
    const Vector3 forward{std::sin(heading), 0, std::cos(heading)};
    const Vector3 right{std::cos(heading), 0, -std::sin(heading)};
    // Normalized so that W and D together do not walk about 1.41 times as fast as W alone.
    position += (forward * ahead + right * aside).Normalized() * walkSpeed * step;
  }
  if (yaw != session.CameraYaw() || pitch != session.CameraPitch() ||
      position != session.CameraPosition()) {
    session.SetCameraPose(position, yaw, pitch);
  }
}

}  // namespace touchline::platform
