// The screen renderer's cost against MuPDF drawing the same page at the same size straight into a
// grey pixmap, on a text-heavy and an image-heavy page; the cost of fetching a cached screen; and
// the peak memory of 100 screens of a 500-page document. Prints the ratios at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

extern "C" {
#include <mupdf/fitz.h>
}

#include "bench/docview/bench_documents.h"
#include "docview/exports.h"
#include "docview/pagora_to_pdf.h"

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 800;
// The kit keeps 64 MiB of decoded resources per document; the raw drawing gets the same store.
constexpr size_t kStoreBytes = 64 << 20;
constexpr int kCacheScreens = 50;

const docview_bench::BenchDocuments& Documents() {
  static const docview_bench::BenchDocuments documents;
  return documents;
}

const std::string& PagePath(int kind) {
  return kind == 0 ? Documents().textPage() : Documents().imagePage();
}

PagoraToPDF* Open(const std::string& path) {
  const std::string url = "file://" + path;
  return openPDFFileAdobe(url.c_str(), kWidth, kHeight, 1.0, 0, 167, 0.0, 0.0, 0);
}

// MuPDF on its own: load the page, fit it into 600 x 800, draw it into a white grey pixmap. With
// `newPages` every draw takes the next page of the document, as a reader turning pages does.
void RawDraws(benchmark::State& state, const std::string& path, bool newPages) {
  fz_context* ctx = fz_new_context(nullptr, nullptr, kStoreBytes);
  fz_register_document_handlers(ctx);
  fz_document* doc = fz_open_document(ctx, path.c_str());
  const int pages = fz_count_pages(ctx, doc);
  int pageNumber = 0;
  for (auto _ : state) {
    fz_page* page = fz_load_page(ctx, doc, pageNumber);
    const fz_rect bounds = fz_bound_page(ctx, page);
    const float scale =
        std::min(kWidth / (bounds.x1 - bounds.x0), kHeight / (bounds.y1 - bounds.y0));
    fz_pixmap* pixmap = fz_new_pixmap(ctx, fz_device_gray(ctx), kWidth, kHeight, nullptr, 0);
    fz_clear_pixmap_with_value(ctx, pixmap, 255);
    fz_device* device = fz_new_draw_device(ctx, fz_identity, pixmap);
    fz_run_page(ctx, page, device, fz_scale(scale, scale), nullptr);
    fz_close_device(ctx, device);
    fz_drop_device(ctx, device);
    benchmark::DoNotOptimize(fz_pixmap_samples(ctx, pixmap));
    fz_drop_pixmap(ctx, pixmap);
    fz_drop_page(ctx, page);
    if (newPages) pageNumber = (pageNumber + 1) % pages;
  }
  fz_drop_document(ctx, doc);
  fz_drop_context(ctx);
}

void BM_RawDraw(benchmark::State& state) {
  RawDraws(state, PagePath(static_cast<int>(state.range(0))), false);
}
void BM_RawDrawNewPages(benchmark::State& state) {
  RawDraws(state, Documents().longDocument(), true);
}

// A fresh screen every time, disposed of again: `timeLimitMs` 0 is the plain pass (with its
// quarter-size probe), 1000 lets the crop pass run. With `newPages` every screen is of the next
// page, which the kit has not seen before.
void RenderScreens(benchmark::State& state, const std::string& path, int timeLimitMs,
                   bool newPages) {
  PagoraToPDF* h = Open(path);
  const int pages = h->getDocumentInfo().pageCount;
  int32_t id = 0;
  for (auto _ : state) {
    const int page = newPages ? id % pages : 0;
    ++id;
    nativeRenderScreenIDAdobe(h, id, 0, kWidth, kHeight, page, 1.0, 0.0, -1, timeLimitMs, 0, 0);
    benchmark::DoNotOptimize(getFromImageCacheAdobe(h, id, 0, 0, 0));
    nativeDisposeScreenIDAdobe(h, id);
  }
  closeNativePDFFileAdobe(h);
}

