#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "module/match/ui/Fader.h"
#include "platform/physics/TriggerHandler2D.h"
#include "platform/runtime/Color.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"

namespace touchline::platform {
class Button;
class CanvasGroup;
class Image;
class Object;
class Sprite;
class Text;
class Transform;
}  // namespace touchline::platform

namespace touchline {

class PlayerCarouselCardView;

// The fixed card in front of the player wheel: its trigger area finds the card resting under
// it, and it offers the vote button and the confirmation window, raises the vote, and marks the
// highlighted player when that is the user's own pick.
class PlayerHighlightCard : public platform::SingletonComponent<PlayerHighlightCard>,
                            public platform::TriggerHandler2D {
 public:
  static constexpr std::string_view LocalVotePrefix = "vote-";
  static constexpr float VoteButtonFadeSeconds = 0.5f;
  static constexpr float WindowFadeSeconds = 0.25f;
  static constexpr float BarEmptySeconds = 0.2f;
  static constexpr float BarFillSeconds = 0.25f;
  // One full turn of the card for every slot the wheel turns.
  static constexpr float TurnsPerSlot = 12;

  std::string_view TypeName() const override { return "PlayerHighlightCard"; }
  void WriteState(platform::StateWriter& writer) const override;

  // Set in the scene.
  platform::Transform* highlightCard = nullptr;
  // Carries the vote button's Button and Image.
  platform::Object* voteButton = nullptr;
  platform::Image* votingBg = nullptr;
  platform::Object* yourVote = nullptr;
  std::shared_ptr<const platform::Sprite> whitePixel;
  std::shared_ptr<const platform::Sprite> yellowVote;
  // The tint of `whitePixel` behind "your vote" once the user has voted.
  platform::Color votedColor = platform::Color::Black();
  platform::CanvasGroup* confirmationWindow = nullptr;
  platform::Text* confirmationWindowText = nullptr;

  // The target whose local vote record is consulted.
  std::string CurrentTargetName;
  // Set in the scene where the user's pick is kept under a key of its own (the season vote's);
  // empty: the local vote record of CurrentTargetName.
  std::string voteRecordKey;
  // Voted, or voting is over.
  bool alreadyVoted = false;
  // Raised with the response id when the user confirms.
  platform::Event<const std::string&> Voted;
  std::string potentialResponse;
  std::string currentPlayerName;

  // Bound to the vote button and the confirmation window's buttons in the scene.
  void OnClickVote();
  void OnClickConfirmVote();
  void OnClickConfirmationWindowCancel();

  void SetAlreadyVoted(bool value);
  void VoteButtonSetActive(bool value);
  void SpinningStart();
  void SpinningStop();

  bool ConfirmationWindowOpen() const { return windowOpen; }
  // Whether a tap on the vote button would reach it now.
  bool VoteButtonTakesTaps() const;

  void OnTriggerEnter2D(platform::Collider2D& other) override;
  void OnTriggerStay2D(platform::Collider2D& other) override;
  void OnTriggerExit2D(platform::Collider2D& other) override;

 protected:
  void FixedUpdate() override;

 private:
  platform::Button* VoteButton() const;
  platform::Image* VoteButtonImage() const;
  // The local vote record for CurrentTargetName equals potentialResponse.
  bool VotedForHighlighted();
  void ShowYourVote(bool shown);
  void PickUp(const PlayerCarouselCardView& card);
  void OpenWindow(bool open);

  Fader buttonFade;
  Fader windowFade;
  bool windowOpen = false;
  std::string localVoteKey;
  std::string localVoteKeyTarget;
  std::string question;
};

}  // namespace touchline
