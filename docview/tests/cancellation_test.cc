// Stopping a rendering from outside: the kit's mark-count hook raises PDFCloseBook at an exact
// point of the drawing, as another thread calling nativeStopPDFAdobe would; two tests have a real
// second thread stop a rendering and a search at a moment they choose.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "docview/exports.h"
#include "docview/tests/support/screen_document.h"
#include "platform/dockit/dockit_testing.h"

namespace {

using docview_testing::DarkPixels;
using docview_testing::KitFixture;
using docview_testing::ScreenDocument;

constexpr int kW = ScreenDocument::kWidth;
constexpr int kH = ScreenDocument::kHeight;

// many_marks.pdf: 100 black bands, each its own fill. Rendered without the crop pass, so that a
// rendering is one drawing of the page, without a probe.
class CancellationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CROP_DOCUMENT = 0;
    dockit_testing::RaiseCloseBookAfterMarks(-1);
  }
  void TearDown() override {
    dockit_testing::RaiseCloseBookAfterMarks(-1);
    dockit_testing::BeforeMarkPoll(0, nullptr);
    dockit_testing::BeforeSearchPagePoll(0, nullptr);
    CROP_DOCUMENT = 1;
  }
  // Marks drawn by one complete rendering, and the dark pixels of its screen.
  void RenderWhole(ScreenDocument& doc, int32_t id, long* marks, int* dark) {
    dockit_testing::ResetMarkCount();
    doc.Render(id, 0, 0);
    *marks = dockit_testing::MarksDrawn();
    *dark = DarkPixels(doc.Pixels(id, kW, kH));
  }
};

TEST_F(CancellationTest, StopDuringARenderingCachesThePartialScreen) {
  ScreenDocument doc(KitFixture("many_marks.pdf"));
  long wholeMarks = 0;
  int wholeDark = 0;
  RenderWhole(doc, 1, &wholeMarks, &wholeDark);
  ASSERT_EQ(wholeMarks, 100);  // one drawing of 100 bands
  ASSERT_GT(wholeDark, 0);

  // The stop comes when 30 bands are down.
  dockit_testing::ResetMarkCount();
  dockit_testing::RaiseCloseBookAfterMarks(30);
  doc.Render(2, 0, 0);
  EXPECT_EQ(dockit_testing::MarksDrawn(), 30);
  const std::vector<unsigned char> partial = doc.Pixels(2, kW, kH);
  ASSERT_FALSE(partial.empty());
  const int partialDark = DarkPixels(partial);
  EXPECT_GT(partialDark, wholeDark / 5);
  EXPECT_LT(partialDark, wholeDark / 2);

  // Asked for again, the partial screen comes back as it is, without drawing.
  const unsigned char* cached = getFromImageCacheAdobe(doc.h, 2, 0, 0, 0);
  dockit_testing::ResetMarkCount();
  doc.Render(2, 0, 0);
  EXPECT_EQ(dockit_testing::MarksDrawn(), 0);
  EXPECT_EQ(getFromImageCacheAdobe(doc.h, 2, 0, 0, 0), cached);
  EXPECT_EQ(DarkPixels(doc.Pixels(2, kW, kH)), partialDark);
}

TEST_F(CancellationTest, StopBetweenRenderingsIsLost) {
  ScreenDocument doc(KitFixture("many_marks.pdf"));
  long wholeMarks = 0;
  int wholeDark = 0;
  RenderWhole(doc, 1, &wholeMarks, &wholeDark);
  nativeStopPDFAdobe();
  long marks = 0;
  int dark = 0;
  RenderWhole(doc, 2, &marks, &dark);
  EXPECT_EQ(marks, wholeMarks);
  EXPECT_EQ(dark, wholeDark);
}

