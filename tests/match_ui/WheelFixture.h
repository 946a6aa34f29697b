#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "module/common/Settings.h"
#include "module/match/data/Config.h"
#include "module/match/ui/Carousel.h"
#include "module/match/ui/LoadPlayerCarouselCardDataTrigger.h"
#include "module/match/ui/PlayerCarouselCardView.h"
#include "module/match/ui/PlayerHighlightCard.h"
#include "module/scenes/PlayerWheel.h"
#include "module/scenes/SceneKit.h"
#include "platform/storage/Stores.h"
#include "tests/support/RunPreferences.h"
#include "tests/support/RuntimeFixture.h"
#include "tests/support/TempFolder.h"

namespace touchline::testing {

// The player wheel on a canvas of its own, over a preference store in a temporary folder.
class WheelFixture : public RuntimeFixture {
 protected:
  TempFolder folder;
  std::shared_ptr<platform::PreferenceStore> preferences;
  platform::Object* canvas = nullptr;
  platform::Object* screen = nullptr;
  scenes::PlayerWheelParts wheel;

  void SetUp() override {
    preferences = UsePreferencesIn(runtime, folder.Path());
    ASSERT_TRUE(preferences);
    runtime.GetContext().Get<Settings>().headshotPlaceholderUrl =
        "http://127.0.0.1:1/placeholder.png";
  }

  // The canvas, a full-screen element for the screen and the wheel in it; they start on the
  // next frame.
  void BuildWheel() {
    canvas = &scenes::MakeCanvas(runtime, "Canvas");
    screen = &scenes::MakeFullScreen(*canvas, "Screen");
    wheel = scenes::BuildPlayerWheel(*screen, 0, 0);
  }

  // A component the scene puts on `object`.
  template <class T>
  static T& Part(const platform::Object& object) {
    T* found = object.GetComponent<T>();
    if (found == nullptr) throw std::logic_error("missing part on " + object.Name());
    return *found;
  }

  Carousel& Wheel() const { return *wheel.carousel; }
  PlayerHighlightCard& Highlight() const { return *wheel.highlightCard; }
  PlayerCarouselCardView& Card(std::size_t j) const { return *wheel.cards.at(j); }

  void SetAngle(float degrees) { wheel.carousel->wheel->SetLocalEulerAngles({0, 0, degrees}); }
  // The shortest distance in degrees between the wheel's angle and `degrees`.
  float AngleOff(float degrees) const {
    const float d = std::fmod(std::abs(Wheel().CurrentRotation() - degrees), 360.0f);
    return std::min(d, 360 - d);
  }

  static PlayerCarouselCardModel Player(int i) {
    PlayerCarouselCardModel model;
    model.ResponseID = "response-" + std::to_string(i);
    model.Name = "Player " + std::to_string(i);
    model.Number = std::to_string(i + 1);
    model.Position = "Forward";
    model.HeadShotURL = "http://127.0.0.1:1/headshot-" + std::to_string(i) + ".png";
    return model;
  }

  // Runs frames until every tween of the wheel and the cards has ended (a spin, then its snap).
  void Settle(double seconds = 2) { RunFor(seconds); }
};

}  // namespace touchline::testing
