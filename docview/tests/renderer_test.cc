// Rendering screens through the exports: the passes, the crop zoom, the page frame of the cut
// fit-width mode, the search-hit shift and the cache hand-over.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/testing/syslog_capture.h"
#include "docview/exports.h"
#include "docview/pagora_exception.h"
#include "docview/pagora_to_pdf.h"
#include "docview/tests/support/screen_document.h"
#include "docview/tests/support/sized_pdf.h"
#include "platform/device/log_mask.h"
#include "platform/dockit/dockit_testing.h"
#include "platform/dockit/embed/embed.h"

namespace {

using docview_testing::DarkPixels;
using docview_testing::KitFixture;
using docview_testing::ScreenDocument;
using docview_testing::SizedPage;

constexpr int kW = ScreenDocument::kWidth;
constexpr int kH = ScreenDocument::kHeight;

// The longest run of dark pixels in row `row` of a screen `width` wide.
int DarkRun(const std::vector<unsigned char>& pixels, int width, int row) {
  int best = 0;
  int run = 0;
  for (int x = 0; x < width; ++x) {
    run = pixels[static_cast<size_t>(row) * width + x] < 128 ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

class RendererTest : public docview_testing::ScreenTest {
 protected:
  RendererTest() : ScreenTest(1) {}
};

TEST_F(RendererTest, FitPageScreenShowsThePage) {
  ScreenDocument doc(KitFixture("two_pages.pdf"));
  doc.Render(1, 0, 0);
  const std::vector<unsigned char> screen = doc.Pixels(1, kW, kH);
  ASSERT_EQ(screen.size(), static_cast<size_t>(kW * kH));
  EXPECT_GT(DarkPixels(screen), 1000);
  int width = -1;
  int height = -1;
  getImageWidthAndHeightFromAdobe(doc.h, 4, 1, &width, &height);
  EXPECT_EQ(width, kW);
  EXPECT_EQ(height, kH);
}

TEST_F(RendererTest, PageAtOrBeyondTheCountCachesNothing) {
  ScreenDocument doc(KitFixture("two_pages.pdf"));
  for (int page : {2, 3, 1000}) {
    doc.Render(7, 0, page);
    EXPECT_EQ(getFromImageCacheAdobe(doc.h, 7, 0, 0, 0), nullptr) << page;
  }
}

TEST_F(RendererTest, SameIdentifierTwiceDrawsOnce) {
  ScreenDocument doc(KitFixture("many_marks.pdf"));
  dockit_testing::ResetMarkCount();
  doc.Render(1, 0, 0);
  const long drawn = dockit_testing::MarksDrawn();
  const unsigned char* first = getFromImageCacheAdobe(doc.h, 1, 0, 0, 0);
  EXPECT_GT(drawn, 0);
  doc.Render(1, 0, 0);
  EXPECT_EQ(dockit_testing::MarksDrawn(), drawn);
  EXPECT_EQ(getFromImageCacheAdobe(doc.h, 1, 0, 0, 0), first);
}

// margins.pdf: a 400 x 400 page whose only ink is a 100-point square in its middle. At fit page on
// 600 x 800 the page is drawn 1.5 times, the square 150 pixels wide.
struct CropCase {
  const char* name;
  unsigned char cropDocument;
  int timeLimitMs;
  int squarePixels;  // width of the square on the screen
  int left;          // where the content was placed; -1 without the crop pass
  int top;
};

class CropTest : public RendererTest, public ::testing::WithParamInterface<CropCase> {};

TEST_P(CropTest, SquareOnTheScreen) {
  const CropCase& c = GetParam();
  CROP_DOCUMENT = c.cropDocument;
  ScreenDocument doc(KitFixture("margins.pdf"));
  doc.Render(1, 0, 0, 0.0, c.timeLimitMs);
  const std::vector<unsigned char> screen = doc.Pixels(1, kW, kH);
  ASSERT_FALSE(screen.empty());
  int widest = 0;
  for (int row = 0; row < kH; ++row) widest = std::max(widest, DarkRun(screen, kW, row));
  EXPECT_NEAR(widest, c.squarePixels, 4);
  EXPECT_NEAR(getLeftMarginFromAdobe(doc.h, 1), c.left, 2);
  EXPECT_NEAR(getTopMarginFromAdobe(doc.h, 1), c.top, 2);
  // Whatever the pass, the content sits in the middle of the screen.
  EXPECT_LT(screen[static_cast<size_t>(kH / 2) * kW + kW / 2], 128);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, CropTest,
    ::testing::Values(
        // The content ratio is near 4; the crop zoom stops at 2: the square is drawn 300 wide.
        CropCase{"CropZoomCappedAtTwo", 1, 1000, 300, 150, 250},
        CropCase{"CropSwitchedOff", 0, 1000, 150, -1, -1},
        CropCase{"NoTimeBudget", 1, 0, 150, -1, -1}),
    [](const ::testing::TestParamInfo<CropCase>& info) { return std::string(info.param.name); });

// Zoom -1 (actual size) of a document whose pages the kit lays out is fit page: the screen shows
// the page, in every pass, without the centring log line of a content wider than the screen.
TEST_F(RendererTest, ActualSizeOfALaidOutDocumentShowsThePage) {
  for (int timeLimitMs : {0, 1000}) {
    ScreenDocument doc(KitFixture("two_chapters.epub"), 0, -1.0);
    ASSERT_EQ(doc.h->getZoomFactor(), 1.0);
    const int savedMask = g_tessar_log_mask;
    g_tessar_log_mask = 0x2000000;
    tessar::testing::ClearSyslog();
    doc.Render(1, 0, 0, 0.0, timeLimitMs, -1.0);
    g_tessar_log_mask = savedMask;
    EXPECT_GT(DarkPixels(doc.Pixels(1, kW, kH)), 500) << timeLimitMs;
    EXPECT_THAT(tessar::testing::SyslogLines(), ::testing::IsEmpty()) << timeLimitMs;
  }
}

// Switching to the flowing mode and back makes the kit lay the text out anew: the page count, the
// page size and the screens cached under the old layout follow it.
TEST_F(RendererTest, LayoutSwitchRefreshesPagesAndCachedScreens) {
  constexpr int kFlowW = 160;  // a small screen, on which the text takes more pages
  constexpr int kFlowH = 200;
  auto render = [](PagoraToPDF* h, int32_t id, int type, int page, int width, int height) {
    nativeRenderScreenIDAdobe(h, id, type, width, height, page, 1.0, 0.0, -1, 1000, 0, 0);
    const unsigned char* pixels = getFromImageCacheAdobe(h, id, 0, 0, 0);
    if (pixels == nullptr) return std::vector<unsigned char>();
    return std::vector<unsigned char>(pixels, pixels + static_cast<size_t>(width) * height);
  };
  ScreenDocument doc(KitFixture("two_chapters.epub"));
  const int fixedPages = getNumberOfPagesAdobe(doc.h);
  const std::vector<unsigned char> fixed = render(doc.h, 1, 0, 0, kW, kH);
  ASSERT_FALSE(render(doc.h, 6, 0, 1, kW, kH).empty());

  setReflowSettingAdobe(doc.h, kReflow, kFlowW, kFlowH);
  const int flowedPages = getNumberOfPagesAdobe(doc.h);
  EXPECT_GT(flowedPages, fixedPages);
  EXPECT_EQ(flowedPages, static_cast<int>(doc.h->document->getPageCount()));
  EXPECT_EQ(doc.h->naturalWidth, kFlowW);
  EXPECT_FALSE(render(doc.h, 2, kReflow, flowedPages - 1, kFlowW, kFlowH).empty());
  EXPECT_TRUE(render(doc.h, 3, kReflow, flowedPages, kFlowW, kFlowH).empty());
  EXPECT_TRUE(render(doc.h, 6, kReflow, flowedPages, kFlowW, kFlowH).empty());
  // Screen 1 asked for again is the first screen of the new layout, not the one cached before.
  const std::vector<unsigned char> flowed = render(doc.h, 4, kReflow, 0, kFlowW, kFlowH);
  EXPECT_EQ(render(doc.h, 1, kReflow, 0, kFlowW, kFlowH), flowed);

  // A larger zoom in the flowing mode makes larger text, and more pages of it.
  setZoomFactorAdobe(doc.h, 2.0);
  const int zoomedPages = getNumberOfPagesAdobe(doc.h);
  EXPECT_GT(zoomedPages, flowedPages);
  EXPECT_EQ(zoomedPages, static_cast<int>(doc.h->document->getPageCount()));
  EXPECT_NE(render(doc.h, 4, kReflow, 0, kFlowW, kFlowH), flowed);
  setZoomFactorAdobe(doc.h, 1.0);
  EXPECT_EQ(getNumberOfPagesAdobe(doc.h), flowedPages);

  setReflowSettingAdobe(doc.h, kFitPage, kW, kH);
  EXPECT_EQ(getNumberOfPagesAdobe(doc.h), fixedPages);
  EXPECT_EQ(render(doc.h, 5, kFitPage, 0, kW, kH), fixed);
}

// The scrolled modes keep the screen as drawn: at fit width the square of margins.pdf is drawn
// 150 pixels wide from column and row 225. (The probe of these modes sees only white, a corner of
// the screen, which must not crop the screen.)
TEST_F(RendererTest, ScrolledScreenIsDrawnWhole) {
  ScreenDocument doc(KitFixture("margins.pdf"), 3);
  doc.Render(1, 3, 0);
  const std::vector<unsigned char> screen = doc.Pixels(1, kW, kH);
  ASSERT_FALSE(screen.empty());
  for (int row : {230, 300, 370}) {
    EXPECT_NEAR(DarkRun(screen, kW, row), 150, 3) << row;
    EXPECT_LT(screen[static_cast<size_t>(row) * kW + 230], 128) << row;
    EXPECT_EQ(screen[static_cast<size_t>(row) * kW + 220], 255) << row;
  }
  EXPECT_EQ(DarkRun(screen, kW, 220), 0);
  EXPECT_EQ(DarkRun(screen, kW, 380), 0);
}

// The scrolled fit-width mode shows the screen the caller asks for, not the top of the page: a
// 600 x 2000 page at fit width with ink only at rows 1500 to 1700 (page space 300 to 500 from the
// bottom) shows it at screen rows 300 to 500 when the view is moved down by 1200 rows.
TEST_F(RendererTest, ScrolledScreenShowsTheRequestedPosition) {
  ScreenDocument doc(Pdf({{600, 2000, 100, 300, 400, 200}}), 3);
  doc.Render(1, 3, 0, -1200.0);
  const std::vector<unsigned char> screen = doc.Pixels(1, kW, kH);
  ASSERT_FALSE(screen.empty());
  EXPECT_NEAR(DarkRun(screen, kW, 400), 400, 3);
  EXPECT_EQ(DarkRun(screen, kW, 250), 0);
  EXPECT_EQ(DarkRun(screen, kW, 550), 0);
}

// A 600 x 800 page whose ink leaves 60 points white at each side and none at the top or bottom:
// the probe (150 x 200) sees 15 white columns a side, a width ratio of 1.25 and a height ratio
// of 1. Fit page takes the smaller ratio and draws the page as it is; the cut fit-width mode crops
// at 1.25 x 0.95 = 1.1875, drawing the 480-point ink 570 pixels wide, centred across.
TEST_F(RendererTest, CutFitWidthCropsOnTheWidthAlone) {
  const struct {
    int mode;
    int inkPixels;
    int left;
    int top;
  } cases[] = {{0, 480, -1, -1}, {4, 570, 15, 0}};
  for (const auto& c : cases) {
    ScreenDocument doc(Pdf({{600, 800, 60, 0, 480, 800}}), c.mode);
    doc.Render(1, c.mode, 0);
    const std::vector<unsigned char> screen = doc.Pixels(1, kW, kH);
    ASSERT_FALSE(screen.empty()) << c.mode;
    EXPECT_NEAR(DarkRun(screen, kW, 400), c.inkPixels, 3) << c.mode;
    EXPECT_EQ(getLeftMarginFromAdobe(doc.h, 1), c.left) << c.mode;
    EXPECT_EQ(getTopMarginFromAdobe(doc.h, 1), c.top) << c.mode;
  }
}

// A page 600 points wide is drawn at scale 1 in the cut fit-width mode: the page image is exactly
// the page's height.
TEST_F(RendererTest, CutFitWidthPageImageIsFramed) {
  CROP_DOCUMENT = 0;
  ScreenDocument doc(Pdf({{600, 2000}}), 4);
  doc.Render(1, 4, 0, 0.0);
  doc.Render(2, 4, 0, 1200.0);  // over the cached page image
  int width = 0;
  int height = 0;
  getImageWidthAndHeightFromAdobe(doc.h, 4, 2, &width, &height);
  ASSERT_EQ(width, kW);
  ASSERT_EQ(height, kH);
  const std::vector<unsigned char> top = doc.Pixels(1, kW, kH);
  const std::vector<unsigned char> bottom = doc.Pixels(2, kW, kH);
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(bottom.empty());
  auto at = [](const std::vector<unsigned char>& p, int row, int x) {
    return static_cast<int>(p[static_cast<size_t>(row) * kW + x]);
  };
  for (int x : {0, 1, 300, 598, 599}) {
    EXPECT_EQ(at(top, 0, x), 0);
    EXPECT_EQ(at(top, 1, x), 0);
    EXPECT_EQ(at(bottom, 800 - 6, x), 0);  // page rows 1994 and 1995
    EXPECT_EQ(at(bottom, 800 - 5, x), 0);
    for (int row = 800 - 4; row < 800; ++row) EXPECT_EQ(at(bottom, row, x), 143);
  }
  for (int row : {2, 400, 799}) {
    EXPECT_EQ(at(top, row, 0), 0);
    EXPECT_EQ(at(top, row, 599), 0);
    EXPECT_EQ(at(top, row, 2), 255);
    EXPECT_EQ(at(top, row, 300), 255);
  }
}

// The gaps between lines of a framed page image are those inside the frame, whose black sides
// would otherwise make every row ink. A 600 x 1600 page at scale 1 with bands of ink 20 rows high
// at rows 100, 200, 900 and 1000: the plain pass centres the content (rows 100 to 1020 of the
// page) down the page image, moving the bands 240 rows down. The white rows above the bottom band
// of the frame end no gap.
TEST_F(RendererTest, LineGapsOfACutFitWidthScreenAreThoseInsideTheFrame) {
  std::string content = "0 g";
  for (int top : {100, 200, 900, 1000}) {
    content += " 100 " + std::to_string(1600 - top - 20) + " 400 20 re f";
  }
  const std::string url = FileUrl(
      "bands.pdf",
      docview_testing::PdfFromObjects(
          {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 1600] /Contents 4 0 R >>",
           "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
               "\nendstream"}));
  ScreenDocument doc(url, 4);
  doc.Render(1, 4, 0, 0.0, 0);
  doc.Render(2, 4, 0, 800.0, 0);  // the rest of the page image
  const struct {
    int32_t id;
    std::vector<int> gaps;
  } screens[] = {{1, {2, 2, 340, 360, 440}}, {2, {2, 0, 340, 360, 440}}};
  for (const auto& screen : screens) {
    std::vector<int> out(1 + 2 * (kH / 3), -9);
    EXPECT_EQ(getLineHeightsFromAdobe(doc.h, screen.id, 0, 4, out.data()), screen.gaps[0]);
    out.resize(screen.gaps.size());
    EXPECT_EQ(out, screen.gaps) << screen.id;
  }
}

// A page too tall for the pixel cap is drawn narrower than the screen; the screen still hands out
// rows of its own width, so that the content stands straight.
TEST_F(RendererTest, CutFitWidthPageUnderThePixelCapKeepsWholeRows) {
  CROP_DOCUMENT = 0;
  ScreenDocument doc(Pdf({{612, 10000, 206, 0, 200, 10000}}), 4);
  doc.Render(1, 4, 0, 0.0);
  int width = 0;
  int height = 0;
  getImageWidthAndHeightFromAdobe(doc.h, 4, 1, &width, &height);
  ASSERT_EQ(width, kW);
  ASSERT_EQ(height, kH);
  const std::vector<unsigned char> screen = doc.Pixels(1, kW, kH);
  ASSERT_FALSE(screen.empty());
  auto firstDark = [&](int row) {
    for (int x = 2; x < kW - 2; ++x) {
      if (screen[static_cast<size_t>(row) * kW + x] < 128) return x;
    }
    return -1;
  };
  const int column = firstDark(100);
  EXPECT_GT(column, 100);
  for (int row : {200, 400, 700}) EXPECT_EQ(firstDark(row), column) << row;
}

// The shortcut over a cached page image that finds every screen slot taken says so.
TEST_F(RendererTest, CutFitWidthShortcutIntoAFullCacheThrows) {
  CROP_DOCUMENT = 0;
  ScreenDocument doc(Pdf({{600, 2000}}), 4);
  for (int id = 1; id <= 50; ++id) doc.Render(id, 4, 0, 0.0);
  ::testing::internal::CaptureStderr();
  try {
    doc.Render(51, 4, 0, 800.0);
    ADD_FAILURE() << "no exception";
  } catch (const PagoraToPDFException& e) {
    EXPECT_STREQ(e.what(), "cache is full");
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Throwing an exception\n");
  EXPECT_EQ(getFromImageCacheAdobe(doc.h, 51, 0, 0, 0), nullptr);
}

// A screen with a search hit starts so that the hit is not at its edge: margin 0.1, move 0.5.
struct ShiftCase {
  double hitRow;
  int height;
  double offset;
};

class SearchShiftTest : public RendererTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(SearchShiftTest, ScreenOffset) {
  const ShiftCase& c = GetParam();
  CROP_DOCUMENT = 0;
  ScreenDocument doc(Pdf({{600, 4000}}), 4, 1.0, 0, 0.1, 0.5);
  nativeRenderScreenIDAdobe(doc.h, 1, 4, kW, c.height, 0, 1.0, c.hitRow, 3, 0, 0, 0);
  EXPECT_EQ(getScrollOffsetValueFromRendererAdobe(doc.h, 4, 1), c.offset);
}

INSTANTIATE_TEST_SUITE_P(Hits, SearchShiftTest,
                         ::testing::Values(ShiftCase{760.0, 800, 400.0},   // 95 %: half lower
                                           ShiftCase{840.0, 800, 400.0},   // 5 %: half higher
                                           ShiftCase{40.0, 800, 0.0},      // never above row 0
                                           ShiftCase{1200.0, 800, 800.0},  // the middle: no shift
                                           ShiftCase{760.0, 0, 760.0}));   // no screen height

// The shift is the most recent open's, for every open document.
TEST_F(RendererTest, SearchShiftOfTheLatestOpenHoldsForAll) {
  CROP_DOCUMENT = 0;
  ScreenDocument first(Pdf({{600, 4000}}), 4, 1.0, 0, 0.1, 0.5);
  ScreenDocument second(Pdf({{600, 4000}}, "second.pdf"), 4, 1.0, 0, 0.0, 0.0);
  nativeRenderScreenIDAdobe(first.h, 1, 4, kW, kH, 0, 1.0, 760.0, 3, 0, 0, 0);
  EXPECT_EQ(getScrollOffsetValueFromRendererAdobe(first.h, 4, 1), 0.0);  // not moved down to 400
}

// Screen sizes no caller should ask for end in a cached screen or a library exception, whatever
// the mode, and never reach outside a buffer.
TEST_F(RendererTest, OddScreenSizesStayInsideTheirBuffers) {
  const struct {
    int width;
    int height;
  } sizes[] = {{0, 0}, {-600, -800}, {600, 0}, {1, 1}, {3, 5}, {601, 799}};
  for (int mode : {0, 2, 3, 4}) {
    for (double zoom : {1.0, 2.0}) {
      ScreenDocument doc(KitFixture("two_pages.pdf"), mode, zoom);
      int32_t id = 0;
      for (const auto& size : sizes) {
        ++id;
        try {
          nativeRenderScreenIDAdobe(doc.h, id, mode, size.width, size.height, 0, zoom, 0.0, -1,
                                    1000, 0, 0);
        } catch (const PagoraToPDFException&) {
          // Refused: nothing cached.
          EXPECT_EQ(getFromImageCacheAdobe(doc.h, id, 0, 0, 0), nullptr);
        }
      }
    }
  }
}

// Panning a zoomed page far past its edge leaves nothing to paint, not a failed paint.
TEST_F(RendererTest, PanPastThePageEdgeGivesAWhiteScreen) {
  ScreenDocument doc(KitFixture("two_pages.pdf"), 0, 2.0);
  doc.Render(1, 0, 0, 0.0, 1000, 2.0, 100000, 0);
  const std::vector<unsigned char> screen = doc.Pixels(1, kW, kH);
  ASSERT_EQ(screen.size(), static_cast<size_t>(kW * kH));
  EXPECT_EQ(DarkPixels(screen), 0);
}

}  // namespace
