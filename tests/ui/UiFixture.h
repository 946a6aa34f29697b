#pragma once

#include <cstdlib>
#include <string>

#include "platform/runtime/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {

// A canvas whose units are screen pixels (1080 x 1920), with helpers that place elements by
// their lower-left corner in the parent and tap or drag through the runtime's input.
class UiFixture : public RuntimeFixture {
 protected:
  platform::Object& canvasObject = MakeCanvas();

  platform::Object& MakeCanvas() {
    auto& object = Make("Canvas");
    object.AddComponent<platform::Canvas>().SetReferenceResolution({1080, 1920});
    return object;
  }

  platform::Object& Element(std::string name, platform::Object* parent, float x, float y, float w,
                            float h) {
    auto& object = Make(std::move(name), parent ? parent : &canvasObject);
    auto& rect = object.AddComponent<platform::RectTransform>();
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta({w, h});
    rect.SetAnchoredPosition({x, y});
    return object;
  }
  // An element that catches taps.
  platform::Object& Panel(std::string name, platform::Object* parent, float x, float y, float w,
                          float h) {
    auto& object = Element(std::move(name), parent, x, y, w, h);
    object.AddComponent<platform::Image>();
    return object;
  }

  // A component the test put there itself.
  template <class T>
  static T& Require(platform::Object& object) {
    T* found = object.GetComponent<T>();
    if (found == nullptr) std::abort();
    return *found;
  }

  platform::UiSystem& Ui() { return runtime.GetSystem<platform::UiSystem>(); }

  void Tap(platform::Vector2 at) {
    runtime.GetInput().PointerDownAt(at);
    runtime.GetInput().PointerUpAt(at);
    Tick();
  }
  // Press at `from`, move in `steps` equal events (one per frame), release at the end.
  void Drag(platform::Vector2 from, platform::Vector2 to, int steps) {
    runtime.GetInput().PointerDownAt(from);
    Tick();
    for (int i = 1; i <= steps; ++i) {
      runtime.GetInput().PointerMoveTo(from + (to - from) * (static_cast<float>(i) / steps));
      Tick();
    }
    runtime.GetInput().PointerUpAt(to);
    Tick();
  }
};

}  // namespace touchline::testing
