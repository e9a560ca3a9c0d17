// Searching through the exports: forward and backward with continuation, the hit's position and
// highlight, and a search stopped from outside.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "docview/exports.h"
#include "docview/pagora_to_pdf.h"
#include "docview/tests/support/fake_kit.h"
#include "docview/tests/support/screen_document.h"
#include "platform/dockit/dockit_testing.h"

namespace {

using docview_testing::KitFixture;
using docview_testing::ScreenDocument;

constexpr int kW = ScreenDocument::kWidth;
constexpr int kH = ScreenDocument::kHeight;

int CloseSearchFlag() { return std::atomic_ref<int>(PDFCloseSearch).load(); }

// labels_outline.pdf has "needle" on page 1, and "needle" then "Needle" on page 3.
TEST(SearchTest, ForwardAndBackwardWithContinuation) {
  ScreenDocument doc(KitFixture("labels_outline.pdf"));
  int hits = -1;
  double position = -1.0;
  ASSERT_EQ(findWordAdobe(doc.h, 0, "needle", true, 0.0, 0, &hits, &position), 1);
  EXPECT_EQ(hits, 0);  // a new search that finds its first hit
  EXPECT_GT(position, 0.0);
  EXPECT_LT(position, kH);
  EXPECT_EQ(nativeGetCurrentPagePositionAdobe(doc.h), 1);

  const struct {
    bool forward;
    int found;
    int page;  // where the renderer stands afterwards
    int hits;
  } steps[] = {
      {true, 1, 3, 1},   // page 3, first line
      {true, 1, 3, 2},   // page 3, "Needle", past the first hit
      {true, 0, 3, 2},   // nothing after it: nothing changes
      {false, 1, 3, 3},  // back before "Needle": the first hit of page 3
      {false, 1, 1, 4},  // back to page 1
      {false, 0, 1, 4},
  };
  for (const auto& s : steps) {
    position = -1.0;
    EXPECT_EQ(findWordAdobe(doc.h, 0, "needle", s.forward, 0.0, 0, &hits, &position), s.found);
    EXPECT_EQ(nativeGetCurrentPagePositionAdobe(doc.h), s.page);
    EXPECT_EQ(hits, s.hits);
    if (s.found == 1) {
      EXPECT_GT(position, 0.0);
    } else {
      EXPECT_EQ(position, -1.0);  // a miss writes nothing
    }
  }
  EXPECT_EQ(findWordAdobe(doc.h, 0, nullptr, true, 0.0, 0, &hits, &position), 0);
  EXPECT_EQ(findWordAdobe(doc.h, 0, "needle", true, 0.0, 0, nullptr, &position), 0);
}

class HighlightTest : public docview_testing::ScreenTest {
 protected:
  HighlightTest() : ScreenTest(0) {}
};

// The hit is drawn on the screen rendered after the search, around the hit's line.
TEST_F(HighlightTest, HitIsHighlightedOnTheRenderedScreen) {
  ScreenDocument doc(KitFixture("labels_outline.pdf"));
  doc.Render(1, 0, 1);
  int hits = -1;
  double position = 0.0;
  ASSERT_EQ(findWordAdobe(doc.h, 0, "needle", true, 0.0, 0, &hits, &position), 1);
  doc.Render(2, 0, 1);
  const std::vector<unsigned char> plain = doc.Pixels(1, kW, kH);
  const std::vector<unsigned char> marked = doc.Pixels(2, kW, kH);
  ASSERT_EQ(plain.size(), marked.size());
  int firstRow = -1;
  int lastRow = -1;
  for (int row = 0; row < kH; ++row) {
    for (int x = 0; x < kW; ++x) {
      const size_t i = static_cast<size_t>(row) * kW + x;
      if (plain[i] != marked[i]) {
        if (firstRow < 0) firstRow = row;
        lastRow = row;
      }
    }
  }
  ASSERT_GE(firstRow, 0) << "no highlight drawn";
  EXPECT_LT(lastRow - firstRow, 100);  // the lines around the hit, not the page
}

TEST(SearchTest, StopDuringASearchFindsNothing) {
  ScreenDocument doc(KitFixture("labels_outline.pdf"));
  int hits = -1;
  double position = -1.0;
  // The stop arrives after the first page: the hit on page 1 is never reached.
  dockit_testing::RaiseCloseSearchAfterPages(1);
  EXPECT_EQ(findWordAdobe(doc.h, 0, "needle", true, 0.0, 0, &hits, &position), 0);
  dockit_testing::RaiseCloseSearchAfterPages(-1);
  EXPECT_EQ(CloseSearchFlag(), 0);
  EXPECT_EQ(hits, -1);
  EXPECT_EQ(position, -1.0);
  EXPECT_EQ(nativeGetCurrentPagePositionAdobe(doc.h), 0);

  // A stop while no search runs is lost when the next one starts.
  nativePDFCloseSearchAdobe();
  EXPECT_EQ(findWordAdobe(doc.h, 0, "needle", true, 0.0, 0, &hits, &position), 1);
  EXPECT_EQ(nativeGetCurrentPagePositionAdobe(doc.h), 1);
}

// A kit location that counts the ones not given back.
class CountedLocation : public embed::Location {
 public:
  explicit CountedLocation(int* live) : live_(live) { ++*live_; }
  void release() override {
    --*live_;
    delete this;
  }
  embed::Location* clone() const override { return new CountedLocation(live_); }
  int compare(const embed::Location*) const override { return 0; }

 private:
  int* live_;
};

class LocatingDocument : public docview_testing::FakeDocument {
 public:
  embed::Location* getLocationFromPagePosition(double) override {
    return new CountedLocation(&live);
  }
  int live = 0;
};

// The kit fails while the search asks where the caller's screen or the current hit begins.
class FailingRenderer : public docview_testing::FakeRenderer {
 public:
  embed::Location* getScreenBeginning() override { throw std::runtime_error("kit"); }
  bool getHighlight(int, int, embed::Location**, embed::Location**) override {
    throw std::runtime_error("kit");
  }
};

TEST(SearchTest, KitFailureWhileChoosingTheStartKeepsNoLocation) {
  for (int hits : {-1, 0}) {  // a new search, a search that goes on
    LocatingDocument document;
    FailingRenderer renderer;
    PagoraToPDF doc("file:///fake.pdf", kW, kH, 167, 0);
    doc.document = &document;
    doc.renderer = &renderer;
    doc.pageFlow = kFitWidthScroll;
    double position = 0.0;
    EXPECT_THROW(findWordAdobe(&doc, 0, "needle", true, 0.0, 0, &hits, &position),
                 std::runtime_error);
    EXPECT_EQ(document.live, 0) << hits;
    doc.document = nullptr;
    doc.renderer = nullptr;
  }
}

}  // namespace
