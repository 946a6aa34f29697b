/*
 * Drives a recycling list through simulated drags and direct scroll calls, then checks its offset,
 * pool size, fills and row positions. SetUp installs the row template and fill callback before any
 * test calls Initialize. Each fill is counted by index in `fills` and writes that index into the
 * row's text, so a test can tell which data a reused object carries. GoogleTest builds a new
 * fixture for each test, so the counts start empty.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/RecyclingList.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

namespace touchline::testing {
namespace {

using platform::Object;
using platform::RecyclingList;

// A 500-unit viewport of 100-unit rows; each fill writes the row index into the row's text.
class RecyclingListTest : public UiFixture {
 protected:
  Object& viewport = Panel("viewport", nullptr, 0, 0, 600, 500);
  RecyclingList& list = viewport.AddComponent<RecyclingList>();
  std::map<int, int> fills;

  void SetUp() override {
    list.SetRowTemplate(
        [](platform::Runtime& r) -> Object& {
          auto& row = r.CreateObject("row");
          row.AddComponent<platform::RectTransform>();
          row.AddComponent<platform::Text>();
          return row;
        },
        100);
    list.SetFillCallback([this](int index, Object& row) {
      ++fills[index];
      Require<platform::Text>(row).SetText(std::to_string(index));
    });
  }

  // Returns "-" for an index that has no row object, which no filled row can show because fills
  // write plain numbers.
  std::string Shown(int index) {
    Object* row = list.RowObject(index);
    return row ? Require<platform::Text>(*row).Value() : "-";
  }
};

TEST_F(RecyclingListTest, ScrollingReusesRowsAndFillsOnlyNewlyShownOnes) {
  list.Initialize(100);
  EXPECT_EQ(list.PoolSize(), 6u) << "five in view plus one partly shown";
  EXPECT_EQ(fills.size(), 6u);
  EXPECT_EQ(Shown(0), "0");

  Drag({300, 100}, {300, 350}, 5);  // 250 units up: rows 2 to 7 in view
  EXPECT_EQ(list.ScrollOffset(), 250);
  EXPECT_EQ(list.PoolSize(), 6u);
  EXPECT_EQ(Shown(7), "7");
  // Row 1 ends at 200, above the offset of 250, so its object has been given up for reuse.
  EXPECT_EQ(Shown(1), "-");
  EXPECT_EQ(fills[2], 1) << "a row that stayed in view is not filled again";

  // The target is far past the end, so the offset is clamped to 100 * 100 - 500 = 9500.
  list.ScrollTo(1e9f);
  EXPECT_EQ(list.ScrollOffset(), list.MaxScroll());
  EXPECT_EQ(Shown(99), "99");
  EXPECT_EQ(list.PoolSize(), 6u);

  // At 9500 the view starts exactly where row 94 ends, so only 95 to 99 have objects. The set also
  // shows that no two of them share one.
  std::set<Object*> objects;
  for (int i = 94; i < 100; ++i) {
    if (Object* row = list.RowObject(i)) objects.insert(row);
  }
  EXPECT_EQ(objects.size(), 5u) << "the bottom shows exactly five rows";
}

TEST_F(RecyclingListTest, RowsSitInTheirSlotsUnderTheViewport) {
  list.Initialize(10);
  list.ScrollTo(150);
  // Row 2's top is 200 units below the list's top, lifted by the scroll.
  auto* row = list.RowObject(2)->GetComponent<platform::RectTransform>();
  // World y grows upwards and the viewport's top is at 500, so row 2 spans 350 to 450. Corner 0 is
  // the lower left, 1 the upper left and 2 the upper right.
  const auto corners = row->WorldCorners();
  EXPECT_NEAR(corners[1].y, 500 - 200 + 150, 1e-3f);
  EXPECT_NEAR(corners[0].y, 500 - 300 + 150, 1e-3f);
  EXPECT_NEAR(corners[2].x - corners[1].x, 600, 1e-3f) << "rows span the viewport's width";
}

TEST_F(RecyclingListTest, ScrollingOffIgnoresDragsAndShortListsNeverScroll) {
  list.Initialize(100);
  list.SetScrollEnabled(false);
  Drag({300, 100}, {300, 350}, 5);
  EXPECT_EQ(list.ScrollOffset(), 0);

  list.SetScrollEnabled(true);
  // Three rows take 300 of the 500 units, which leaves nothing to scroll.
  list.Initialize(3);
  Drag({300, 100}, {300, 350}, 5);
  EXPECT_EQ(list.ScrollOffset(), 0);
  EXPECT_EQ(Shown(2), "2");
  EXPECT_FALSE(list.Content()->Child(3).ActiveSelf()) << "unused rows are hidden";
}

TEST_F(RecyclingListTest, InitializeRefillsVisibleRowsWithTheNewData) {
  list.Initialize(100);
  list.ScrollTo(300);
  // Drops the counts of the first Initialize and the scroll, so the six entries below come from
  // the second Initialize alone.
  fills.clear();
  list.Initialize(50);
  EXPECT_EQ(list.ScrollOffset(), 0);
  EXPECT_EQ(fills.size(), 6u);
  EXPECT_EQ(fills.begin()->first, 0);
}

TEST_F(RecyclingListTest, RowsCatchTapsOnlyInsideTheViewport) {
  // Replaces the SetUp template before Initialize makes rows, since these need an Image to catch
  // taps.
  list.SetRowTemplate(
      [](platform::Runtime& r) -> Object& {
        auto& row = r.CreateObject("row");
        row.AddComponent<platform::RectTransform>();
        row.AddComponent<platform::Image>();
        row.AddComponent<platform::Text>();
        return row;
      },
      100);
  list.Initialize(10);
  list.ScrollTo(150);
  // Row 1 reaches from 50 units above the viewport's top to 50 below it.
  Object* row = list.RowObject(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(Ui().RaycastAt({300, 480}), row);
  EXPECT_EQ(Ui().RaycastAt({300, 530}), nullptr) << "the part scrolled out is not there";
}

// Steps go to the next row edge, not by a full row height: from 150, one row forward gives 200 and
// one back gives 100. Steps past either end are clamped, and with scrolling off they do nothing.
TEST_F(RecyclingListTest, ScrollByRowsStepsToRowEdges) {
  list.Initialize(20);
  list.ScrollByRows(1);
  EXPECT_EQ(list.ScrollOffset(), 100);
  list.ScrollTo(150);
  list.ScrollByRows(1);
  EXPECT_EQ(list.ScrollOffset(), 200);
  list.ScrollTo(150);
  list.ScrollByRows(-1);
  EXPECT_EQ(list.ScrollOffset(), 100);
  list.ScrollByRows(-5);
  EXPECT_EQ(list.ScrollOffset(), 0);
  list.ScrollByRows(100);
  EXPECT_EQ(list.ScrollOffset(), list.MaxScroll());
  list.SetScrollEnabled(false);
  list.ScrollByRows(-1);
  EXPECT_EQ(list.ScrollOffset(), list.MaxScroll());
}

}  // namespace
}  // namespace touchline::testing
