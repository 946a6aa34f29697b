#pragma once

#include <string_view>

#include "platform/runtime/Color.h"
#include "platform/runtime/Component.h"

namespace touchline::platform {

class RenderWorld;

// A directional light: it shines along its object's forward axis on every lit material. The
// renderer uses the first one enabled, plus a fixed share of ambient light so that faces turned
// away stay visible.
class Light : public Component {
 public:
  std::string_view TypeName() const override { return "Light"; }

  Color color = Color::White();
  float intensity = 1;
  // Light every face gets, whichever way it turns.
  float ambient = 0.35f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderWorld* registry = nullptr;
};

}  // namespace touchline::platform
