#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderPass.h"
#include "platform/render/RenderWorld.h"

namespace touchline::platform {

class Camera;
struct Mesh;

// Draws what the cameras see, before the canvases: each enabled camera in order of depth clears
// its part of the target as its clear flags say, then draws its renderers in the world's order,
// each mesh with its material: colour, main texture and opacity, culling, depth and stencil
// settings and colour mask from the material's int properties, and for lit shaders the scene's
// light on each flat face. GL objects are made on first need and freed with the pass.
class MeshPass final : public RenderPass {
 public:
  MeshPass() = default;
  ~MeshPass() override;
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  void Draw(RenderFrame& frame) override;

  // Meshes drawn in the last frame.
  int DrawnLastFrame() const { return drawn; }

 private:
  struct MeshBuffers {
    std::weak_ptr<const Mesh> owner;
    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    int indexCount = 0;
  };

  bool EnsureProgram(RenderFrame& frame);
  const MeshBuffers* BuffersFor(const std::shared_ptr<const Mesh>& mesh);
  void DrawCamera(RenderFrame& frame, const RenderWorld& world, const Camera& camera);
  void DrawOne(RenderFrame& frame, const DrawItem& item, const Matrix4x4& viewProjection);
  void Sweep();
  void Restore(RenderFrame& frame);

  unsigned program = 0;
  bool programFailed = false;
  struct Locations {
    int mvp = -1, model = -1, color = -1, opacity = -1, useTexture = -1, lit = -1,
        lightDirection = -1, lightColor = -1, ambient = -1, premultiply = -1;
  } at;
  std::unordered_map<const Mesh*, MeshBuffers> meshes;
  std::vector<DrawItem> draws;
  std::set<std::string, std::less<>> unknownShaders;
  int drawn = 0;
};

}  // namespace touchline::platform
