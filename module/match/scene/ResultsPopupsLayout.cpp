/*
 * Builds the two popups of the results: the list of a match's winners and the prize. Both start
 * from the same hidden veil and centred panel, and their view component sits on the veil's object,
 * next to the opacity group it is given. Close buttons call the view's hide method. Winner rows
 * are not built here: the view receives a factory for them, together with the container and the
 * spacing to lay them out.
 */
#include "module/match/scene/ResultsPopupsLayout.h"

#include <string>

#include "module/common/Look.h"
#include "module/match/scene/MatchScreenKit.h"
#include "module/match/scene/MatchScreens.h"
#include "module/match/ui/AllResultScreen.h"
#include "module/match/ui/MultipleWinnerView.h"
#include "module/match/ui/PrizePopupView.h"
#include "module/match/ui/ServerLoadImage.h"
#include "module/match/ui/WinnerRow.h"
#include "module/scenes/SceneKit.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace touchline::scenes {

using platform::MakeWeak;
using platform::Object;
using platform::Vector2;

namespace {

constexpr float RowHeight = 160;
constexpr float HeadshotSize = 128;

// The veil with its group, hidden and letting taps through, and the panel centred on it.
Object& MakePopup(Object& canvas, std::string name, Vector2 panelSize,
                  platform::CanvasGroup*& group) {
  // The panel is returned and the group handed out through the reference parameter, because
  // callers need both: the panel for content and the group's object for the view.
  platform::CanvasGroup& veil = MakePanel(canvas, std::move(name), Look::Veil);
  veil.SetAlpha(0);
  veil.SetInteractable(false);
  veil.SetBlocksRaycasts(false);
  group = &veil;
  Object& panel = MakeAnchored(veil.GetObject(), "panel", AnchorCentre, panelSize);
  PaintArt(panel, "panel", true);
  return panel;
}

platform::Button& MakeCloseButton(Object& panel, std::string name) {
  platform::Button& close = MakeIconButton(panel, std::move(name), "icon_close", {});
  auto* place = close.GetObject().GetComponent<platform::RectTransform>();
  // The button is made with a default position and then moved to the top right corner. The offset
  // is half a button plus 8 on each axis, so a button centred on that point keeps 8 clear of both
  // edges.
  place->SetAnchors({1, 1}, {1, 1});
  place->SetAnchoredPosition({-Look::ButtonHeight / 2 - 8, -Look::ButtonHeight / 2 - 8});
  return close;
}

WinnerRow& BuildWinnerRow(Object& parent) {
  // As wide as the container in the winners popup, and anchored to its top without an offset. Each
  // new row therefore lands in the same place until it is moved.
  Object& object = MakeAnchored(parent, "winnerRow", AnchorTop, {ContentWidth - 96, RowHeight});
  auto& row = object.AddComponent<WinnerRow>();
  Object& headshot =
      MakeAnchored(object, "playerHeadshot", {0, 0.5f}, {HeadshotSize, HeadshotSize});
  row.playerHeadshot = &headshot.AddComponent<platform::RawImage>();
  row.playerHeadshot->SetRaycastTarget(false);
  // A child of the headshot, so it moves with the picture and is drawn over it to give it its
  // shape.
  MakeImage(headshot, "Cutout", "headshot_cutout", {HeadshotSize, HeadshotSize})
      .SetRaycastTarget(false);
  constexpr float TextX = HeadshotSize + Look::Gap;
  // What is left of the row after the headshot, the gap and the 160 kept at the right for the
  // percentage. Change that 160 together with the votingPercent box below.
  constexpr float TextWidth = ContentWidth - 96 - TextX - 160;
  // The two lines are centred on either side of the row's middle: the name, 56 tall at +24, spans
  // -4 to 52, and the position, 44 tall at -28, spans -50 to -6, so they do not overlap.
  row.playerNumberAndName = &MakeLine(object, "playerNumberAndName", "", Look::BodySize,
                                      Look::White, true, {0, 0.5f}, {TextWidth, 56}, {TextX, 24});
  // A long name stays on one line and shrinks, down to the caption size at the smallest, because a
  // second line would run into the position below.
  row.playerNumberAndName->SetWrap(false);
  row.playerNumberAndName->SetBestFit(true, Look::CaptionSize);
  row.playerPosition = &MakeLine(object, "playerPosition", "", Look::CaptionSize, Look::Muted,
                                 false, {0, 0.5f}, {TextWidth, 44}, {TextX, -28});
  row.votingPercent = &MakeLine(object, "votingPercent", "", Look::HeadingSize, Look::Gold, true,
                                {1, 0.5f}, {160, 64}, {});
  return row;
}

}  // namespace

