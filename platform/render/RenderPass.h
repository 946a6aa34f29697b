#pragma once

namespace touchline::platform {

class GlDevice;
class RenderTargets;
class Runtime;
class TextureCache;

// What a pass draws with: the run, the shared GL objects and uploads, the render textures'
// framebuffers, and the screen's target.
struct RenderFrame {
  Runtime& runtime;
  GlDevice& device;
  TextureCache& textures;
  RenderTargets& targets;
  unsigned framebuffer;
  int width;
  int height;
};

// A pass the renderer runs before the canvases each frame: where cameras draw their renderers
// (meshes with materials, in depth order), so that screen canvases overlay the 3D view. A pass
// leaves the framebuffer bound, blending as it likes and the depth test off.
class RenderPass {
 public:
  virtual ~RenderPass() = default;
  virtual void Draw(RenderFrame& frame) = 0;
  // Whether the pass would draw differently from its last Draw for a reason the runtime does not
  // mark (settings kept in plain fields, versions of assets); a pass that cannot tell says yes.
  virtual bool Changed(const Runtime&) const { return true; }
};

}  // namespace touchline::platform
