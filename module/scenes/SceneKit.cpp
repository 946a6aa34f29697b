/*
 * Creates canvases, images, texts and buttons as objects with their components already set up.
 * MakeFullScreen and MakeElement lay out a rect, and the image, panel, text, button and header
 * builders add their components on top of it. New children come from the parent's runtime, and
 * each builder returns a reference to the object or component it made, so that the caller can go
 * on adjusting it. No state is kept here: colours and sizes come from Look.h and pictures from the
 * runtime's SpriteLibrary.
 */
#include "module/scenes/SceneKit.h"

#include "module/common/Look.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::Object;
using platform::RectTransform;
using platform::Vector2;

namespace {
constexpr Vector2 ReferenceResolution{Look::CanvasWidth, Look::CanvasHeight};
constexpr float IconSize = 72;
}  // namespace

std::shared_ptr<const platform::Sprite> Art(platform::Runtime& runtime, std::string_view name) {
  return platform::SpriteLibrary::Of(runtime).Get(name);
}

std::shared_ptr<platform::Texture2D> ArtTexture(platform::Runtime& runtime, std::string_view name) {
  return platform::SpriteLibrary::Of(runtime).GetTexture(name);
}

Object& MakeCanvas(platform::Runtime& runtime, std::string name) {
  Object& object = runtime.CreateObject(std::move(name));
  // With its rect in place before the builders add elements, those anchored to its edges are
  // laid out in the fitted canvas, not in a default rect.
  object.AddComponent<RectTransform>();
  auto& canvas = object.AddComponent<platform::Canvas>();
  canvas.SetReferenceResolution(ReferenceResolution);
  // Halfway between fitting the width and fitting the height, so a screen of another shape than
  // the reference is scaled by a mix of both.
  canvas.SetMatchWidthOrHeight(0.5f);
  return object;
}

Object& MakeFullScreen(Object& parent, std::string name) {
  Object& object = parent.GetRuntime().CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<RectTransform>();
  // Anchors on the parent's opposite corners with zero offsets make the edges coincide, so the
  // element follows the parent when it is resized.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetOffsetMin({0, 0});
  rect.SetOffsetMax({0, 0});
  return object;
}

Object& MakeElement(Object& parent, std::string name, Vector2 size, Vector2 offset) {
  Object& object = parent.GetRuntime().CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<RectTransform>();
  // Anchors and pivot keep the RectTransform's defaults here. Callers that need another edge, such
  // as MakeHeaderBar, change them afterwards.
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(offset);
  return object;
}

platform::Image& MakeImage(Object& parent, std::string name, std::string_view sprite, Vector2 size,
                           Vector2 offset, platform::Color color) {
  Object& object = MakeElement(parent, std::move(name), size, offset);
  auto& image = object.AddComponent<platform::Image>();
  // An empty name skips the lookup and leaves the image without a sprite, which MakeIconButton
  // uses for its invisible touch area.
  if (!sprite.empty()) image.SetSprite(Art(parent.GetRuntime(), sprite));
  image.SetColor(color);
  return image;
}

platform::CanvasGroup& MakePanel(Object& parent, std::string name, platform::Color backdrop) {
  Object& object = MakeFullScreen(parent, std::move(name));
  object.AddComponent<platform::Image>().SetColor(backdrop);
  return object.AddComponent<platform::CanvasGroup>();
}

platform::Text& MakeText(Object& parent, std::string name, std::string text, int fontSize,
                         Vector2 size, Vector2 offset) {
  Object& object = MakeElement(parent, std::move(name), size, offset);
  auto& label = object.AddComponent<platform::Text>();
  label.SetText(std::move(text));
  label.SetFontSize(fontSize);
  label.SetColor(Look::White);
  // The text takes no taps, so inside a button they reach the image behind it.
  label.SetRaycastTarget(false);
  return label;
}

platform::Button& MakeButton(Object& parent, std::string name, std::string label, Vector2 size,
                             Vector2 offset) {
  platform::Image& pill = MakeImage(parent, std::move(name), "button_gold", size, offset);
  Object& object = pill.GetObject();
  // The label's box is as large as the pill, which centres the text on it.
  platform::Text& text = MakeText(object, "Label", std::move(label), Look::BodySize, size);
  text.SetStyle(platform::FontStyle::Bold);
  // Replaces the white that MakeText has just set, which would be hard to read on gold.
  text.SetColor(Look::DeepNavy);
  return object.AddComponent<platform::Button>();
}

