#include "platform/render/RenderSystem.h"

#include "platform/runtime/Runtime.h"

namespace touchline::platform {

RenderSystem::RenderSystem(Runtime& owner) : runtime(owner) {}

RenderSystem::~RenderSystem() {
  Detach();
}

bool RenderSystem::Attach(GraphicsContext& target, const FontFiles& fonts, bool drawEveryFrame,
                          std::string* failure) {
  Detach();
  auto made = Renderer::Create(target, fonts, failure);
  if (!made) return false;
  context = &target;
  renderer = std::move(made);
  everyFrame = drawEveryFrame;
  error.clear();
  return true;
}

void RenderSystem::Detach() {
  renderer.reset();
  context = nullptr;
}

void RenderSystem::CaptureThisFrame(CaptureCallback callback) {
  captures.push_back(std::move(callback));
}

double RenderSystem::MeanDrawSeconds() const {
  if (framesDrawn == 0) return 0;
  return std::chrono::duration<double>(drawTime).count() / static_cast<double>(framesDrawn);
}

bool RenderSystem::DrawFrame() {
  if (!renderer || !error.empty()) return false;
  if (!context->MakeCurrent()) {
    error = "the GL context was lost: " + context->Error();
    runtime.GetLog().Error(error);
    return false;
  }
  const Screen& screen = runtime.GetScreen();
  if (context->DrawableWidth() != screen.width || context->DrawableHeight() != screen.height) {
    context->Resize(screen.width, screen.height);
  }
  renderer->DrawFrame(runtime);
  return true;
}

void RenderSystem::Render() {
  if (!renderer || (!everyFrame && captures.empty())) return;
  const auto began = std::chrono::steady_clock::now();
  const bool drawn = DrawFrame();
  // Pictures are read before presenting, while the back buffer still holds the frame.
  delivering.swap(captures);
  if (drawn && !delivering.empty()) {
    auto picture = renderer->ReadPixels();
    for (auto& deliver : delivering) deliver(picture);
  }
  delivering.clear();
  if (!drawn) return;
  if (everyFrame) context->Present();
  drawTime += std::chrono::steady_clock::now() - began;
  ++framesDrawn;
}

std::shared_ptr<Texture2D> RenderSystem::DrawAndCapture() {
  return DrawFrame() ? renderer->ReadPixels() : nullptr;
}

}  // namespace touchline::platform
