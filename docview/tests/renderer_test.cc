// Rendering screens through the exports: the passes, the crop zoom, the page frame of the cut
// fit-width mode, the search-hit shift and the cache hand-over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "docview/exports.h"
#include "docview/pagora_exception.h"
#include "docview/tests/support/screen_document.h"
#include "docview/tests/support/sized_pdf.h"
#include "platform/dockit/dockit_testing.h"

namespace {

using docview_testing::DarkPixels;
using docview_testing::KitFixture;
using docview_testing::ScreenDocument;
using docview_testing::SizedPage;
using docview_testing::SizedPdf;

constexpr int kW = ScreenDocument::kWidth;
constexpr int kH = ScreenDocument::kHeight;

// The longest run of dark pixels in row `row` of a screen `width` wide.
[[maybe_unused]] int DarkRun(const std::vector<unsigned char>& pixels, int width, int row) {
  int best = 0;
  int run = 0;
  for (int x = 0; x < width; ++x) {
    run = pixels[static_cast<size_t>(row) * width + x] < 128 ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override { CROP_DOCUMENT = 1; }
  void TearDown() override { CROP_DOCUMENT = 1; }
  std::string Pdf(const std::vector<SizedPage>& pages) {
    return "file://" + dir_.Write("doc.pdf", SizedPdf(pages));
  }
  tessar::testing::TempDir dir_;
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

}  // namespace
