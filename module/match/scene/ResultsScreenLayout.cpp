/*
 * Builds the results screen: a turning wheel of match cards, a fixed zone that cards pass through,
 * and a title band over the top. Cards are children of the wheel and are placed by the angles in
 * ResultsWheelGeometry, while the zone is a child of the area around it and stays put. Each card
 * is built whole, with its winner, multiple winner and vote parts all present, and MatchCardView
 * gets pointers to them to switch between. Until real pictures arrive, the cards share one set of
 * placeholder textures. Taps on a card go to its MatchCardView.
 */
#include "module/match/scene/ResultsScreenLayout.h"

#include <memory>
#include <string>

#include "module/common/Look.h"
#include "module/common/Settings.h"
#include "module/match/scene/MatchScreenKit.h"
#include "module/match/ui/AllResultCarousel.h"
#include "module/match/ui/AllResultScreen.h"
#include "module/match/ui/MatchCardDataTrigger.h"
#include "module/match/ui/MatchCardView.h"
#include "module/scenes/SceneKit.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;
using platform::Vector2;
using Geometry = ResultsWheelGeometry;

namespace {

constexpr float LogoSize = 120;
constexpr float WinnerSize = 176;
// The card's two columns: the match on the left, the winner (or the call to action) on the right.
constexpr float LeftColumnWidth = 504;
// Positions on the card count from its centre, so a column's centre is the card's edge, plus the
// margin, plus half the column. The right column mirrors this.
constexpr float LeftColumnX = -Geometry::CardSize.x / 2 + Look::Margin + LeftColumnWidth / 2;
constexpr float RightColumnWidth = 216;
constexpr float RightColumnX = Geometry::CardSize.x / 2 - Look::Margin - RightColumnWidth / 2;
constexpr float LogoRowY = 88;
constexpr float WinnerY = 36;
constexpr Vector2 NamePillSize{RightColumnWidth, 56};

// A texture image that lets taps through to the card.
platform::RawImage& Picture(Object& parent, std::string name, Vector2 size, Vector2 position) {
  Object& object = MakeElement(parent, std::move(name), size, position);
  auto& image = object.AddComponent<platform::RawImage>();
  image.SetRaycastTarget(false);
  return image;
}

// Drawn over a square picture of `size` so that it shows as a circle on the card's fill.
void CircleCutout(Object& picture, float size) {
  MakeImage(picture, "Cutout", "headshot_cutout", {size, size}).SetRaycastTarget(false);
}

platform::Text& CardLine(Object& card, std::string name, int size, platform::Color colour,
                         bool bold, Vector2 box, Vector2 centre) {
  platform::Text& text =
      MakeLine(card, std::move(name), "", size, colour, bold, AnchorCentre, box, centre);
  // MakeLine centres text that is anchored to the centre, so the alignment is set again here to
  // make the lines share a left edge.
  text.SetAlignment(platform::HorizontalAlignment::Left, platform::VerticalAlignment::Middle);
  return text;
}

void BuildTeams(Object& card, MatchCardView& view) {
  // The row is packed from the left column's edge: logo 120, text 96, logo 120. Counted from
  // LeftColumnX, the centres fall at -192, -84 and 24, so the row takes 336 of the column's 504.
  const float homeX = LeftColumnX - LeftColumnWidth / 2 + LogoSize / 2;
  constexpr float TextWidth = 96;
  const float textX = homeX + LogoSize / 2 + TextWidth / 2;
  const float awayX = textX + TextWidth / 2 + LogoSize / 2;
  view.homeTeam = &Picture(card, "homeTeam", {LogoSize, LogoSize}, {homeX, LogoRowY});
  CircleCutout(view.homeTeam->GetObject(), LogoSize);
  view.atOrVs = &MakeLine(card, "atOrVs", "", Look::BodySize, Look::Muted, false, AnchorCentre,
                          {TextWidth, 64}, {textX, LogoRowY});
  view.awayTeam = &Picture(card, "awayTeam", {LogoSize, LogoSize}, {awayX, LogoRowY});
  CircleCutout(view.awayTeam->GetObject(), LogoSize);
}

void BuildWinner(Object& card, MatchCardView& view) {
  view.winner = &Picture(card, "winner", {WinnerSize, WinnerSize}, {RightColumnX, WinnerY});
  Object& winner = view.winner->GetObject();
  // A tap on the picture belongs to the card, so this button never catches one.
  winner.AddComponent<platform::Button>();
  CircleCutout(winner, WinnerSize);

  // The surname on a gold pill under the headshot, in the dark text the card gives it.
  constexpr float PillY = -WinnerSize / 2 - Look::SmallGap - NamePillSize.y / 2;
  // A child of the picture, so hiding the winner hides the name too. Its centre lies below the
  // picture's: half of 176, the small gap and half the pill's 56.
  Object& pill = MakeElement(winner, "winnerName", NamePillSize, {0, PillY});
  PaintArt(pill, "pill", false, Look::Gold);
  view.winnerText = &Label(pill, "", Look::CaptionSize, platform::Color::Black(), true);
  view.winnerText->SetWrap(false);
  view.winnerText->SetBestFit(true, Look::CaptionSize - 6);

  // Not exactly one winner: a gold ring round the picture, and the pill without a name. A tap
  // on it lists the winners.
  Object& marker = MakeElement(winner, "MultipleWinner", {WinnerSize + 12, WinnerSize + 12});
  PaintArt(marker, "ring_gold", true);
  auto& markerButton = marker.AddComponent<platform::Button>();
  // Making the marker active is not enough for a tap to work: the button also has to be made
  // interactable.
  markerButton.SetInteractable(false);
  markerButton.Clicked.Subscribe(view, [&view] { view.OnClickMultipleWinners(); });
  // Placed exactly on the name pill and added after it, so the dots appear where a single winner's
  // name would be.
  MakeText(marker, "dots", "\xE2\x80\xA2 \xE2\x80\xA2 \xE2\x80\xA2", Look::BodySize, NamePillSize,
           {0, PillY})
      .SetColor(Look::DeepNavy);
  view.MultipleWinner = &marker;
  marker.SetActive(false);
}

void BuildVoteNow(Object& card, MatchCardView& view) {
  // Shares the right column with the winner's picture, so it starts inactive and the view decides
  // which one the card shows.
  Object& button = MakeAnchored(card, "VoteNow", AnchorCentre,
                                {RightColumnWidth, Look::ButtonHeight}, {RightColumnX, 0});
  PaintArt(button, "button_gold", true);
  // The first child: the arrow, hidden once the user has voted.
  MakeImage(button, "arrow", "icon_chevron_right", {40, 40}, {RightColumnWidth / 2 - 36, 0},
            Look::DeepNavy)
      .SetRaycastTarget(false);
  // Has to come after the arrow to keep it the first child. The box is 168 wide and shifted 12 to
  // the left, from -96 to 72, because the arrow takes the right end.
  platform::Text& text = MakeText(button, "Label", "", Look::CaptionSize,
                                  {RightColumnWidth - 48, Look::ButtonHeight}, {-12, 0});
  text.SetColor(Look::DeepNavy);
  text.SetStyle(platform::FontStyle::Bold);
  text.SetRaycastTarget(false);
  // The same handler as a tap on the card itself, so button and card lead to the same action.
  button.AddComponent<platform::Button>().Clicked.Subscribe(view,
                                                            [&view] { view.OnClickVoteNow(); });
  view.VoteNow = &button;
  button.SetActive(false);
}

// What a card shows until its pictures are in the lookup.
struct Placeholders {
  // Used for the home and the away team alike, and shared by the cards of the ring rather than
  // copied for each.
  std::shared_ptr<platform::Texture2D> logo;
  std::shared_ptr<platform::Texture2D> headshot;
};

MatchCardView& BuildMatchCard(Object& parent, std::string name, Vector2 position,
                              const Placeholders& placeholders) {
  platform::Runtime& runtime = parent.GetRuntime();
  Object& card = MakeElement(parent, std::move(name), Geometry::CardSize, position);
  auto& view = card.AddComponent<MatchCardView>();
  view.nonWinnerBg = Art(runtime, "card_frame");
  view.winnerBg = Art(runtime, "card_frame_green");
  view.multipleWinnersIcon = runtime.GetContext().Get<Settings>().multipleWinnersIconUrl;
  auto& background = card.AddComponent<platform::Image>();
  // A card starts with the plain frame; the view holds both sprites so it can change to the green
  // one.
  background.SetSprite(view.nonWinnerBg);
  card.AddComponent<platform::Button>().Clicked.Subscribe(view, [&view] { view.OnClickVoteNow(); });
  // Gives the card a shape that the load zone's trigger can detect as the wheel carries the card
  // through it.
  card.AddComponent<platform::CircleCollider2D>().SetRadius(Geometry::CardColliderRadius);

  BuildTeams(card, view);
  // The left column stacks without overlap: logos from 148 down to 28, this line from 18 to -46,
  // the answer from -48 to -144.
  view.gameNumber = &CardLine(card, "gameNumber", Look::HeadingSize, Look::White, true,
                              {LeftColumnWidth, 64}, {LeftColumnX, -14});
  view.gameNumber->SetWrap(false);
  view.gameNumber->SetBestFit(true, Look::BodySize);
  view.yourAnswer = &CardLine(card, "yourAnswer", Look::BodySize, Look::White, false,
                              {LeftColumnWidth, 96}, {LeftColumnX, -96});
  // Wrapping is left as it is here, unlike for the game number, since the box is 96 tall; the text
  // may shrink to the caption size.
  view.yourAnswer->SetBestFit(true, Look::CaptionSize);
  view.yourAnswer->GetObject().SetActive(false);
  BuildWinner(card, view);
  BuildVoteNow(card, view);
  // These pointers are set by BuildTeams and BuildWinner, so the placeholders can only be applied
  // after both have run.
  view.homeTeam->SetTexture(placeholders.logo);
  view.awayTeam->SetTexture(placeholders.logo);
  view.winner->SetTexture(placeholders.headshot);
  return view;
}

}  // namespace

