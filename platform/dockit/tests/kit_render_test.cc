#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dockit/dockit_testing.h"
#include "platform/dockit/embed/embed.h"
#include "platform/dockit/tests/support/kit_hosts_for_tests.h"

extern "C" int PDFCloseBook;

namespace dockit_test {
namespace {

class KitPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    std::atomic_ref<int>(PDFCloseBook).store(0);
    dockit_testing::RaiseCloseBookAfterMarks(-1);
    dockit_testing::BeforeMarkPoll(0, nullptr);
  }
  void TearDown() override { SetUp(); }
};

TEST_F(KitPaint, PaintsThroughTheNavigationMatrix) {
  OpenedDocument opened("margins.pdf", "application/pdf");
  struct Case {
    double scale, shift;  // the navigation matrix: scale, then both translations
    int inside, outside;  // a pixel on the diagonal inside the square, one outside it
  } cases[] = {{1.0, 0, 200, 140}, {0.5, 0, 100, 70}, {1.0, -100, 100, 200}, {2.0, -200, 200, 90}};
  for (const Case& c : cases) {
    ShowPage(opened, 0, c.scale);
    opened.renderer->setNavigationMatrix(embed::Matrix{c.scale, 0, 0, c.scale, c.shift, c.shift});
    GreySurface surface(400, 400, 400, 77);
    opened.renderer->paint(0, 0, 400, 400, &surface);
    EXPECT_EQ(surface.at(c.inside, c.inside), 0) << c.scale;
    EXPECT_EQ(surface.at(c.outside, c.outside), 255) << c.scale;
    EXPECT_EQ(surface.check_ins, 1);
  }
}

TEST_F(KitPaint, WritesOnlyTheCheckedOutRectangleHonouringTheStride) {
  OpenedDocument opened("margins.pdf", "application/pdf");
  ShowPage(opened, 0, 1.0);
  GreySurface surface(400, 400, 432, 77);
  opened.renderer->paint(100, 120, 200, 160, &surface);
  EXPECT_EQ(surface.last_check_out, (std::vector<int>{100, 120, 200, 160}));
  // Inside: drawn in page coordinates (the square spans 150..249).
  EXPECT_EQ(surface.at(200, 200), 0);
  EXPECT_EQ(surface.at(110, 130), 255);
  // Outside the rectangle, and in the padding of each row: untouched.
  for (auto [x, y] : {std::pair{99, 200}, {300, 200}, {200, 119}, {200, 280}, {0, 0}}) {
    EXPECT_EQ(surface.at(x, y), 77) << x << "," << y;
  }
}

TEST_F(KitPaint, ASurfaceThatRefusesTheRectangleStopsThePaint) {
  OpenedDocument opened("margins.pdf", "application/pdf");
  GreySurface surface(100, 100, 100, 77);
  EXPECT_THROW(opened.renderer->paint(10, 0, 100, 100, &surface), std::out_of_range);
  EXPECT_EQ(surface.check_ins, 0);
}

