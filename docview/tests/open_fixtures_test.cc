// Every document of the kit's fixtures opened, read and closed through the exports.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "docview/exports.h"
#include "docview/pagora_exception.h"
#include "docview/pagora_to_pdf.h"
#include "docview/tests/support/margin_printing.h"

namespace {

std::string FixtureUrl(const char* name) {
  return std::string("file://") + DOCKIT_FIXTURES_DIR + "/" + name;
}

struct FixtureCase {
  const char* file;
  bool opens;
  int pages;          // -1: any positive count (laid out by the kit)
  bool hasTOC;
  const char* error;  // the error code: of the open document, or the message of the failed open
};

class OpenFixtureTest : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(OpenFixtureTest, OpensWithItsPageCountAndErrorCode) {
  const FixtureCase& c = GetParam();
  const std::string url = FixtureUrl(c.file);
  PagoraToPDF* h = nullptr;
  std::string failure = "(none)";
  try {
    h = openPDFFileAdobe(url.c_str(), 600, 800, 1.0, kFitPage, 167, 0.1, 0.5, 0);
  } catch (const PagoraToPDFException& e) {
    failure = e.what();
  }
  if (!c.opens) {
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(failure, c.error);
    return;
  }
  ASSERT_NE(h, nullptr) << failure;
  if (c.pages < 0) {
    EXPECT_GT(getNumberOfPagesAdobe(h), 0);
  } else {
    EXPECT_EQ(getNumberOfPagesAdobe(h), c.pages);
  }
  EXPECT_EQ(h->getDocumentInfo().hasTOC, c.hasTOC);
  EXPECT_STREQ(getErrorStringAdobe(h), c.error);
  for (int mode : {kFitWidthCut, kFitWidthScroll, kReflow, kPaged, kFitPage}) {
    setReflowSettingAdobe(h, mode, 600, 800);
    EXPECT_EQ(h->pageFlow, mode);
  }
  closeNativePDFFileAdobe(h);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, OpenFixtureTest,
    ::testing::Values(FixtureCase{"two_pages.pdf", true, 2, false, ""},
                      FixtureCase{"margins.pdf", true, 1, false, ""},
                      FixtureCase{"tall.pdf", true, 1, false, ""},
                      FixtureCase{"many_marks.pdf", true, 1, false, ""},
                      FixtureCase{"labels_outline.pdf", true, 6, true, ""},
                      FixtureCase{"owner_password.pdf", true, 2, false, ""},
                      FixtureCase{"corrupt_image.pdf", true, 1, false, ""},
                      FixtureCase{"two_chapters.epub", true, -1, true, ""},
                      FixtureCase{"page.html", true, -1, true, ""},  // its heading
                      FixtureCase{"drawing.svg", true, 1, false, ""},
                      FixtureCase{"user_password.pdf", false, 0, false, "E_PDF_STD_SECURITY_PASSWORD"},
                      FixtureCase{"unknown_handler.pdf", false, 0, false, "E_PDF_UNKNOWN_SECURITY_HANDLER"},
                      FixtureCase{"notes.txt", false, 0, false, ""},
                      FixtureCase{"six_thousand.bin", false, 0, false, ""}),
    [](const auto& info) {
      std::string name = info.param.file;
      for (char& ch : name) ch = isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST(OpenFixtureTest, MissingImageMarksTheNextCachedPageImage) {
  const std::string url = FixtureUrl("corrupt_image.pdf");
  PagoraToPDF* h = openPDFFileAdobe(url.c_str(), 600, 800, 1.0, kFitPage, 167, 0, 0, 0);
  ASSERT_NE(h, nullptr);
  long size = 0;
  const unsigned char* drawn = h->getPageImage(&size);
  std::unique_ptr<unsigned char[]> copy(new unsigned char[size]);
  memcpy(copy.get(), drawn, size);
  ASSERT_EQ(h->addToImageCache(1, 0, 0, 600, 800, copy, 600, 800, -1, 0, 1.0, -1, -1), 1);
  EXPECT_EQ(h->isMissingImageErrorInCache(1), 1);
  EXPECT_STREQ(getErrorStringAdobe(h), "MISSING_IMAGE");

  // The flag was read and cleared: a page image stored without drawing again is clean.
  std::unique_ptr<unsigned char[]> second(new unsigned char[4]);
  ASSERT_EQ(h->addToImageCache(2, 0, 0, 2, 2, second, 2, 2, -1, 0, 1.0, -1, -1), 1);
  EXPECT_EQ(h->isMissingImageErrorInCache(2), 0);
  nativeDisposeAllScreenIDsAdobe(h);
  closeNativePDFFileAdobe(h);
}

TEST(OpenFixtureTest, MarginsOfTheMarginsFixture) {
  // A 400 x 400 page with ink from (150, 150) to (250, 250): measured on 100 x 100 pixels.
  const std::string url = FixtureUrl("margins.pdf");
  PagoraToPDF* h = openPDFFileAdobe(url.c_str(), 600, 800, 1.0, kFitPage, 167, 0, 0, 0);
  ASSERT_NE(h, nullptr);
  // The square's edges fall in the middle of pixels 37 and 62, which come out grey.
  EXPECT_EQ(quickCropMargin(h, 0), (PagoraPageMargin{0, 100, 100, 37, 37, 37, 36}));
  // At zoom 1 on a 600-wide screen: s = 1.5, 6 screen pixels per measured pixel.
  EXPECT_EQ(getPanPageWidthFromAdobe(h, 0, 0, 600, 800, 0, 1.0), 600 - 6 * 74);
  EXPECT_EQ(getPanPageHeightFromAdobe(h, 0, 0, 600, 800, 0, 1.0), 600 - 6 * 73);
  closeNativePDFFileAdobe(h);
}

}  // namespace

namespace {

TEST(OpenFixtureTest, StopBeforeAMarginQueryMeasuresABlankPage) {
  const std::string url = FixtureUrl("margins.pdf");
  PagoraToPDF* h = openPDFFileAdobe(url.c_str(), 600, 800, 1.0, kFitPage, 167, 0, 0, 0);
  ASSERT_NE(h, nullptr);
  nativeStopPDFAdobe();
  getCroppedLeftMarginFromAdobe(h, 0, 0, 600, 800, 0, 1.0);
  EXPECT_EQ(h->getPageMargin(0), (PagoraPageMargin{0, 100, 100, 100, 100, 100, 99}));
  // A rendering starts by taking the stop back, even without a document; measuring then sees ink.
  nativeRenderScreenIDAdobe(nullptr, 1, 0, 600, 800, 0, 1.0, 0.0, -1, 0, 0, 0);
  EXPECT_EQ(quickCropMargin(h, 0).left, 37);
  closeNativePDFFileAdobe(h);
}

}  // namespace
