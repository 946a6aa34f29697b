#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FontFiles.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/RuntimeSystem.h"

namespace touchline::platform {

class RenderTexture;
class Runtime;
class Texture2D;

// The renderer's place in the frame (after LateUpdate). Until a front end attaches a context
// it does nothing and makes no GL object, so plain headless runs and most tests need no GL. A
// window draws every frame in which something it shows changed, and leaves the last picture up
// otherwise; a headless context draws only the frames a picture is asked of.
class RenderSystem final : public RuntimeSystem {
 public:
  using CaptureCallback = std::function<void(std::shared_ptr<Texture2D>)>;
  // Attaches a context when the run first needs one without having one (a headless run whose
  // camera draws into a texture that is read); false with the reason when it cannot.
  using AttachOnDemand = std::function<bool(RenderSystem& system, std::string* error)>;

  explicit RenderSystem(Runtime& runtime);
  ~RenderSystem() override;

  // Draws through `context` from now on (the caller keeps it alive until Detach or the end of
  // the run). False with an error text when the fonts or the context fail.
  bool Attach(GraphicsContext& context, const FontFiles& fonts, bool drawEveryFrame,
              std::string* error);
  void Detach();
  bool Attached() const { return renderer != nullptr; }
  void SetAttachOnDemand(AttachOnDemand attach) { onDemand = std::move(attach); }
  Renderer* GetRenderer() { return renderer.get(); }

  // A picture of this frame as drawn, handed over at the frame's render.
  void CaptureThisFrame(CaptureCallback callback);
  // Draws the current state now, outside the frame loop, and returns the picture.
  std::shared_ptr<Texture2D> DrawAndCapture();
  // Copies what the cameras drawing into `source` show in this frame into `destination`, from
  // the lower-left corner of both (Renderer::ReadPixels). A frame that was not drawn (headless)
  // is drawn first. False with the reason when there is no context or nothing was drawn.
  bool ReadPixels(const RenderTexture& source, Texture2D& destination, std::string* error);

  void Render() override;

  // How many frames were drawn and the mean time each took to draw (and present).
  std::uint64_t FramesDrawn() const { return framesDrawn; }
  // Frames of a window that changed nothing it shows, so the last picture stayed up.
  std::uint64_t FramesLeftUp() const { return framesLeftUp; }
  double MeanDrawSeconds() const;
  // Set when drawing failed (the context was lost); nothing is drawn after that.
  const std::string& Error() const { return error; }

 private:
  bool DrawFrame();

  Runtime& runtime;
  GraphicsContext* context = nullptr;
  std::unique_ptr<Renderer> renderer;
  bool everyFrame = false;
  AttachOnDemand onDemand;
  bool onDemandTried = false;
  // The frame count of the last frame drawn; one more than any real count until then.
  std::uint64_t drawnFrame = ~std::uint64_t{0};
  std::vector<CaptureCallback> captures;
  std::vector<CaptureCallback> delivering;
  std::uint64_t framesDrawn = 0;
  std::uint64_t framesLeftUp = 0;
  std::chrono::steady_clock::duration drawTime{};
  std::string error;
};

}  // namespace touchline::platform
