#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "module/match/ui/MatchCardModel.h"
#include "module/match/ui/PopupFade.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class CanvasGroup;
class Object;
}  // namespace touchline::platform

namespace touchline {

class WinnerRow;

// The winners popup: up to three rows of a match's winners, each with headshot, number and
// name, position and share of the votes. Rows stay until the popup is hidden, so a second
// showing adds its rows below the first.
class MultipleWinnerView : public platform::Component {
 public:
  static constexpr std::size_t MaxRows = 3;

  std::string_view TypeName() const override { return "MultipleWinnerView"; }
  void WriteState(platform::StateWriter& writer) const override;

  platform::Event<const MultipleWinnersModel&> SetDataModel;

  // Set in the scene: makes a fresh row under the given parent (the row template).
  std::function<WinnerRow&(platform::Object& parent)> winnerRow;
  // Where the rows go, one below the other, `rowSpacing` apart from its top.
  platform::WeakRef<platform::Object> popUp;
  float rowSpacing = 0;
  platform::WeakRef<platform::CanvasGroup> cg;
  // Shown until a winner's own headshot is in the lookup.
  std::shared_ptr<platform::Texture2D> placeHolderTexture;
  // Said in place of the rows when the match has no winner to list.
  platform::WeakRef<platform::Object> noWinner;

  void ShowMultipleWinner();
  void HideMultipleWinner();
  bool IsShown() const;

 protected:
  void Start() override;

 private:
  void OnSetDataModel(const MultipleWinnersModel& model);
  void AddRow(const Winners& winner);
  PopupFade fade;
};

}  // namespace touchline
