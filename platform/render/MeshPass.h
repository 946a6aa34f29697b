#pragma once

#include <array>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderWorld.h"
#include "platform/runtime/Color.h"

namespace touchline::platform {

class Camera;
class Light;
class Material;
class RenderTexture;
class Object;
class Texture2D;
struct Mesh;

// Draws what the cameras see, before the canvases: each enabled camera in order of depth clears
// its part of the target as its clear flags say, then draws its renderers in the world's order,
// each mesh with its material: colour, main texture and opacity, culling, depth and stencil
// settings and colour mask from the material's int properties, and for lit shaders the scene's
// light on each flat face. After its meshes a camera draws the canvases in world space that it
// sees: each image and texture image as a quad at its rect's corners, blended, with the
// stencil, depth and culling settings of its graphic's material. GL objects are made on first
// need and freed with the pass.
class MeshPass final : public RenderPass {
 public:
  MeshPass() = default;
  ~MeshPass() override;
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;

  void Draw(RenderFrame& frame) override;
  bool Changed(const Runtime& runtime) const override;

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
  // Culling, depth, stencil and colour mask of a material; `cullFallback` when it says none.
  void ApplyState(const Material* material, int cullFallback, int zWriteFallback);
  // Blending by the material's _SrcBlend and _DstBlend (premultiplied "over" by default); null:
  // none.
  void ApplyBlend(const Material* material);
  void DrawWorldCanvases(RenderFrame& frame, const Camera& camera, const Matrix4x4& viewProjection);
  void WalkPanel(RenderFrame& frame, const Object& object, float alpha,
                 const Matrix4x4& viewProjection);
  void DrawPanelQuad(RenderFrame& frame, const std::array<Vector3, 4>& corners,
                     const std::shared_ptr<Texture2D>& texture, float u0, float v0, float u1,
                     float v1, Color color, const Material* material,
                     const Matrix4x4& viewProjection);
  void Sweep();
  void Restore(RenderFrame& frame);
  // The settings of cameras and the light that live in plain fields, as last drawn.
  struct CameraLook {
    const Camera* camera = nullptr;
    float fieldOfView = 0, nearClipPlane = 0, farClipPlane = 0, depth = 0;
    CameraClearFlags clearFlags{};
    Color backgroundColor;
    ViewportRect rect;
    LayerMask cullingMask = 0;
    const RenderTexture* targetTexture = nullptr;
    friend bool operator==(const CameraLook&, const CameraLook&) = default;
  };
  struct LightLook {
    const Light* light = nullptr;
    Color color;
    float intensity = 0, ambient = 0;
    friend bool operator==(const LightLook&, const LightLook&) = default;
  };
  static CameraLook LookOf(const Camera& camera);
  static LightLook LookOf(const Light* light);
  void Remember(const std::shared_ptr<Material>& material);

  unsigned program = 0;
  bool programFailed = false;
  struct Locations {
    int mvp = -1, model = -1, color = -1, opacity = -1, useTexture = -1, lit = -1,
        lightDirection = -1, lightColor = -1, ambient = -1, premultiply = -1, useNormalMap = -1,
        useMetallicGloss = -1, cameraPosition = -1;
  } at;
  std::unordered_map<const Mesh*, MeshBuffers> meshes;
  // One quad at a time for the world-space canvases.
  unsigned panelArray = 0, panelVertices = 0, panelIndices = 0;
  std::vector<DrawItem> draws;
  std::set<std::string, std::less<>> unknownShaders;
  int drawn = 0;
  std::vector<CameraLook> cameraLooks;
  LightLook lightLook;
  std::vector<std::pair<std::weak_ptr<const Material>, std::uint64_t>> materialVersions;
};

}  // namespace touchline::platform
