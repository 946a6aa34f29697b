/*
 * Turns the screen-space UI of a run into textured quads for one batch, which the device draws at
 * the end of each pass. The walk goes down every eligible root canvas, handing alpha and press
 * shrinkage to children by value while clip rectangles sit on a shared stack. Whatever is drawn
 * ends in a helper that maps fractions of a placement (an origin and two edge vectors) to screen
 * corners. Text also uses a cache of layouts and a glyph atlas whose texture is fetched only after
 * the walk. Each pass records how the focus ring looked, and the change check compares against
 * that record.
 */
#include "platform/render/CanvasPass.h"

#include <algorithm>
#include <cmath>

#include "platform/render/GlDevice.h"
#include "platform/render/TextureCache.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClipsChildren.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyboardFocus.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace touchline::platform {

namespace {

// Stands for the glyph atlas until the pass ends: glyphs met on the way are added to it, so
// it is uploaded once, after the walk.
constexpr unsigned AtlasTexture = ~0u;
// A pressed button 100 pixels wide is drawn 96 wide, 2 pixels in from each side.
constexpr float PressedScale = 0.96f;

// Clamping comes first so the rounded result fits a byte; 0.5 gives 127.5, which rounds to 128.
std::uint8_t Channel(float value) {
  return static_cast<std::uint8_t>(std::lround(Clamp01(value) * 255.0f));
}

float Length(Vector2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

CanvasPass::CanvasPass(TextureCache& textureCache, TextEngine& textEngine)
    : textures(textureCache), text(textEngine) {
  clips.reserve(8);
  texts.reserve(256);
}

// A missing system and a hidden ring both give the default look, so altering the colour or
// thickness of a hidden ring does not count as a change.
CanvasPass::RingLook CanvasPass::LookOf(const KeyboardFocus* focus) {
  if (focus == nullptr || !focus->RingVisible()) return {};
  return {focus->Focused(), focus->ringSprite.get(), focus->ringColor, focus->ringThickness,
          focus->ringMargin};
}

// Covers the look of the ring alone: a button that moves or a graphic that changes does not show
// up here.
bool CanvasPass::Changed(const Runtime& runtime) const {
  return !(LookOf(runtime.FindSystem<KeyboardFocus>()) == ringLook);
}

void CanvasPass::Draw(Runtime& runtime, GlDevice& device) {
  ringLook = LookOf(runtime.FindSystem<KeyboardFocus>());
  UiSystem* ui = runtime.FindSystem<UiSystem>();
  // Glyphs added while walking may grow the atlas or make it start over; then the texture
  // coordinates taken before are stale and the walk runs again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // DrawText divides slot positions by the atlas size, so growth spoils earlier quads: a slot at
    // x 128 is 0.25 of a 512 atlas but 0.125 of a 1024 one. The loop makes at most two walks.
    const int atlasSize = text.Atlas().Size();
    const int atlasGeneration = text.Atlas().Generation();
    // A second walk starts from nothing, so quads with stale coordinates from the first are
    // dropped.
    batch.Clear(device.ViewportWidth(), device.ViewportHeight());
    clips.clear();
    if (ui) {
      for (Canvas* canvas : ui->CanvasesInDrawOrder()) {
        // Canvases in world space are drawn by the cameras that see them.
        if (canvas->IsRoot() && canvas->IsActiveAndEnabled() && !canvas->IsWorldSpace()) {
          // Must come before Walk, which takes the rects' world corners as screen pixels.
          canvas->FitToScreen(runtime.GetScreen());
          Walk(canvas->GetObject(), 1, {});
        }
      }
    }
    // Drawn after the canvases so that it lies over them, and once the walk has popped its clips,
    // so no mask cuts it. It sits inside the loop because a second walk clears the batch.
    if (const KeyboardFocus* focus = runtime.FindSystem<KeyboardFocus>()) DrawFocusRing(*focus);
    if (text.Atlas().Size() == atlasSize && text.Atlas().Generation() == atlasGeneration) break;
  }

  batch.Finish();
  // Has to happen before DrawQuads, since until the replacement the text quads name a marker and
  // not a real texture.
  atlasTexture = textures.Get(text.Atlas().Texture(), false);
  batch.ReplaceTexture(AtlasTexture, atlasTexture);
  if (const QuadVertex* backdrop = batch.Backdrop()) {
    device.ClearColor(backdrop->r, backdrop->g, backdrop->b, backdrop->a);
  }
  device.DrawQuads(batch.Vertices(), batch.Runs());
  // Entries of labels that are gone only cost memory, because LayoutFor checks for them itself, so
  // an occasional sweep is enough.
  if (++frames % 64 == 0) SweepTexts();
}

// Draws an object's own graphics, then its children in order, so children lie over their parent.
// An object that is inactive, destroyed, fully transparent, without a rect or of zero extent takes
// its whole subtree with it.
void CanvasPass::Walk(Object& object, float alpha, Squeeze squeeze) {
  if (!object.ActiveInHierarchy() || object.IsDestroyed()) return;
  const RectTransform* rect = nullptr;
  const Button* button = nullptr;
  bool clipsChildren = false;
  // A separate pass ahead of drawing, so a group or button affects the object's graphics wherever
  // it stands in the component list. Alphas multiply: a group at 0.5 under another at 0.5 leaves
  // 0.25.
  for (const auto& component : object.Components()) {
    Component* c = component.get();
    if (c->IsDestroyed()) continue;
    if (auto* r = dynamic_cast<const RectTransform*>(c)) {
      rect = r;
    } else if (auto* group = dynamic_cast<const CanvasGroup*>(c); group && group->Enabled()) {
      alpha *= group->Alpha();
    } else if (auto* b = dynamic_cast<const Button*>(c); b && b->Enabled()) {
      button = b;
    } else if ((dynamic_cast<const ClipsChildren*>(c) || dynamic_cast<const RectMask*>(c)) &&
               c->Enabled()) {
      clipsChildren = true;
    }
  }
  if (alpha <= 0 || rect == nullptr) return;

  Placement at;
  if (!PlacementOf(*rect, squeeze, &at)) return;
  if (button && button->State() == ButtonState::Pressed) {
    // Shrink the button and everything on it about its centre.
    const Vector2 centre = at.At(0.5f, 0.5f);
    // Scaling by 0.96 about c is p * 0.96 + c * 0.04, so the inherited offset shrinks too. With c
    // at x = 100, an edge at 50 moves to 48 + 4 = 52 and the centre stays. The centre was taken
    // with the inherited squeeze applied, which lets nested presses combine.
    squeeze.offset = squeeze.offset * PressedScale + centre * (1 - PressedScale);
    squeeze.scale *= PressedScale;
    // Taken again because the first placement predates the press, and the object's own graphics
    // must shrink as well.
    PlacementOf(*rect, squeeze, &at);
  }

  for (const auto& component : object.Components()) {
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (graphic == nullptr || !graphic->Enabled() || graphic->IsDestroyed()) continue;
    // Decides only whether to skip. The draw functions get the inherited alpha and multiply in the
    // graphic's own; handing them this product would count it twice, turning 0.5 into 0.25.
    const float drawnAlpha = graphic->Alpha() * alpha;
    if (drawnAlpha <= 0) continue;
    if (auto* image = dynamic_cast<const Image*>(graphic)) {
      DrawImage(*image, at, alpha);
    } else if (auto* raw = dynamic_cast<const RawImage*>(graphic)) {
      DrawRawImage(*raw, at, alpha);
    } else if (auto* label = dynamic_cast<const Text*>(graphic)) {
      DrawText(*label, *rect, at, alpha, squeeze.scale);
    }
    batch.EndElement();
  }

  // Pushed after the object's own graphics, which are therefore cut only by clips further up.
  if (clipsChildren) PushClip(at);
  for (Object* child : object.Children()) Walk(*child, alpha, squeeze);
  if (clipsChildren) {
    clips.pop_back();
    batch.SetClip(clips.empty() ? nullptr : &clips.back());
  }
}

// Three corners are enough to describe a turned or sheared rect, with the fourth implied. False
// means a zero-length edge; callers must stop then, as DrawText divides by these lengths.
bool CanvasPass::PlacementOf(const RectTransform& rect, Squeeze squeeze, Placement* out) const {
  const auto corners = rect.WorldCorners();  // lower left, upper left, upper right, lower right
  const Vector2 lowerLeft = squeeze.Apply({corners[0].x, corners[0].y});
  const Vector2 upperLeft = squeeze.Apply({corners[1].x, corners[1].y});
  const Vector2 lowerRight = squeeze.Apply({corners[3].x, corners[3].y});
  out->origin = lowerLeft;
  out->right = lowerRight - lowerLeft;
  out->up = upperLeft - lowerLeft;
  return Length(out->right) > 0 && Length(out->up) > 0;
}

// Clips to the upright bounding box, so a turned rect lets its children show up to that box and
// not just to its slanted edges.
void CanvasPass::PushClip(const Placement& at) {
  const Vector2 corners[4] = {at.At(0, 0), at.At(0, 1), at.At(1, 1), at.At(1, 0)};
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vector2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  // Rounds outwards so partly covered pixels stay visible: 10.2 to 20.5 becomes x 10 and width 21
  // - 10 = 11.
  ClipRect clip{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), 0, 0};
  clip.width = static_cast<int>(std::ceil(maxX)) - clip.x;
  clip.height = static_cast<int>(std::ceil(maxY)) - clip.y;
  // Each stack entry is already cut by those below it, so only the top one needs intersecting.
  // Rects that miss each other give size 0, not a negative one: 120 to 150 inside 0 to 100 gives
  // max(0, 100 - 120).
  if (!clips.empty()) {
    const ClipRect& outer = clips.back();
    const int x0 = std::max(clip.x, outer.x), y0 = std::max(clip.y, outer.y);
    const int x1 = std::min(clip.x + clip.width, outer.x + outer.width);
    const int y1 = std::min(clip.y + clip.height, outer.y + outer.height);
    clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  clips.push_back(clip);
  batch.SetClip(&clips.back());
}

// u and v are positions in the placement, s and t texture coordinates. The vertices carry both, so
// the slices of one sprite share a single u, v range over the whole element. Texture 0 goes with
// plain coloured quads.
void CanvasPass::Quad(unsigned texture, const Placement& at, float u0, float v0, float u1, float v1,
                      float s0, float t0, float s1, float t1, Color color, float fillAmount,
                      int fillMethod) {
  const std::uint8_t r = Channel(color.r), g = Channel(color.g), b = Channel(color.b),
                     a = Channel(color.a);
  const auto method = static_cast<std::uint8_t>(fillMethod);
  auto corner = [&](float u, float v, float s, float t) {
    const Vector2 p = at.At(u, v);
    return QuadVertex{p.x, p.y, s, t, r, g, b, a, u, v, fillAmount, method, 1, {}};
  };
  const QuadVertex corners[4] = {corner(u0, v0, s0, t0), corner(u0, v1, s0, t1),
                                 corner(u1, v1, s1, t1), corner(u1, v0, s1, t0)};
  batch.Add(texture, corners);
}

void CanvasPass::DrawSprite(const Sprite* sprite, Vector2 size, const Placement& at, Color color,
                            float fillAmount, int fillMethod) {
  // Method 0 means no partial fill, so the amount does not hide the sprite then.
  if (fillMethod != 0 && fillAmount <= 0) return;
  const std::shared_ptr<Texture2D>* texture =
      sprite && sprite->Texture() ? &sprite->Texture() : nullptr;
  if (texture == nullptr) {
    Quad(0, at, 0, 0, 1, 1, 0, 0, 0, 0, color, fillAmount, fillMethod);
    return;
  }
  const unsigned id = textures.Get(*texture);
  const float w = static_cast<float>((*texture)->Width());
  const float h = static_cast<float>((*texture)->Height());
  const Rect area = sprite->Area();
  // Texture rows are stored top first, sprite areas count from the bottom.
  auto s = [w](float x) { return x / w; };
  // In a texture 100 rows high, y = 25 from the bottom gives 0.75.
  auto t = [h](float y) { return 1 - y / h; };
  const SpriteBorder border = sprite->Border();
  // The size test also guards the divisions below; an image without a rect passes a zero size and
  // is drawn as one stretched quad.
  if (!border.Any() || size.x <= 0 || size.y <= 0) {
    Quad(id, at, 0, 0, 1, 1, s(area.x), t(area.y), s(area.x + area.width), t(area.y + area.height),
         color, fillAmount, fillMethod);
    return;
  }
  // Nine slices: the border keeps its size in canvas units, shrunk only when the element is
  // smaller than both borders together.
  const float ppu = sprite->PixelsPerUnit();
  float left = border.left / ppu, right = border.right / ppu;
  float bottom = border.bottom / ppu, top = border.top / ppu;
  // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, leaving no middle.
  if (left + right > size.x) {
    const float k = size.x / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > size.y) {
    const float k = size.y / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float us[4] = {0, left / size.x, 1 - right / size.x, 1};
  const float vs[4] = {0, bottom / size.y, 1 - top / size.y, 1};
  // These use the borders in texture pixels, unshrunk, so a squeezed corner still shows its
  // complete artwork.
  const float ss[4] = {s(area.x), s(area.x + border.left), s(area.x + area.width - border.right),
                       s(area.x + area.width)};
  const float ts[4] = {t(area.y), t(area.y + border.bottom), t(area.y + area.height - border.top),
                       t(area.y + area.height)};
  for (int row = 0; row < 3; ++row) {
    if (vs[row + 1] <= vs[row]) continue;
    for (int column = 0; column < 3; ++column) {
      // Skips slices of no width, such as a side without a border or the middle when the borders
      // meet.
      if (us[column + 1] <= us[column]) continue;
      Quad(id, at, us[column], vs[row], us[column + 1], vs[row + 1], ss[column], ts[row],
           ss[column + 1], ts[row + 1], color, fillAmount, fillMethod);
    }
  }
}

void CanvasPass::DrawImage(const Image& image, const Placement& at, float alpha) {
  const RectTransform* rect = image.Rect();
  const Color color = image.GetColor().WithAlpha(image.Alpha() * alpha);
  DrawSprite(image.GetSprite().get(), rect ? rect->Size() : Vector2{}, at, color,
             image.FillAmount(), static_cast<int>(image.Fill()));
}

void CanvasPass::DrawRawImage(const RawImage& image, const Placement& at, float alpha) {
  const Color color = image.GetColor().WithAlpha(image.Alpha() * alpha);
  if (!image.Texture() || image.Texture()->Width() == 0) {
    DrawSprite(nullptr, {}, at, color, 1, 0);
    return;
  }
  const unsigned id = textures.Get(image.Texture());
  const Rect uv = image.UvRect();
  Quad(id, at, 0, 0, 1, 1, uv.x, 1 - uv.y, uv.x + uv.width, 1 - (uv.y + uv.height), color, 1, 0);
}

// The cache is keyed by the label's address, so the life check keeps a new label at a reused
// address from getting the old one's layout. Colour is not compared because DrawText applies it
// per quad. Slots are not kept either but looked up on each walk, so a layout outlives an atlas
// that starts over.
const TextLayout& CanvasPass::LayoutFor(const Text& label, const TextRequest& request) {
  auto [found, made] = texts.try_emplace(&label);
  TextEntry& entry = found->second;
  const TextRequest& old = entry.request;
  const bool same = !made && !entry.life.expired() && entry.text == label.Value() &&
                    old.bold == request.bold && old.fontSize == request.fontSize &&
                    old.scale == request.scale && old.width == request.width &&
                    old.height == request.height && old.placement == request.placement;
  if (!same) {
    entry.life = label.Life();
    entry.text = label.Value();
    entry.request = request;
    // The stored request takes its text from the entry's own copy, as the label's may change or go
    // away while the entry stays.
    entry.request.text = entry.text;
    text.Layout(entry.request, entry.layout);
  }
  return entry.layout;
}

void CanvasPass::DrawText(const Text& label, const RectTransform& rect, const Placement& at,
                          float alpha, float squeezed) {
  if (label.Value().empty()) return;
  const Vector2 size = rect.Size();
  // Laid out at the unpressed size, so a press does not change the glyphs.
  const float width = Length(at.right) / squeezed, height = Length(at.up) / squeezed;
  if (size.x <= 0 || size.y <= 0) return;
  TextRequest request;
  request.text = label.Value();
  request.bold = label.Style() == FontStyle::Bold;
  request.fontSize = label.FontSize();
  // Screen pixels per canvas unit: a rect 200 units wide that covers 400 pixels gives 2.
  request.scale = width / size.x;
  request.width = width;
  request.height = height;
  request.placement = label.Placement();
  const TextLayout& layout = LayoutFor(label, request);

  // Glyph quads in the rect's own pixel frame; snapped to whole pixels when it is upright.
  Placement frame = at;
  const Vector2 ex = at.right / width, ey = at.up / height;
  // Pressed text is not snapped, since its layout pixels cover only 0.96 of a screen pixel.
  if (squeezed == 1 && std::fabs(ex.y) < 1e-4f && std::fabs(ey.x) < 1e-4f) {
    frame.origin = {std::round(at.origin.x), std::round(at.origin.y)};
  }
  frame.right = ex;
  frame.up = ey;
  const Color color = label.GetColor().WithAlpha(label.Alpha() * alpha);
  const float atlas = static_cast<float>(text.Atlas().Size());
  for (const PlacedGlyph& glyph : layout.glyphs) {
    // This lookup can add the glyph to the atlas, which is what Draw checks for after the walk.
    const GlyphSlot* slot = text.Glyph(layout.bold, layout.pixelSize, glyph.glyph);
    if (slot == nullptr) continue;
    const float x0 = std::round(glyph.x) + static_cast<float>(slot->left);
    const float y1 = std::round(glyph.y) + static_cast<float>(slot->top);
    const float x1 = x0 + static_cast<float>(slot->width);
    const float y0 = y1 - static_cast<float>(slot->height);
    Quad(AtlasTexture, frame, x0, y0, x1, y1, static_cast<float>(slot->x) / atlas,
         static_cast<float>(slot->y + slot->height) / atlas,
         static_cast<float>(slot->x + slot->width) / atlas, static_cast<float>(slot->y) / atlas,
         color, 1, 0);
  }
}

void CanvasPass::DrawFocusRing(const KeyboardFocus& focus) {
  if (!focus.RingVisible()) return;
  const Button* button = focus.Focused();
  const RectTransform* rect = button ? button->GetComponent<RectTransform>() : nullptr;
  Placement at;
  // Placed without a squeeze, so the ring keeps its size while the button inside it shrinks under
  // a press.
  if (rect == nullptr || !PlacementOf(*rect, {}, &at)) return;
  const Vector2 size = rect->Size();
  if (size.x <= 0 || size.y <= 0) return;
  // Grow the rect by the margins, in canvas units; they stop where the button's screen ends.
  const KeyboardFocus::Margins m = focus.RingMargins();
  const float left = m.left / size.x, bottom = m.bottom / size.y;
  const float right = m.right / size.x, top = m.top / size.y;
  // With margins of 5 on a width of 100, the ring starts at -0.05 and its edge is 1.1 times as
  // long.
  Placement ring{at.At(-left, -bottom), at.right * (1 + left + right), at.up * (1 + bottom + top)};
  const Vector2 ringSize{size.x + m.left + m.right, size.y + m.bottom + m.top};
  if (ringSize.x <= 0 || ringSize.y <= 0) return;
  if (focus.ringSprite) {
    DrawSprite(focus.ringSprite.get(), ringSize, ring, focus.ringColor, 1, 0);
    batch.EndElement();
    return;
  }
  const float tu = focus.ringThickness / ringSize.x, tv = focus.ringThickness / ringSize.y;
  const Color c = focus.ringColor;
  Quad(0, ring, 0, 0, 1, tv, 0, 0, 0, 0, c, 1, 0);
  Quad(0, ring, 0, 1 - tv, 1, 1, 0, 0, 0, 0, c, 1, 0);
  // The sides run only between the bottom and top strips; overlapping corners would show darker in
  // a translucent colour.
  Quad(0, ring, 0, tv, tu, 1 - tv, 0, 0, 0, 0, c, 1, 0);
  Quad(0, ring, 1 - tu, tv, 1, 1 - tv, 0, 0, 0, 0, c, 1, 0);
  batch.EndElement();
}

void CanvasPass::SweepTexts() {
  for (auto it = texts.begin(); it != texts.end();) {
    it = it->second.life.expired() ? texts.erase(it) : std::next(it);
  }
}

}  // namespace touchline::platform
