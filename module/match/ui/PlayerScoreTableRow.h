#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "module/match/data/LeaderboardPlayerDetails.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class RawImage;
class Text;
class Texture2D;
}  // namespace touchline::platform

namespace touchline {

// One row of the players' table: rank (the row's place among its siblings), headshot, name and
// how many targets the player has won.
class PlayerScoreTableRow : public platform::Component {
 public:
  std::string_view TypeName() const override { return "PlayerScoreTableRow"; }

  platform::Event<const LeaderboardPlayerDetails&> SetDataModel;
  platform::WeakRef<platform::Text> playerName;
  platform::WeakRef<platform::Text> standing;
  platform::WeakRef<platform::Text> score;
  platform::WeakRef<platform::RawImage> playerHeadShot;
  // Shown until the headshot is in the image lookup.
  std::shared_ptr<platform::Texture2D> tempTexture;
  std::optional<LeaderboardPlayerDetails> currentModel;

  // Whether the headshot shown is the player's own picture rather than the placeholder.
  bool ShowsHeadshot() const;

 protected:
  // Subscribed at creation, so that a row filled before it first starts is not missed.
  void Awake() override;

 private:
  void Fill(const LeaderboardPlayerDetails& details);
};

}  // namespace touchline