// One paint of the kit at screen size, as the renderer's final drawing makes it: what the kit adds
// to MuPDF, apart from the renderer's probe and copies.
void BM_KitPaint(benchmark::State& state) {
  PagoraToPDF* h = Open(PagePath(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    h->resetupDraw();
    h->freeSurfaceBuffer();
    long size = 0;
    benchmark::DoNotOptimize(h->getPageImage(&size));
  }
  closeNativePDFFileAdobe(h);
}
BENCHMARK(BM_KitPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PlainPass(benchmark::State& state) {
  RenderScreens(state, PagePath(static_cast<int>(state.range(0))), 0, false);
}
void BM_CropPass(benchmark::State& state) {
  RenderScreens(state, PagePath(static_cast<int>(state.range(0))), 1000, false);
}
void BM_PlainPassNewPages(benchmark::State& state) {
  RenderScreens(state, Documents().longDocument(), 0, true);
}
void BM_CropPassNewPages(benchmark::State& state) {
  RenderScreens(state, Documents().longDocument(), 1000, true);
}

void BM_CachedFetch(benchmark::State& state) {
  PagoraToPDF* h = Open(Documents().textPage());
  nativeRenderScreenIDAdobe(h, 1, 0, kWidth, kHeight, 0, 1.0, 0.0, -1, 0, 0, 0);
  for (auto _ : state) benchmark::DoNotOptimize(getFromImageCacheAdobe(h, 1, 0, 0, 0));
  nativeDisposeAllScreenIDsAdobe(h);
  closeNativePDFFileAdobe(h);
}

long PeakResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// 100 screens of a 500-page document, the latest 50 kept as a reader keeps its window of screens.
void BM_PeakMemory100Screens(benchmark::State& state) {
  const std::string& path = Documents().longDocument();
  for (auto _ : state) {
    PagoraToPDF* h = Open(path);
    const long before = ResidentKiB();
    // Starts the high-water mark afresh at the current size (Linux: "5" resets VmHWM).
    std::ofstream("/proc/self/clear_refs") << "5";
    for (int32_t id = 1; id <= 100; ++id) {
      if (id > kCacheScreens) nativeDisposeScreenIDAdobe(h, id - kCacheScreens);
      nativeRenderScreenIDAdobe(h, id, 0, kWidth, kHeight, id - 1, 1.0, 0.0, -1, 1000, 0, 0);
    }
    const long peak = PeakResidentKiB();
    nativeDisposeAllScreenIDsAdobe(h);
    closeNativePDFFileAdobe(h);
    state.counters["growth_MiB"] = (peak - before) / 1024.0;
    state.counters["cache_bound_MiB"] = kCacheScreens * double{kWidth} * kHeight / (1 << 20);
    state.counters["kit_store_MiB"] = static_cast<double>(kStoreBytes >> 20);
  }
}

BENCHMARK(BM_PeakMemory100Screens)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CropPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawDrawNewPages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPassNewPages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CropPassNewPages)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CachedFetch);

// The console report, plus the time per iteration of every run for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // With repetitions the mean stands for the benchmark; single runs stand for themselves.
      std::string name = run.benchmark_name();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name != "mean") continue;
        name = run.run_name.str();
      }
      seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }

  void PrintRatios() const {
    std::printf("\nratios to MuPDF's own drawing (goals: plain <= 1.10, crop <= 1.30)\n");
    for (const char* kind : {"0", "1"}) {
      const double raw = Get(std::string("BM_RawDraw/") + kind);
      if (raw <= 0.0) continue;
      std::printf("  %-6s plain pass %.2f   crop pass %.2f   one kit paint %.2f\n",
                  *kind == '0' ? "text" : "image", Get(std::string("BM_PlainPass/") + kind) / raw,
                  Get(std::string("BM_CropPass/") + kind) / raw,
                  Get(std::string("BM_KitPaint/") + kind) / raw);
    }
    const double rawNew = Get("BM_RawDrawNewPages");
    if (rawNew > 0.0) {
      std::printf("  text, a page not drawn before every screen: plain pass %.2f   crop pass %.2f\n",
                  Get("BM_PlainPassNewPages") / rawNew, Get("BM_CropPassNewPages") / rawNew);
    }
    std::printf("  cached fetch %.1f ns (goal: under 1000 ns)\n", Get("BM_CachedFetch") * 1e9);
  }

 private:
  double Get(const std::string& name) const {
    auto it = seconds_.find(name);
    return it != seconds_.end() ? it->second : 0.0;
  }
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  // The renderer writes nothing of interest to standard error here; keep the report readable.
  g_pdf_log_mask = 0;
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
