/*
 * Checks a scroll view whose content is eight separately placed rows, by dragging it and reading
 * the offset and the rows' world positions. SetUp hands the content to the view first and then
 * adds the rows, so the scroll range has to follow the rows as they are added or switched off.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/ScrollView.h"
#include "tests/ui/UiFixture.h"

namespace touchline::testing {
namespace {

using platform::Object;
using platform::ScrollView;

// A 500-unit viewport over eight 100-unit rows hanging from the content's top.
class ScrollViewTest : public UiFixture {
 protected:
  Object& viewport = Panel("viewport", nullptr, 0, 0, 600, 500);
  ScrollView& view = viewport.AddComponent<ScrollView>();
  Object& content = Make("content", &viewport);
  std::vector<Object*> rows;

  void SetUp() override {
    view.SetContent(content);
    for (int i = 0; i < 8; ++i) {
      Object& row = Panel("row" + std::to_string(i), &content, 0, 0, 600, 100);
      auto& rect = Require<platform::RectTransform>(row);
      // Replaces the lower-left anchoring from Panel, so that a negative y moves a row down from
      // the content's top.
      rect.SetAnchors({0, 1}, {0, 1});
      rect.SetPivot({0, 1});
      rect.SetAnchoredPosition({0, -100.0f * static_cast<float>(i)});
      rows.push_back(&row);
    }
  }

  float Top(int row) {
    return Require<platform::RectTransform>(*rows[static_cast<std::size_t>(row)])
        .WorldCorners()[1]
        .y;
  }
};

TEST_F(ScrollViewTest, ContentHangsFromTheTopAndDragsScrollItAsFarAsItsActiveRows) {
  EXPECT_NEAR(Top(0), 500, 1e-3f);
  EXPECT_NEAR(Top(4), 100, 1e-3f);
  // Eight rows take 800 units, less the 500 in view.
  EXPECT_EQ(view.MaxScroll(), 300);

  Drag({300, 100}, {300, 350}, 5);
  EXPECT_EQ(view.ScrollOffset(), 250);
  EXPECT_NEAR(Top(0), 750, 1e-3f);

  Drag({300, 100}, {300, 900}, 5);
  EXPECT_EQ(view.ScrollOffset(), 300) << "the last row's bottom stops at the viewport's bottom";

  // Rows switched off are not scrolled to.
  for (int i = 5; i < 8; ++i) rows[static_cast<std::size_t>(i)]->SetActive(false);
  EXPECT_EQ(view.MaxScroll(), 0);
  // Five active rows just fill the viewport, but the old offset of 300 remains until it is set
  // again; passing it back through ScrollTo clamps it to 0.
  view.ScrollTo(view.ScrollOffset());
  EXPECT_EQ(view.ScrollOffset(), 0);
}

TEST_F(ScrollViewTest, ScrollingOffIgnoresDrags) {
  view.SetScrollEnabled(false);
  Drag({300, 100}, {300, 350}, 5);
  EXPECT_EQ(view.ScrollOffset(), 0);
}

}  // namespace
}  // namespace touchline::testing
