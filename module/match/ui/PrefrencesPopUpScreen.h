#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "module/match/ui/GameScreen.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/SingletonComponent.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class Image;
class Sprite;
class StateWriter;
class Text;
}  // namespace touchline::platform

namespace touchline {

// Asks whether the user's data may be shared. The answer is kept as an integer under a
// preference key (1 yes, 0 no, absent not asked yet), announced through SharePermission, sent
// to the game server and the popup closes itself half a second later.
class PrefrencesPopUpScreen
    : public platform::SingletonComponent<PrefrencesPopUpScreen, GameScreen> {
 public:
  static constexpr double CloseDelaySeconds = 0.5;

  std::string_view TypeName() const override { return "PrefrencesPopUpScreen"; }
  void WriteState(platform::StateWriter& state) const override;

  void Awake() override;

  // Sets the preference key that holds the answer.
  void Init(std::string key) { preferenceKeyToSet = std::move(key); }
  void OnClickYes();
  void OnClickNo();
  // Shows the popup again, cancelling a close that an answer has scheduled.
  void ForceShow();
  // The popup's own way out: fades its group away and announces the end like a base hide.
  void Close();
  bool IsClosePending() const;
  // Takes taps: shown and not closing.
  bool IsOpen() const;

  // Scene content.
  std::shared_ptr<const platform::Sprite> selected;
  std::shared_ptr<const platform::Sprite> unselected;
  platform::WeakRef<platform::Image> yes;
  platform::WeakRef<platform::Image> no;
  platform::WeakRef<platform::Text> yesText;
  platform::WeakRef<platform::Text> noText;

  platform::Event<bool> SharePermission;
  // The popup has closed after the user answered (not when it was only hidden).
  platform::Event<> AnswerClosed;
  std::string preferenceKeyToSet;

 private:
  enum class Mark { Yes, No, Neither };
  void OnShow();
  void Show(Mark mark);
  void Answer(bool share);
  int StoredAnswer() const;
  void StoreAnswer(int value);

  // An answer was given since the popup last showed, and its close has not yet ended.
  bool answered = false;
};

}  // namespace touchline
