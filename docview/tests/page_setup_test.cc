// How an open document sets the renderer up for each page-flow mode, zoom and page size, and how
// it reads the document's error list. A fake kit gives exact page sizes and records what is sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/testing/syslog_capture.h"
#include "docview/exports.h"
#include "docview/pagora_exception.h"
#include "docview/pagora_to_pdf.h"
#include "docview/tests/support/fake_kit.h"
#include "platform/device/log_mask.h"

namespace {

using docview_testing::FakeDocument;
using docview_testing::FakeKitDocument;
using docview_testing::FakeRenderer;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::Pair;

// Each row is one set-up: the mode is written to pageFlow, the zoom goes through setZoomFactor,
// and the page size and reflowable flag are what the fake renderer reports. The expected values
// are the renderer's viewport, the scale in its navigation matrix and the paging mode it receives.
struct SetupCase {
  const char* name;
  int mode;
  double zoom;  // as given to setZoomFactor
  bool reflowable;
  int dpi;
  double pageWidth, pageHeight;
  int viewWidth, viewHeight;
  // Expected: the renderer's viewport and navigation scale, and the object's viewport.
  double rendererWidth, rendererHeight, navScale;
  int viewportWidth, viewportHeight;
  int pagingMode;
};

class SetupTest : public ::testing::TestWithParam<SetupCase> {};

// The order of calls follows the code path: screen bounds and zoom are stored first, and only
// initRendererParams sends anything to the renderer, so every expectation reads what that one call
// left behind.
TEST_P(SetupTest, ViewportAndMatrices) {
  const SetupCase& c = GetParam();
  FakeKitDocument kit(c.dpi, c.viewWidth, c.viewHeight);
  PagoraToPDF& doc = kit.doc;
  FakeRenderer& renderer = kit.renderer;
  renderer.naturalWidth = c.pageWidth;
  renderer.naturalHeight = c.pageHeight;
  renderer.reflowable = c.reflowable;
  renderer.navigation.e = 17;  // a set-up replaces the whole matrix

  doc.setScreenBounds(c.viewWidth, c.viewHeight);
  doc.setZoomFactor(c.zoom);
  doc.pageFlow = c.mode;
  doc.initRendererParams();

  // The ASSERT stops the test here, so back() is never called on an empty list.
  ASSERT_FALSE(renderer.viewports.empty());
  EXPECT_THAT(renderer.viewports.back(),
              Pair(DoubleNear(c.rendererWidth, 1e-6), DoubleNear(c.rendererHeight, 1e-6)));
  EXPECT_NEAR(renderer.navigation.a, c.navScale, 1e-9);
  EXPECT_NEAR(renderer.navigation.d, c.navScale, 1e-9);
  // The navigation matrix was seeded with e = 17, so a zero here shows that the whole matrix was
  // replaced, not just scaled.
  EXPECT_EQ(renderer.navigation.e, 0.0);
  EXPECT_EQ(renderer.environment.a, 1.0);
  EXPECT_EQ(doc.viewportWidth, c.viewportWidth);
  EXPECT_EQ(doc.viewportHeight, c.viewportHeight);
  // The page width is read back from the renderer and truncated to int.
  EXPECT_EQ(doc.naturalWidth, static_cast<int>(c.pageWidth));
  EXPECT_EQ(renderer.pagingMode, c.pagingMode);
}

// In the cut mode the expected object viewport is the page size times the scale, truncated. For
// the letter page, 792 × 600/612 = 776.5 gives 776. For the tall page, 10000 × kCut = 7352.9 gives
// 7352, and 612 × kCut, exactly 450 on paper, is expected as 449.
constexpr double kCut = 600.0 / 612.0 * 0.75;  // one shrink step under the pixel cap

// Worked rows: the tie gives 600/300 = 800/400 = 2. The short page takes min(600/600, 800/200) =
// 1. Reflow at zoom 2 sends the view divided by 2 (300 x 400) with scale 2. Fit-width scroll sends
// the view divided by 600/612, and 800 × 612/600 = 816. Unknown mode 9 acts as fit page, with
// paging mode 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, SetupTest,
    ::testing::Values(
        // Fit page: the smaller of the two ratios.
        SetupCase{"FitPagePortrait", 0, 1.0, false, 167, 612, 792, 600, 800, 600, 800, 600.0 / 612, 600, 800, 0},
        SetupCase{"FitPageLandscape", 0, 1.0, false, 167, 792, 612, 600, 800, 600, 800, 600.0 / 792, 600, 800, 0},
        SetupCase{"FitPageTie", 0, 1.0, false, 167, 300, 400, 600, 800, 600, 800, 2.0, 600, 800, 0},
        SetupCase{"FitPageShort", 0, 1.0, false, 167, 600, 200, 600, 800, 600, 800, 1.0, 600, 800, 0},
        // Zoom -1: actual size, 2.0 at 144 dpi for fixed pages (no width ratio applied), 1.0 for
        // reflowable ones (back to fit page).
        SetupCase{"ActualSize", 0, -1.0, false, 144, 612, 792, 600, 800, 600, 800, 2.0, 600, 800, 0},
        SetupCase{"ActualSizeReflowable", 0, -1.0, true, 144, 612, 792, 600, 800, 600, 800, 600.0 / 612, 600, 800, 0},
        // Any other zoom scales the fit-width ratio.
        SetupCase{"Zoomed", 1, 1.5, false, 144, 612, 792, 600, 800, 600, 800, 1.5 * 600 / 612, 600, 800, 1},
        SetupCase{"Reflow", 2, 2.0, false, 167, 612, 792, 600, 800, 300, 400, 2.0, 600, 800, 2},
        SetupCase{"FitWidthScroll", 3, 1.0, false, 167, 612, 792, 600, 800, 612, 816, 600.0 / 612, 600, 800, 3},
        // Cut fit width: 612 x 10000 would be 600 x 9803, above the pixel cap; one shrink by 0.75.
        SetupCase{"CutTallPage", 4, 1.0, false, 167, 612, 10000, 600, 800, 600 * kCut, 800 * kCut, kCut, 449, 7352, 0},
        SetupCase{"CutLetterPage", 4, 1.0, false, 167, 612, 792, 600, 800, 600 * 600.0 / 612, 800 * 600.0 / 612, 600.0 / 612, 600, 776, 0},
        SetupCase{"UnknownMode", 9, 1.0, false, 167, 612, 792, 600, 800, 600, 800, 600.0 / 612, 600, 800, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A NaN zoom is not stored, so the factor stays 1.0. A zero zoom in reflow would divide the view
// by zero, and the set-up then sends no viewport at all.
TEST(SetupTest, NoNumberZoomNeverReachesTheKit) {
  FakeKitDocument kit;
  PagoraToPDF& doc = kit.doc;
  FakeRenderer& renderer = kit.renderer;
  doc.setZoomFactor(NAN);
  EXPECT_EQ(doc.getZoomFactor(), 1.0);
  doc.setZoomFactor(0.0);
  doc.pageFlow = kReflow;
  doc.initRendererParams();  // 600 / 0 would be the viewport
  EXPECT_TRUE(renderer.viewports.empty());
}

// The exports only store the zoom. The renderer hears of it at the next setReflowSettingAdobe,
// which also sets the screen width and viewport height from its arguments.
TEST(SetupTest, ZoomAndFlowExports) {
  FakeKitDocument kit(144);
  PagoraToPDF& doc = kit.doc;
  FakeRenderer& renderer = kit.renderer;

  setZoomFactorAdobe(&doc, 2.0);
  EXPECT_EQ(doc.getZoomFactor(), 2.0);
  EXPECT_TRUE(renderer.viewports.empty()) << "a new zoom waits for the next set-up";
  setReflowSettingAdobe(&doc, kFitWidthScroll, 300, 400);
  EXPECT_EQ(doc.pageFlow, kFitPage) << "a zoomed document falls back to fit page";
  EXPECT_EQ(renderer.pagingMode, 0);
  EXPECT_EQ(doc.screenWidth, 300);
  EXPECT_EQ(doc.viewportHeight, 400);

  // Once the zoom is back to 1.0, the scrolled fit-width mode is kept and reaches the renderer as
  // paging mode 3.
  setZoomFactorAdobe(&doc, 1.0);
  setReflowSettingAdobe(&doc, kFitWidthScroll, 600, 800);
  EXPECT_EQ(doc.pageFlow, kFitWidthScroll);
  EXPECT_EQ(renderer.pagingMode, 3);

  // Zoom -1 is resolved from the renderer's reflowable flag at the moment of the call. A
  // reflowable document gets 1.0; a fixed one at 144 dpi gets 2.0, as in the ActualSize row.
  renderer.reflowable = true;
  setZoomFactorAdobe(&doc, -1.0);
  EXPECT_EQ(doc.getZoomFactor(), 1.0);
  renderer.reflowable = false;
  setZoomFactorAdobe(&doc, -1.0);  // -1 is never stored, so it is resolved again
  EXPECT_EQ(doc.getZoomFactor(), 2.0);
}

// The document's error code comes from the last matching entry of its error list.
struct ErrorCase {
  const char* name;
  std::vector<std::string> entries;
  const char* want;
};

class ErrorStringTest : public ::testing::TestWithParam<ErrorCase> {};

// The member and the export must give the same text. outstanding must be back at 0, meaning each
// entry text that was fetched was handed back.
TEST_P(ErrorStringTest, LastMatchingEntryWins) {
  FakeKitDocument kit;
  PagoraToPDF& doc = kit.doc;
  FakeDocument& document = kit.document;
  document.errors.entries = GetParam().entries;
  EXPECT_STREQ(doc.getErrorString(), GetParam().want);
  EXPECT_STREQ(getErrorStringAdobe(&doc), GetParam().want);
  EXPECT_EQ(document.errors.outstanding, 0) << "every entry text is given back";
}

// Of the two security codes, whichever entry comes later wins. A T3 rendering event is reported as
// MISSING_IMAGE only with the details "0, 1, 2", not "0, 3, 0". Codes outside these give "".
INSTANTIATE_TEST_SUITE_P(
    Lists, ErrorStringTest,
    ::testing::Values(
        ErrorCase{"Empty", {}, ""},
        ErrorCase{"HandlerThenPassword",
                  {"F E_PDF_UNKNOWN_SECURITY_HANDLER x", "F E_PDF_STD_SECURITY_PASSWORD y"},
                  "E_PDF_STD_SECURITY_PASSWORD"},
        ErrorCase{"PasswordThenHandler",
                  {"F E_PDF_STD_SECURITY_PASSWORD y", "F E_PDF_UNKNOWN_SECURITY_HANDLER x"},
                  "E_PDF_UNKNOWN_SECURITY_HANDLER"},
        ErrorCase{"MissingImage", {"W E_PDF_T3_RENDERING_EVENT 0, 1, 2"}, "MISSING_IMAGE"},
        ErrorCase{"RenderingEventWithoutTheImageDetails", {"W E_PDF_T3_RENDERING_EVENT 0, 3, 0"}, ""},
        ErrorCase{"OtherCodes", {"W W_PDF_DOCUMENT_WARNING z"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// _majorErrors returns 0 while the list holds only warnings and 1 once it is fatal. The two log
// lines appear only while the global log mask holds the value set here. The mask is saved and put
// back because it is shared by every test.
TEST(MajorErrorsTest, LogsCountAndKind) {
  FakeKitDocument kit;
  PagoraToPDF& doc = kit.doc;
  FakeDocument& document = kit.document;
  const int savedMask = g_tessar_log_mask;
  g_tessar_log_mask = 0x800000;

  document.errors.entries = {"W x", "W y"};
  document.errors.warnings = true;
  tessar::testing::ClearSyslog();
  EXPECT_EQ(doc._majorErrors(), 0);
  EXPECT_THAT(tessar::testing::SyslogLines(),
              ElementsAre("I pdf:err:cnt=2:err", "I pdf:err::warnings"));

  document.errors.fatal = true;
  tessar::testing::ClearSyslog();
  EXPECT_EQ(doc._majorErrors(), 1);
  EXPECT_THAT(tessar::testing::SyslogLines(),
              ElementsAre("I pdf:err:cnt=2:err", "I pdf:err::fatal error"));

  g_tessar_log_mask = 0;
  tessar::testing::ClearSyslog();
  EXPECT_EQ(doc._majorErrors(), 1);
  EXPECT_THAT(tessar::testing::SyslogLines(), ElementsAre());
  g_tessar_log_mask = savedMask;
}

// In mode 3 the offset is the navigation matrix's vertical translation (f = -1500). In mode 1 it
// is 0, whatever the matrix holds.
TEST(ScrollOffsetTest, ScrolledModeReportsTheNavigationTranslation) {
  FakeKitDocument kit;
  PagoraToPDF& doc = kit.doc;
  kit.renderer.navigation = embed::Matrix{2, 0, 0, 2, 0, -1500};
  EXPECT_EQ(getScrollOffsetValueFromRendererAdobe(&doc, 3, 1), -1500.0);
  EXPECT_EQ(getScrollOffsetValueFromRendererAdobe(&doc, 1, 1), 0.0);
}

// Screen 1 is cached for page 4 while page 3 is highlighted. Fetching it asks the renderer to
// remove the search highlight.
TEST(ScrollOffsetTest, FetchOfAnotherPageDropsTheSearchHighlight) {
  FakeKitDocument kit;
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[4]);
  ASSERT_EQ(kit.doc.addToImageCache(1, 0, 4, 2, 2, pixels, 2, 2, -1, 0, 1.0, -1, -1), 1);
  kit.doc.highlightedPage = 3;
  kit.doc.getFromImageCache(1, 0, 0);
  EXPECT_THAT(kit.renderer.removedHighlightKinds, ElementsAre(embed::kHighlightSearch));
}

}  // namespace

namespace {

// Each case builds a new fake document and runs resetupDraw. The area check multiplies in int64,
// so the product of two int viewport sides cannot itself overflow.
TEST(SetupTest, BrokenPageSizesNeverReachTheKit) {
  // Sizes the kit should never give: the set-up stays defined and sends nothing it cannot use.
  struct Case {
    int mode;
    double width, height;
  } cases[] = {{kFitWidthCut, 1e-300, 792}, {kFitWidthCut, 612, 1e300}, {kFitWidthScroll, 0, 792},
               {kFitPage, NAN, NAN}, {kFitWidthCut, INFINITY, 792}};
  for (const Case& c : cases) {
    // Only the width is traced; it tells the five cases apart.
    SCOPED_TRACE(c.width);
    FakeKitDocument kit;
    kit.renderer.naturalWidth = c.width;
    kit.renderer.naturalHeight = c.height;
    kit.doc.pageFlow = c.mode;
    kit.doc.resetupDraw();
    for (const auto& [width, height] : kit.renderer.viewports) {
      EXPECT_TRUE(std::isfinite(width) && std::isfinite(height));
    }
    EXPECT_TRUE(std::isfinite(kit.renderer.navigation.a));
    EXPECT_GE(static_cast<int64_t>(kit.doc.viewportWidth) * kit.doc.viewportHeight, 0);
  }
}

}  // namespace
