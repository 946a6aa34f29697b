/*
 * Keeps a scene object in step with a tracked plane: Follow copies the id, size and pose in, and
 * the getters and WriteState read the centre and normal back from the transform. Moving the object
 * therefore moves what is reported.
 */
#include "platform/ar/ARPlane.h"

#include "platform/json/StateWriter.h"
#include "platform/runtime/Object.h"

namespace touchline::platform {

Vector3 ARPlane::Center() const {
  return GetTransform().Position();
}

Vector3 ARPlane::Normal() const {
  return GetTransform().Up();
}

void ARPlane::Follow(const TrackedPlane& plane) {
  trackableId = plane.trackableId;
  size = plane.size;
  Transform& transform = GetTransform();
  transform.SetPosition(plane.pose.position);
  transform.SetRotation(plane.pose.rotation);
  // The visual is a unit square under the plane.
  for (Object* child : GetObject().Children()) {
    // The plane's size is two-dimensional, so its y becomes the scale along z; y scale stays 1.
    child->GetTransform().SetLocalScale({plane.size.x, 1, plane.size.y});
  }
}

void ARPlane::WriteState(StateWriter& writer) const {
  writer.Field("trackableId", trackableId);
  const Vector3 c = Center();
  writer.BeginArray("center");
  for (float v : {c.x, c.y, c.z}) writer.Element(static_cast<double>(v));
  writer.End();
  writer.BeginArray("size");
  writer.Element(static_cast<double>(size.x));
  writer.Element(static_cast<double>(size.y));
  writer.End();
}

}  // namespace touchline::platform