TEST_F(KitPaint, AnImageThatCannotBeDecodedIsReportedAndTheRestDrawn) {
  OpenedDocument opened("corrupt_image.pdf", "application/pdf");
  ASSERT_NE(opened.renderer, nullptr);
  ShowPage(opened, 0, 1.0);
  // MuPDF keeps the image it could not decode: later paints of the page are reported all the same.
  for (int paint = 0; paint < 2; ++paint) {
    opened.host.errors.clear();
    GreySurface surface(200, 300, 200, 77);
    opened.renderer->paint(0, 0, 200, 300, &surface);
    EXPECT_EQ(surface.at(30, 270), 0);  // the square drawn after the image
    int missing = 0;
    for (const std::string& text : opened.host.errors) {
      missing += text.find("E_PDF_T3_RENDERING_EVENT") != std::string::npos &&
                 text.find("0, 1, 2") != std::string::npos;
    }
    EXPECT_EQ(missing, 1) << paint;
  }
  embed::ErrorList* list = opened.document->getErrorList();
  EXPECT_FALSE(list->hasFatalErrors());
  int entries = 0;
  for (int i = 0; i < list->length(); ++i) {
    const char* text = list->getErrorString(i);
    entries += std::string(text).find("E_PDF_T3_RENDERING_EVENT") != std::string::npos;
    list->releaseErrorString(text);
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(KitPaint, AnErrorInThePageContentIsReportedWithEveryPaint) {
  OpenedDocument opened("syntax_error.pdf", "application/pdf");
  ShowPage(opened, 0, 1.0);
  for (int paint = 0; paint < 2; ++paint) {
    opened.host.errors.clear();
    GreySurface surface(200, 100, 200, 77);
    opened.renderer->paint(0, 0, 200, 100, &surface);
    EXPECT_EQ(surface.at(30, 50), 0) << paint;
    EXPECT_EQ(surface.at(90, 50), 0) << paint;  // the square after the error
    int reports = 0;
    for (const std::string& text : opened.host.errors) {
      reports += text.find("syntax error in content stream") != std::string::npos;
    }
    EXPECT_EQ(reports, 1) << paint;
  }
}

TEST_F(KitPaint, StopsSilentlyAfterTheMarkThatRaisedTheFlag) {
  OpenedDocument opened("many_marks.pdf", "application/pdf");
  ShowPage(opened, 0, 1.0);
  int errors_before = opened.document->getErrorList()->length();
  dockit_testing::RaiseCloseBookAfterMarks(30);
  GreySurface surface(100, 400, 100, 77);
  opened.renderer->paint(0, 0, 100, 400, &surface);
  EXPECT_EQ(std::atomic_ref<int>(PDFCloseBook).load(), 1);
  // Band k covers rows 4k .. 4k + 3: the first 30 are drawn, the rest stays white.
  EXPECT_EQ(surface.at(50, 4 * 29 + 2), 0);
  EXPECT_EQ(surface.at(50, 4 * 30 + 2), 255);
  EXPECT_EQ(surface.at(50, 399), 255);
  EXPECT_EQ(opened.document->getErrorList()->length(), errors_before);
  EXPECT_EQ(surface.check_ins, 1);

  // While the flag stays up every paint draws nothing; once cleared, everything.
  GreySurface again(100, 400, 100, 77);
  opened.renderer->paint(0, 0, 100, 400, &again);
  EXPECT_EQ(again.at(50, 2), 255);
  std::atomic_ref<int>(PDFCloseBook).store(0);
  opened.renderer->paint(0, 0, 100, 400, &again);
  EXPECT_EQ(again.at(50, 399), 0);
}

TEST_F(KitPaint, AStopHitsTheSameMarkWhenThePageWasPaintedBefore) {
  OpenedDocument opened("many_marks.pdf", "application/pdf");
  ShowPage(opened, 0, 1.0);
  GreySurface whole(100, 400, 100, 77);
  opened.renderer->paint(0, 0, 100, 400, &whole);
  ASSERT_EQ(whole.at(50, 4 * 30 + 2), 0);

  dockit_testing::ResetMarkCount();
  dockit_testing::RaiseCloseBookAfterMarks(30);
  GreySurface stopped(100, 400, 100, 77);
  opened.renderer->paint(0, 0, 100, 400, &stopped);
  EXPECT_EQ(dockit_testing::MarksDrawn(), 30);
  EXPECT_EQ(stopped.at(50, 4 * 29 + 2), 0);
  EXPECT_EQ(stopped.at(50, 4 * 30 + 2), 255);
  EXPECT_EQ(stopped.check_ins, 1);
}

// Paints the whole surface with PDFCloseBook raised right before the kit polls it for its
// `mark`-th marking operation, recorded or drawn; true when the kit polled again after the stop.
bool PaintStoppedBeforeMark(OpenedDocument& opened, long mark, GreySurface* surface) {
  bool polledAfterTheStop = false;
  dockit_testing::BeforeMarkPoll(mark, [&] {
    std::atomic_ref<int>(PDFCloseBook).store(1);
    dockit_testing::BeforeMarkPoll(1, [&] { polledAfterTheStop = true; });
  });
  opened.renderer->paint(0, 0, surface->width(), surface->height(), surface);
  dockit_testing::BeforeMarkPoll(0, nullptr);
  return polledAfterTheStop;
}

// grouped_marks.pdf: the bands of many_marks inside a clip and a transparency group. A stop while
// the recorded page is replayed ends the replay at once (no mark is polled after it) and closes
// the clip and the group, so that the 30 bands drawn inside them show; no error is reported.
TEST_F(KitPaint, AStopDuringAReplayEndsItAndKeepsWhatWasDrawnInsideAGroup) {
  OpenedDocument opened("grouped_marks.pdf", "application/pdf");
  ShowPage(opened, 0, 1.0);
  GreySurface whole(100, 400, 100, 77);
  opened.renderer->paint(0, 0, 100, 400, &whole);
  ASSERT_EQ(whole.at(50, 4 * 99 + 2), 0);
  const int errors_before = opened.document->getErrorList()->length();

  GreySurface stopped(100, 400, 100, 77);
  EXPECT_FALSE(PaintStoppedBeforeMark(opened, 31, &stopped));
  EXPECT_EQ(stopped.at(50, 2), 0);
  EXPECT_EQ(stopped.at(50, 4 * 29 + 2), 0);
  EXPECT_EQ(stopped.at(50, 4 * 30 + 2), 255);
  EXPECT_EQ(opened.document->getErrorList()->length(), errors_before);
  EXPECT_TRUE(opened.renderer_host.errors.empty());
  EXPECT_EQ(stopped.check_ins, 1);
}

// A stop while a page is recorded for its first paint ends the recording at once (no mark is
// polled after it) and keeps none of it: that paint draws nothing, and the next one records and
// draws the whole page.
TEST_F(KitPaint, AStopWhileThePageIsRecordedKeepsNoneOfTheRecording) {
  OpenedDocument opened("many_marks.pdf", "application/pdf");
  ShowPage(opened, 0, 1.0);
  dockit_testing::ResetMarkCount();
  GreySurface stopped(100, 400, 100, 77);
  EXPECT_FALSE(PaintStoppedBeforeMark(opened, 31, &stopped));
  EXPECT_EQ(dockit_testing::MarksDrawn(), 0);
  EXPECT_EQ(stopped.DarkPixels(), 0);
  EXPECT_EQ(stopped.at(50, 2), 255);  // cleared
  EXPECT_EQ(stopped.check_ins, 1);

  std::atomic_ref<int>(PDFCloseBook).store(0);
  GreySurface whole(100, 400, 100, 77);
  opened.renderer->paint(0, 0, 100, 400, &whole);
  EXPECT_EQ(dockit_testing::MarksDrawn(), 100);
  EXPECT_EQ(whole.at(50, 4 * 99 + 2), 0);
}

// Runs of pixels that are not white along row `y` of a surface.
int InkRuns(const GreySurface& surface, int y) {
  int runs = 0;
  for (int x = 0; x < surface.width(); ++x) {
    runs += surface.at(x, y) != 255 && (x == 0 || surface.at(x - 1, y) == 255);
  }
  return runs;
}

// Page 1 of two_pages.pdf has the line "Second page" in 12-point type, its baseline 40 points from
// the top. Drawn at a quarter (3 pixels to the em) the line is one grey bar across its length; at
// full size its letters stand apart.
TEST_F(KitPaint, TextTooSmallToReadIsDrawnAsABarPerLine) {
  OpenedDocument opened("two_pages.pdf", "application/pdf");
  ShowPage(opened, 1, 0.25);
  GreySurface small(50, 75, 50, 77);
  opened.renderer->paint(0, 0, 50, 75, &small);
  EXPECT_EQ(InkRuns(small, 9), 1);  // 36 points down: through the line
  EXPECT_GT(small.at(10, 9), 0);    // a bar lighter than the text's black
  EXPECT_LT(small.at(10, 9), 255);
  EXPECT_EQ(InkRuns(small, 2), 0);

  ShowPage(opened, 1, 1.0);
  GreySurface full(200, 300, 200, 77);
  opened.renderer->paint(0, 0, 200, 300, &full);
  EXPECT_GT(InkRuns(full, 36), 5);
}

// Every pixel of the first width x height of two surfaces.
bool SamePixels(const GreySurface& a, const GreySurface& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.at(x, y) != b.at(x, y)) return false;
    }
  }
  return true;
}