// margins.pdf: one square in the middle of a 400 x 400 page, which the crop zooms into. A stop
// after the probe leaves the zoomed drawing white: the content offsets stored with the screen still
// lie on the screen.
TEST_F(CancellationTest, StopDuringTheZoomPassStoresOffsetsOnTheScreen) {
  CROP_DOCUMENT = 1;
  ScreenDocument square(KitFixture("margins.pdf"));
  dockit_testing::RaiseCloseBookAfterMarks(1);  // the probe's one mark
  square.Render(1, 0, 0);
  EXPECT_EQ(DarkPixels(square.Pixels(1, kW, kH)), 0);
  const int left = getLeftMarginFromAdobe(square.h, 1);
  const int top = getTopMarginFromAdobe(square.h, 1);
  EXPECT_GE(left, 0);
  EXPECT_LT(left, kW);
  EXPECT_GE(top, 0);
  EXPECT_LT(top, kH);
}

// A stop that no rendering has cleared yet reaches the margin measurement of a query: the page
// is measured blank (left = right = width, top = height, bottom = height - 1 on the quarter image).
TEST_F(CancellationTest, StopBeforeAMarginQueryMeasuresABlankPage) {
  ScreenDocument doc(KitFixture("many_marks.pdf"));
  nativeStopPDFAdobe();
  const int top = getCroppedTopMarginFromAdobe(doc.h, 0, 0, kW, kH, 0, 1.0);
  nativeRenderScreenIDAdobe(nullptr, 1, 0, kW, kH, 0, 1.0, 0.0, -1, 0, 0, 0);  // clears the stop
  // Page 100 x 400 points, its ink from the top row down: the quarter image is 25 x 100 and
  // counts 24 screen rows a row (600 / 100 x 400 / 100); all 100 of its rows are "white".
  EXPECT_EQ(top, 2400);
  EXPECT_EQ(std::atomic_ref<int>(PDFCloseBook).load(), 0);
}

// A thread of the test's own that calls `stop` when asked to, as the reader's other thread would,
// and says when it has.
class Stopper {
 public:
  explicit Stopper(void (*stop)()) : thread_([this, stop] {
      asked_.get_future().wait();
      stop();
      done_.set_value();
    }) {}
  ~Stopper() {
    if (!used_) asked_.set_value();
    thread_.join();
  }
  // Makes the thread stop the work under way and waits until it has. Called once.
  void StopNow() {
    used_ = true;
    asked_.set_value();
    done_.get_future().wait();
  }

 private:
  std::promise<void> asked_;
  std::promise<void> done_;
  bool used_ = false;
  std::thread thread_;
};

// The other thread stops a rendering when 30 bands are down: the rendering ends normally and
// caches the partial screen.
TEST_F(CancellationTest, StopFromAnotherThread) {
  ScreenDocument doc(KitFixture("many_marks.pdf"));
  long wholeMarks = 0;
  int wholeDark = 0;
  RenderWhole(doc, 1, &wholeMarks, &wholeDark);
  ASSERT_EQ(wholeMarks, 100);
  Stopper stopper(nativeStopPDFAdobe);
  dockit_testing::BeforeMarkPoll(31, [&] { stopper.StopNow(); });
  EXPECT_NO_THROW(doc.Render(2, 0, 0));
  const int partialDark = DarkPixels(doc.Pixels(2, kW, kH));
  EXPECT_GT(partialDark, wholeDark / 5);
  EXPECT_LT(partialDark, wholeDark / 2);
}

// The other thread stops a search before it examines page 1, which holds the word: the search
// finds nothing, where it finds the word on page 1 without the stop.
TEST_F(CancellationTest, SearchStopFromAnotherThread) {
  ScreenDocument doc(KitFixture("labels_outline.pdf"));
  int hits = -1;
  double position = -1.0;
  {
    Stopper stopper(nativePDFCloseSearchAdobe);
    dockit_testing::BeforeSearchPagePoll(2, [&] { stopper.StopNow(); });
    EXPECT_EQ(findWordAdobe(doc.h, 0, "needle", true, 0.0, 0, &hits, &position), 0);
    EXPECT_EQ(hits, -1);
    EXPECT_EQ(std::atomic_ref<int>(PDFCloseSearch).load(), 0);
  }
  EXPECT_EQ(findWordAdobe(doc.h, 0, "needle", true, 0.0, 0, &hits, &position), 1);
  EXPECT_EQ(nativeGetCurrentPagePositionAdobe(doc.h), 1);
}

}  // namespace
