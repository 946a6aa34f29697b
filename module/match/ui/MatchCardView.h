#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "module/match/ui/MatchCardModel.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"

namespace touchline::platform {
class Button;
class Image;
class Object;
class RawImage;
class Sprite;
class Text;
}  // namespace touchline::platform

namespace touchline {

// One card of the results wheel: both teams' logos with "vs" or "at" between them (the club's
// logo always on the left), the match title, the user's answer and the winner. A card whose
// answer won is highlighted and opens the prize popup when tapped; a card of a match in
// progress opens its voting screen. The card renders its model again every second, so logos
// and headshots show as soon as their downloads end.
class MatchCardView : public platform::Component {
 public:
  // The club's own team code.
  static constexpr std::string_view ClubTeamCode = "HRB";
  static constexpr std::string_view PredictNowText = "Predict\nNow";
  static constexpr std::string_view ThankYouText = "Thank you for\nplaying!";
  static constexpr double UpdatePeriod = 1;
  // How long after start the card listens for the prize popup closing.
  static constexpr double PrizePopupHookDelay = 1;
  static constexpr std::string_view PrizeRequestCall = "GetUserPrizes";

  std::string_view TypeName() const override { return "MatchCardView"; }
  void WriteState(platform::StateWriter& writer) const override;

  platform::Event<const MatchCardModel&> SetDataModel;
  platform::Event<const std::string&> CardClick;
  platform::Event<const MultipleWinnersModel&> MultipleWinnersPopUp;

  // Parts of the card's own subtree, set in the scene. The card's background is the image on
  // its own object, and the card's own button makes the whole card tappable.
  platform::RawImage* homeTeam = nullptr;
  platform::Text* atOrVs = nullptr;
  platform::RawImage* awayTeam = nullptr;
  platform::Text* gameNumber = nullptr;
  platform::Text* yourAnswer = nullptr;
  // The winner's headshot or the several-winners icon; its object carries a button.
  platform::RawImage* winner = nullptr;
  platform::Text* winnerText = nullptr;
  // The call to action: a button with a text below it and an icon as its first child.
  platform::Object* VoteNow = nullptr;
  // Shown when there is not exactly one winner; it carries a button.
  platform::Object* MultipleWinner = nullptr;
  std::shared_ptr<const platform::Sprite> nonWinnerBg;
  std::shared_ptr<const platform::Sprite> winnerBg;
  // URL of the several-winners icon in the dispatcher's lookup.
  std::string multipleWinnersIcon;

  // The model last rendered.
  std::optional<MatchCardModel> CurrentDataModel;

  // A finished match asks for the user's prize (and keeps asking while the prize popup is
  // open); a match in progress asks for its voting screen.
  void OnClickVoteNow();
  void OnClickMultipleWinners();

  // The winner text for a winner's name: the surname, the whole name when it has one word.
  static std::string Surname(std::string_view name);

 protected:
  void Start() override;

 private:
  void Render(const MatchCardModel& model);
  void ShowLogos(const MatchCardModel& model);
  void ShowState(const MatchCardModel& model);
  void ShowWinners(const MatchCardModel& model);
  void RequestPrize(const std::string& targetName);
  void SetBackground(const std::shared_ptr<const platform::Sprite>& sprite);
  platform::Button* OwnButton() const;
  platform::Button* WinnerButton() const;
  platform::Button* VoteNowButton() const;
  platform::Text* VoteNowText() const;
};

}  // namespace touchline
