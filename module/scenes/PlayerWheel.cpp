/*
 * Builds the player wheel: a clipped window with a ring of cards, a load zone, a highlight card
 * and a confirmation window. The cards are children of the wheel and move with it, while the load
 * zone and the highlight card are children of the window and stay put, so turning the wheel
 * carries the cards' colliders through their triggers. The builders fill in the components'
 * pointers as they make the parts, and the returned struct gathers what a screen needs. The
 * highlight card must exist before the confirmation window, whose buttons call into it.
 */
#include "module/scenes/PlayerWheel.h"

#include <algorithm>
#include <memory>
#include <string>

#include "module/common/Look.h"
#include "module/match/ui/Carousel.h"
#include "module/match/ui/LoadPlayerCarouselCardDataTrigger.h"
#include "module/match/ui/PlayerCarouselCardView.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/scenes/SceneKit.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::Color;
using platform::Object;
using platform::Texture2D;
using platform::Vector2;
using Geometry = PlayerWheelGeometry;

namespace {

// The detail panel and the vote button sit to the right of the highlighted card.
constexpr float DetailOffset = 470;
constexpr Vector2 DetailSize{440, 300};
// Measured from the card's centre. The vote bar, the vote button and the yourVote label share this
// place and so lie over one another. The bar is 440 wide, so it starts at 470 - 220 = 250, which
// is 100 clear of the edge of a card of normal size, and it shows 20 beyond the button on either
// side.
constexpr Vector2 VoteBarOffset{DetailOffset, -225};
constexpr Vector2 VoteBarSize{440, 150};
constexpr Vector2 VoteButtonSize{400, Look::ButtonHeight};
constexpr float HeadshotSize = 180;
// The gold ring sits round the headshot of the enlarged card.
constexpr float RingSize = HeadshotSize * PlayerCarouselCardView::HighlightScale + 14;

// Makes an empty text kept on one line: wrapping is off and best fit adapts the size to the box,
// so a long player name does not break into a second line.
platform::Text& CardText(Object& parent, std::string name, int size, Vector2 box, Vector2 offset,
                         Color colour, bool bold = false) {
  platform::Text& text = MakeText(parent, std::move(name), "", size, box, offset);
  text.SetColor(colour);
  text.SetWrap(false);
  text.SetBestFit(true, Look::CaptionSize);
  if (bold) text.SetStyle(platform::FontStyle::Bold);
  return text;
}

// Makes an image that takes no raycasts, so that decoration does not catch a drag meant for the
// window or a tap meant for a button.
platform::Image& Picture(Object& parent, std::string name, std::string_view sprite, Vector2 size,
                         Vector2 offset = {}) {
  platform::Image& image = MakeImage(parent, std::move(name), sprite, size, offset);
  image.SetRaycastTarget(false);
  return image;
}

// Builds child j of the wheel and points its view at the parts. The texts stay empty and the
// headshot shows the placeholder until data comes. The place is relative to the ring's centre:
// child 3 stands at 180 - 3 * 30 = 90 degrees.
PlayerCarouselCardView& BuildCard(Object& wheel, std::size_t j,
                                  const std::shared_ptr<Texture2D>& placeholder) {
  const Vector2 at = Geometry::OnRing(Geometry::CardDegrees(j));
  Object& card =
      MakeElement(wheel, "Card " + std::to_string(j), {Geometry::CardSize, Geometry::CardSize}, at);
  // Wider than the drawn card, whose half width is 150, so a trigger meets the card before its
  // edge arrives. Neighbouring centres are 2 * 940 * sin 15, about 487, apart, so two colliders of
  // radius 190 do not overlap at normal scale.
  card.AddComponent<platform::CircleCollider2D>().SetRadius(Geometry::CardColliderRadius);
  auto& view = card.AddComponent<PlayerCarouselCardView>();

  view.hex = &Picture(card, "hex", "hex", {Geometry::CardSize, Geometry::CardSize});
  Object& hex = view.hex->GetObject();
  // A child of the hex picture, so it is drawn over it and follows it when it moves or scales.
  Object& headshot = MakeElement(hex, "headshot", {HeadshotSize, HeadshotSize});
  view.headshot = &headshot.AddComponent<platform::RawImage>();
  view.headshot->SetRaycastTarget(false);
  view.headshot->SetTexture(placeholder);
  view.placeholderHeadshotTexture = placeholder;
  // Drawn over the square picture, so the headshot shows as a circle.
  Picture(headshot, "Cutout", "headshot_cutout", {HeadshotSize, HeadshotSize});

  view.number = &CardText(card, "number", Look::BodySize, {90, 48}, {-112, 118}, Look::Gold, true);
  view.name = &CardText(card, "name", Look::BodySize, {440, 44}, {0, -166}, Look::White, true);
  // Above the card's right shoulder, clear of the card even when it is enlarged.
  view.voteScore =
      &CardText(card, "voteScore", Look::BodySize, {90, 48}, {150, 118}, Look::Gold, true);
  view.voteScore->SetAlignment(platform::HorizontalAlignment::Right,
                               platform::VerticalAlignment::Middle);
  // A child of the score text, so hiding the score hides the sign too. The score is right-aligned
  // in a box that ends at 45, and this box starts at 66 - 20 = 46, so the sign follows the digits
  // directly.
  platform::Text& percent = CardText(view.voteScore->GetObject(), "Percent", Look::CaptionSize,
                                     {40, 48}, {66, -2}, Look::Gold, true);
  percent.SetText("%");
  percent.SetAlignment(platform::HorizontalAlignment::Left, platform::VerticalAlignment::Middle);
  view.voteScore->GetObject().SetActive(false);

  Object& detail = MakeElement(card, "playerHighlightDetail", DetailSize, {DetailOffset, 40});
  view.playerHighlightDetail = &detail;
  // Aligns a text and returns its address, so the call can wrap CardText inside the assignment to
  // a view's pointer.
  const auto left = [](platform::Text& text) {
    text.SetAlignment(platform::HorizontalAlignment::Left, platform::VerticalAlignment::Middle);
    return &text;
  };
  view.highlightName = left(
      CardText(detail, "highlightName", Look::HeadingSize, {440, 64}, {0, 90}, Look::White, true));
  view.highlightNumber = left(
      CardText(detail, "highlightNumber", Look::BodySize, {440, 48}, {0, 30}, Look::Gold, true));
  view.seperator = &Picture(detail, "seperator", "", {440, 6}, {0, -8});
  view.seperator->SetColor(Look::Gold);
  view.seperator->SetFillMethod(platform::FillMethod::Horizontal);
  // A filled image draws nothing at 0. Raising the amount to 1 draws the line across its full
  // width.
  view.seperator->SetFillAmount(0);
  view.playerPosition =
      left(CardText(detail, "playerPosition", Look::CaptionSize, {440, 40}, {0, -46}, Look::Muted));
  detail.SetActive(false);
  return view;
}

// Builds the fixed card over the place where child 0 rests. At 180 degrees the ring's point lies
// 940 left of its centre, so the centre {700, 25} gives {-240, 25} in the window.
PlayerHighlightCard& BuildHighlightCard(Object& area) {
  platform::Runtime& runtime = area.GetRuntime();
  const Vector2 rest = Geometry::Centre + Geometry::OnRing(Geometry::FirstCardDegrees);
  Object& object =
      MakeElement(area, "PlayerHighlightCard", {Geometry::CardSize, Geometry::CardSize}, rest);
  // A card touches this trigger within 190 + 100 = 290 of its centre. At rest the neighbours are
  // about 487 away, so only one card does. Halfway through a step two cards are about 245 away, so
  // both overlap it at once and the handlers must expect that.
  auto& trigger = object.AddComponent<platform::CircleCollider2D>();
  trigger.SetRadius(Geometry::HighlightColliderRadius);
  trigger.SetTrigger(true);
  auto& card = object.AddComponent<PlayerHighlightCard>();

  card.highlightCard =
      &Picture(object, "highlightCard", "headshot_ring", {RingSize, RingSize}).GetTransform();

  card.whitePixel = Art(runtime, "rounded");
  card.votedColor = Look::Panel;
  card.yellowVote = Art(runtime, "vote_bar");
  card.votingBg = &Picture(object, "votingBg", "vote_bar", VoteBarSize, VoteBarOffset);
  card.votingBg->SetFillMethod(platform::FillMethod::Horizontal);

  platform::Button& vote = MakeButton(object, "voteButton", "Vote", VoteButtonSize, VoteBarOffset);
  card.voteButton = &vote.GetObject();
  vote.Clicked.Subscribe(card, [&card] { card.OnClickVote(); });

  // Takes the vote button's exact place and size, so one can replace the other without a shift in
  // the layout.
  Object& yourVote = MakeElement(object, "yourVote", VoteButtonSize, VoteBarOffset);
  CardText(yourVote, "Label", Look::BodySize, VoteButtonSize, {}, Look::Gold, true)
      .SetText("Your vote");
  yourVote.SetActive(false);
  card.yourVote = &yourVote;
  return card;
}

// Hangs the window on the parent and not on the wheel's area, so its veil covers the whole screen
// and the area's mask does not clip it.
void BuildConfirmationWindow(Object& parent, PlayerHighlightCard& card, PlayerWheelParts& parts) {
  platform::CanvasGroup& window = MakePanel(parent, "confirmationWindow", Look::Veil);
  // Alpha 0 only hides the window. The other two settings keep it from swallowing the drags and
  // taps meant for the wheel under it.
  window.SetAlpha(0);
  window.SetInteractable(false);
  window.SetBlocksRaycasts(false);
  card.confirmationWindow = &window;
  parts.confirmationWindow = &window.GetObject();

  Object& box = Picture(window.GetObject(), "Box", "panel", {936, 560}).GetObject();
  platform::Text& question =
      MakeText(box, "confirmationWindowText", "", Look::HeadingSize, {840, 280}, {0, 90});
  question.SetStyle(platform::FontStyle::Bold);
  question.SetBestFit(true, Look::BodySize);
  card.confirmationWindowText = &question;

  platform::Button& confirm = MakeButton(box, "confirmButton", "Vote", {400, 120}, {-218, -170});
  confirm.Clicked.Subscribe(card, [&card] { card.OnClickConfirmVote(); });
  platform::Button& cancel = MakeButton(box, "cancelButton", "Cancel", {400, 120}, {218, -170});
  // MakeButton gives both buttons the same look, so Cancel is restyled here. Each part is looked
  // up and checked, so if one is absent the button just keeps that part of its default look.
  if (auto* pill = cancel.GetObject().GetComponent<platform::Image>()) {
    pill->SetSprite(Art(parent.GetRuntime(), "button_navy"));
  }
  if (Object* label = cancel.GetObject().Find("Label")) {
    if (auto* text = label->GetComponent<platform::Text>()) text->SetColor(Look::White);
  }
  cancel.Clicked.Subscribe(card, [&card] { card.OnClickConfirmationWindowCancel(); });
  parts.confirmButton = &confirm.GetObject();
  parts.cancelButton = &cancel.GetObject();
}

}  // namespace

