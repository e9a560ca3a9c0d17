// The quarter-scale margin measurement behind the margin queries, over a fake kit that paints one
// black box per page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "common/testing/syslog_capture.h"
#include "docview/exports.h"
#include "docview/page_margin.h"
#include "docview/pagora_exception.h"
#include "docview/pagora_to_pdf.h"
#include "docview/tests/support/fake_kit.h"
#include "docview/tests/support/margin_printing.h"
#include "platform/device/log_mask.h"

namespace {

using docview_testing::FakeKitDocument;
using ::testing::ElementsAre;

// Paints one black box per page through the fake kit and sets the log mask under which margin
// errors reach the captured syslog. The destructor restores the shared mask.
class MarginMeasureTest : public ::testing::Test {
 protected:
  MarginMeasureTest() {
    // Ink from (80, 40) to (560, 720) points: quarter-scale columns 20..139, rows 10..179.
    kit_.renderer.boxX = 80;
    kit_.renderer.boxY = 40;
    kit_.renderer.boxWidth = 480;
    kit_.renderer.boxHeight = 680;
    savedMask_ = g_tessar_log_mask;
    g_tessar_log_mask = 0x2000000;
    tessar::testing::ClearSyslog();
  }
  ~MarginMeasureTest() override { g_tessar_log_mask = savedMask_; }

  // Stores a 2 x 2 page image under screen id for page, so that later margin queries find the page
  // cached; the store must report 1.
  void CachePage(int32_t id, int page) {
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[4]);
    ASSERT_EQ(doc_.addToImageCache(id, 0, page, 2, 2, pixels, 2, 2, -1, 0, 1.0, -1, -1), 1);
  }

  FakeKitDocument kit_;
  PagoraToPDF& doc_ = kit_.doc;
  docview_testing::FakeDocument& document_ = kit_.document;
  docview_testing::FakeRenderer& renderer_ = kit_.renderer;
  int savedMask_;
};

// The margin is page, width, height, left, right, top, bottom in quarter-scale pixels: 612 / 4 =
// 153 and 792 / 4 = 198; the ink at 80 points gives 20 left columns, and ink ending at column 139
// leaves 153 - 140 = 13 right columns.
TEST_F(MarginMeasureTest, LetterPageAtQuarterScale) {
  // 18 white rows below the ink count as 17.
  EXPECT_EQ(quickCropMargin(&doc_, 2), (PagoraPageMargin{2, 153, 198, 20, 13, 10, 17}));
  // The page is looked up once, by its number as a location.
  EXPECT_THAT(document_.locationsAsked, ElementsAre(2.0));
  // The renderer is left at the quarter-scale set-up, without a surface.
  EXPECT_EQ(renderer_.pagingMode, 0);
  EXPECT_EQ(renderer_.navigation.a, 0.25);
  EXPECT_THAT(renderer_.viewports, ElementsAre(std::make_pair(153.0, 198.0)));
  EXPECT_EQ(doc_.surface, nullptr);
}

TEST_F(MarginMeasureTest, QueryMeasuresOnceWhileThePageIsCached) {
  CachePage(1, 2);
  doc_.naturalWidth = 612;
  doc_.naturalHeight = 792;
  // s = 600 / 612, f = 4 s: 20 columns are 78.4 screen pixels.
  EXPECT_EQ(getCroppedLeftMarginFromAdobe(&doc_, 0, 2, 600, 800, 0, 1.0), 78);
  // 10 top rows times 4 * 600 / 612 is 39.2 screen pixels, truncated to 39.
  EXPECT_EQ(getCroppedTopMarginFromAdobe(&doc_, 0, 2, 600, 800, 0, 1.0), 39);
  // Two queries but one paint: the second reuses the margin measured for the cached page.
  EXPECT_EQ(renderer_.paints, 1);
  EXPECT_EQ(doc_.getPageMargin(2).left, 20);
}

// A negative page, or a page 3 points wide or 2 points high (less than the 4 points one
// quarter-scale pixel covers), gives 0. In each case the left-margin query logs under the
// pan-width name.
TEST_F(MarginMeasureTest, PagesWithNothingToMeasureAnswerZero) {
  struct Case {
    int page;
    double width, height;
    const char* line;
  } cases[] = {
      {-1, 612, 792, "E pdf:getPanPageWidthFromAdobe:page=-1 returns 0!:getPanPageWidthFromAdobe"},
      {3, 3, 792, "E pdf:getPanPageWidthFromAdobe:page=3 returns 0!:getPanPageWidthFromAdobe"},
      {4, 612, 2, "E pdf:getPanPageWidthFromAdobe:page=4 returns 0!:getPanPageWidthFromAdobe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    renderer_.naturalWidth = c.width;
    renderer_.naturalHeight = c.height;
    doc_.naturalWidth = static_cast<int>(c.width);
    doc_.naturalHeight = static_cast<int>(c.height);
    tessar::testing::ClearSyslog();
    EXPECT_EQ(getCroppedLeftMarginFromAdobe(&doc_, 0, c.page, 600, 800, 0, 1.0), 0);
    EXPECT_THAT(tessar::testing::SyslogLines(), ElementsAre(c.line));
    // No margin is kept for these pages: the stored entry still reads page -1.
    EXPECT_EQ(doc_.getPageMargin(c.page).page, -1);
  }
  tessar::testing::ClearSyslog();
  // The height query logs under its own name.
  EXPECT_EQ(getPanPageHeightFromAdobe(&doc_, 0, -1, 600, 800, 0, 1.0), 0);
  EXPECT_THAT(tessar::testing::SyslogLines(),
              ElementsAre("E pdf:getPanPageHeightFromAdobe:page=-1 returns 0!:getPanPageHeightFromAdobe"));
}

// A fatal document error turns into an exception with a fixed message instead of a margin.
TEST_F(MarginMeasureTest, FatalDocumentErrorsReachTheCaller) {
  document_.errors.entries = {"F E_PDF_CANNOT_OPEN x"};
  document_.errors.fatal = true;
  try {
    getPanPageWidthFromAdobe(&doc_, 0, 0, 600, 800, 0, 1.0);
    FAIL() << "no exception";
  } catch (const PagoraToPDFException& e) {
    EXPECT_STREQ(e.what(), "Document has problems - cannot be rendered");
  }
}

}  // namespace

namespace {

// NaN, negative, zero and negative-infinite sizes measure nothing and paint nothing. A page of
// 1e12 points in each direction instead throws, because the surface cannot be allocated.
TEST_F(MarginMeasureTest, BrokenPageSizesNeverBecomeABrokenSurface) {
  struct Case {
    double width, height;
  } nothingToMeasure[] = {{NAN, 792}, {612, -792}, {0, 0}, {-INFINITY, 792}};
  for (const Case& c : nothingToMeasure) {
    SCOPED_TRACE(c.width);
    renderer_.naturalWidth = c.width;
    renderer_.naturalHeight = c.height;
    EXPECT_EQ(quickCropMargin(&doc_, 0).page, -1);
    EXPECT_EQ(renderer_.paints, 0);
  }
  renderer_.naturalWidth = 1e12;
  renderer_.naturalHeight = 1e12;
  try {
    quickCropMargin(&doc_, 0);
    FAIL() << "no exception";
  } catch (const PagoraToPDFException& e) {
    EXPECT_STREQ(e.what(), "Unable to allocate the Pagora Surface");
  }
}

}  // namespace
