#pragma once

#include <cstdint>
#include <vector>

#include "platform/runtime/Math.h"
#include "platform/runtime/RuntimeSystem.h"

namespace touchline::platform {

class Camera;
class Light;
class Material;
class MeshRenderer;
class Runtime;

// One mesh a camera draws: with which material, where, and how far in front of the camera.
struct DrawItem {
  MeshRenderer* renderer = nullptr;
  const Material* material = nullptr;
  Matrix4x4 localToWorld;
  float distance = 0;
  int queue = 0;
};

// The cameras, lights and mesh renderers that are enabled and active now, and the order in
// which a camera draws them. It holds no GL objects: the renderer reads it when it has a
// context, and tests read it without one.
class RenderWorld final : public RuntimeSystem {
 public:
  explicit RenderWorld(Runtime&) {}

  // Enabled cameras by depth, ties in the order they were enabled.
  std::vector<Camera*> Cameras() const;
  // The same, in the order they were enabled.
  const std::vector<Camera*>& EnabledCameras() const { return cameras; }
  // The light lit materials use: the first one enabled, or null.
  Light* MainLight() const { return lights.empty() ? nullptr : lights.front(); }
  const std::vector<MeshRenderer*>& Renderers() const { return renderers; }

  // What `camera` draws, in order: by render queue; opaque queues near to far, transparent ones
  // far to near so that blending sees what lies behind; then by sorting order and the order of
  // enabling. Renderers without a mesh, or on a layer outside the camera's mask, are left out.
  void CollectDraws(const Camera& camera, std::vector<DrawItem>& out) const;

 private:
  friend class Camera;
  friend class Light;
  friend class MeshRenderer;

  std::uint64_t Register(MeshRenderer& renderer);
  void Unregister(MeshRenderer& renderer);
  void Register(Camera& camera);
  void Unregister(Camera& camera);
  void Register(Light& light);
  void Unregister(Light& light);

  std::vector<MeshRenderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::uint64_t nextSerial = 1;
};

}  // namespace touchline::platform