AllResultScreen& BuildAllResultScreen(Object& canvas) {
  // Passes true, so this screen starts visible and taking taps.
  auto& screen = MakeScreen<AllResultScreen>(canvas, "allresultScreen", true, Look::Navy);
  Object& object = screen.GetObject();

  Object& area = MakeFullScreen(object, "AllResultCarousel");
  // Catches the drags anywhere in the wheel's area, without drawing anything.
  area.AddComponent<platform::Image>().SetColor(platform::Color::Clear());
  auto& carousel = area.AddComponent<AllResultCarousel>();
  // Being children of the wheel, the cards would tilt as it turns, so the carousel is asked to
  // keep them upright.
  carousel.keepCardsUpright = true;
  // The ring's own rect spans the ring: an element without size draws nothing below it.
  Object& wheel =
      MakeElement(area, "Wheel", {2 * Geometry::Radius, 2 * Geometry::Radius}, Geometry::Centre);
  carousel.wheel = &wheel.GetTransform();
  screen.wheel = MakeWeak(wheel);
  Placeholders placeholders;
  // A single pixel stretched over the logo, in the same colour as the placeholder of the server
  // pictures.
  placeholders.logo = std::make_shared<platform::Texture2D>(1, 1);
  placeholders.logo->SetPixel(0, 0, {0x1C, 0x3A, 0x66, 0xFF});
  placeholders.logo->name = "logo-placeholder";
  placeholders.headshot = ArtTexture(object.GetRuntime(), "headshot_placeholder");
  // One card is made for each slot, named from "MatchCard 0" up. The positions count from the
  // wheel's centre, so no offset for the ring is added here.
  for (std::size_t j = 0; j < Geometry::SlotCount; ++j) {
    BuildMatchCard(wheel, "MatchCard " + std::to_string(j),
                   Geometry::OnRing(Geometry::CardDegrees(j)), placeholders);
  }

  // A child of the area and not of the wheel, so it stays in place while the cards move through
  // it. That is also why the ring's centre has to be added to the position.
  Object& zone = MakeElement(area, "MatchCardDataTrigger", Geometry::LoadZoneSize,
                             Geometry::Centre + Geometry::OnRing(Geometry::LoadZoneDegrees));
  // Turned by its own angle on the ring, so the box lies along the radius there and not square to
  // the screen.
  zone.GetTransform().SetLocalEulerAngles({0, 0, Geometry::LoadZoneDegrees});
  auto& collider = zone.AddComponent<platform::BoxCollider2D>();
  collider.SetSize(Geometry::LoadZoneSize);
  // As a trigger it only reports overlaps and does not push the cards away.
  collider.SetTrigger(true);
  screen.loadMatchCardDataTrigger = MakeWeak(zone.AddComponent<MatchCardDataTrigger>());

  // The upper cards pass under the band as the wheel turns.
  Object& band = MakeTopStrip(object, "TitleBand", Geometry::TitleBandHeight);
  Paint(band, Look::Navy);
  MakeLine(band, "title", "Results", Look::TitleSize, Look::White, true, AnchorCentre,
           {ContentWidth, Geometry::TitleBandHeight}, {});
  return screen;
}

}  // namespace touchline::scenes
