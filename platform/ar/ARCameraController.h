#pragma once

#include <string_view>

#include "platform/runtime/Component.h"

namespace touchline::platform {

// Moves the AR camera as the device would be moved: its object follows the session's camera
// pose. On the desktop that pose is steered here: the mouse looks around (while no finger is
// down, so a tap or a drag stays a touch), the arrow keys turn, W/A/S/D walk on the level.
class ARCameraController : public Component {
 public:
  // Degrees per pixel of mouse motion, and per second of a held arrow key.
  float lookSensitivity = 0.15f;
  float turnSpeed = 60;
  // Metres per second.
  float walkSpeed = 1.4f;

  std::string_view TypeName() const override { return "ARCameraController"; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Apply();
};

}  // namespace touchline::platform
