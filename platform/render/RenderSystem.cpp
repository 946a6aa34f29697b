/*
 * Draws frames through an attached renderer, both in the frame loop and on request. Render,
 * ReadPixels and DrawAndCapture all go through DrawFrame, which makes the context current, fits it
 * to the screen and records the frame number. A lost context sets the error text, and DrawFrame
 * then refuses until a successful Attach clears it.
 */
#include "platform/render/RenderSystem.h"

#include "platform/runtime/Runtime.h"

namespace touchline::platform {

RenderSystem::RenderSystem(Runtime& owner) : runtime(owner) {}

RenderSystem::~RenderSystem() {
  Detach();
}

// The old renderer goes first, so a failed Attach leaves the system detached, not on its former
// context.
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

// Destroying the renderer makes its context current, so the context must still be alive here.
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
  drawnFrame = runtime.FrameCount();
  return true;
}

void RenderSystem::Render() {
  if (!renderer || (!everyFrame && captures.empty())) return;
  // A frame that would show what is up already is not drawn; pictures always are.
  const Screen& screen = runtime.GetScreen();
  const bool resized =
      context->DrawableWidth() != screen.width || context->DrawableHeight() != screen.height;
  // A recorded error skips this shortcut, so frames after a failure are not counted as left up.
  if (captures.empty() && error.empty() && !resized && !renderer->Changed(runtime)) {
    ++framesLeftUp;
    return;
  }
  const auto began = std::chrono::steady_clock::now();
  const bool drawn = DrawFrame();
  // Pictures are read before presenting, while the back buffer still holds the frame.
  delivering.swap(captures);
  // After the swap a callback may ask for another capture: it is queued for the next Render and
  // leaves this loop undisturbed. When drawing failed, the requests are dropped uncalled.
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

bool RenderSystem::ReadPixels(const RenderTexture& source, Texture2D& destination,
                              std::string* failure) {
  if (!renderer && onDemand && !onDemandTried) {
    // Tried once: a run without GL would otherwise try again at every read.
    onDemandTried = true;
    std::string why;
    // Success here is not taken as enough: the callback is expected to call Attach, and the next
    // test checks for a renderer.
    if (!onDemand(*this, &why)) {
      *failure = "no GL context: " + why;
      return false;
    }
  }
  if (!renderer) {
    *failure = "no GL context to read from";
    return false;
  }
  // A texture given to a camera after this frame's drawing has not been drawn yet either.
  const bool drawn = drawnFrame == runtime.FrameCount() && renderer->HasDrawnInto(source);
  // Draws the whole frame, but neither presents it nor adds to the draw statistics.
  if (!drawn && !DrawFrame()) {
    *failure = error.empty() ? "the frame could not be drawn" : error;
    return false;
  }
  if (!context->MakeCurrent()) {
    *failure = "the GL context was lost: " + context->Error();
    return false;
  }
  if (!renderer->ReadPixels(source, destination)) {
    *failure = "no camera draws into the texture";
    return false;
  }
  return true;
}

std::shared_ptr<Texture2D> RenderSystem::DrawAndCapture() {
  return DrawFrame() ? renderer->ReadPixels() : nullptr;
}

}  // namespace touchline::platform
