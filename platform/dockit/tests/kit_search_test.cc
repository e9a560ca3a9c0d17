/*
 * Tests text search in a PDF opened through the embed kit. The fixture shows page 0 at scale 1,
 * and Step runs one findText between a location and the document's beginning or end. Step keeps
 * the hit's start and end locations in start_ and end_ and returns the hit's page position and the
 * top of its first renderer box. Walk chains steps from each kept hit to list every hit in one
 * direction. The tests check walk order, box pixels under navigation matrices, the screen's
 * beginning after scrolling, blank matching, the PDFCloseSearch stop flag and search highlights.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <vector>

#include "platform/dockit/dockit_testing.h"
#include "platform/dockit/embed/embed.h"
#include "platform/dockit/tests/support/kit_hosts_for_tests.h"

// The search stop flag, with C linkage; the tests write and read it only through std::atomic_ref.
extern "C" int PDFCloseSearch;

namespace dockit_test {
namespace {

class KitSearch : public ::testing::Test {
 protected:
  // Puts the page-count hook back to -1, as TearDown does, and lowers the stop flag before any
  // page is shown, so no test inherits a raised flag.
  void SetUp() override {
    dockit_testing::RaiseCloseSearchAfterPages(-1);
    std::atomic_ref<int>(PDFCloseSearch).store(0);
    // Box tops are first measured at scale 1; the matrix tests scale from that.
    ShowPage(opened_, 0, 1.0);
  }
  void TearDown() override { dockit_testing::RaiseCloseSearchAfterPages(-1); }
  // Runs before the members are destroyed, so the kept locations are released while opened_ still
  // holds the document.
  ~KitSearch() override { Keep(nullptr, nullptr); }

  // One search step: forward from `at` to the end, or backward from the beginning up to `at`.
  // The hit's ends replace the kept ones. Returns the hit's page and the top of its first box.
  std::pair<double, double> Step(const embed::Location* at, bool backward, const char* text) {
    embed::Document* doc = opened_.document;
    // The far end of the range: a backward search runs from the beginning up to `at`, a forward
    // one from `at` to the end.
    embed::Location* other = backward ? doc->getBeginning() : doc->getEnd();
    embed::Location* start = nullptr;
    embed::Location* end = nullptr;
    // findText always takes the range in document order; only the direction flag differs.
    int found = backward ? doc->findText(other, at, embed::kFindBackward, text, &start, &end)
                         : doc->findText(at, other, embed::kFindForward, text, &start, &end);
    // Released whether or not a hit was found; `at` stays owned by the caller and is never
    // released here.
    other->release();
    // A miss keeps the previous start_ and end_ untouched.
    if (!found) return {-1, -1};
    double top = -1;
    embed::RangeInfo* info = opened_.renderer->getRangeInfo(start, end);
    if (info != nullptr) {
      // top stays -1 when the renderer gives no range info or no boxes.
      if (info->getBoxCount() > 0) info->getBox(0, nullptr, &top, nullptr, nullptr, nullptr);
      info->release();
    }
    double page = doc->getPagePositionFromLocation(start);
    // Step owns start and end from here on; the previous pair is released.
    Keep(start, end);
    return {page, top};
  }

  // Releases the previous pair and takes ownership of the new one; nullptr on either side is
  // allowed, which is how the destructor empties it.
  void Keep(embed::Location* start, embed::Location* end) {
    if (start_ != nullptr) start_->release();
    if (end_ != nullptr) end_->release();
    start_ = start;
    end_ = end;
  }

  // Every hit of a walk, continuing from each hit's end (forward) or start (backward).
  std::vector<std::pair<double, double>> Walk(bool backward) {
    std::vector<std::pair<double, double>> hits;
    embed::Location* from = backward ? opened_.document->getEnd() : opened_.document->getBeginning();
    // The first step searches in capitals and the later ones in lower case, so a full walk only
    // comes out when matching ignores case.
    auto hit = Step(from, backward, "NEEDLE");
    from->release();
    // At most 10 hits, so a search that kept finding the same hit ends the loop, and the size
    // assertion fails instead of the test hanging.
    while (hit.first >= 0 && hits.size() < 10) {
      hits.push_back(hit);
      // The clone is owned here and released after the step, while Step's Keep releases the kept
      // location itself.
      embed::Location* next = (backward ? start_ : end_)->clone();
      hit = Step(next, backward, "needle");
      next->release();
    }
    return hits;
  }

  OpenedDocument opened_{"labels_outline.pdf", "application/pdf"};
  embed::Location* start_ = nullptr;
  embed::Location* end_ = nullptr;
};

// The forward hits lie on pages 1, 3 and 3, and the backward walk must return the same page and
// top pairs in reverse.
TEST_F(KitSearch, ForwardAndBackwardWalksVisitEveryHitOnce) {
  auto forward = Walk(false);
  ASSERT_EQ(forward.size(), 3u);
  EXPECT_EQ(forward[0].first, 1);
  EXPECT_EQ(forward[1].first, 3);
  EXPECT_EQ(forward[2].first, 3);
  EXPECT_LT(forward[1].second, forward[2].second);  // the second hit of page 3 lies lower
  // A positive top puts the first page-3 hit below the page's top edge.
  EXPECT_GT(forward[1].second, 0);

  auto backward = Walk(true);
  ASSERT_EQ(backward.size(), 3u);
  EXPECT_EQ(backward[0], forward[2]);
  EXPECT_EQ(backward[1], forward[1]);
  EXPECT_EQ(backward[2], forward[0]);
}

TEST_F(KitSearch, BoxesAreInPixelsOfTheRenderedPage) {
  embed::Location* from = opened_.document->getBeginning();
  // `from` is reused for the second step, which Step allows because it never releases `at`.
  double top = Step(from, false, "needle").second;
  opened_.renderer->setNavigationMatrix(embed::Matrix{2, 0, 0, 2, 0, -50});
  // Scale 2 and shift -50 map a top t to 2t - 50; for example, a top of 100 becomes 150.
  EXPECT_NEAR(Step(from, false, "needle").second, 2 * top - 50, 0.01);
  from->release();
}

TEST_F(KitSearch, AScrolledScreenBeginsBelowItsTopEdge) {
  auto hits = Walk(false);  // page 3 holds hits 1 and 2, one line apart
  ASSERT_EQ(hits.size(), 3u);
  embed::Location* page = opened_.document->getLocationFromPagePosition(3);
  opened_.renderer->navigateToLocation(page);
  embed::Location* top = opened_.renderer->getScreenBeginning();
  // Unscrolled, the screen begins exactly at page 3, so a search from there finds the first page-3
  // hit.
  EXPECT_EQ(top->compare(page), 0);
  EXPECT_EQ(Step(top, false, "needle"), hits[1]);
  top->release();
  // Scrolled until the second hit's line is the top line, a search from the screen finds it.
  double shift = -(hits[2].second - 1);
  // The shift moves the second hit's top to 1 pixel: for a top of 300 the shift is -299, and 300 -
  // 299 = 1.
  opened_.renderer->setNavigationMatrix(embed::Matrix{1, 0, 0, 1, 0, shift});
  embed::Location* scrolled = opened_.renderer->getScreenBeginning();
  // Past the page's own start, because the first page-3 hit has left the screen.
  EXPECT_GT(scrolled->compare(page), 0);
  EXPECT_EQ(Step(scrolled, false, "needle"), std::make_pair(3.0, hits[2].second + shift));
  scrolled->release();
  page->release();
}

TEST_F(KitSearch, BlanksMatchAnyWhiteSpaceAndMissesFindNothing) {
  embed::Location* from = opened_.document->getBeginning();
  // Leading, trailing and repeated blanks in the query still match the text on page 1; an empty
  // query finds nothing.
  EXPECT_EQ(Step(from, false, "  a   needle ").first, 1);
  EXPECT_EQ(Step(from, false, "haystack").first, -1);
  EXPECT_EQ(Step(from, false, "").first, -1);
  from->release();
}

TEST_F(KitSearch, ARaisedFlagIsClearedWhenASearchStarts) {
  // Raised before the search starts, the flag must not stop it.
  std::atomic_ref<int>(PDFCloseSearch).store(1);
  embed::Location* from = opened_.document->getBeginning();
  EXPECT_EQ(Step(from, false, "needle").first, 1);
  from->release();
}

TEST_F(KitSearch, AStopBeforeAPageEndsTheSearchAsNotFound) {
  embed::Location* from = opened_.document->getLocationFromPagePosition(2);
  // Starting at page 2, the flag is raised after one page. The search reports a miss and lowers
  // the flag again, so a second search from the same place reaches page 3.
  dockit_testing::RaiseCloseSearchAfterPages(1);  // page 2 is examined, the stop comes before 3
  EXPECT_EQ(Step(from, false, "needle").first, -1);
  EXPECT_EQ(std::atomic_ref<int>(PDFCloseSearch).load(), 0);
  EXPECT_EQ(Step(from, false, "needle").first, 3);
  from->release();
}

TEST_F(KitSearch, HighlightsAreKeptPerKindAndNavigable) {
  embed::Location* from = opened_.document->getLocationFromPagePosition(2);
  ASSERT_EQ(Step(from, false, "needle").first, 3);
  from->release();
  embed::Renderer* renderer = opened_.renderer;
  // Ends given in reverse order are refused with -1; the first accepted highlight gets index 0.
  EXPECT_EQ(renderer->addHighlight(embed::kHighlightSearch, end_, start_), -1);  // reversed
  ASSERT_EQ(renderer->addHighlight(embed::kHighlightSearch, start_, end_), 0);
  EXPECT_EQ(renderer->getHighlightCount(embed::kHighlightSelection), 0);

  // Moves the renderer so that its current location is on the highlight's page 3.
  renderer->navigateToHighlight(embed::kHighlightSearch, 0);
  embed::Location* current = renderer->getCurrentLocation();
  EXPECT_EQ(opened_.document->getPagePositionFromLocation(current), 3);
  current->release();

  embed::Location* start = nullptr;
  embed::Location* end = nullptr;
  // Hands back new locations equal to the kept ends; the test owns and releases them.
  ASSERT_TRUE(renderer->getHighlight(embed::kHighlightSearch, 0, &start, &end));
  EXPECT_EQ(start->compare(start_), 0);
  EXPECT_EQ(end->compare(end_), 0);
  EXPECT_LT(start->compare(end), 0);
  start->release();
  end->release();
  // Index 1 is past the single search highlight.
  EXPECT_FALSE(renderer->getHighlight(embed::kHighlightSearch, 1, &start, &end));

  renderer->removeAllHighlights(embed::kHighlightSearch);
  EXPECT_EQ(renderer->getHighlightCount(embed::kHighlightSearch), 0);
}

}  // namespace
}  // namespace dockit_test