TEST_F(KitPaint, APageIsDrawnInItsCurrentLayout) {
  auto paint = [](OpenedDocument& opened, int page) {
    ShowPage(opened, page, 1.0);
    auto surface = std::make_unique<GreySurface>(150, 200, 150, 77);
    opened.renderer->paint(0, 0, 150, 200, surface.get());
    return surface;
  };
  auto flow = [](OpenedDocument& opened) {
    opened.renderer->setViewport(150, 200, false);
    opened.renderer->setPagingMode(embed::kPagingModeReflow);
  };
  OpenedDocument fresh("two_pages.pdf", "application/pdf");
  flow(fresh);
  const auto flowed = paint(fresh, 0);

  OpenedDocument opened("two_pages.pdf", "application/pdf");
  const auto fixed = paint(opened, 0);
  ASSERT_FALSE(SamePixels(*fixed, *flowed));
  EXPECT_FALSE(SamePixels(*paint(opened, 1), *fixed));
  EXPECT_TRUE(SamePixels(*paint(opened, 0), *fixed));
  flow(opened);
  EXPECT_TRUE(SamePixels(*paint(opened, 0), *flowed));
  opened.renderer->setPagingMode(embed::kPagingModeFitPage);
  EXPECT_TRUE(SamePixels(*paint(opened, 0), *fixed));
}

