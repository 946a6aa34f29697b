/*
 * Checks when 2D trigger contacts begin, go on and end, and who is told. The fixture's builders
 * give their objects a Recorder, which appends what it hears to one shared log; Only() then
 * reduces that log to the lines one object heard. Objects are moved by setting their transforms,
 * and Step1() runs the fixed step in which the overlaps are found. Tests that loop over cases
 * clear the log and destroy the old objects between cases, since leftovers would add contacts of
 * their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/TriggerHandler2D.h"
#include "tests/support/RuntimeFixture.h"

namespace touchline::testing {
namespace {

using platform::BoxCollider2D;
using platform::CircleCollider2D;
using platform::Collider2D;
using platform::Object;
using platform::Physics2D;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

// The angle is taken while the callback runs, so it tells where the other object was at that
// moment even after it has moved on or been destroyed.
struct Contact {
  std::string what;  // "enter", "stay" or "exit"
  std::string self;
  std::string other;
  float otherAngle;  // degrees, of the other collider's object around the world origin
};

// Writes every contact its object hears of into a shared list.
class Recorder final : public platform::Component, public platform::TriggerHandler2D {
 public:
  explicit Recorder(std::vector<Contact>& log) : log(log) {}
  std::function<void(Collider2D&)> onEnter;

  void OnTriggerEnter2D(Collider2D& other) override {
    Note("enter", other);
    // The contact is noted before the hook runs, so an exit caused by the hook lands after its
    // enter in the log.
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay2D(Collider2D& other) override { Note("stay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider2D& other) {
    // The world position is used because cards are children of a turning wheel. atan2 gives -180
    // to 180 degrees, so a card at 350 degrees reads as -10.
    const Vector3 p = other.GetTransform().Position();
    log.push_back({what, GetObject().Name(), other.GetObject().Name(),
                   std::atan2(p.y, p.x) * platform::RadToDeg});
  }
  std::vector<Contact>& log;
};

// Gives lines such as "enter card1" in the order they were heard. Stays are left out by default
// because their number depends on how many steps an overlap lasts.
std::vector<std::string> Only(const std::vector<Contact>& log, const std::string& self,
                              bool withStays = false) {
  std::vector<std::string> lines;
  for (const Contact& c : log) {
    if (c.self == self && (withStays || c.what != "stay")) lines.push_back(c.what + " " + c.other);
  }
  return lines;
}

class TriggerContactTest : public RuntimeFixture {
 protected:
  static constexpr double Step = platform::Runtime::FixedStep;
  std::vector<Contact> log;

  // One frame holding exactly one fixed step.
  void Step1() { Tick(Step); }

  // `at` is relative to the parent when there is one. Boxes get a Recorder whether or not they are
  // triggers, so both sides of a contact can be checked.
  Object& Box(const std::string& name, Vector2 at, Vector2 size, bool trigger,
              Object* parent = nullptr) {
    Object& object = Make(name, parent);
    object.GetTransform().SetLocalPosition({at.x, at.y, 0});
    auto& box = object.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    object.AddComponent<Recorder>(log);
    return object;
  }
  Object& Circle(const std::string& name, Vector2 at, float radius) {
    Object& object = Make(name);
    object.GetTransform().SetLocalPosition({at.x, at.y, 0});
    object.AddComponent<CircleCollider2D>().SetRadius(radius);
    object.AddComponent<Recorder>(log);
    return object;
  }

  // Twelve cards on a ring of radius 100, 30 degrees apart, card k starting at k * 30 degrees,
  // and a small trigger zone on the ring at 15 degrees, between cards 0 and 1.
  Object& Wheel() {
    Object& wheel = Make("wheel");
    for (int k = 0; k < 12; ++k) {
      const float angle = static_cast<float>(k) * 30.0f * platform::DegToRad;
      // Cards are children of the wheel, so turning the wheel carries them along the ring. A card
      // is 20 deep and 30 long along the ring, about 17 of its 30 degrees, which leaves a gap wide
      // enough for the zone to be clear between two cards.
      Object& card = Box("card" + std::to_string(k), {100 * std::cos(angle), 100 * std::sin(angle)},
                         {20, 30}, false, &wheel);
      card.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, static_cast<float>(k) * 30));
    }
    const float zoneAngle = 15.0f * platform::DegToRad;
    // The zone has no parent, so it stays where it is while the wheel turns.
    Box("zone", {100 * std::cos(zoneAngle), 100 * std::sin(zoneAngle)}, {8, 8}, true);
    return wheel;
  }
  void Turn(Object& wheel, float degrees) { wheel.GetTransform().Rotate({0, 0, degrees}); }
};

TEST_F(TriggerContactTest, CardsOnATurningWheelEnterAndLeaveTheZoneOneAfterAnotherInOrder) {
  Object& wheel = Wheel();
  // Clockwise (the angle decreasing), card 1 reaches the zone first, card 0 last.
  for (int step = 0; step < 360; ++step) {
    Turn(wheel, -1);
    Step1();
  }
  std::vector<std::string> expected;
  // Each exit must come before the next enter, which holds because the zone is never wide enough
  // to touch two neighbours at once.
  for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0}) {
    expected.push_back("enter card" + std::to_string(k));
    expected.push_back("exit card" + std::to_string(k));
  }
  EXPECT_EQ(Only(log, "zone"), expected);
  // The cards hear the same contacts from their side.
  EXPECT_EQ(Only(log, "card5"), (std::vector<std::string>{"enter zone", "exit zone"}));
  // Entering from the high-angle side when turning clockwise, leaving on the low one.
  for (const Contact& c : log) {
    // The cards' own entries are skipped, since for them the other object is the zone itself,
    // which sits at 15 degrees.
    if (c.self != "zone" || c.what == "stay") continue;
    if (c.what == "enter") {
      EXPECT_GT(c.otherAngle, 15.0f) << c.other;
    } else {
      EXPECT_LT(c.otherAngle, 15.0f) << c.other;
    }
  }
}

TEST_F(TriggerContactTest, CardTurnedBackOutLeavesOnTheSideItEntered) {
  struct Case {
    const char* name;
    // The wheel is turned by -1 until card 1 enters, so +1 undoes the movement and -1 carries the
    // card on through the zone.
    float back;  // degrees turned back after the card entered
    bool leavesOnEntrySide;
  };
  for (const Case& c : {Case{"turned back", +1, true}, Case{"kept going", -1, false}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    // The wheel and zone of the previous case would otherwise stay in the scene and report
    // contacts under the same names.
    for (Object* root : runtime.RootObjects()) runtime.Destroy(*root);
    Object& wheel = Wheel();
    Step1();
    while (Only(log, "zone").empty()) {
      Turn(wheel, -1);
      Step1();
    }
    ASSERT_EQ(Only(log, "zone"), std::vector<std::string>{"enter card1"});
    const float entryAngle = log.back().otherAngle;
    // Crossing the zone takes about 23 steps, so 40 is ample. The loop stops at the first exit,
    // before another card can come in and add a third line.
    for (int step = 0; step < 40 && Only(log, "zone").size() < 2; ++step) {
      Turn(wheel, c.back);
      Step1();
    }
    ASSERT_EQ(Only(log, "zone"), (std::vector<std::string>{"enter card1", "exit card1"}));
    const float exitAngle = log.back().otherAngle;
    // The two comparisons agree when the card came and went on the same side of the zone's 15
    // degrees.
    EXPECT_EQ((exitAngle > 15.0f) == (entryAngle > 15.0f), c.leavesOnEntrySide);
  }
}

TEST_F(TriggerContactTest, StayIsReportedEveryStepWhileOverlappingOnBothSides) {
  Object& card = Circle("card", {0, 0}, 1);
  Box("zone", {0.5f, 0}, {1, 1}, true);
  // The first overlapping step reports the enter and no stay, so four steps give one enter and
  // three stays.
  for (int i = 0; i < 4; ++i) Step1();
  card.GetTransform().SetLocalPosition({10, 0, 0});
  Step1();
  // The second step after the move shows that the exit is not repeated.
  Step1();
  const std::vector<std::string> seen{"enter zone", "stay zone", "stay zone", "stay zone",
                                      "exit zone"};
  EXPECT_EQ(Only(log, "card", true), seen);
  EXPECT_EQ(Only(log, "zone", true).size(), seen.size());
}

TEST_F(TriggerContactTest, BoxOrientationAndScaleDecideContact) {
  struct Case {
    const char* name;
    float turn;   // of the zone's parent, degrees about z
    float scale;  // of the zone's parent
    Vector2 probe;
    bool touches;
  };
  // A 2 x 2 zone at the origin and a small probe circle of radius 0.1.
  const Case cases[] = {
      {"above the unturned top edge", 0, 1, {0, 1.3f}, false},
      {"turned corner reaches up", 45, 1, {0, 1.3f}, true},
      {"inside the unturned corner", 0, 1, {0.95f, 0.95f}, true},
      {"turned box misses its old corner", 45, 1, {0.95f, 0.95f}, false},
      {"scaled box reaches further", 0, 1.5f, {0, 1.3f}, true},
      {"turned a full quarter is the same box", 90, 1, {0, 1.3f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Object& parent = Make("parent");
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, c.turn));
    parent.GetTransform().SetLocalScale({c.scale, c.scale, 1});
    // Turn and scale are set on the parent, so the collider has to use its full world transform
    // and not just its own local one.
    Box("zone", {0, 0}, {2, 2}, true, &parent);
    Object& probe = Circle("probe", c.probe, 0.1f);
    Step1();
    EXPECT_EQ(!Only(log, "zone").empty(), c.touches);
    runtime.Destroy(parent);
    runtime.Destroy(probe);
    // The step lets the exits caused by the destruction arrive now, and the next case's clear()
    // removes them.
    Step1();
  }
}

TEST_F(TriggerContactTest, TurnedBoxesOverlapWhereAlignedOnesWouldNot) {
  // Two 2 x 0.2 bars side by side 0.5 apart: turned 90 degrees, the second reaches the first.
  for (float turn : {0.0f, 90.0f}) {
    SCOPED_TRACE(turn);
    log.clear();
    // Each bar is 0.1 thick on either side of its centre line, so the aligned pair has a gap of
    // 0.3. Turned upright, b spans y from -0.5 to 1.5 and crosses a.
    Object& a = Box("a", {0, 0}, {2, 0.2f}, true);
    Object& b = Box("b", {0, 0.5f}, {2, 0.2f}, false);
    b.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, turn));
    Step1();
    EXPECT_EQ(!Only(log, "a").empty(), turn != 0);
    runtime.Destroy(a);
    runtime.Destroy(b);
    Step1();
  }
}

TEST_F(TriggerContactTest, NonTriggerPairsAndCollidersOfOneObjectMakeNoContact) {
  Box("a", {0, 0}, {1, 1}, false);
  Box("b", {0.2f, 0}, {1, 1}, false);
  // This object stands well away from a and b, so the one overlap it could report is between its
  // own two colliders.
  Object& both = Box("both", {5, 5}, {1, 1}, true);
  both.AddComponent<CircleCollider2D>();
  Step1();
  EXPECT_TRUE(log.empty());
  // The count shows that no contact is kept internally either, which a silent log alone would not
  // prove.
  EXPECT_EQ(runtime.GetSystem<Physics2D>().ContactCount(), 0u);
}

TEST_F(TriggerContactTest, LeavingColliderExitsItsContactsOnce) {
  struct Case {
    const char* name;
    std::function<void(Object&)> leave;
    std::function<void(Object&)> comeBack;
    // An object that has been switched off, itself or through its parent, no longer gets
    // callbacks. When just the collider is disabled the object is still active and does hear the
    // exit.
    bool cardHearsItsOwnExit;
  };
  const Case cases[] = {
      {"object deactivated", [](Object& o) { o.SetActive(false); },
       [](Object& o) { o.SetActive(true); }, false},
      {"parent deactivated", [](Object& o) { o.Parent()->SetActive(false); },
       [](Object& o) { o.Parent()->SetActive(true); }, false},
      {"collider disabled", [](Object& o) { o.GetComponent<BoxCollider2D>()->SetEnabled(false); },
       [](Object& o) { o.GetComponent<BoxCollider2D>()->SetEnabled(true); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    Object& holder = Make("holder");
    Object& card = Box("card", {0, 0}, {1, 1}, false, &holder);
    Object& zone = Box("zone", {0, 0}, {1, 1}, true);
    Step1();
    // No step runs before the next check, so the exit has to be delivered during the call that
    // takes the collider away.
    c.leave(card);
    EXPECT_EQ(Only(log, "zone"), (std::vector<std::string>{"enter card", "exit card"}));
    EXPECT_EQ(Only(log, "card").size(), c.cardHearsItsOwnExit ? 2u : 1u);
    Step1();
    // Stays are counted here as well, so a contact that lingered in any form would raise the
    // number above two.
    EXPECT_EQ(Only(log, "zone", true).size(), 2u) << "no stay or second exit after leaving";
    c.comeBack(card);
    Step1();
    // The old contact must be forgotten completely, or the return would be reported as a stay
    // instead of a new enter.
    EXPECT_EQ(Only(log, "zone").back(), "enter card");
    runtime.Destroy(holder);
    runtime.Destroy(zone);
    Step1();
  }
}

TEST_F(TriggerContactTest, DestroyedColliderExitsWithinTheNextStep) {
  Object& card = Box("card", {0, 0}, {1, 1}, false);
  Box("zone", {0, 0}, {1, 1}, true);
  Step1();
  runtime.Destroy(card);
  // Here the exit is checked after a step, not straight after Destroy(). The recorder reads the
  // other object's name, so the collider must still be usable when the exit is delivered.
  Step1();
  EXPECT_EQ(Only(log, "zone"), (std::vector<std::string>{"enter card", "exit card"}));
  EXPECT_EQ(runtime.GetSystem<Physics2D>().ContactCount(), 0u);
}

TEST_F(TriggerContactTest, HandlersThatDeactivateOrDestroyDuringDeliveryStaySafe) {
  // Three cards enter one zone in the same step; the zone's handler switches the first card it
  // hears of off and destroys the second, while card2's own handler switches card1 off.
  Object& zone = Box("zone", {0, 0}, {4, 4}, true);
  Box("card0", {0, 0}, {1, 1}, false);
  Object& card1 = Box("card1", {0.5f, 0}, {1, 1}, false);
  Object& card2 = Box("card2", {-0.5f, 0}, {1, 1}, false);
  int heard = 0;
  Recorder* zoneRecorder = zone.GetComponent<Recorder>();
  Recorder* card2Recorder = card2.GetComponent<Recorder>();
  ASSERT_TRUE(zoneRecorder && card2Recorder);
  // Which card comes first is left open; the checks below hold for any delivery order. The first
  // one heard is switched off and any later one destroyed, so both ways of leaving happen in the
  // middle of delivery.
  zoneRecorder->onEnter = [&](Collider2D& other) {
    if (heard++ == 0)
      other.GetObject().SetActive(false);
    else
      runtime.Destroy(other.GetObject());
  };
  card2Recorder->onEnter = [&](Collider2D&) { card1.SetActive(false); };
  Step1();
  // The second step gives exits that follow a destruction time to arrive, and would show a stay
  // for any contact left behind.
  Step1();
  // Every card the zone heard enter, it heard leave, once, and none stays.
  for (const char* name : {"card0", "card1", "card2"}) {
    int entered = 0, exited = 0, stayed = 0;
    for (const Contact& c : log) {
      if (c.self != "zone" || c.other != name) continue;
      entered += c.what == "enter";
      exited += c.what == "exit";
      stayed += c.what == "stay";
      // Checked while walking the log in order, so an exit that precedes its enter fails even when
      // the totals match in the end.
      EXPECT_GE(entered, exited) << name << ": exit before enter";
    }
    // Zero is allowed: a card switched off by another handler before the zone's turn may never be
    // reported to it.
    EXPECT_LE(entered, 1) << name;
    EXPECT_EQ(entered, exited) << name;
    EXPECT_EQ(stayed, 0) << name;
  }
  EXPECT_EQ(runtime.GetSystem<Physics2D>().ContactCount(), 0u);
}

}  // namespace
}  // namespace touchline::testing
