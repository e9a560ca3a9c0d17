// Pages written to make the engine slow, loaded through the bridge as gotoURL and progress() do,
// under the default netfront.ini: elements 100,000 deep, tables nested 20 and 40 deep, flex rows
// nested 500 deep and a flex row of 100,000 items, 4,000 and 10,000 rules of long descendant
// selectors over as many elements, a fan of style sheets that each import two more (20 deep), and
// a script that writes opening tags without end.
//
// For each page: its longest single pass of the pump and its whole load (gotoURL to page-ready),
// and which of the kit's events told the reader that something was cut, dropped or refused
// (13, 14, 8). Goal on this machine: no pass over 250 ms, each load within a few seconds.
// A page not ready after two minutes is reported as such and the run goes on.
#include <benchmark/benchmark.h>
#include <jni.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>

#include "bench/support/bench_browser.h"
#include "bench/support/bench_jvm.h"
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/http_settings.h"
#include "browser/bridge/message_pump.h"
#include "browser/bridge/navigation.h"
#include "browser/bridge/startup.h"
#include "common/testing/http_server.h"
#include "platform/netfront/testing/hostile_pages.h"
#include "platform/netfront/testing/netfront_testing.h"

extern const char kClassPath[];
extern const char kLibraryPath[];

namespace {

using Clock = std::chrono::steady_clock;
using tessar::testing::HttpServer;
namespace pages = nfkit::testing;

constexpr double kGoalPassMs = 250;
constexpr double kGiveUpMs = 120 * 1000;
// Scripts are stopped after a second of running, as the hostile scripts benchmark does.
constexpr int32_t kRunBudgetMs = 1000;
constexpr int kImportDepth = 20;

struct HostilePage {
  const char* name;
  std::function<std::string()> html;
};

const HostilePage kPages[] = {
    {"div 100,000 deep", [] { return pages::DeepDivs(100000); }},
    {"tables 20 deep", [] { return pages::NestedTables(20); }},
    {"tables 40 deep", [] { return pages::NestedTables(40); }},
    {"flex rows 500 deep", [] { return pages::NestedFlexRows(500); }},
    {"flex row of 100,000 items", [] { return pages::WideFlexRow(100000); }},
    {"4,000 selectors", [] { return pages::SelectorFlood(4000, 4000); }},
    {"10,000 selectors", [] { return pages::SelectorFlood(10000, 10000); }},
    {"import fan 20 deep", [] { return pages::ImportFanPage(); }},
    {"endless document.write", [] { return pages::EndlessWriter(); }},
};

struct Load {
  double longestPassMs = 0;
  double wholeMs = 0;
  bool ready = false;
  std::string told;  // the events that said something was cut, dropped or refused
};

class Browser {
 public:
  Browser() {
    NF_SetDirectory(4, preferences_.folder());
    gNFBridge.javaVM = tessar::bench::StartJvm(kClassPath, kLibraryPath);
    if (gNFBridge.javaVM == nullptr) abort();
    NetFrontTesting_SetScriptBudget(0, kRunBudgetMs);
    if (NF_Initialize() != NF_INIT_OK) {
      fprintf(stderr, "the browser did not start\n");
      abort();
    }
    for (const HostilePage& page : kPages) {
      const std::string html = page.html();
      server_.Route("/" + std::to_string(&page - kPages),
                    [html](const HttpServer::Request&) { return HttpServer::Response::Html(html); });
    }
    server_.Route("/import/", [](const HttpServer::Request& request) {
      return HttpServer::Response::Text(
          pages::ImportFanSheet(request.path.substr(sizeof "/import/" - 1), kImportDepth),
          "text/css");
    });
    server_.Route("/next", [](const HttpServer::Request&) {
      return HttpServer::Response::Html("<title>next</title><p>a small page after it</p>");
    });
  }
  ~Browser() {
    NF_Finalize();
    NetFrontTesting_Reset();
  }

  // Loads `path` until page-ready (or until the bench gives up on it).
  Load Run(const std::string& path) {
    Load load;
    NF_SetLocation(server_.Url(path).c_str());
    const auto begin = Clock::now();
    bool loaded = false;
    while (!load.ready) {
      const auto start = Clock::now();
      NF_WaveMessagePump(0);
      const auto end = Clock::now();
      load.longestPassMs = std::max(load.longestPassMs, Ms(end - start));
      load.wholeMs = Ms(end - begin);
      int32_t type, a, b;
      TString* text = nullptr;
      while (NF_GetEvent(&type, &a, &b, &text)) {
        String_Delete(text);
        if (type == NF_EVENT_LOW_MEMORY || type == NF_EVENT_IMAGE_LOW_MEMORY ||
            type == NF_EVENT_ERROR) {
          const std::string event =
              type == NF_EVENT_ERROR ? "8(" + std::to_string(a) + ")" : std::to_string(type);
          if (load.told.find(event) == std::string::npos) load.told += " " + event;
        }
        if (type == NF_EVENT_LOADING && a == 0) loaded = true;
        if (type == NF_EVENT_PAGE_READY && loaded) load.ready = true;
      }
      if (load.wholeMs > kGiveUpMs) break;
    }
    return load;
  }

 private:
  static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

  tessar::bench::BrowserPreferences preferences_{"hostile-pages-bench"};
  HttpServer server_;
};

// One page (its index in kPages) and the page after it; --benchmark_filter picks pages by index,
// e.g. 'BM_HostilePages/(0|6)/'.
void BM_HostilePages(benchmark::State& state) {
  static Browser browser;
  const size_t i = static_cast<size_t>(state.range(0));
  Load load;
  bool nextReady = true;
  for (auto _ : state) {
    load = browser.Run("/" + std::to_string(i));
    // Leaving the page is part of surviving it.
    nextReady = browser.Run("/next").ready;
  }
  printf("  %-24s longest pass %8.1f ms  load %9.1f ms%s  told:%s%s (goal: passes under %.0f ms)\n",
         kPages[i].name, load.longestPassMs, load.wholeMs, load.ready ? "" : " (NOT READY)",
         load.told.empty() ? " nothing" : load.told.c_str(),
         nextReady ? "" : "; the page after it did not become ready", kGoalPassMs);
  fflush(stdout);
  state.SetLabel(kPages[i].name);
  state.counters["longest_pass_ms"] = load.longestPassMs;
  state.counters["load_ms"] = load.wholeMs;
  state.counters["ready"] = load.ready && nextReady ? 1 : 0;
}
BENCHMARK(BM_HostilePages)
    ->DenseRange(0, static_cast<int>(sizeof kPages / sizeof kPages[0]) - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
