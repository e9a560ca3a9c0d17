// Real documentation pages (Python's, from the python3-doc package) through the bridge's own
// operations, against a loopback HTTP server, under the default heap (8 MB):
//  - library/stdtypes.html (706 KB) from gotoURL to page-ready, beside litehtml's own parse,
//    layout and draw of the part the kit shows, in the same run (goal: ratio at most 1.5);
//  - 100 loads of four pages in a row (goal: resident memory grows by less than 10 MB);
//  - for each page, what the kit's account counts for it (page/document_budget.h) beside what
//    the engine really holds on the C++ heap (mallinfo2), and the text the page kept.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/browser/litehtml_baseline.h"
#include "bench/support/bench_browser.h"
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/http_settings.h"
#include "browser/bridge/message_pump.h"
#include "browser/bridge/navigation.h"
#include "browser/bridge/page_ready.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/startup.h"
#include "common/testing/http_server.h"
#include "platform/netfront/app/pane.h"
#include "platform/netfront/include/netfront_testing.h"
#include "platform/netfront/page/document_budget.h"
#include "platform/netfront/page/page_impl.h"

namespace {

using Clock = std::chrono::steady_clock;
using tessar::testing::HttpServer;

constexpr const char* kDocs = "/usr/share/doc/python3/html";
const char* const kPages[] = {"library/stdtypes.html", "library/functions.html",
                              "tutorial/introduction.html", "reference/datamodel.html"};

using tessar::bench::ResidentKiB;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A sheet of the documentation with what it imports written in its place (Sphinx's themes import
// a chain of sheets), at most `depth` deep.
std::string SheetWithImports(const std::filesystem::path& file, int depth = 8) {
  std::string css = ReadFile(file.string());
  for (size_t at = css.find("@import url(\""); at != std::string::npos && depth > 0;
       at = css.find("@import url(\"", at)) {
    const size_t start = at + 13, end = css.find('"', start);
    const size_t close = css.find(';', end);
    if (end == std::string::npos || close == std::string::npos) break;
    const std::string imported =
        SheetWithImports(file.parent_path() / css.substr(start, end - start), depth - 1);
    css.replace(at, close + 1 - at, imported);
    at += imported.size();
  }
  return css;
}

// `html` (a page of kDocs/`page`) with its linked sheets written into it, so that litehtml alone
// lays it out with the same style as the kit, which fetches them.
std::string WithSheetsInline(std::string html, const std::string& page) {
  const std::filesystem::path folder = std::filesystem::path(kDocs) / page;
  for (size_t at = html.find("<link rel=\"stylesheet\""); at != std::string::npos;
       at = html.find("<link rel=\"stylesheet\"", at)) {
    const size_t href = html.find("href=\"", at), end = html.find('>', at);
    if (href == std::string::npos || end == std::string::npos || href > end) break;
    std::string name = html.substr(href + 6, html.find('"', href + 6) - href - 6);
    name = name.substr(0, name.find('?'));
    const std::string style =
        "<style>" + SheetWithImports(folder.parent_path() / name) + "</style>";
    html.replace(at, end + 1 - at, style);
    at += style.size();
  }
  return html;
}

// The page the window shows, or null.
nfkit::page::Page* ShownPage() {
  const TBrowserPane* pane = nfbridge::ActivePane();
  if (pane == nullptr || pane->impl == nullptr || !pane->impl->current) return nullptr;
  return pane->impl->current->page.get();
}

class Browser {
 public:
  Browser() {
    if (!std::filesystem::is_directory(kDocs)) {
      fprintf(stderr, "%s is missing: install python3-doc\n", kDocs);
      abort();
    }
    server_.ServeFolder("/py/", kDocs);
    NF_SetDirectory(4, preferences_.folder());
    if (NF_Initialize() != NF_INIT_OK) abort();
  }
  ~Browser() { NF_Finalize(); }

  // gotoURL, then the pump until page-ready after the end of loading. Seconds taken.
  double Load(const std::string& page) {
    const std::string url = server_.Url("/py/" + page) + "?" + std::to_string(++loads_);
    const auto start = Clock::now();
    NF_SetLocation(url.c_str());
    for (bool loaded = false;;) {
      NF_WaveMessagePump(0);
      int32_t type, a, b;
      TString* text = nullptr;
      while (NF_GetEvent(&type, &a, &b, &text)) {
        String_Delete(text);
        if (type == 11 && a == 0) loaded = true;
        if (type == 9 && loaded) return std::chrono::duration<double>(Clock::now() - start).count();
      }
    }
  }
  void LoadBlank() {
    NF_SetLocation("about:blank");
    for (int quiet = 0; quiet < 3;) {
      quiet = NF_WaveMessagePump(0) >= 1000 && NF_GetNumEvents() == 0 ? quiet + 1 : 0;
      int32_t type, a, b;
      TString* text = nullptr;
      while (NF_GetEvent(&type, &a, &b, &text)) String_Delete(text);
    }
  }

 private:
  HttpServer server_;
  tessar::bench::BrowserPreferences preferences_{"real-pages-bench"};
  int loads_ = 0;
};

Browser& TheBrowser() {
  static Browser browser;
  return browser;
}

void BM_StdtypesAgainstLitehtml(benchmark::State& state) {
  Browser& browser = TheBrowser();
  browser.Load(kPages[0]);  // warm: connection, fonts
  double kit = 0, baseline = 0;
  size_t kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    browser.LoadBlank();
    state.ResumeTiming();
    kit += browser.Load(kPages[0]);
    nfkit::page::Page* page = ShownPage();
    if (page == nullptr || page->ContentHeight() == 0) {
      state.SkipWithError("stdtypes.html was not shown");
      return;
    }
    // The same part of the page with the same style, by litehtml alone.
    const std::string shown = WithSheetsInline(page->impl().text, kPages[0]);
    kept = shown.size();
    baseline += browser_bench::LitehtmlParseLayoutDraw(shown, 600, 800);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["page_ready_ms"] = kit / n * 1e3;
  state.counters["litehtml_ms"] = baseline / n * 1e3;
  state.counters["ratio"] = kit / baseline;
  state.counters["kept_text_KB"] = static_cast<double>(kept) / 1024;
}
BENCHMARK(BM_StdtypesAgainstLitehtml)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HundredLoadsOfFourPages(benchmark::State& state) {
  Browser& browser = TheBrowser();
  for (const char* page : kPages) browser.Load(page);
  for (auto _ : state) {
    const long before = ResidentKiB();
    int notShown = 0;
    for (int i = 0; i < 100; ++i) {
      browser.Load(kPages[i % 4]);
      if (ShownPage() == nullptr || ShownPage()->ContentHeight() == 0) ++notShown;
    }
    state.counters["pages_not_shown"] = notShown;
    state.counters["rss_growth_mb"] = static_cast<double>(ResidentKiB() - before) / 1024.0;
  }
}
BENCHMARK(BM_HundredLoadsOfFourPages)->Unit(benchmark::kMillisecond)->Iterations(1);

// What the account counts for a page beside what the engine holds: each page loaded after an
// empty one, both measured as the growth from the empty page.
void BM_AccountBesideTheEngine(benchmark::State& state) {
  Browser& browser = TheBrowser();
  const char* page = kPages[state.range(0)];
  double counted = 0, held = 0, kept = 0, parser = 0;
  for (auto _ : state) {
    browser.LoadBlank();
    malloc_trim(0);
    const int64_t countedBefore = NetFrontTesting_HeapInUse();
    const size_t heldBefore = mallinfo2().uordblks;
    browser.Load(page);
    counted = static_cast<double>(NetFrontTesting_HeapInUse() - countedBefore);
    held = static_cast<double>(mallinfo2().uordblks) - static_cast<double>(heldBefore);
    kept = ShownPage() == nullptr ? 0 : static_cast<double>(ShownPage()->impl().text.size());
    // The HTML parser's own memory at its peak in the page's last build, as it really is (the
    // account counts a share of it).
    parser = ShownPage() == nullptr ? 0
                                    : static_cast<double>(ShownPage()->impl().container.ParserPeak() *
                                                          nfkit::page::kParserBytesPerCountedByte);
  }
  state.SetLabel(page);
  state.counters["counted_MB"] = counted / 1048576;
  state.counters["engine_malloc_MB"] = held / 1048576;
  state.counters["kept_text_KB"] = kept / 1024;
  state.counters["counted_per_text_byte"] = kept > 0 ? counted / kept : 0;
  state.counters["malloc_per_text_byte"] = kept > 0 ? held / kept : 0;
  state.counters["parser_peak_per_text_byte"] = kept > 0 ? parser / kept : 0;
}
BENCHMARK(BM_AccountBesideTheEngine)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
