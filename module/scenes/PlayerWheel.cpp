#include "module/scenes/PlayerWheel.h"

#include <algorithm>
#include <memory>
#include <string>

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
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::Color;
using platform::Color32;
using platform::Object;
using platform::Texture2D;
using platform::Vector2;
using Geometry = PlayerWheelGeometry;

namespace {

constexpr Color Navy{0x0b / 255.0f, 0x1f / 255.0f, 0x3a / 255.0f, 1};
constexpr Color Panel{0x13 / 255.0f, 0x2c / 255.0f, 0x52 / 255.0f, 1};
constexpr Color Gold{0xf2 / 255.0f, 0xb7 / 255.0f, 0x05 / 255.0f, 1};
constexpr Color Muted{0x9a / 255.0f, 0xa5 / 255.0f, 0xb1 / 255.0f, 1};
constexpr Color32 GoldPixel{0xf2, 0xb7, 0x05, 0xff};
constexpr Color32 PanelPixel{0x13, 0x2c, 0x52, 0xff};
constexpr Color32 MutedPixel{0x9a, 0xa5, 0xb1, 0xff};
constexpr Color32 WhitePixel{0xff, 0xff, 0xff, 0xff};

// The detail panel and the vote button sit to the right of the highlighted card.
constexpr float DetailOffset = 470;
constexpr Vector2 DetailSize{440, 300};
constexpr Vector2 VoteBarOffset{DetailOffset, -230};
constexpr Vector2 VoteBarSize{440, 150};
constexpr Vector2 VoteButtonSize{400, 120};

std::shared_ptr<Texture2D> Named(std::shared_ptr<Texture2D> texture, std::string name) {
  texture->name = std::move(name);
  return texture;
}

std::shared_ptr<const platform::Sprite> SpriteOf(std::shared_ptr<Texture2D> texture) {
  auto sprite = std::make_shared<platform::Sprite>(texture);
  sprite->name = texture->name;
  return sprite;
}

std::shared_ptr<Texture2D> SolidTexture(Color32 colour, std::string name) {
  auto texture = std::make_shared<Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, colour);
  }
  return Named(texture, std::move(name));
}

// Coverage of a pixel by a disc, softened over one pixel at the edge.
float DiscCoverage(float distance, float radius) {
  return std::clamp(radius - distance + 0.5f, 0.0f, 1.0f);
}

Color32 WithCoverage(Color32 colour, float coverage) {
  colour.a = static_cast<std::uint8_t>(static_cast<float>(colour.a) * coverage + 0.5f);
  return colour;
}

// A ring of `thickness` pixels around the edge of a square texture.
std::shared_ptr<Texture2D> RingTexture(int size, float thickness, Color32 colour,
                                       std::string name) {
  auto texture = std::make_shared<Texture2D>(size, size);
  const float centre = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float d =
          std::hypot(static_cast<float>(x) + 0.5f - centre, static_cast<float>(y) + 0.5f - centre);
      const float coverage = DiscCoverage(d, centre) - DiscCoverage(d, centre - thickness);
      texture->SetPixel(x, y, WithCoverage(colour, coverage));
    }
  }
  return Named(texture, std::move(name));
}

// A flat hexagon with a thin muted edge, pointy at top and bottom.
std::shared_ptr<Texture2D> HexTexture(int size) {
  auto texture = std::make_shared<Texture2D>(size, size);
  const float half = static_cast<float>(size) / 2;
  const float edge = 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float px = std::abs(static_cast<float>(x) + 0.5f - half);
      const float py = std::abs(static_cast<float>(y) + 0.5f - half);
      // Distance inside the hexagon's nearest side (apothem along x is half * sqrt(3) / 2).
      const float apothem = half * 0.866f;
      const float inside = std::min(apothem - px, apothem - (px * 0.5f + py * 0.866f));
      const float coverage = std::clamp(inside + 0.5f, 0.0f, 1.0f);
      const Color32 colour = inside < edge ? MutedPixel : PanelPixel;
      texture->SetPixel(x, y, WithCoverage(colour, coverage));
    }
  }
  return Named(texture, "card-hex");
}

// A muted disc with a head and shoulders, for players whose headshot is not in.
std::shared_ptr<Texture2D> PlaceholderHeadshot(int size) {
  auto texture = std::make_shared<Texture2D>(size, size);
  const float s = static_cast<float>(size);
  const float c = s / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float fx = static_cast<float>(x) + 0.5f;
      const float fy = static_cast<float>(y) + 0.5f;  // rows top to bottom
      const float disc = DiscCoverage(std::hypot(fx - c, fy - c), c);
      const float head = DiscCoverage(std::hypot(fx - c, fy - s * 0.4f), s * 0.18f);
      const float body = DiscCoverage(std::hypot((fx - c) * 0.8f, fy - s * 0.95f), s * 0.36f);
      const float figure = std::max(head, body);
      Color32 colour = figure > 0.5f ? MutedPixel : PanelPixel;
      texture->SetPixel(x, y, WithCoverage(colour, disc));
    }
  }
  return Named(texture, "headshot-placeholder");
}

