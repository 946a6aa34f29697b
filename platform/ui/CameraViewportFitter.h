#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {

class Camera;

// Keeps a camera's viewport on its UI element's rect, so that the 3D view fills the place the
// layout leaves for it on any screen. It follows the element every late update, before the
// frame is drawn.
class CameraViewportFitter : public Component {
 public:
  std::string_view TypeName() const override { return "CameraViewportFitter"; }

  void SetCamera(Camera& camera);
  // Places the camera's viewport now.
  void Fit();

 protected:
  void LateUpdate() override { Fit(); }

 private:
  WeakRef<Camera> camera;
};

}  // namespace touchline::platform
