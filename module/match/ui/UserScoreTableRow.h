#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "module/match/ui/UserScoreTableRowModel.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/WeakRef.h"

namespace touchline::platform {
class Image;
class Sprite;
class Text;
}  // namespace touchline::platform

namespace touchline {

// One row of the users' table. The recycling list reuses a row for other ranks as it scrolls,
// so every fill sets the style as well as the texts.
class UserScoreTableRow : public platform::Component {
 public:
  std::string_view TypeName() const override { return "UserScoreTableRow"; }

  platform::Event<const UserScoreTableRowModel&> SetDataModel;
  platform::WeakRef<platform::Text> playerName;
  platform::WeakRef<platform::Text> standing;
  platform::WeakRef<platform::Text> score;
  // The row's panel, drawn with `highlighted` for the user's own row and `plain` for others.
  platform::WeakRef<platform::Image> background;
  std::shared_ptr<const platform::Sprite> plain;
  std::shared_ptr<const platform::Sprite> highlighted;

  const std::optional<UserScoreTableRowModel>& CurrentModel() const { return currentModel; }

 protected:
  // Subscribed at creation: the list fills a row in the frame it makes it, before its Start.
  void Awake() override;

 private:
  void Fill(const UserScoreTableRowModel& model);

  std::optional<UserScoreTableRowModel> currentModel;
};

}  // namespace touchline
