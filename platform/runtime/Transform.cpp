/*
 * Derives world values by walking up the parent chain on each call, caching nothing, and converts
 * world-space setters into local values stored through Set.
 */
#include "platform/runtime/Transform.h"

#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

const Transform* Transform::ParentTransform() const {
  const Object* parent = owner.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

Matrix4x4 Transform::LocalToWorld() const {
  const Transform* parent = ParentTransform();
  // The parent's matrix goes on the left, so a point passes through the local matrix first.
  return parent ? parent->LocalToWorld() * LocalMatrix() : LocalMatrix();
}

void Transform::Changed() {
  owner.GetRuntime().MarkVisualChange();
}

void Transform::SetPosition(Vector3 world) {
  const Transform* parent = ParentTransform();
  // Undoes the parent's scale too: under an unrotated parent at x = 10 with scale 2, world x = 14
  // stores local x = 2.
  Set(localPosition, parent ? parent->InverseTransformPoint(world) : world);
}

Quaternion Transform::Rotation() const {
  const Transform* parent = ParentTransform();
  return parent ? parent->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
  const Transform* parent = ParentTransform();
  // Solves world = parent * local; quaternion products don't commute, so the inverse must stay on
  // the left.
  Set(localRotation, parent ? parent->Rotation().Inverse() * world : world);
}

Vector3 Transform::LossyScale() const {
  const Transform* parent = ParentTransform();
  // Combines scales without regard to rotation.
  return parent ? Vector3::Scale(parent->LossyScale(), localScale) : localScale;
}

}  // namespace touchline::platform