// Paints page `page` at `scale` into a new width x height surface, counting the kit's polls of the
// stop flag: it polls for each mark it records as well as for each mark it draws, so a paint that
// polled more often than it drew recorded the page first.
struct CountedPaint {
  std::unique_ptr<GreySurface> surface;
  bool recorded = false;
};
CountedPaint PaintCounted(OpenedDocument& opened, int page, double scale, int width, int height) {
  long polls = 0;
  std::function<void()> count = [&] {
    ++polls;
    dockit_testing::BeforeMarkPoll(1, count);
  };
  dockit_testing::BeforeMarkPoll(1, count);
  dockit_testing::ResetMarkCount();
  ShowPage(opened, page, scale);
  CountedPaint painted{std::make_unique<GreySurface>(width, height, width, 77)};
  opened.renderer->paint(0, 0, width, height, painted.surface.get());
  dockit_testing::BeforeMarkPoll(0, nullptr);
  EXPECT_GT(dockit_testing::MarksDrawn(), 0);
  painted.recorded = polls > dockit_testing::MarksDrawn();
  return painted;
}

// Recording a page costs more than the one paint it serves. A page painted once is run afresh; a
// second paint of it records it for those that follow, and so does a preview (a paint of at most an
// eighth of the pixels of the one before), which the page's full drawing follows. A replay draws
// what a fresh run draws.
TEST_F(KitPaint, APageIsRecordedOnlyWhenAFurtherPaintIsLikely) {
  struct Step {
    int page;
    bool preview;
    bool recorded;
  };
  const std::vector<std::vector<Step>> sequences = {
      // The first paint has nothing to compare with; then page 1 at full size, three times.
      {{0, false, true}, {1, false, false}, {1, false, true}, {1, false, false}},
      // A preview of page 1, then its full drawing.
      {{0, false, true}, {1, true, true}, {1, false, false}},
  };
  for (size_t s = 0; s < sequences.size(); ++s) {
    OpenedDocument opened("two_pages.pdf", "application/pdf");
    std::unique_ptr<GreySurface> firstFullPageOne;
    for (size_t i = 0; i < sequences[s].size(); ++i) {
      const Step& step = sequences[s][i];
      CountedPaint painted = step.preview ? PaintCounted(opened, step.page, 0.25, 50, 75)
                                          : PaintCounted(opened, step.page, 1.0, 200, 300);
      EXPECT_EQ(painted.recorded, step.recorded) << "sequence " << s << ", step " << i;
      if (step.page != 1 || step.preview) continue;
      if (firstFullPageOne == nullptr) {
        firstFullPageOne = std::move(painted.surface);
      } else {
        EXPECT_TRUE(SamePixels(*painted.surface, *firstFullPageOne)) << s << ", " << i;
      }
    }
  }
}

