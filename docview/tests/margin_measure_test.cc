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
#include "platform/device/log_mask.h"

namespace {

using docview_testing::FakeDocument;
using docview_testing::FakeKitAttachment;
using docview_testing::FakeRenderer;
using ::testing::ElementsAre;

class MarginMeasureTest : public ::testing::Test {
 protected:
  MarginMeasureTest() {
    // Ink from (80, 40) to (560, 720) points: quarter-scale columns 20..139, rows 10..179.
    renderer_.boxX = 80;
    renderer_.boxY = 40;
    renderer_.boxWidth = 480;
    renderer_.boxHeight = 680;
    savedMask_ = g_tessar_log_mask;
    g_tessar_log_mask = 0x2000000;
    tessar::testing::ClearSyslog();
  }
  ~MarginMeasureTest() override {
    g_tessar_log_mask = savedMask_;
    doc_.emptyImageCache();
  }

  void CachePage(int32_t id, int page) {
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[4]);
    ASSERT_EQ(doc_.addToImageCache(id, 0, page, 2, 2, pixels, 2, 2, -1, 0, 1.0, -1, -1), 1);
  }

  PagoraToPDF doc_{"file:///x.pdf", 600, 800, 167, 0};
  FakeDocument document_;
  FakeRenderer renderer_;
  FakeKitAttachment attach_{&doc_, &document_, &renderer_};
  int savedMask_;
};

TEST_F(MarginMeasureTest, LetterPageAtQuarterScale) {
  const PagoraPageMargin margin = quickCropMargin(&doc_, 2);
  EXPECT_EQ(margin.page, 2);
  EXPECT_EQ(margin.renderWidth, 153);
  EXPECT_EQ(margin.renderHeight, 198);
  EXPECT_EQ(margin.left, 20);
  EXPECT_EQ(margin.right, 13);
  EXPECT_EQ(margin.top, 10);
  EXPECT_EQ(margin.bottom, 17);  // 18 white rows below the ink, less one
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
  EXPECT_EQ(getCroppedTopMarginFromAdobe(&doc_, 0, 2, 600, 800, 0, 1.0), 39);
  EXPECT_EQ(renderer_.paints, 1);
  EXPECT_EQ(doc_.getPageMargin(2).left, 20);
}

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
    EXPECT_EQ(doc_.getPageMargin(c.page).page, -1);
  }
  tessar::testing::ClearSyslog();
  EXPECT_EQ(getPanPageHeightFromAdobe(&doc_, 0, -1, 600, 800, 0, 1.0), 0);
  EXPECT_THAT(tessar::testing::SyslogLines(),
              ElementsAre("E pdf:getPanPageHeightFromAdobe:page=-1 returns 0!:getPanPageHeightFromAdobe"));
}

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
