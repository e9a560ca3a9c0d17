// Navigation through the exports: by page and label, the next and previous chains of every
// page-flow mode, and the first and last screen of a page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docview/exports.h"
#include "docview/tests/support/screen_document.h"
#include "docview/tests/support/sized_pdf.h"

namespace {

using docview_testing::KitFixture;
using docview_testing::ScreenDocument;
using docview_testing::SizedPage;

class NavigationTest : public docview_testing::ScreenTest {
 protected:
  NavigationTest() : ScreenTest(0) {}
};

TEST_F(NavigationTest, GotoPageClampsToTheDocument) {
  ScreenDocument doc(Pdf(std::vector<SizedPage>(10, SizedPage{200, 300})));
  const struct {
    int asked;
    int reached;
  } cases[] = {{-5, 0}, {4, 4}, {9, 9}, {10, 9}, {1000, 9}};
  for (const auto& c : cases) {
    nativeGotoPageAdobe(doc.h, c.asked);
    EXPECT_EQ(nativeGetCurrentPagePositionAdobe(doc.h), c.reached) << c.asked;
    EXPECT_EQ(getCurrentPagePosition(doc.h), c.reached) << c.asked;
  }
}

// labels_outline.pdf labels its six pages i, ii, 1, 2, A-AA, A-BB.
TEST_F(NavigationTest, PageLabels) {
  ScreenDocument doc(KitFixture("labels_outline.pdf"));
  const struct {
    const char* label;
    int page;
  } labels[] = {{"i", 0}, {"ii", 1}, {"1", 2}, {"2", 3}, {"A-AA", 4}, {"A-BB", 5}};
  for (const auto& l : labels) {
    EXPECT_STREQ(getNativePageNameAdobe(doc.h, l.page), l.label);
    EXPECT_EQ(nativeGetPhysicalPageNumberAdobe(doc.h, l.label), l.page) << l.label;
    EXPECT_EQ(getNativePagePositionAdobe(doc.h, l.label), l.page) << l.label;
    EXPECT_EQ(nativeGotoPageNameAdobe(doc.h, l.label), l.page) << l.label;
    EXPECT_EQ(nativeGetCurrentPagePositionAdobe(doc.h), l.page) << l.label;
  }
  EXPECT_STREQ(getNativePageNameAdobe(doc.h, -3), "i");
  // A label the document does not have: -1, and the position stays.
  nativeGotoPageAdobe(doc.h, 2);
  EXPECT_EQ(nativeGotoPageNameAdobe(doc.h, "xii"), -1);
  EXPECT_EQ(nativeGetPhysicalPageNumberAdobe(doc.h, "xii"), -1);
  EXPECT_EQ(nativeGotoPageNameAdobe(doc.h, nullptr), -1);
  EXPECT_EQ(nativeGetCurrentPagePositionAdobe(doc.h), 2);
}

TEST_F(NavigationTest, FitPageTurnsPagesThroughTheKit) {
  ScreenDocument doc(KitFixture("two_pages.pdf"));
  int page = -7;
  double value = -7.0;
  EXPECT_EQ(nextScreenAdobe(doc.h, 1, 0, 0, 800, 0, &page, &value), 1);
  EXPECT_EQ(nativeGetCurrentPagePositionAdobe(doc.h), 1);
  EXPECT_EQ(nextScreenAdobe(doc.h, 1, 1, 0, 800, 0, &page, &value), 0);
  EXPECT_EQ(previousScreenAdobe(doc.h, 1, 1, 0, 800, 0, &page, &value), 1);
  EXPECT_EQ(nativeGetCurrentPagePositionAdobe(doc.h), 0);
  EXPECT_EQ(previousScreenAdobe(doc.h, 1, 0, 0, 800, 0, &page, &value), 0);
  EXPECT_EQ(page, -7);  // the outs are not written in this mode
  EXPECT_EQ(value, -7.0);
}

// Modes 1 to 3 move the navigation matrix by the viewport height less the overlap, never above the
// top of the page; an overlap larger than the viewport moves by the whole viewport.
struct ScrollCase {
  int mode;
  int overlap;
  int from;
  double next;
  double previous;
};

class ScrollChainTest : public NavigationTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollChainTest, NextAndPrevious) {
  const ScrollCase& c = GetParam();
  ScreenDocument doc(Pdf({{600, 3000}}), c.mode, 1.0, c.overlap);
  int page = -7;
  double value = -7.0;
  EXPECT_EQ(nextScreenAdobe(doc.h, 1, 0, 0, 800, c.from, &page, &value), 1);
  EXPECT_EQ(getScrollOffsetValueFromRendererAdobe(doc.h, 3, 1), c.next);
  EXPECT_EQ(previousScreenAdobe(doc.h, 1, 0, 0, 800, c.from, &page, &value), 1);
  EXPECT_EQ(getScrollOffsetValueFromRendererAdobe(doc.h, 3, 1), c.previous);
  EXPECT_EQ(page, -7);
  EXPECT_EQ(value, -7.0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ScrollChainTest,
                         ::testing::Values(ScrollCase{3, 40, -760, -1520.0, 0.0},
                                           ScrollCase{3, 40, -100, -860.0, 0.0},
                                           ScrollCase{3, 40, -2000, -2760.0, -1240.0},
                                           ScrollCase{3, 900, -1000, -1800.0, -200.0},
                                           ScrollCase{1, 40, -760, -1520.0, 0.0},
                                           ScrollCase{2, 0, 0, -800.0, 0.0}));

// The cut fit-width chain over a page image 2000 rows high: screen 800, overlap 50.
TEST_F(NavigationTest, CutFitWidthChain) {
  ScreenDocument doc(Pdf({{600, 2000}, {600, 2000}}), 4, 1.0, 50);
  doc.Render(1, 4, 0);
  int width = 0;
  int height = 0;
  ASSERT_EQ(getImageSizeFromAdobe(doc.h, 4, 1), 600 * 2000);

  const struct {
    int from;
    int page;
    double value;
  } next[] = {{0, 0, 750.0}, {750, 0, 1500.0}, {1500, 1, 0.0}},
    previous[] = {{1500, 0, 700.0}, {700, 0, 0.0}, {0, -1, -1.0}};
  for (const auto& c : next) {
    int page = -7;
    double value = -7.0;
    EXPECT_EQ(nextScreenAdobe(doc.h, 1, 0, 0, 800, c.from, &page, &value), 1);
    EXPECT_EQ(page, c.page) << c.from;
    EXPECT_EQ(value, c.value) << c.from;
  }
  for (const auto& c : previous) {
    int page = -7;
    double value = -7.0;
    EXPECT_EQ(previousScreenAdobe(doc.h, 1, 0, 0, 800, c.from, &page, &value), 1);
    EXPECT_EQ(page, c.page) << c.from;
    EXPECT_EQ(value, c.value) << c.from;
  }
  // Page 1 has no page image yet: answered as an empty page.
  int page = -7;
  double value = -7.0;
  nextScreenAdobe(doc.h, 2, 1, 0, 800, 700, &page, &value);
  EXPECT_EQ(page, 1);
  EXPECT_EQ(value, 0.0);
  previousScreenAdobe(doc.h, 2, 1, 0, 800, 700, &page, &value);
  EXPECT_EQ(page, 0);
  EXPECT_EQ(value, -1.0);

  // At the end: the screen's own image decides with <=, the page image alone with <.
  getImageWidthAndHeightFromAdobe(doc.h, 4, 1, &width, &height);
  EXPECT_EQ(nativeIsScreenAtEndAdobe(doc.h, 1, 0, 800, 1200.0), 1);
  EXPECT_EQ(nativeIsScreenAtEndAdobe(doc.h, 1, 0, 800, 1199.0), 0);
  EXPECT_EQ(nativeIsScreenAtEndAdobe(doc.h, 99, 0, 800, 1200.0), 0);
  EXPECT_EQ(nativeIsScreenAtEndAdobe(doc.h, 99, 0, 800, 1201.0), 1);
  EXPECT_EQ(nativeIsScreenAtEndAdobe(doc.h, 99, 1, 800, 5000.0), 0);
  EXPECT_EQ(nativeIsScreenAtBeginningAdobe(doc.h, 0.0), 0);
}

TEST_F(NavigationTest, BeginningAndEndOfScrolledScreens) {
  ScreenDocument doc(Pdf({{600, 2000}}), 3);
  EXPECT_EQ(nativeIsScreenAtBeginningAdobe(doc.h, 0.0), 1);
  EXPECT_EQ(nativeIsScreenAtBeginningAdobe(doc.h, -0.5), 0);
  // At fit width the page is 2000 rows: the end is in view from 1200 rows down.
  EXPECT_EQ(nativeIsScreenAtEndAdobe(doc.h, 1, 0, 800, -1200.0), 1);
  EXPECT_EQ(nativeIsScreenAtEndAdobe(doc.h, 1, 0, 800, -1199.0), 0);
}

}  // namespace