platform::Button& MakeIconButton(Object& parent, std::string name, std::string_view icon,
                                 Vector2 offset) {
  // The touch target is larger than the drawn icon.
  platform::Image& target =
      MakeImage(parent, std::move(name), "", {Look::ButtonHeight, Look::ButtonHeight}, offset,
                platform::Color::Clear());
  // Only the clear square around the icon is a raycast target, so a tap on the icon and one beside
  // it hit the same object, the one that carries the Button.
  MakeImage(target.GetObject(), "Icon", icon, {IconSize, IconSize}).SetRaycastTarget(false);
  return target.GetObject().AddComponent<platform::Button>();
}

platform::Button& MakeHeaderBar(Object& canvas, std::string title) {
  // Pinned to the top edge and to the left margin, whatever the screen's shape.
  Object& header = MakeElement(canvas, "Header", {0, Look::HeaderHeight});
  auto* bar = header.GetComponent<RectTransform>();
  // With the anchors spread over the full width, the size's x of 0 means no difference from the
  // parent's width. The height stays Look::HeaderHeight, as both anchors share the same y.
  bar->SetAnchors({0, 1}, {1, 1});
  // The pivot on the top edge makes position 0 put that edge on the canvas's top. A centred pivot
  // would push half the bar off the screen.
  bar->SetPivot({0.5f, 1});
  bar->SetAnchoredPosition({0, 0});
  header.AddComponent<platform::Image>().SetColor(Look::DeepNavy);
  MakeText(header, "Title", std::move(title), Look::HeadingSize, {600, Look::HeaderHeight})
      .SetStyle(platform::FontStyle::Bold);
  platform::Button& back = MakeIconButton(header, "BackButton", "icon_back", {});
  auto* place = back.GetObject().GetComponent<RectTransform>();
  place->SetAnchors({0, 0.5f}, {0, 0.5f});
  // The position is that of the button's centre, so half its width is added to bring its left edge
  // to the margin.
  place->SetAnchoredPosition({Look::Margin + Look::ButtonHeight / 2, 0});
  return back;
}

Object& MakeAnchored(Object& parent, std::string name, Vector2 anchor, Vector2 size,
                     Vector2 position) {
  Object& object = parent.GetRuntime().CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors(anchor, anchor);
  // The pivot equals the anchor, so `position` is the gap between matching points. With anchor
  // (0.5, 0) and position (0, 32), the bottom edge lies 32 above the parent's bottom edge.
  rect.SetPivot(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return object;
}

Object& MakeTopStrip(Object& parent, std::string name, float height, float top) {
  Object& object = parent.GetRuntime().CreateObject(std::move(name), &parent);
  auto& rect = object.AddComponent<RectTransform>();
  rect.SetAnchors({0, 1}, {1, 1});
  rect.SetPivot({0.5f, 1});
  rect.SetSizeDelta({0, height});
  // The y axis points up, so a distance down from the top edge is negative: a `top` of 180 becomes
  // -180.
  rect.SetAnchoredPosition({0, -top});
  return object;
}

Object& MakeFillBelow(Object& parent, std::string name, float top) {
  Object& object = MakeFullScreen(parent, std::move(name));
  // Moves only the top edge down; the other three keep the zero offsets from MakeFullScreen.
  object.GetComponent<RectTransform>()->SetOffsetMax({0, -top});
  return object;
}

platform::Image& Paint(Object& object, platform::Color colour, bool catchesTaps) {
  // Adds a new Image on each call, so an element takes either Paint or PaintArt, which itself goes
  // through Paint.
  auto& image = object.AddComponent<platform::Image>();
  image.SetColor(colour);
  image.SetRaycastTarget(catchesTaps);
  return image;
}

platform::Image& PaintArt(Object& object, std::string_view sprite, bool catchesTaps,
                          platform::Color colour) {
  platform::Image& image = Paint(object, colour, catchesTaps);
  image.SetSprite(Art(object.GetRuntime(), sprite));
  return image;
}

platform::Text& Label(Object& object, std::string text, int fontSize, platform::Color colour,
                      bool bold) {
  // Unlike MakeText, which takes a fixed size, this text stretches with its object.
  Object& label = MakeFullScreen(object, "Label");
  auto& content = label.AddComponent<platform::Text>();
  content.SetText(std::move(text));
  content.SetFontSize(fontSize);
  content.SetColor(colour);
  content.SetStyle(bold ? platform::FontStyle::Bold : platform::FontStyle::Normal);
  content.SetRaycastTarget(false);
  return content;
}

}  // namespace touchline::scenes
