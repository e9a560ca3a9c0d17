// The screen renderer's cost against MuPDF drawing the same page at the same size straight into a
// grey pixmap, on text pages and image pages, drawn before or never drawn; how soon a stop ends
// the first rendering of a heavy page; the cost of fetching a cached screen; and the peak memory
// of 100 screens of a 500-page document. Prints the ratios against the goals at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
void BM_RawDrawNewImagePages(benchmark::State& state) {
  RawDraws(state, Documents().imagePages(), true);
}

// A fresh screen every time, disposed of again: `timeLimitMs` 0 is the plain pass, 1000 lets the
// crop pass (after its quarter-size probe) run. With `newPages` every screen is of the next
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
void BM_PlainPassNewImagePages(benchmark::State& state) {
  RenderScreens(state, Documents().imagePages(), 0, true);
}
void BM_CropPassNewImagePages(benchmark::State& state) {
  RenderScreens(state, Documents().imagePages(), 1000, true);
}

using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// The first rendering of the heavy page, with the crop pass a reader has; `stopAfter`, when set,
// is when another thread stops it. Returns when the stop came and when the rendering returned.
void FirstRenderingOfTheHeavyPage(const double* stopAfterMs, Clock::time_point* stop,
                                  Clock::time_point* end) {
  PagoraToPDF* h = Open(Documents().heavyPage());
  std::thread stopper;
  if (stopAfterMs != nullptr) {
    stopper = std::thread([stopAfterMs, stop] {
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(*stopAfterMs));
      *stop = Clock::now();
      nativeStopPDFAdobe();
    });
  }
  const Clock::time_point start = Clock::now();
  nativeRenderScreenIDAdobe(h, 1, 0, kWidth, kHeight, 0, 1.0, 0.0, -1, 1000, 0, 0);
  *end = Clock::now();
  if (stopper.joinable()) stopper.join();
  if (stopAfterMs == nullptr) *stop = start;
  nativeDisposeAllScreenIDsAdobe(h);
  closeNativePDFFileAdobe(h);
}

// 20 stops at random moments of a first rendering of the heavy page (each on a newly opened
// document, so that the kit has never drawn the page): how long each rendering went on after it.
void BM_StopLatency(benchmark::State& state) {
  for (auto _ : state) {
    Clock::time_point stop;
    Clock::time_point end;
    FirstRenderingOfTheHeavyPage(nullptr, &stop, &end);
    const double whole = MillisecondsBetween(stop, end);
    std::mt19937 random(20);
    std::uniform_real_distribution<double> moment(0.02 * whole, 0.9 * whole);
    std::vector<double> latencies;
    while (latencies.size() < 20) {
      const double stopAfter = moment(random);
      FirstRenderingOfTheHeavyPage(&stopAfter, &stop, &end);
      // A stop that came after the rendering ended stopped nothing: drawn again.
      if (stop < end) latencies.push_back(MillisecondsBetween(stop, end));
    }
    std::sort(latencies.begin(), latencies.end());
    state.counters["first_rendering_ms"] = whole;
    state.counters["median_ms"] = (latencies[9] + latencies[10]) / 2;
    state.counters["max_ms"] = latencies.back();
  }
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

// Every timing is the mean of a few runs, which the ratios compare. Pages never drawn before: each
// run opens the document afresh and draws every page of the run once, in order, as a reader
// turning pages forward.
constexpr int kNewTextPages = 250;
constexpr int kRepetitions = 3;

BENCHMARK(BM_PeakMemory100Screens)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KitPaint)->Arg(0)->Arg(1)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawDraw)->Arg(0)->Arg(1)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPass)->Arg(0)->Arg(1)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CropPass)->Arg(0)->Arg(1)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawDrawNewPages)->Iterations(kNewTextPages)->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPassNewPages)->Iterations(kNewTextPages)->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CropPassNewPages)->Iterations(kNewTextPages)->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawDrawNewImagePages)->Iterations(docview_bench::BenchDocuments::kImagePages)
    ->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainPassNewImagePages)->Iterations(docview_bench::BenchDocuments::kImagePages)
    ->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CropPassNewImagePages)->Iterations(docview_bench::BenchDocuments::kImagePages)
    ->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StopLatency)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CachedFetch);

// A benchmark's name without the "/iterations:" and "/repeats:" parts its settings add.
std::string WithoutRunSettings(std::string name) {
  for (const char* setting : {"/iterations:", "/repeats:"}) {
    const size_t at = name.find(setting);
    if (at == std::string::npos) continue;
    const size_t end = name.find('/', at + 1);
    name.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return name;
}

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
      name = WithoutRunSettings(name);
      seconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      for (const auto& [counter, value] : run.counters) counters_[name + "." + counter] = value;
    }
  }

  void PrintRatios() const {
    std::printf("\nratios to MuPDF drawing the same page from scratch (load, run, draw)\n");
    std::printf("  pages drawn before (goals: plain <= 1.10, crop <= 1.30)\n");
    for (const char* kind : {"0", "1"}) {
      const double raw = Get(std::string("BM_RawDraw/") + kind);
      if (raw <= 0.0) continue;
      std::printf("    %-6s plain pass %.2f   crop pass %.2f   one kit paint %.2f\n",
                  *kind == '0' ? "text" : "image", Get(std::string("BM_PlainPass/") + kind) / raw,
                  Get(std::string("BM_CropPass/") + kind) / raw,
                  Get(std::string("BM_KitPaint/") + kind) / raw);
    }
    std::printf("  pages never drawn before (goals: plain <= 1.25, crop <= 1.30)\n");
    for (const char* kind : {"", "Image"}) {
      const double raw = Get(std::string("BM_RawDrawNew") + kind + "Pages");
      if (raw <= 0.0) continue;
      std::printf("    %-6s plain pass %.2f   crop pass %.2f\n", *kind == '\0' ? "text" : "image",
                  Get(std::string("BM_PlainPassNew") + kind + "Pages") / raw,
                  Get(std::string("BM_CropPassNew") + kind + "Pages") / raw);
    }
    if (counters_.count("BM_StopLatency.max_ms") != 0) {
      std::printf("  20 stops during a first rendering of %.0f ms: median %.1f ms, max %.1f ms "
                  "(goal: max under 50 ms)\n",
                  counters_.at("BM_StopLatency.first_rendering_ms"),
                  counters_.at("BM_StopLatency.median_ms"), counters_.at("BM_StopLatency.max_ms"));
    }
    std::printf("  cached fetch %.1f ns (goal: under 1000 ns)\n", Get("BM_CachedFetch") * 1e9);
  }

 private:
  double Get(const std::string& name) const {
    auto it = seconds_.find(name);
    return it != seconds_.end() ? it->second : 0.0;
  }
  std::map<std::string, double> seconds_;
  std::map<std::string, double> counters_;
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
