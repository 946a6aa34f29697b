#pragma once

#include <functional>

#include "platform/runtime/Component.h"

namespace touchline::scenes {

// Runs an action when the device back key (Escape on the desktop) is released.
class BackKeyHandler : public platform::Component {
 public:
  std::function<void()> OnBack;

  std::string_view TypeName() const override { return "BackKeyHandler"; }

 protected:
  void Update() override;
};

}  // namespace touchline::scenes
