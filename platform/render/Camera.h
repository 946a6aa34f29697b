#pragma once

#include <memory>
#include <string_view>

#include "platform/physics/RaycastHit.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Math.h"

namespace touchline::platform {

class RenderTexture;
class RenderWorld;
class Runtime;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A part of the screen as fractions of its size, from the lower left.
struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
  friend bool operator==(ViewportRect, ViewportRect) = default;
};

// A perspective view of the 3D scene from its object's transform, looking along its forward
// axis (+z) with +y up. Cameras draw in order of depth into their part of the screen, each the
// renderers on layers in its culling mask; UI canvases draw over them. A camera with a target
// texture draws into that instead (its rect then counts in the texture's size), before the
// cameras of the screen.
class Camera : public Component {
 public:
  static constexpr std::string_view MainCameraTag = "MainCamera";

  // Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  ViewportRect rect;
  float depth = 0;
  LayerMask cullingMask = AllLayers;
  std::shared_ptr<RenderTexture> targetTexture;

  std::string_view TypeName() const override { return "Camera"; }

  // The first enabled camera tagged MainCameraTag, or null.
  static Camera* Main(Runtime& runtime);

  // What it draws on: its target texture's size, or `screen`.
  Screen TargetSize(const Screen& screen) const;
  // Its part of `screen` in pixels: lower-left corner and size.
  ViewportRect PixelRect(const Screen& screen) const;
  float Aspect(const Screen& screen) const;
  // World to the camera's view space, which looks down -z (the convention of clip space).
  Matrix4x4 WorldToCameraMatrix() const;
  // View space to clip space, depth -1 (near) to 1 (far).
  Matrix4x4 ProjectionMatrix(float aspect) const;
  // Screen pixels from the lower left; z is the distance in front of the camera (negative
  // behind it).
  Vector3 WorldToScreenPoint(Vector3 world, const Screen& screen) const;
  // From the camera's position through a screen pixel.
  Ray ScreenPointToRay(Vector2 pixel, const Screen& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderWorld* registry = nullptr;
};

}  // namespace touchline::platform
