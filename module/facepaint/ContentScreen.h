#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"

namespace touchline::platform {
class Button;
class Image;
class Text;
}  // namespace touchline::platform

namespace touchline::Facepaint {

// The face-paint content scene's screen: the splash the loader took from the bundle, a row of
// team buttons that tell the loader which team the fan paints, and the way back to the host.
class ContentScreen : public platform::Component {
 public:
  struct TeamButton {
    std::string teamID;
    platform::Button* button = nullptr;
    platform::Image* background = nullptr;
    platform::Text* label = nullptr;
  };

  platform::Image* splashImage = nullptr;
  std::vector<TeamButton> teamButtons;
  platform::Button* backButton = nullptr;
  // The looks of a team button, chosen or not.
  platform::Color chosenColor;
  platform::Color chosenTextColor;
  platform::Color idleColor;
  platform::Color idleTextColor;

  void OnClickTeam(const std::string& teamID);
  void OnClickBack();

  std::string_view TypeName() const override { return "ContentScreen"; }
  void WriteState(platform::StateWriter& writer) const override;

 protected:
  void Start() override;

 private:
  void ShowChosenTeam();
  std::string ChosenTeam() const;
};

}  // namespace touchline::Facepaint
