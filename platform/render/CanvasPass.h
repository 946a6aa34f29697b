#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/QuadBatch.h"
#include "platform/render/TextEngine.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Math.h"

namespace touchline::platform {

class Button;
class GlDevice;
class Image;
class KeyboardFocus;
class Object;
class RawImage;
class RectTransform;
class Runtime;
class Sprite;
class Text;
class TextureCache;

// Draws every root canvas, lowest sorting order first, each tree depth first in order (a later
// sibling or a child draws over), with opacity groups multiplied down the tree, a recycling
// list's viewport cutting its rows, and the keyboard focus ring last, over everything. Quads
// are collected for the whole pass and drawn in runs that share a texture.
class CanvasPass {
 public:
  CanvasPass(TextureCache& textures, TextEngine& text);

  void Draw(Runtime& runtime, GlDevice& device);
  // Whether the focus ring would be drawn differently from the last Draw (its settings are plain
  // fields the runtime does not mark).
  bool Changed(const Runtime& runtime) const;

 private:
  struct RingLook {
    const Button* focused = nullptr;
    const Sprite* sprite = nullptr;
    Color color;
    float thickness = 0, margin = 0;
    friend bool operator==(const RingLook&, const RingLook&) = default;
  };
  static RingLook LookOf(const KeyboardFocus* focus);

  // An element's rect on screen: a corner and the two edge vectors, in pixels.
  struct Placement {
    Vector2 origin, right, up;
    Vector2 At(float u, float v) const { return origin + right * u + up * v; }
  };
  // Where a pressed button's subtree is shrunk to: p -> p * scale + offset.
  struct Squeeze {
    float scale = 1;
    Vector2 offset;
    Vector2 Apply(Vector2 p) const { return p * scale + offset; }
  };
  struct TextEntry {
    std::weak_ptr<const void> life;
    std::string text;
    TextRequest request;
    TextLayout layout;
  };

  void Walk(Object& object, float alpha, Squeeze squeeze);
  bool PlacementOf(const RectTransform& rect, Squeeze squeeze, Placement* out) const;
  void DrawImage(const Image& image, const Placement& at, float alpha);
  void DrawRawImage(const RawImage& image, const Placement& at, float alpha);
  void DrawText(const Text& text, const RectTransform& rect, const Placement& at, float alpha,
                float squeezed);
  void DrawSprite(const Sprite* sprite, Vector2 sizeInUnits, const Placement& at, Color color,
                  float fillAmount, int fillMethod);
  void DrawFocusRing(const KeyboardFocus& focus);
  // A quad spanning [u0, u1] x [v0, v1] of the element, with the texture's [s0, s1] x [t0, t1].
  void Quad(unsigned texture, const Placement& at, float u0, float v0, float u1, float v1, float s0,
            float t0, float s1, float t1, Color color, float fillAmount, int fillMethod);
  void PushClip(const Placement& at);
  const TextLayout& LayoutFor(const Text& text, const TextRequest& request);
  void SweepTexts();

  TextureCache& textures;
  TextEngine& text;
  QuadBatch batch;
  std::vector<ClipRect> clips;
  std::unordered_map<const Text*, TextEntry> texts;
  unsigned atlasTexture = 0;
  RingLook ringLook;
  std::uint64_t frames = 0;
};

}  // namespace touchline::platform