struct Art {
  std::shared_ptr<const platform::Sprite> hex = SpriteOf(HexTexture(128));
  std::shared_ptr<const platform::Sprite> ring =
      SpriteOf(RingTexture(160, 4, GoldPixel, "highlight-ring"));
  std::shared_ptr<const platform::Sprite> whitePixel =
      SpriteOf(SolidTexture(WhitePixel, "white-pixel"));
  std::shared_ptr<const platform::Sprite> yellowVote =
      SpriteOf(SolidTexture(GoldPixel, "yellow-vote"));
  std::shared_ptr<const platform::Sprite> gold = SpriteOf(SolidTexture(GoldPixel, "gold"));
  std::shared_ptr<Texture2D> placeholder = PlaceholderHeadshot(96);
};

platform::Text& Label(Object& parent, std::string name, int size, Vector2 box, Vector2 offset,
                      Color colour, bool bold = false) {
  platform::Text& text = MakeText(parent, std::move(name), "", size, box, offset);
  text.SetColor(colour);
  if (bold) text.SetStyle(platform::FontStyle::Bold);
  return text;
}

// Fill of a button made by MakeButton and the colour and weight of its label.
void ButtonLook(platform::Button& button, Color fill, Color labelColour) {
  if (auto* image = button.GetObject().GetComponent<platform::Image>()) image->SetColor(fill);
  Object* label = button.GetObject().Find("Label");
  if (auto* text = label != nullptr ? label->GetComponent<platform::Text>() : nullptr) {
    text->SetColor(labelColour);
    text->SetStyle(platform::FontStyle::Bold);
    text->SetFontSize(36);
  }
}

platform::Image& Picture(Object& object, const std::shared_ptr<const platform::Sprite>& sprite,
                         Color colour = Color::White()) {
  auto& image = object.AddComponent<platform::Image>();
  image.SetSprite(sprite);
  image.SetColor(colour);
  image.SetRaycastTarget(false);
  return image;
}

PlayerCarouselCardView& BuildCard(Object& wheel, std::size_t j, const Art& art) {
  const Vector2 at = Geometry::OnRing(Geometry::CardDegrees(j));
  Object& card =
      MakeElement(wheel, "Card " + std::to_string(j), {Geometry::CardSize, Geometry::CardSize}, at);
  // Spokes: each card faces out of the ring, so the one under the highlight stands upright.
  card.GetTransform().SetLocalEulerAngles({0, 0, -Geometry::SlotDegrees * static_cast<float>(j)});
  card.AddComponent<platform::CircleCollider2D>().SetRadius(Geometry::CardColliderRadius);
  auto& view = card.AddComponent<PlayerCarouselCardView>();

  Object& hex = MakeElement(card, "Hex", {Geometry::CardSize, Geometry::CardSize});
  view.hex = &Picture(hex, art.hex);
  Object& headshot = MakeElement(hex, "Headshot", {200, 200});
  view.headshot = &headshot.AddComponent<platform::RawImage>();
  view.headshot->SetRaycastTarget(false);
  view.headshot->SetTexture(art.placeholder);
  view.placeholderHeadshotTexture = art.placeholder;

  view.number = &Label(card, "Number", 28, {80, 40}, {-110, 115}, Gold, true);
  view.name = &Label(card, "Name", 36, {420, 50}, {0, -185}, Color::White(), true);
  view.voteScore = &Label(card, "VoteScore", 36, {110, 50}, {115, 115}, Gold, true);
  Label(view.voteScore->GetObject(), "Percent", 28, {40, 40}, {62, -2}, Gold).SetText("%");
  view.voteScore->GetObject().SetActive(false);

  Object& detail = MakeElement(card, "PlayerHighlightDetail", DetailSize, {DetailOffset, 40});
  view.playerHighlightDetail = &detail;
  view.highlightName =
      &Label(detail, "HighlightName", 48, {440, 64}, {0, 90}, Color::White(), true);
  view.highlightNumber = &Label(detail, "HighlightNumber", 36, {440, 48}, {0, 30}, Gold, true);
  Object& separator = MakeElement(detail, "Seperator", {400, 6}, {0, -10});
  view.seperator = &Picture(separator, art.gold);
  view.seperator->SetFillAmount(0);
  view.playerPosition = &Label(detail, "PlayerPosition", 28, {440, 40}, {0, -50}, Muted);
  detail.SetActive(false);
  return view;
}

