/*
 * Draws a frame into a graphics context and remembers what it was drawn from. Create opens the
 * fonts, makes the context current and sets up the device. DrawFrame runs the scene passes and the
 * canvas, then stores the runtime's change count, the size and the clear colour, which Changed
 * compares with the present ones. Both ReadPixels methods go through one shared readback buffer,
 * so each call overwrites what the last one read.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/render/RenderTexture.h"
#include "platform/runtime/Runtime.h"

namespace touchline::platform {

// The canvas is built from textures and text, so both must stay declared before it in the class.
Renderer::Renderer(GraphicsContext& target, std::unique_ptr<TextEngine> engine)
    : context(target), text(std::move(engine)), canvas(textures, *text) {
  scenePasses.push_back(&meshes);
}

Renderer::~Renderer() {
  // The GL objects of the members are freed after this body, with the context current.
  context.MakeCurrent();
}

std::unique_ptr<Renderer> Renderer::Create(GraphicsContext& context, const FontFiles& fonts,
                                           std::string* error) {
  auto engine = TextEngine::Open(fonts, error);
  if (!engine) return nullptr;
  if (!context.MakeCurrent()) {
    *error = "no GL context: " + context.Error();
    return nullptr;
  }
  std::unique_ptr<Renderer> renderer(new Renderer(context, std::move(engine)));
  // On failure the half-made renderer is destroyed here, and its destructor makes the context
  // current again.
  if (!renderer->device.Create(error)) return nullptr;
  return renderer;
}

// The pass is kept by address and not owned, so it must be removed before it dies. Adding it a
// second time has no effect; otherwise it would draw twice a frame.
void Renderer::AddScenePass(RenderPass& pass) {
  if (std::find(scenePasses.begin(), scenePasses.end(), &pass) == scenePasses.end()) {
    scenePasses.push_back(&pass);
  }
}

void Renderer::RemoveScenePass(RenderPass& pass) {
  std::erase(scenePasses, &pass);
}

bool Renderer::Changed(const Runtime& runtime) const {
  if (!drawnOnce || runtime.VisualChanges() != drawnChanges) return true;
  if (context.DrawableWidth() != drawnWidth || context.DrawableHeight() != drawnHeight) return true;
  if (!std::equal(std::begin(clearColor), std::end(clearColor), std::begin(drawnClear))) {
    return true;
  }
  if (textures.DrawnChanged() || canvas.Changed(runtime)) return true;
  return std::any_of(scenePasses.begin(), scenePasses.end(),
                     [&](const RenderPass* pass) { return pass->Changed(runtime); });
}

void Renderer::DrawFrame(Runtime& runtime) {
  const int width = context.DrawableWidth(), height = context.DrawableHeight();
  textures.BeginFrame();
  device.BeginFrame(context.Framebuffer(), width, height, clearColor);
  RenderFrame frame{runtime, device, textures, targets, context.Framebuffer(), width, height};
  // Indexing stays valid when a pass adds another while drawing; the new one then runs in this
  // same frame.
  for (std::size_t i = 0; i < scenePasses.size(); ++i) scenePasses[i]->Draw(frame);
  canvas.Draw(runtime, device);
  textures.Sweep();
  targets.Sweep();
  device.Stats().textureUploads = textures.UploadsSinceLastCall();
  // After drawing: what the passes set on the way (a canvas fitted to the screen) is drawn.
  drawnOnce = true;
  drawnChanges = runtime.VisualChanges();
  drawnWidth = width;
  drawnHeight = height;
  std::copy(std::begin(clearColor), std::end(clearColor), std::begin(drawnClear));
}

std::shared_ptr<Texture2D> Renderer::ReadPixels() {
  const int width = context.DrawableWidth(), height = context.DrawableHeight();
  device.ReadPixels(context.Framebuffer(), width, height, readback);
  auto picture = std::make_shared<Texture2D>(width, height);
  std::span<std::uint8_t> pixels = picture->Pixels();
  std::memcpy(pixels.data(), readback.data(), std::min(pixels.size(), readback.size()));
  // The framebuffer's alpha is coverage bookkeeping; a picture of the screen is opaque.
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return picture;
}

bool Renderer::ReadPixels(const RenderTexture& source, Texture2D& destination) {
  const unsigned framebuffer = targets.Existing(source);
  if (framebuffer == 0) return false;
  const int width = std::min(source.Width(), destination.Width());
  const int height = std::min(source.Height(), destination.Height());
  // Nothing to copy still counts as success, because the source does have a framebuffer.
  if (width <= 0 || height <= 0) return true;
  device.ReadPixels(framebuffer, width, height, readback);
  // The read rows are the lowest `height` rows of the source, top first; they land at the
  // bottom of the destination, whose rows are kept top first too.
  std::span<std::uint8_t> pixels = destination.Pixels();
  const std::size_t from = static_cast<std::size_t>(width) * 4;
  const std::size_t to = static_cast<std::size_t>(destination.Width()) * 4;
  // A 64 by 64 source in a 100 by 80 destination gives a first row of 16: rows 16 to 79 receive
  // 256 bytes each at a stride of 400, and the rest of the destination stays as it was.
  const int firstRow = destination.Height() - height;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = pixels.data() + static_cast<std::size_t>(firstRow + y) * to;
    std::memcpy(row, readback.data() + static_cast<std::size_t>(y) * from, from);
    for (std::size_t i = 3; i < from; i += 4) row[i] = 255;
  }
  return true;
}

}  // namespace touchline::platform