// The returned pointers own nothing, so they are good only while the objects under the parent
// live.
PlayerWheelParts BuildPlayerWheel(Object& parent, float top, float bottom) {
  PlayerWheelParts parts;
  // The picture a card shows until its player's headshot is in the lookup.
  const std::shared_ptr<Texture2D> placeholder =
      ArtTexture(parent.GetRuntime(), "headshot_placeholder");
  Object& area = MakeFullScreen(parent, "Carousel");
  if (auto* window = area.GetComponent<platform::RectTransform>()) {
    // The offsets are measured from the parent's corners, and the upper one counts inwards as
    // negative: a top of 200 and a bottom of 100 leave a window 300 shorter than the parent.
    window->SetOffsetMin({0, bottom});
    window->SetOffsetMax({0, -top});
  }
  // Catches the drags anywhere in the window, without drawing anything, and clips the cards.
  area.AddComponent<platform::Image>().SetColor(Color::Clear());
  area.AddComponent<platform::RectMask>();
  parts.root = &area;
  parts.carousel = &area.AddComponent<Carousel>();
  // The cards are children of the turning wheel and would otherwise tilt with it.
  parts.carousel->keepCardsUpright = true;

  // The ring's own rect spans the ring: an element without size draws nothing below it.
  Object& wheel =
      MakeElement(area, "wheel", {2 * Geometry::Radius, 2 * Geometry::Radius}, Geometry::Centre);
  parts.wheel = &wheel;
  parts.carousel->wheel = &wheel.GetTransform();
  for (std::size_t j = 0; j < Geometry::CardCount; ++j)
    parts.cards[j] = &BuildCard(wheel, j, placeholder);

  Object& zone = MakeElement(area, "loadPlayerCarouselCardDataTrigger", Geometry::LoadZoneSize,
                             Geometry::Centre + Geometry::OnRing(Geometry::LoadZoneDegrees));
  // Turns the box by the same angle as its place on the ring, so its long side points along the
  // radius. It reaches from 940 - 300 = 640 to 1240 from the ring's centre and is only 20 thick.
  zone.GetTransform().SetLocalEulerAngles({0, 0, Geometry::LoadZoneDegrees});
  auto& zoneCollider = zone.AddComponent<platform::BoxCollider2D>();
  zoneCollider.SetSize(Geometry::LoadZoneSize);
  zoneCollider.SetTrigger(true);
  parts.loadZone = &zone.AddComponent<LoadPlayerCarouselCardDataTrigger>();

  // Made after the wheel, so the ring and the vote controls are drawn above the cards that pass
  // beneath.
  parts.highlightCard = &BuildHighlightCard(area);
  BuildConfirmationWindow(parent, *parts.highlightCard, parts);
  return parts;
}

}  // namespace touchline::scenes
