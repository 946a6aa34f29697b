/*
 * Drives the card wheel through its pointer handlers, and once through the runtime's input, and
 * checks where it comes to rest. A release runs an inertial spin on rotationTween; when that ends,
 * autoRotateAdjustTween snaps the wheel to a multiple of 30 degrees. Tests therefore place the
 * wheel with SetAngle, release it, read the end of the spin with SpinEnd and let the snap finish
 * with Settle. Cards that trigger the load zone meanwhile are collected in `loaded`, in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/runtime/Object.h"
#include "platform/ui/Image.h"
#include "tests/match_ui/WheelFixture.h"

namespace touchline::testing {
namespace {

using platform::PointerEventData;
using platform::Vector2;

class CarouselTest : public WheelFixture {
 protected:
  void SetUp() override {
    WheelFixture::SetUp();
    BuildWheel();
    for (std::size_t j = 0; j < scenes::PlayerWheelGeometry::CardCount; ++j) {
      PlayerCarouselCardModel model = Player(static_cast<int>(j));
      Card(j).SetDataModel.Raise(model);
    }
    // Subscribed before the first Tick, so a card loaded by the resting wheel would be recorded
    // too. The card is matched by address to give its index on the wheel.
    wheel.loadZone->LoadDataTrigger.Subscribe(*screen, [this](PlayerCarouselCardView& card) {
      for (std::size_t j = 0; j < wheel.cards.size(); ++j) {
        if (wheel.cards[j] == &card) loaded.push_back(static_cast<int>(j));
      }
    });
    Tick();
  }

  static PointerEventData At(Vector2 position, Vector2 delta = {}) {
    PointerEventData data;
    data.position = position;
    data.delta = delta;
    return data;
  }
  void Drag(Vector2 delta) { Wheel().OnDrag(At({300, 900}, delta)); }
  // Runs the inertial spin to its end; the snap begins in that frame and moves from the next.
  float SpinEnd() {
    EXPECT_TRUE(RunUntil([&] { return !Wheel().rotationTween.IsRunning(); }));
    return Wheel().CurrentRotation();
  }
  bool VoteButtonShown() const { return wheel.highlightCard->voteButton->ActiveSelf(); }

  std::vector<int> loaded;
};

TEST_F(CarouselTest, DragTurnsByTheWholeMovementInTheDirectionOfItsVerticalPart) {
  struct Step {
    Vector2 delta;
    float angle;
    bool clockwise;
  };
  // The steps add up, so their order matters. A tenth of the length is turned: 15 pixels take 100
  // to 98.5, 50 take it to 93.5, and the capped 60 bring it back to 99.5 and then 105.5, as the
  // last movement is 100 pixels long too.
  const Step steps[] = {
      {{0, 15}, 98.5f, true},     // up: clockwise by a tenth of the movement
      {{30, 40}, 93.5f, true},    // diagonal: the full length (50) counts
      {{50, 0}, 93.5f, true},     // horizontal: nothing turns, the direction stays
      {{0, -100}, 99.5f, false},  // down, capped at 60 pixels
      {{-80, -60}, 105.5f, false},
  };
  SetAngle(100);
  for (const Step& step : steps) {
    Drag(step.delta);
    EXPECT_NEAR(Wheel().CurrentRotation(), step.angle, 1e-3) << step.delta.x << "," << step.delta.y;
    EXPECT_EQ(Wheel().SpinningClockwise, step.clockwise);
  }
}

TEST_F(CarouselTest, ReleaseVelocityComesFromTheHeightGainedOverTimeAndIsClamped) {
  struct Case {
    float rise;      // pixels from the begin of the drag to its end
    double seconds;  // between begin and end
    float turn;      // degrees of the inertial spin
    float duration;
  };
  // The velocity is the rise per second divided by 300: 600 / 0.2 / 300 = 10. The last row gives
  // 20 / 0.5 / 300, about 0.13, which is cut to 0. A positive rise lowers the angle.
  const Case cases[] = {
      {600, 0.2, -20, 0.25f},      // v = 10 upwards: clockwise, slow spin of 2 v
      {-600, 0.2, 20, 0.25f},      // downwards: counter-clockwise
      {100000, 0.2, -120, 0.75f},  // clamped at 30: the fast spin's 120 degree cap
      {50, 0.0, -120, 0.75f},      // no time: clamped, not infinite
      {0, 0.0, 0, 0.25f},          // no movement in no time: no number, no spin
      {20, 0.5, 0, 0.25f},         // below 1 counts as 0
  };
  for (const Case& c : cases) {
    SetAngle(200);
    Wheel().OnBeginDrag(At({300, 500}));
    if (c.seconds > 0) RunFor(c.seconds);
    Wheel().OnEndDrag(At({300, 500 + c.rise}));
    EXPECT_FLOAT_EQ(Wheel().rotationTween.Duration(), c.duration) << c.rise;
    EXPECT_NEAR(SpinEnd(), 200 + c.turn, 0.05) << c.rise;
    Settle();
  }
}

TEST_F(CarouselTest, InertialSpinBranchesAtTwentySeven) {
  struct Case {
    float velocity;
    float turn;
    float duration;
  };
  // Up to and including 27 the spin turns by twice the velocity in 0.25 s, above it by four times
  // in 0.75 s: 27 gives 54, 27.5 gives 110. A velocity of 0.99 is cut to 0, while -1 still turns
  // by -2.
  const Case cases[] = {{0.99f, 0, 0.25f},   {-1, -2, 0.25f},  {27, 54, 0.25f},   {-27, -54, 0.25f},
                        {27.5f, 110, 0.75f}, {30, 120, 0.75f}, {-30, -120, 0.75f}};
  for (const Case& c : cases) {
    SetAngle(200);
    Wheel().FinishDrag(c.velocity);
    EXPECT_FLOAT_EQ(Wheel().rotationTween.Duration(), c.duration) << c.velocity;
    EXPECT_NEAR(SpinEnd(), 200 + c.turn, 1e-3) << c.velocity;
    Settle();
  }
}

TEST_F(CarouselTest, SnapTurnsToTheNearestSlotAndBringsTheVoteButtonBackAtItsStart) {
  struct Case {
    float rest;
    float slot;
    bool clockwise;
  };
  // A rest of 40 is 10 from slot 30 and 20 from slot 60, so it turns back, clockwise; 355 goes on
  // to 360 rather than down to 330. Begin and end lie at the same point, so the spin itself turns
  // nothing.
  for (const Case c : {Case{40, 30, true}, Case{50, 60, false}, Case{355, 360, false}}) {
    SetAngle(c.rest);
    Wheel().OnBeginDrag(At({300, 500}));
    EXPECT_FALSE(VoteButtonShown());
    RunFor(0.1);
    Wheel().OnEndDrag(At({300, 500}));
    SpinEnd();
    // The snap has only begun, and the button is already back.
    EXPECT_TRUE(Wheel().autoRotateAdjustTween.IsRunning());
    EXPECT_TRUE(VoteButtonShown());
    EXPECT_EQ(Wheel().SpinningClockwise, c.clockwise) << c.rest;
    Settle();
    EXPECT_LT(AngleOff(c.slot), 1e-3) << c.rest;
    EXPECT_FLOAT_EQ(wheel.highlightCard->votingBg->FillAmount(), 1);
  }
}

TEST_F(CarouselTest, RestHalfwayBetweenSlotsStaysThereAndKeepsTheButtonHidden) {
  SetAngle(135);
  // 135 is 4 x 30 + 15, equally far from 120 and 150. The comparison is exact, since a small
  // rounding error would make one slot the nearer one.
  ASSERT_EQ(std::fmod(Wheel().CurrentRotation(), 30.0f), 15.0f);
  Wheel().OnBeginDrag(At({300, 500}));
  RunFor(0.1);
  Wheel().OnEndDrag(At({300, 500}));
  Settle();
  // No snap starts, and it is the snap that shows the button again, so the button hidden at the
  // begin of the drag stays hidden.
  EXPECT_FALSE(Wheel().autoRotateAdjustTween.IsRunning());
  EXPECT_EQ(Wheel().CurrentRotation(), 135);
  EXPECT_FALSE(VoteButtonShown());
  EXPECT_FLOAT_EQ(wheel.highlightCard->votingBg->FillAmount(), 0);
}

TEST_F(CarouselTest, TapDuringTheSnapLeavesTheWheelBetweenSlots) {
  SetAngle(40);
  Wheel().FinishDrag(0);
  SpinEnd();
  // The snap moves from the frame after the spin's end, so this frame puts the wheel on its way
  // from 40 to 30 before the finger lands.
  Tick();
  Wheel().OnPointerDown(At({300, 500}));
  const float stopped = Wheel().CurrentRotation();
  Settle();
  EXPECT_EQ(Wheel().CurrentRotation(), stopped);
  EXPECT_GT(AngleOff(30), 0.1f);
}

TEST_F(CarouselTest, NewDragStopsTheSpinAndNoSnapFollows) {
  SetAngle(100);
  // A velocity of 20 spins by 40 degrees in 0.25 s, so after 0.1 s the wheel is still turning.
  Wheel().FinishDrag(20);
  RunFor(0.1);
  Wheel().OnBeginDrag(At({300, 500}));
  const float stopped = Wheel().CurrentRotation();
  Settle();
  EXPECT_EQ(Wheel().CurrentRotation(), stopped);
  EXPECT_FALSE(Wheel().autoRotateAdjustTween.IsRunning());
  EXPECT_GT(std::fmod(stopped, 30.0f), 0.1f);
}

TEST_F(CarouselTest, AutoRotateNudgesHalfADegreeThatNeitherTapNorDragStops) {
  SetAngle(123);
  Wheel().Reset();
  EXPECT_EQ(Wheel().CurrentRotation(), 0);
  // Set to the opposite first, so that the check below shows AutoRotate writing the direction
  // itself.
  Wheel().SpinningClockwise = true;
  Wheel().AutoRotate();
  EXPECT_FALSE(Wheel().SpinningClockwise);
  Wheel().OnPointerDown(At({300, 500}));
  Wheel().OnBeginDrag(At({300, 500}));
  RunFor(0.6);
  EXPECT_NEAR(Wheel().CurrentRotation(), 0.5f, 1e-4);
  EXPECT_TRUE(loaded.empty()) << "a resting card touched the load zone";
}

TEST_F(CarouselTest, RoutedDragTurnsTheWheelAndItsReleaseSpinsAndSnaps) {
  platform::Input& input = runtime.GetInput();
  input.PointerDownAt({300, 900});
  input.PointerMoveTo({300, 930});
  Tick();
  EXPECT_NEAR(AngleOff(-3), 0, 1e-3);
  EXPECT_TRUE(Wheel().SpinningClockwise);
  input.PointerMoveTo({300, 1200});
  Tick();
  input.PointerUpAt({300, 1200});
  Tick();
  EXPECT_TRUE(Wheel().rotationTween.IsRunning());
  Settle();
  EXPECT_LT(std::min(std::fmod(Wheel().CurrentRotation(), 30.0f),
                     30 - std::fmod(Wheel().CurrentRotation(), 30.0f)),
            1e-3);
}

TEST_F(CarouselTest, EachSlotTurnLoadsTheOneCardThatCrossesTheZoneOnce) {
  Wheel().TurnOneSlot(false);  // counter-clockwise: child 6 moves into the window's end
  Settle();
  EXPECT_EQ(loaded, (std::vector<int>{6}));
  Wheel().TurnOneSlot(true);  // back: child 6 crosses again, the other way
  Settle();
  Wheel().TurnOneSlot(true);  // on: child 5 moves into the window's start
  Settle();
  EXPECT_EQ(loaded, (std::vector<int>{6, 6, 5}));
  EXPECT_LT(AngleOff(-30), 1e-3);
}

TEST_F(CarouselTest, CardsStayLevelWhileTheWheelTurns) {
  Wheel().TurnOneSlot(false);
  RunFor(0.1);
  // Without this turn the cards would be level anyway and the loop would prove nothing.
  ASSERT_GT(AngleOff(0), 1);
  for (std::size_t j = 0; j < 12; ++j) {
    EXPECT_LT(platform::Quaternion::Angle(Card(j).GetTransform().Rotation(),
                                          platform::Quaternion::Identity()),
              0.1f)
        << j;
  }
}

TEST_F(CarouselTest, CardTurnedBackOutOfTheZoneLoadsAgainForTheNewDirection) {
  auto* zone = wheel.loadZone->GetObject().GetComponent<platform::BoxCollider2D>();
  auto* card6 = Card(6).GetObject().GetComponent<platform::CircleCollider2D>();
  auto& physics = runtime.GetSystem<platform::Physics2D>();
  // The time after each drag lets the physics notice the contact. The limit of 20 degrees ends the
  // loop if the card never gets there.
  while (!physics.AreTouching(*zone, *card6)) {
    Drag({0, -10});  // counter-clockwise, a degree at a time
    RunFor(0.05);
    ASSERT_LT(Wheel().CurrentRotation(), 20);
  }
  EXPECT_EQ(loaded, (std::vector<int>{6}));
  EXPECT_FALSE(wheel.loadZone->spinningState);
  // The reversal happens while the card still touches the zone, and moving it back out in the new
  // direction adds one more load.
  while (physics.AreTouching(*zone, *card6)) {
    Drag({0, 10});  // back, clockwise
    RunFor(0.05);
  }
  EXPECT_EQ(loaded, (std::vector<int>{6, 6}));
}

TEST_F(CarouselTest, ReleaseAfterAShortCounterMovementSpinsMarkedWithItsOwnDirection) {
  SetAngle(90);
  Wheel().OnBeginDrag(At({300, 500}));
  Drag({0, 40});
  RunFor(0.1);
  Drag({0, -2});  // the finger slips back a little before letting go
  // From 90 the drags lead to 86 and back to 86.2, so the direction is now opposite to that of the
  // release. The release is 300 pixels in 0.1 s, velocity 10, and spins 20 degrees down to about
  // 66.
  ASSERT_FALSE(Wheel().SpinningClockwise);
  Wheel().OnEndDrag(At({300, 800}));
  // The spin goes clockwise (the drag rose 300 pixels), and so does what the load zone reads.
  EXPECT_TRUE(Wheel().SpinningClockwise);
  EXPECT_LT(SpinEnd(), 90);
}

}  // namespace
}  // namespace touchline::testing
