/*
 * Converts between world space and pixels for one camera and keeps it listed in RenderWorld while
 * enabled. Pixel sizes derive from the Screen passed in, through PixelRect() and Aspect();
 * targetTexture matters only in TargetSize(), so a caller aiming at a texture has to pass that
 * result on. WorldToScreenPoint() and ScreenPointToRay() are inverse mappings for points ahead of
 * the camera and must change together.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/render/RenderTexture.h"
#include "platform/render/RenderWorld.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

namespace {

// Half the view height at distance 1; a vertical angle of 90 degrees gives 1.
float HalfHeightSlope(float fieldOfView) {
  return std::tan(fieldOfView * DegToRad / 2);
}

}  // namespace

Camera* Camera::Main(Runtime& runtime) {
  for (Camera* camera : runtime.GetSystem<RenderWorld>().Cameras()) {
    // The first match in RenderWorld's list wins when several cameras carry the tag.
    if (camera->GetObject().Tag() == MainCameraTag) return camera;
  }
  return nullptr;
}

void Camera::OnEnable() {
  registry = &GetRuntime().GetSystem<RenderWorld>();
  registry->Register(*this);
}

void Camera::OnDisable() {
  if (registry) registry->Unregister(*this);
}

Screen Camera::TargetSize(const Screen& screen) const {
  return targetTexture ? Screen{targetTexture->Width(), targetTexture->Height()} : screen;
}

ViewportRect Camera::PixelRect(const Screen& screen) const {
  const auto w = static_cast<float>(screen.width);
  const auto h = static_cast<float>(screen.height);
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect(const Screen& screen) const {
  const ViewportRect pixels = PixelRect(screen);
  return pixels.height > 0 ? pixels.width / pixels.height : 1;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
  const Transform& transform = GetTransform();
  // Built with unit scale, so the object's own scale does not change the view.
  Matrix4x4 view =
      Matrix4x4::TRS(transform.Position(), transform.Rotation(), Vector3::One()).InverseAffine();
  // The scene's forward is +z; clip space looks down -z.
  for (auto& column : view.m) column[2] = -column[2];
  return view;
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
  const float f = 1 / HalfHeightSlope(fieldOfView);
  const float n = nearClipPlane;
  const float r = farClipPlane;
  Matrix4x4 p;
  // Each inner brace is a column of the matrix. Near maps to -1 and far to 1: for n = 1 and r = 3,
  // z = -3 gives (6 - 3) / 3 = 1.
  p.m = {{{f / aspect, 0, 0, 0},
          {0, f, 0, 0},
          {0, 0, (r + n) / (n - r), -1},
          {0, 0, 2 * r * n / (n - r), 0}}};
  return p;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, const Screen& screen) const {
  const Vector3 view = WorldToCameraMatrix().MultiplyPoint(world);
  const float distance = -view.z;
  const float slope = HalfHeightSlope(fieldOfView);
  const float aspect = Aspect(screen);
  const ViewportRect pixels = PixelRect(screen);
  // At 90 degrees on a 100 x 100 rect at (0, 0), view (1, 0, -2) gives ndcX 0.5 and pixel x 75.
  // Behind the camera the distance is negative, and x and y come out mirrored.
  const float ndcX = view.x / (distance * slope * aspect);
  const float ndcY = view.y / (distance * slope);
  return {pixels.x + (ndcX + 1) / 2 * pixels.width, pixels.y + (ndcY + 1) / 2 * pixels.height,
          distance};
}

Ray Camera::ScreenPointToRay(Vector2 pixel, const Screen& screen) const {
  const ViewportRect pixels = PixelRect(screen);
  const float slope = HalfHeightSlope(fieldOfView);
  const float ndcX = pixels.width > 0 ? (pixel.x - pixels.x) / pixels.width * 2 - 1 : 0;
  const float ndcY = pixels.height > 0 ? (pixel.y - pixels.y) / pixels.height * 2 - 1 : 0;
  // Forward is +z here, because the object's rotation is applied and not the view matrix with its
  // flipped z.
  const Vector3 local{ndcX * slope * Aspect(screen), ndcY * slope, 1};
  const Transform& transform = GetTransform();
  return {transform.Position(), (transform.Rotation() * local).Normalized()};
}

}  // namespace touchline::platform
