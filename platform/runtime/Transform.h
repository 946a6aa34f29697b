#pragma once

#include "platform/runtime/Math.h"

namespace touchline::platform {

class Object;

// Position, rotation and scale of an object relative to its parent; world values are derived
// through the parent chain on demand.
class Transform {
 public:
  explicit Transform(Object& owner) : owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return owner; }

  Vector3 LocalPosition() const { return localPosition; }
  void SetLocalPosition(Vector3 position) { Set(localPosition, position); }
  Quaternion LocalRotation() const { return localRotation; }
  void SetLocalRotation(Quaternion rotation) { Set(localRotation, rotation); }
  Vector3 LocalScale() const { return localScale; }
  void SetLocalScale(Vector3 scale) { Set(localScale, scale); }
  Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 degrees) { Set(localRotation, Quaternion::Euler(degrees)); }

  Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(localPosition, localRotation, localScale); }
  Matrix4x4 LocalToWorld() const;
  Matrix4x4 WorldToLocal() const { return LocalToWorld().InverseAffine(); }

  Vector3 Position() const { return LocalToWorld().Translation(); }
  void SetPosition(Vector3 world);
  Quaternion Rotation() const;
  void SetRotation(Quaternion world);
  Vector3 LossyScale() const;

  Vector3 TransformPoint(Vector3 local) const { return LocalToWorld().MultiplyPoint(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return WorldToLocal().MultiplyPoint(world); }
  Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }

  Vector3 Right() const { return Rotation() * Vector3{1, 0, 0}; }
  Vector3 Up() const { return Rotation() * Vector3{0, 1, 0}; }
  Vector3 Forward() const { return Rotation() * Vector3{0, 0, 1}; }

  // Turns the forward axis towards a world point, the up axis as close to `worldUp` as allowed.
  void LookAt(Vector3 worldPoint, Vector3 worldUp = {0, 1, 0}) {
    SetRotation(Quaternion::LookRotation(worldPoint - Position(), worldUp));
  }

  // Turns by Euler angles in local space.
  void Rotate(Vector3 degrees) { Set(localRotation, localRotation * Quaternion::Euler(degrees)); }

 private:
  const Transform* ParentTransform() const;
  // Every change of a local value goes through here, so that the runtime knows the frame moved.
  template <class Value>
  void Set(Value& field, Value value) {
    if (field == value) return;
    field = value;
    Changed();
  }
  void Changed();

  Object& owner;
  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale = Vector3::One();
};

}  // namespace touchline::platform
