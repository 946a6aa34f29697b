#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "module/match/data/TargetsDataModel.h"
#include "module/season/PotsScreen.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class CanvasGroup;
class RawImage;
class Text;
class Texture2D;
}  // namespace touchline::platform

namespace touchline {

class HeadlineAreaPots;
class InstructionScreen;
class VotingScreenPots;

// Runs the season vote's scene: downloads its background and instruction pictures behind the
// loading cover, asks for the season feed every 2 s and hands each one to the voting screen,
// shows the instructions once per run, and leaves the scene by the back button, the back key or
// the menu.
class CanvasControllerPots : public platform::Component {
 public:
  static constexpr float LoadingFadeSeconds = 1.25f;
  static constexpr double FirstFeedSeconds = 1;
  static constexpr double FeedPeriodSeconds = 2;
  static constexpr double LoadingCheckSeconds = 5;
  static constexpr int MatchGameBuildIndex = 3;
  static constexpr int OutsideBuildIndex = 5;
  static constexpr std::string_view PicturesMissingMessage = "Unable to download bg image";

  std::string_view TypeName() const override { return "CanvasControllerPots"; }
  void WriteState(platform::StateWriter& state) const override;

  // Set in the scene.
  platform::WeakRef<HeadlineAreaPots> headlineArea;
  platform::WeakRef<VotingScreenPots> votingScreen;
  platform::WeakRef<InstructionScreen> instructionScreen;
  platform::WeakRef<platform::CanvasGroup> loading;
  platform::WeakRef<platform::RawImage> bg;
  platform::WeakRef<platform::RawImage> instructions;
  // What the instructions' picture says, in words, until the picture has come: the picture has
  // gaps between its steps that the words would show through.
  platform::WeakRef<platform::Text> instructionWords;

  PotsScreen CurrentScreen = PotsScreen::Voting;
  std::optional<TargetsDataModel> currentTargetsDataModel;
  // The settings' pictures unless the scene names others.
  std::string bgTextureURL;
  std::string instructionTextureURL;

  void HideAllScreensExcept(PotsScreen screen);
  void OnShowVotingScreen(const std::string& targetName);
  void OnPotsDataModelReceived(const TargetsDataModel& model);
  void OnMenuItemClick(int index);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OnBgDownloaded(const std::shared_ptr<platform::Texture2D>& background,
                      const std::shared_ptr<platform::Texture2D>& instruction);
  void LoadingCheck();
  // The feed is asked for; the voting switch; the cover fades out over what it chose and lets
  // taps through.
  void LiftLoading();
  void ShowInstructionScreen();
  bool InstructionsShown() const;
  void RequestFeed();
  void Quit();
};

}  // namespace touchline
