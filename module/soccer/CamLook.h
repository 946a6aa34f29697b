#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace touchline {

// Mouse look for a camera: vertical mouse motion tilts it (up looks up), horizontal motion turns
// it, with the motion smoothed so that it runs out after the mouse stops. Holding space freezes
// the input. The mouse read in one frame turns the camera in the next.
class CamLook : public platform::Component {
 public:
  float MouseX = 0;
  float MouseY = 0;
  float SmoothX = 0;
  float SmoothY = 0;
  // Accumulated pitch (x) and yaw (y) in degrees.
  platform::Vector2 mouselook;
  // Degrees per pixel of mouse motion, before Smoothing scales it.
  float sensitivity = 0.05f;
  // 1 follows the mouse at once; larger values lag and overshoot more; 0 never turns.
  float Smoothing = 3;

  std::string_view TypeName() const override { return "CamLook"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Update() override;
};

}  // namespace touchline
