// An open document for tests that go through the exports only: opened at a 600 x 800 screen,
// emptied and closed when the test ends, with helpers to render and read back screens.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/testing/temp_dir.h"
#include "docview/exports.h"
#include "docview/tests/support/sized_pdf.h"

namespace docview_testing {

inline std::string KitFixture(const std::string& name) {
  return std::string("file://") + DOCKIT_FIXTURES_DIR + "/" + name;
}

struct ScreenDocument {
  explicit ScreenDocument(const std::string& url, int mode = 0, double zoom = 1.0, int overlap = 0,
                          double searchMargin = 0.0, double searchMove = 0.0)
      : h(openPDFFileAdobe(url.c_str(), kWidth, kHeight, zoom, mode, 167, searchMargin, searchMove,
                           overlap)) {}
  ~ScreenDocument() {
    nativeDisposeAllScreenIDsAdobe(h);
    closeNativePDFFileAdobe(h);
  }
  ScreenDocument(const ScreenDocument&) = delete;
  ScreenDocument& operator=(const ScreenDocument&) = delete;

  // Renders `page` as screen `id` for the document's own mode, without a search hit.
  void Render(int32_t id, int type, int page, double scrollValue = 0.0, int timeLimitMs = 1000,
              double zoom = 1.0, int scrollX = 0, int scrollY = 0) const {
    nativeRenderScreenIDAdobe(h, id, type, kWidth, kHeight, page, zoom, scrollValue, -1,
                              timeLimitMs, scrollX, scrollY);
  }

  // The cached screen's rows, `width` bytes each, as the cache describes it for type 4, or the
  // whole screen for other types.
  std::vector<unsigned char> Pixels(int32_t id, int width, int rows) const {
    const unsigned char* pixels = getFromImageCacheAdobe(h, id, 0, 0, 0);
    if (pixels == nullptr) return {};
    return std::vector<unsigned char>(pixels, pixels + static_cast<size_t>(width) * rows);
  }

  static constexpr int kWidth = 600;
  static constexpr int kHeight = 800;
  PagoraToPDF* h;
};

// Pixels of value below 128 in `pixels`.
inline int DarkPixels(const std::vector<unsigned char>& pixels) {
  int dark = 0;
  for (unsigned char p : pixels) dark += p < 128 ? 1 : 0;
  return dark;
}

// Tests that render: CROP_DOCUMENT is `crop` during the test and 1 again afterwards, and Pdf()
// writes a document with pages of exact sizes into the test's own folder.
class ScreenTest : public ::testing::Test {
 protected:
  explicit ScreenTest(unsigned char crop) : crop_(crop) {}
  void SetUp() override { CROP_DOCUMENT = crop_; }
  void TearDown() override { CROP_DOCUMENT = 1; }
  std::string Pdf(const std::vector<SizedPage>& pages, const std::string& name = "doc.pdf") {
    return FileUrl(name, SizedPdf(pages));
  }
  // A file of these bytes in the test's folder, as a URL.
  std::string FileUrl(const std::string& name, const std::string& bytes) {
    return "file://" + dir_.Write(name, bytes);
  }

 private:
  unsigned char crop_;
  tessar::testing::TempDir dir_;
};

}  // namespace docview_testing
