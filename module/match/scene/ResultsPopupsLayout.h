#pragma once

namespace touchline::platform {
class Object;
}

namespace touchline {
class AllResultScreen;
class MultipleWinnerView;
class PrizePopupView;
}  // namespace touchline

namespace touchline::scenes {

// The results' two popups, each a full-screen veil with a centred panel and a close button,
// hidden: the winners of a match, and the prize the server reports for the user.
MultipleWinnerView& BuildMultipleWinnerView(platform::Object& canvas);
PrizePopupView& BuildPrizePopup(platform::Object& canvas);
// Both, with the results screen's reference to its winners popup set.
void BuildResultsPopups(platform::Object& canvas, AllResultScreen& results);

}  // namespace touchline::scenes
