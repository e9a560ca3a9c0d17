// The margin measurement draws a page at a quarter of its size: these runs show what that saves
// against drawing the page at screen size, and what the fixed cache tables cost when full.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "docview/exports.h"
#include "docview/page_margin.h"
#include "docview/pagora_to_pdf.h"
#include "docview/tests/support/sized_pdf.h"

namespace {

// A letter page with a block of ink inside one-inch margins, written once to a temporary file.
class InkedPage {
 public:
  InkedPage() {
    char pattern[] = "/tmp/docview-bench-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd >= 0) close(fd);
    path_ = std::string(pattern) + ".pdf";
    rename(pattern, path_.c_str());
    std::ofstream(path_, std::ios::binary) << docview_testing::SizedPdf({{612, 792, 72, 72, 468, 648}});
  }
  ~InkedPage() { unlink(path_.c_str()); }
  std::string url() const { return "file://" + path_; }

 private:
  std::string path_;
};

void BM_QuarterScaleMeasurement(benchmark::State& state) {
  InkedPage page;
  PagoraToPDF* doc = openPDFFileAdobe(page.url().c_str(), 600, 800, 1.0, 0, 167, 0, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(quickCropMargin(doc, 0));
  closeNativePDFFileAdobe(doc);
}
BENCHMARK(BM_QuarterScaleMeasurement)->Unit(benchmark::kMicrosecond);

void BM_ScreenSizeDrawing(benchmark::State& state) {
  InkedPage page;
  PagoraToPDF* doc = openPDFFileAdobe(page.url().c_str(), 600, 800, 1.0, 0, 167, 0, 0, 0);
  for (auto _ : state) {
    doc->resetupDraw();
    doc->freeSurfaceBuffer();
    long size = 0;
    benchmark::DoNotOptimize(doc->getPageImage(&size));
  }
  closeNativePDFFileAdobe(doc);
}
BENCHMARK(BM_ScreenSizeDrawing)->Unit(benchmark::kMicrosecond);

void BM_MeasureWhiteMargins(benchmark::State& state) {
  std::unique_ptr<unsigned char[]> pixels(new unsigned char[153 * 198]);
  memset(pixels.get(), 255, 153 * 198);
  for (auto _ : state) benchmark::DoNotOptimize(measureWhiteMargins(pixels.get(), 153, 198));
}
BENCHMARK(BM_MeasureWhiteMargins);

// Worst case of a lookup: the identifier sits in the last of 50 screen slots.
void BM_FetchFromFullCache(benchmark::State& state) {
  PagoraToPDF doc("file:///bench.pdf", 600, 800, 167, 0);
  for (int id = 1; id <= kCacheSlots; ++id) {
    std::unique_ptr<unsigned char[]> pixels(new unsigned char[16]);
    doc.addToImageCache(id, 0, id, 4, 4, pixels, 4, 4, -1, 0, 1.0, -1, -1);
  }
  for (auto _ : state) benchmark::DoNotOptimize(doc.getFromImageCache(kCacheSlots, 0, 0));
  doc.emptyImageCache();
}
BENCHMARK(BM_FetchFromFullCache);

}  // namespace

BENCHMARK_MAIN();
