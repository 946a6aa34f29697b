/*
 * Checks how a press followed by movement becomes drag events, and which object receives them. A
 * recorder on a large wheel panel logs its calls by name, while the card inside the wheel has no
 * handlers at first, so presses on the card must climb to the wheel. Most tests use the fixture's
 * Drag for a full gesture; the destruction test feeds the input by hand so that it can stop
 * halfway.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui/CanvasGroup.h"
#include "tests/ui/UiFixture.h"

namespace touchline::testing {
namespace {

using platform::PointerEventData;
using platform::Vector2;

// Records the pointer events it is sent, as "down", "begin", "drag", "end", "click", into a
// list that outlives it.
class Recorder : public platform::Component,
                 public platform::PointerDownHandler,
                 public platform::PointerClickHandler,
                 public platform::BeginDragHandler,
                 public platform::DragHandler,
                 public platform::EndDragHandler {
 public:
  explicit Recorder(std::vector<std::string>& sink) : calls(sink) {}

  std::vector<std::string>& calls;
  std::vector<Vector2> deltas;
  Vector2 endPosition;

  void OnPointerDown(const PointerEventData&) override { calls.push_back("down"); }
  void OnPointerClick(const PointerEventData&) override { calls.push_back("click"); }
  void OnBeginDrag(const PointerEventData&) override { calls.push_back("begin"); }
  void OnDrag(const PointerEventData& data) override {
    calls.push_back("drag");
    deltas.push_back(data.delta);
  }
  void OnEndDrag(const PointerEventData& data) override {
    calls.push_back("end");
    endPosition = data.position;
  }
};

class DragTest : public UiFixture {
 protected:
  // The order of these members matters: the recorder binds to the list and is added to the wheel,
  // and the card takes the wheel as its parent.
  std::vector<std::string> wheelCalls;
  platform::Object& wheel = Panel("wheel", nullptr, 0, 0, 1000, 1000);
  Recorder& recorder = wheel.AddComponent<Recorder>(wheelCalls);
  platform::Object& card = Panel("card", &wheel, 100, 100, 200, 200);
};

TEST_F(DragTest, DragFromAChildWithoutHandlersBubblesToTheWheelWithPerEventMovement) {
  Drag({150, 150}, {150, 250}, 5);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"down", "begin", "drag", "drag", "drag",
                                                      "drag", "drag", "end"}));
  // The 100 units are split over five moves, so each event must report its own 20 and not the
  // distance since the press.
  for (Vector2 delta : recorder.deltas) EXPECT_NEAR(delta.y, 20, 1e-3f);
  EXPECT_EQ(recorder.endPosition, (Vector2{150, 250}));
}

TEST_F(DragTest, OneLongMoveArrivesAsOneDragWithTheWholeMovement) {
  Drag({150, 150}, {150, 250}, 1);
  ASSERT_EQ(recorder.deltas.size(), 1u);
  // The delta is the full 100: the distance used up in crossing the drag threshold is not taken
  // off.
  EXPECT_EQ(recorder.deltas[0], (Vector2{0, 100}));
}

TEST_F(DragTest, MovementPastTheThresholdSuppressesTheClick) {
  struct Case {
    float distance;
    bool clicked;
  };
  // The 9.9 and 10 rows fix the boundary: a movement of exactly 10 already counts as a drag.
  for (const Case c :
       {Case{0, true}, Case{5, true}, Case{9.9f, true}, Case{10, false}, Case{50, false}}) {
    recorder.calls.clear();
    Drag({150, 150}, {150 + c.distance, 150}, 1);
    const bool clicked =
        std::find(recorder.calls.begin(), recorder.calls.end(), "click") != recorder.calls.end();
    EXPECT_EQ(clicked, c.clicked) << "moved " << c.distance;
  }
}

TEST_F(DragTest, FirstHandlerUpTheHierarchyTakesTheDragNotOnesAboveIt) {
  std::vector<std::string> cardCalls;
  card.AddComponent<Recorder>(cardCalls);
  Drag({150, 150}, {150, 250}, 2);
  // The five calls are down, begin, two drags and end.
  EXPECT_EQ(cardCalls.size(), 5u);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(DragTest, NonInteractableGroupKeepsDragsFromItsHandlers) {
  // The press lands on the card, so the flag on the wheel's group must hold for what lies beneath
  // it too. Even the pointer-down is withheld.
  wheel.AddComponent<platform::CanvasGroup>().SetInteractable(false);
  Drag({150, 150}, {150, 250}, 2);
  EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(DragTest, HandlerDestroyedMidDragGetsNothingMore) {
  runtime.GetInput().PointerDownAt({150, 150});
  runtime.GetInput().PointerMoveTo({150, 200});
  Tick();
  // From here on the test reads the fixture's own list, because the recorder goes away with the
  // wheel.
  EXPECT_EQ(wheelCalls, (std::vector<std::string>{"down", "begin", "drag"}));
  runtime.Destroy(wheel);
  runtime.GetInput().PointerMoveTo({150, 250});
  runtime.GetInput().PointerUpAt({150, 250});
  Tick();
  Tick();
  // Still the three calls from before: the later move and release add no drag, end or click.
  EXPECT_EQ(wheelCalls.size(), 3u);
}

}  // namespace
}  // namespace touchline::testing
