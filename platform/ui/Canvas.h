#pragma once

#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace touchline::platform {

class Camera;
struct Screen;

// Where a root canvas shows: over everything on the screen, or as a flat panel in the 3D scene.
enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };

// The root of a UI tree. On the screen (the default) it is laid out at a reference resolution
// and scaled to the screen: canvas world space is screen pixels, so a UI element's world
// corners are where it shows. In world space its transform places it in the 3D scene, where the
// cameras whose mask has its layer draw it (its images and texture images, each with its
// graphic's material), and its event camera turns taps into rays against it. Needs a
// RectTransform on its object (added if missing); nested canvases follow their parent.
class Canvas : public Component {
 public:
  std::string_view TypeName() const override { return "Canvas"; }

  CanvasRenderMode RenderMode() const { return renderMode; }
  void SetRenderMode(CanvasRenderMode value);
  bool IsWorldSpace() const { return renderMode == CanvasRenderMode::WorldSpace; }
  // A world-space canvas's event camera: taps reach it along this camera's rays.
  Camera* worldCamera = nullptr;

  // (0, 0): one canvas unit per pixel.
  Vector2 ReferenceResolution() const { return referenceResolution; }
  void SetReferenceResolution(Vector2 value);
  // 0 scales by width, 1 by height, in between on a logarithmic blend.
  float MatchWidthOrHeight() const { return match; }
  void SetMatchWidthOrHeight(float value);
  // Canvases with a higher order draw (and catch taps) above those with a lower one.
  int SortingOrder() const { return sortingOrder; }
  void SetSortingOrder(int value);
  float ScaleFactor() const { return scaleFactor; }
  bool IsRoot() const;

  // The scale a root canvas with these settings takes on a screen of `width` x `height`.
  static float ScaleFor(int width, int height, Vector2 referenceResolution, float match);

  // Fits the canvas to the screen if its size changed since the last fit.
  void FitToScreen(const Screen& screen);

 protected:
  void OnAttached() override;
  void Awake() override;
  void OnDestroy() override;

 private:
  void Fit(int width, int height);

  Vector2 referenceResolution;
  float match = 0;
  int sortingOrder = 0;
  float scaleFactor = 1;
  int fittedWidth = -1;
  int fittedHeight = -1;
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
};

}  // namespace touchline::platform