PlayerHighlightCard& BuildHighlightCard(Object& area, const Art& art) {
  const Vector2 rest = Geometry::Centre + Geometry::OnRing(Geometry::FirstCardDegrees);
  Object& object =
      MakeElement(area, "PlayerHighlightCard", {Geometry::CardSize, Geometry::CardSize}, rest);
  auto& trigger = object.AddComponent<platform::CircleCollider2D>();
  trigger.SetRadius(Geometry::HighlightColliderRadius);
  trigger.SetTrigger(true);
  auto& card = object.AddComponent<PlayerHighlightCard>();

  Object& ring = MakeElement(object, "HighlightCard", {470, 470});
  Picture(ring, art.ring);
  card.highlightCard = &ring.GetTransform();

  Object& bar = MakeElement(object, "VotingBg", VoteBarSize, VoteBarOffset);
  card.votingBg = &Picture(bar, art.yellowVote);
  card.whitePixel = art.whitePixel;
  card.yellowVote = art.yellowVote;

  platform::Button& vote = MakeButton(object, "VoteButton", "Vote", VoteButtonSize, VoteBarOffset);
  ButtonLook(vote, Gold, Navy);
  card.voteButton = &vote.GetObject();
  vote.Clicked.Subscribe(card, [&card] { card.OnClickVote(); });

  Object& yourVote = MakeElement(object, "YourVote", VoteButtonSize, VoteBarOffset);
  Label(yourVote, "Label", 36, VoteButtonSize, {}, Gold, true).SetText("Your vote");
  yourVote.SetActive(false);
  card.yourVote = &yourVote;
  return card;
}

void BuildConfirmationWindow(Object& parent, PlayerHighlightCard& card, PlayerWheelParts& parts) {
  platform::CanvasGroup& window =
      MakePanel(parent, "ConfirmationWindow", Color::Black().WithAlpha(0.6f));
  window.SetAlpha(0);
  window.SetInteractable(false);
  window.SetBlocksRaycasts(false);
  card.confirmationWindow = &window;
  parts.confirmationWindow = &window.GetObject();

  Object& box = MakeElement(window.GetObject(), "Box", {936, 560});
  box.AddComponent<platform::Image>().SetColor(Panel);
  card.confirmationWindowText =
      &Label(box, "ConfirmationWindowText", 48, {840, 260}, {0, 100}, Color::White(), true);

  platform::Button& confirm = MakeButton(box, "ConfirmButton", "Vote", {400, 120}, {-218, -170});
  ButtonLook(confirm, Gold, Navy);
  confirm.Clicked.Subscribe(card, [&card] { card.OnClickConfirmVote(); });
  platform::Button& cancel = MakeButton(box, "CancelButton", "Cancel", {400, 120}, {218, -170});
  ButtonLook(cancel, Navy, Color::White());
  cancel.Clicked.Subscribe(card, [&card] { card.OnClickConfirmationWindowCancel(); });
  parts.confirmButton = &confirm.GetObject();
  parts.cancelButton = &cancel.GetObject();
}

}  // namespace

PlayerWheelParts BuildPlayerWheel(Object& parent) {
  const Art art;
  PlayerWheelParts parts;
  Object& area = MakeFullScreen(parent, "Carousel");
  // Catches the drags anywhere in the wheel's area, without drawing anything.
  area.AddComponent<platform::Image>().SetColor(Color::Clear());
  parts.root = &area;
  parts.carousel = &area.AddComponent<Carousel>();

  Object& wheel = MakeElement(area, "Wheel", {0, 0}, Geometry::Centre);
  parts.wheel = &wheel;
  parts.carousel->wheel = &wheel.GetTransform();
  for (std::size_t j = 0; j < Geometry::CardCount; ++j) parts.cards[j] = &BuildCard(wheel, j, art);

  Object& zone = MakeElement(area, "LoadPlayerCarouselCardDataTrigger", Geometry::LoadZoneSize,
                             Geometry::Centre + Geometry::OnRing(Geometry::LoadZoneDegrees));
  zone.GetTransform().SetLocalEulerAngles({0, 0, Geometry::LoadZoneDegrees});
  auto& zoneCollider = zone.AddComponent<platform::BoxCollider2D>();
  zoneCollider.SetSize(Geometry::LoadZoneSize);
  zoneCollider.SetTrigger(true);
  parts.loadZone = &zone.AddComponent<LoadPlayerCarouselCardDataTrigger>();

  parts.highlightCard = &BuildHighlightCard(area, art);
  BuildConfirmationWindow(parent, *parts.highlightCard, parts);
  return parts;
}

}  // namespace touchline::scenes
