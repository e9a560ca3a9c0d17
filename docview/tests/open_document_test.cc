// Opening real documents through the exports: page counts, error codes, page-flow set-up on exact
// page sizes, margins, page images through the cache, and closing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "common/testing/temp_dir.h"
#include "docview/exports.h"
#include "docview/pagora_exception.h"
#include "docview/pagora_to_pdf.h"
#include "docview/tests/support/margin_printing.h"
#include "docview/tests/support/sized_pdf.h"
#include "platform/dockit/embed/embed.h"

namespace {

using docview_testing::SizedPage;
using docview_testing::SizedPdf;

std::string FileUrl(const std::string& path) { return "file://" + path; }

// What a failed open hands its caller: no handle, and the document's error code as the message.
std::string FailedOpenMessage(const std::string& url) {
  try {
    PagoraToPDF* h = openPDFFileAdobe(url.c_str(), 600, 800, 1.0, 0, 167, 0.1, 0.5, 0);
    closeNativePDFFileAdobe(h);
    return "(opened)";
  } catch (const PagoraToPDFException& e) {
    return e.what();
  }
}

// Closes the handle when the test ends, whatever happened, after emptying its cache.
struct OpenDocument {
  explicit OpenDocument(const std::string& url, int mode = 0, double zoom = 1.0, int dpi = 167)
      : h(openPDFFileAdobe(url.c_str(), 600, 800, zoom, mode, dpi, 0.0, 0.0, 0)) {}
  ~OpenDocument() {
    nativeDisposeAllScreenIDsAdobe(h);
    closeNativePDFFileAdobe(h);
  }
  PagoraToPDF* h;
};

class OpenDocumentTest : public ::testing::Test {
 protected:
  std::string Pdf(const std::string& name, const std::vector<SizedPage>& pages) {
    return FileUrl(dir_.Write(name, SizedPdf(pages)));
  }
  tessar::testing::TempDir dir_;
};

TEST_F(OpenDocumentTest, OpensReadsAndCloses) {
  g_pdf_log_mask = 0;
  OpenDocument doc(Pdf("three.pdf", {{612, 792}, {612, 792}, {300, 300}}));
  ASSERT_NE(doc.h, nullptr);
  EXPECT_EQ(getNumberOfPagesAdobe(doc.h), 3);
  EXPECT_STREQ(getErrorStringAdobe(doc.h), "");
  EXPECT_EQ(g_pdf_log_mask, static_cast<int32_t>(0xFFFF0000u));
  EXPECT_FALSE(doc.h->getDocumentInfo().hasTOC);
  EXPECT_EQ(doc.h->getDocumentInfo().margins[0].page, -1);
}

TEST_F(OpenDocumentTest, FailedOpensGiveTheDocumentsErrorCode) {
  EXPECT_EQ(FailedOpenMessage(FileUrl(dir_.File("missing.pdf"))), "");
  EXPECT_EQ(FailedOpenMessage(FileUrl(dir_.Write("notes.txt", "just text\n"))), "");
  EXPECT_EQ(FailedOpenMessage(FileUrl(dir_.Write("broken.pdf", "not a pdf at all"))), "");
  EXPECT_EQ(FailedOpenMessage("http://example.com/a.pdf"), "");
  EXPECT_THROW(openPDFFileAdobe(nullptr, 600, 800, 1.0, 0, 167, 0, 0, 0), PagoraToPDFException);
}

// A PDF whose page tree cannot be read has no page to show: its open fails like that of any
// damaged file, rather than giving a book of no pages.
TEST_F(OpenDocumentTest, UnreadablePageTreeFailsTheOpen) {
  using docview_testing::PdfFromObjects;
  const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>";
  const struct {
    const char* name;
    std::vector<std::string> objects;
  } cases[] = {
      {"no_tree.pdf", {"<< /Type /Catalog >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page}},
      {"tree_missing.pdf",
       {"<< /Type /Catalog /Pages 9 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", page}},
      {"tree_not_a_dictionary.pdf", {"<< /Type /Catalog /Pages 2 0 R >>", "(pages)", page}},
      {"tree_without_pages.pdf",
       {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailedOpenMessage(FileUrl(dir_.Write(c.name, PdfFromObjects(c.objects)))), "")
        << c.name;
  }
}

TEST_F(OpenDocumentTest, CutFitWidthKeepsTallPagesUnderThePixelCap) {
  OpenDocument doc(Pdf("tall.pdf", {{612, 10000}}), kFitWidthCut);
  ASSERT_NE(doc.h, nullptr);
  EXPECT_EQ(doc.h->viewportWidth, 449);
  EXPECT_EQ(doc.h->viewportHeight, 7352);
  const double s = 600.0 / 612 * 0.75;
  double width = 0;
  double height = 0;
  doc.h->renderer->getViewport(&width, &height);
  EXPECT_NEAR(width, s * 600, 1e-6);
  EXPECT_NEAR(height, s * 800, 1e-6);
  embed::Matrix navigation;
  doc.h->renderer->getNavigationMatrix(&navigation);
  EXPECT_NEAR(navigation.a, s, 1e-9);
  EXPECT_EQ(doc.h->renderer->getPagingMode(), 0);
}

TEST_F(OpenDocumentTest, ZoomMinusOneIsActualSizeForFixedPages) {
  OpenDocument doc(Pdf("a.pdf", {{612, 792}}), kFitPage, -1.0, 144);
  ASSERT_NE(doc.h, nullptr);
  EXPECT_EQ(doc.h->getZoomFactor(), 2.0);
  setReflowSettingAdobe(doc.h, kFitWidthScroll, 600, 800);
  EXPECT_EQ(doc.h->pageFlow, kFitPage);
  setZoomFactorAdobe(doc.h, 1.0);
  setReflowSettingAdobe(doc.h, kFitWidthScroll, 600, 800);
  EXPECT_EQ(doc.h->pageFlow, kFitWidthScroll);
  EXPECT_EQ(doc.h->renderer->getPagingMode(), 3);
}

TEST_F(OpenDocumentTest, MarginsAndPanSizesOfARealPage) {
  // Ink from (80, 40) to (560, 720) points from the top left of a letter page.
  OpenDocument doc(Pdf("box.pdf", {{612, 792, 80, 792 - 720, 480, 680}, {612, 792}}));
  ASSERT_NE(doc.h, nullptr);
  EXPECT_EQ(quickCropMargin(doc.h, 0), (PagoraPageMargin{0, 153, 198, 20, 13, 10, 17}));
  EXPECT_EQ(quickCropMargin(doc.h, 1), (PagoraPageMargin{1, 153, 198, 153, 153, 198, 197}));

  // At zoom 1 on a 600-wide screen: s = 600 / 612 and 4 s screen pixels per measured pixel.
  const double f = 4 * 600.0 / 612;
  EXPECT_EQ(getCroppedLeftMarginFromAdobe(doc.h, 0, 0, 600, 800, 0, 1.0), static_cast<int>(f * 20));
  EXPECT_EQ(getCroppedTopMarginFromAdobe(doc.h, 0, 0, 600, 800, 0, 1.0), static_cast<int>(f * 10));
  EXPECT_EQ(getPanPageWidthFromAdobe(doc.h, 0, 0, 600, 800, 0, 1.0),
            static_cast<int>(153 * f - static_cast<int>(f * 33)));
  EXPECT_EQ(getPanPageHeightFromAdobe(doc.h, 0, 0, 600, 800, 0, 1.0),
            static_cast<int>(198 * f - static_cast<int>(f * 27)));
}

TEST_F(OpenDocumentTest, PageImagesGoThroughTheCache) {
  OpenDocument doc(Pdf("box.pdf", {{612, 792, 0, 0, 612, 396}}));
  ASSERT_NE(doc.h, nullptr);
  long size = 0;
  const unsigned char* drawn = doc.h->getPageImage(&size);
  ASSERT_EQ(size, 600 * 800);
  // Fit page letterboxes 612 x 792 into 600 x 800: the lower half of the page is black.
  EXPECT_EQ(drawn[10 * 600 + 10], 255);
  EXPECT_EQ(drawn[700 * 600 + 10], 0);

  std::unique_ptr<unsigned char[]> copy(new unsigned char[size]);
  memcpy(copy.get(), drawn, size);
  ASSERT_EQ(doc.h->addToImageCache(7, 0, 0, 600, 800, copy, 600, 800, -1, 0, 1.0, -1, -1), 1);
  const unsigned char* cached = getFromImageCacheAdobe(doc.h, 7, 0, 0, 0);
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(memcmp(cached, drawn, size), 0);
  EXPECT_EQ(doc.h->isMissingImageErrorInCache(7), 0);
  nativeDisposeScreenIDAdobe(doc.h, 7);
  EXPECT_EQ(getFromImageCacheAdobe(doc.h, 7, 0, 0, 0), nullptr);
}

}  // namespace
