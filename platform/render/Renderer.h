#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/render/CanvasPass.h"
#include "platform/render/FontFiles.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/MeshPass.h"
#include "platform/render/RenderPass.h"
#include "platform/render/RenderTargets.h"
#include "platform/render/TextEngine.h"
#include "platform/render/TextureCache.h"

namespace touchline::platform {

class RenderTexture;
class Runtime;

// The one renderer, on OpenGL 3.3 core, drawing a run's frame into a graphics context. A frame
// is: clear; the scene passes in the order they were added (cameras rendering into textures
// first, then the cameras that draw on the screen, each with its renderers); then the canvas
// pass over them, so the UI is always on top. It owns every GL object it makes; they go with it.
// It knows when a frame would show what the last one showed, so a window can keep that one up.
class Renderer {
 public:
  // Needs `context` current and kept alive as long as the renderer.
  static std::unique_ptr<Renderer> Create(GraphicsContext& context, const FontFiles& fonts,
                                          std::string* error);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void DrawFrame(Runtime& runtime);
  // Whether a frame drawn now would differ from the last one drawn: the runtime marked a change,
  // the screen or the clear colour differ, or a texture, material, camera, light or the focus
  // ring drawn with has changed. Costs nothing per object.
  bool Changed(const Runtime& runtime) const;
  // What the target shows now, rows top first (opaque RGBA).
  std::shared_ptr<Texture2D> ReadPixels();
  // Copies what cameras last drew into `source` to `destination`, both from their lower-left
  // corner, as much as both hold; the copy is opaque. False when nothing was drawn into it.
  bool ReadPixels(const RenderTexture& source, Texture2D& destination);
  bool HasDrawnInto(const RenderTexture& texture) const { return targets.Existing(texture) != 0; }

  // The seam for 3D: passes run after the clear and before the canvases.
  void AddScenePass(RenderPass& pass);
  void RemoveScenePass(RenderPass& pass);

  const FrameStats& Stats() { return device.Stats(); }
  GlDevice& Device() { return device; }
  TextureCache& Textures() { return textures; }
  float clearColor[4] = {0, 0, 0, 1};

 private:
  Renderer(GraphicsContext& context, std::unique_ptr<TextEngine> text);

  GraphicsContext& context;
  std::unique_ptr<TextEngine> text;
  GlDevice device;
  TextureCache textures;
  RenderTargets targets;
  CanvasPass canvas;
  // The cameras' 3D view, the first scene pass.
  MeshPass meshes;
  std::vector<RenderPass*> scenePasses;
  std::vector<std::uint8_t> readback;
  // What the last drawn frame was drawn from.
  bool drawnOnce = false;
  std::uint64_t drawnChanges = 0;
  int drawnWidth = 0, drawnHeight = 0;
  float drawnClear[4] = {};
};

}  // namespace touchline::platform