MultipleWinnerView& BuildMultipleWinnerView(Object& canvas) {
  platform::CanvasGroup* group = nullptr;
  Object& panel = MakePopup(canvas, "multipleWinnerView", {ContentWidth, 760}, group);
  auto& view = group->GetObject().AddComponent<MultipleWinnerView>();
  view.cg = MakeWeak(*group);
  // One button's width is left free on each side, so the centred title stays clear of the close
  // button and level with it.
  MakeLine(panel, "title", "Winners", Look::HeadingSize, Look::White, true, AnchorTop,
           {ContentWidth - 2 * Look::ButtonHeight, Look::ButtonHeight}, {0, -8});
  MakeCloseButton(panel, "closeWinners").Clicked.Subscribe(view, [&view] {
    view.HideMultipleWinner();
  });
  Object& rows = MakeAnchored(panel, "popUp", AnchorTop, {ContentWidth - 96, 3 * RowHeight},
                              {0, -Look::ButtonHeight - Look::Gap});
  view.popUp = MakeWeak(rows);
  // The distance from one row's top to the next: the row's 160 plus a small gap.
  view.rowSpacing = RowHeight + Look::SmallGap;
  // Takes the place of the first row, so it is meant to be shown only while there are no rows; it
  // starts inactive.
  platform::Text& none =
      MakeLine(panel, "noWinner", "No winner for this match.", Look::BodySize, Look::Muted, false,
               AnchorTop, {ContentWidth - 96, RowHeight}, {0, -Look::ButtonHeight - Look::Gap});
  none.GetObject().SetActive(false);
  view.noWinner = MakeWeak(none.GetObject());
  // The factory captures nothing, so the view can keep it and call it long after this function has
  // returned.
  view.winnerRow = [](Object& parent) -> WinnerRow& { return BuildWinnerRow(parent); };
  view.placeHolderTexture = ArtTexture(canvas.GetRuntime(), "headshot_placeholder");
  return view;
}

PrizePopupView& BuildPrizePopup(Object& canvas) {
  platform::CanvasGroup* group = nullptr;
  Object& panel = MakePopup(canvas, "prizePopup", {ContentWidth, 1000}, group);
  auto& popup = group->GetObject().AddComponent<PrizePopupView>();
  popup.cg = MakeWeak(*group);
  popup.title = MakeWeak(MakeLine(panel, "title", "", Look::TitleSize, Look::White, true, AnchorTop,
                                  {ContentWidth - 2 * Look::ButtonHeight, 144}, {0, -Look::Gap}));
  MakeCloseButton(panel, "closePrize").Clicked.Subscribe(popup, [&popup] {
    popup.HidePrizePopUp();
  });
  // The picture starts 192 below the panel's top and ends at 912, inside the panel's height of
  // 1000.
  ServerLoadImage& prize = MakeServerImage(panel, "prizeImage", AnchorTop, {720, 720}, {0, -192},
                                           &popup, [&popup] { popup.OnClickPrize(); });
  // The popup shows its own picture until a prize arrives, not the device-class stand-ins.
  prize.offlineMode = false;
  popup.defaultPrizeTex = ArtTexture(canvas.GetRuntime(), "prize_trophy");
  // Set on the RawImage directly so that the trophy is there from the start. The view keeps the
  // same texture, which it needs to show the default again.
  prize.GetComponent<platform::RawImage>()->SetTexture(popup.defaultPrizeTex);
  popup.prizeImage = MakeWeak(prize);
  return popup;
}

void BuildResultsPopups(Object& canvas, AllResultScreen& results) {
  // Only the winners popup is linked to the results screen; the reference to the prize popup is
  // not kept here.
  results.multipleWinnerView = MakeWeak(BuildMultipleWinnerView(canvas));
  BuildPrizePopup(canvas);
}

}  // namespace touchline::scenes
