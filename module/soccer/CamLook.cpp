/*
 * Turns the camera by a smoothed share of the mouse motion. Each frame first applies the motion
 * stored by the previous one, then stores a new reading.
 */
#include "module/soccer/CamLook.h"

#include "platform/json/StateWriter.h"
#include "platform/runtime/Runtime.h"

namespace touchline {

void CamLook::Update() {
  using platform::Input;
  // With the defaults k is 0.15 and t is 1/3: a single reading of 10 aims at 1.5 degrees and turns
  // 0.5 in the first frame.
  const float k = sensitivity * Smoothing;
  // Smoothing 0 makes t infinite, which clamps to 1 like any t above it.
  const float t = Smoothing == 0 ? 1.0f : platform::Clamp01(1 / Smoothing);
  SmoothX = platform::Lerp(SmoothX, MouseX * k, t);
  SmoothY = platform::Lerp(SmoothY, MouseY * k, t);
  mouselook.x -= SmoothX;
  mouselook.y += SmoothY;
  GetTransform().SetRotation(platform::Quaternion::Euler(mouselook.x, mouselook.y, 0));

  const Input& input = GetRuntime().GetInput();
  if (input.GetKey(platform::KeyCode::Space)) {
    MouseX = 0;
    MouseY = 0;
  } else {
    // The axes cross because MouseX drives rotation about x, which is pitch.
    MouseX = input.GetAxis(Input::MouseYAxis);
    MouseY = input.GetAxis(Input::MouseXAxis);
  }
}

void CamLook::WriteState(platform::StateWriter& writer) const {
  writer.Field("MouseX", MouseX);
  writer.Field("MouseY", MouseY);
  writer.Field("SmoothX", SmoothX);
  writer.Field("SmoothY", SmoothY);
  writer.BeginArray("mouselook");
  writer.Element(static_cast<double>(mouselook.x));
  writer.Element(static_cast<double>(mouselook.y));
  writer.End();
}

}  // namespace touchline
