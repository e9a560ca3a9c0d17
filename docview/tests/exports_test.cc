// The exported face of the library: data words and the neutral answers for a null handle. Which
// names the built library exports is held against exports.map by the test exports_docview.
#include <gtest/gtest.h>

#include <atomic>

#include "docview/exports.h"
#include "docview/pagora_exception.h"

namespace {

TEST(ExportsTest, DataWordsAtLoad) {
  EXPECT_EQ(CROP_DOCUMENT, 1);
  EXPECT_EQ(DUMP_IMAGE, 0);
  static_assert(sizeof(CROP_DOCUMENT) == 1 && sizeof(DUMP_IMAGE) == 1);
  static_assert(sizeof(PDFCloseBook) == 4 && sizeof(PDFCloseSearch) == 4 &&
                sizeof(g_pdf_log_mask) == 4);
}

TEST(ExportsTest, StopsRaiseTheirFlag) {
  std::atomic_ref<int>(PDFCloseBook).store(0);
  std::atomic_ref<int>(PDFCloseSearch).store(0);
  nativeStopPDFAdobe();
  EXPECT_EQ(std::atomic_ref<int>(PDFCloseBook).load(), 1);
  EXPECT_EQ(std::atomic_ref<int>(PDFCloseSearch).load(), 0);
  nativePDFCloseSearchAdobe();
  EXPECT_EQ(std::atomic_ref<int>(PDFCloseSearch).load(), 1);
  std::atomic_ref<int>(PDFCloseBook).store(0);
  std::atomic_ref<int>(PDFCloseSearch).store(0);
}

TEST(ExportsTest, NullHandleGivesNeutralAnswers) {
  int page = -7;
  double value = -7.0;
  int width = -7;
  int height = -7;
  int out[3] = {-7, -7, -7};
  int hits = -7;

  EXPECT_EQ(getErrorStringAdobe(nullptr), nullptr);
  EXPECT_EQ(getNumberOfPagesAdobe(nullptr), 0);
  EXPECT_EQ(getFromImageCacheAdobe(nullptr, 1, 0, 0, 0), nullptr);
  EXPECT_EQ(getImageSizeFromAdobe(nullptr, 4, 1), 0);
  EXPECT_EQ(getScrollOffsetValueFromRendererAdobe(nullptr, 4, 1), 0.0);
  EXPECT_EQ(getLeftMarginFromAdobe(nullptr, 1), -1);
  EXPECT_EQ(getTopMarginFromAdobe(nullptr, 1), -1);
  EXPECT_EQ(getLineHeightsFromAdobe(nullptr, 1, 0, 4, out), 0);
  EXPECT_EQ(nativeGotoPageNameAdobe(nullptr, "iv"), -1);
  EXPECT_EQ(nativeGetPhysicalPageNumberAdobe(nullptr, "iv"), -1);
  EXPECT_EQ(getNativePagePositionAdobe(nullptr, "iv"), -1);
  EXPECT_EQ(getNativePageNameAdobe(nullptr, 0), nullptr);
  EXPECT_EQ(nativeGetCurrentPagePositionAdobe(nullptr), -1);
  EXPECT_EQ(getCurrentPagePosition(nullptr), 0);
  EXPECT_EQ(nextScreenAdobe(nullptr, 1, 0, 0, 800, 0, &page, &value), 0);
  EXPECT_EQ(previousScreenAdobe(nullptr, 1, 0, 0, 800, 0, &page, &value), 0);
  EXPECT_EQ(nativeIsScreenAtEndAdobe(nullptr, 1, 0, 800, 0.0), 0);
  EXPECT_EQ(nativeIsScreenAtBeginningAdobe(nullptr, 0.0), 0);
  EXPECT_EQ(findWordAdobe(nullptr, 0, "word", true, 0.0, 0, &hits, &value), 0);
  getImageWidthAndHeightFromAdobe(nullptr, 4, 1, &width, &height);
  closeNativePDFFileAdobe(nullptr);
  setReflowSettingAdobe(nullptr, 3, 600, 800);
  setZoomFactorAdobe(nullptr, 2.0);
  nativeDisposeScreenIDAdobe(nullptr, 1);
  nativeDisposeAllScreenIDsAdobe(nullptr);
  nativeGotoPageAdobe(nullptr, 3);
  EXPECT_EQ(page, -7);
  EXPECT_EQ(value, -7.0);
  EXPECT_EQ(width, -7);
  EXPECT_EQ(height, -7);
  EXPECT_EQ(out[0], -7);
  EXPECT_EQ(hits, -7);

  std::atomic_ref<int>(PDFCloseBook).store(1);
  nativeRenderScreenIDAdobe(nullptr, 1, 0, 600, 800, 0, 1.0, 0.0, -1, 1000, 0, 0);
  EXPECT_EQ(std::atomic_ref<int>(PDFCloseBook).load(), 0);
}

}  // namespace