TEST_F(KitPaint, SearchHighlightIsDrawnOverTheHit) {
  OpenedDocument opened("two_pages.pdf", "application/pdf");
  ShowPage(opened, 0, 1.0);
  GreySurface plain(200, 300, 200, 77);
  opened.renderer->paint(0, 0, 200, 300, &plain);

  embed::Location* from = opened.document->getBeginning();
  embed::Location* to = opened.document->getEnd();
  embed::Location* start = nullptr;
  embed::Location* end = nullptr;
  ASSERT_EQ(opened.document->findText(from, to, embed::kFindForward, "beta", &start, &end), 1);
  int index = opened.renderer->addHighlight(embed::kHighlightSearch, start, end);
  ASSERT_EQ(index, 0);
  embed::RangeInfo* info = opened.renderer->getRangeInfo(start, end);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->getBoxCount(), 1);
  double x0, y0, x1, y1;
  ASSERT_TRUE(info->getBox(0, &x0, &y0, &x1, &y1, nullptr));
  info->release();
  for (embed::Location* l : {from, to, start, end}) l->release();

  GreySurface marked(200, 300, 200, 77);
  opened.renderer->paint(0, 0, 200, 300, &marked);
  int cx = static_cast<int>((x0 + x1) / 2), cy = static_cast<int>((y0 + y1) / 2);
  EXPECT_EQ(marked.at(cx, cy), 255 - plain.at(cx, cy));
  EXPECT_EQ(marked.at(cx, static_cast<int>(y1) + 30), plain.at(cx, static_cast<int>(y1) + 30));

  // Scrolled far off the surface, past what an int holds, the hit marks nothing.
  for (auto [e, f] : {std::pair{5.0e9, 0.0}, {0.0, 5.0e9}, {-5.0e9, 0.0}, {0.0, -5.0e9}}) {
    opened.renderer->setNavigationMatrix(embed::Matrix{1, 0, 0, 1, e, f});
    GreySurface far(200, 300, 200, 77);
    opened.renderer->paint(0, 0, 200, 300, &far);
    EXPECT_EQ(far.DarkPixels(), 0) << e << "," << f;
  }
  ShowPage(opened, 0, 1.0);

  opened.renderer->removeAllHighlights(embed::kHighlightSearch);
  GreySurface cleared(200, 300, 200, 77);
  opened.renderer->paint(0, 0, 200, 300, &cleared);
  EXPECT_EQ(cleared.at(cx, cy), plain.at(cx, cy));
}

TEST_F(KitPaint, OtherTypesRenderIntoGrey) {
  for (auto [fixture, mime] : {std::pair{"drawing.svg", "image/svg+xml"},
                               {"two_chapters.epub", "application/epub+zip"},
                               {"page.html", "text/html"}}) {
    OpenedDocument opened(fixture, mime);
    ASSERT_NE(opened.renderer, nullptr) << fixture;
    ShowPage(opened, 0, 1.0);
    GreySurface surface(450, 600, 450, 77);
    opened.renderer->paint(0, 0, 450, 600, &surface);
    EXPECT_GT(surface.DarkPixels(), 0) << fixture;
    EXPECT_EQ(surface.at(449, 599), 255) << fixture;  // cleared to white, not left as it was
  }
}

}  // namespace
}  // namespace dockit_test
