// The longest single pass of the pump (what one progress() call runs) while hostile page scripts
// run: a backtracking regular expression in each matching built-in, sorts and walks over millions
// of holes, a quadratic search, a long property list for JSON.stringify, and a plain endless loop
// beside them; then a frameset whose three frames are such pages, all running at once. Goal:
// under the script time slice (the script time one pass may give all pages together) plus 50 ms.
// Each page ends with a script that must still run, and the page must become ready.
//
// The pages are served on the loopback interface and loaded through the bridge, as gotoURL and
// progress() do. A job's whole run budget is cut to one second so that the run stays short: a
// pass never runs a script for longer than the slice, whatever the run budget.
#include <benchmark/benchmark.h>
#include <jni.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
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
#include "platform/netfront/include/netfront_testing.h"
#include "platform/netfront/script/script_page.h"

extern const char kClassPath[];
extern const char kLibraryPath[];

namespace {

using Clock = std::chrono::steady_clock;
using tessar::testing::HttpServer;

constexpr int32_t kRunBudgetMs = 1000;

struct HostilePage {
  const char* name;
  const char* script;
};

const HostilePage kPages[] = {
    {"regex test", "/(a+)+$/.test(Array(45).join('a') + '!')"},
    {"regex replace", "(Array(45).join('a') + '!').replace(/(a|aa)+$/g, function(m) { return m })"},
    {"regex split", "(Array(45).join('a') + '!').split(/(a+)+$/)"},
    {"sort of holes", "var h = []; h[5e6] = 1; h.sort()"},
    {"join of holes", "[].join.call({length: 1.6e7})"},
    {"forEach with a native", "[].forEach.call({length: 1.6e7}, Math.abs)"},
    {"quadratic indexOf", "var s = Array(2e5).join('a'); s.indexOf(s.slice(1) + 'b')"},
    {"stringify property list", "var l = []; l.length = 1e7; JSON.stringify({a: 1, b: 2}, l)"},
    {"endless loop", "for (;;) {}"},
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
      const std::string html = std::string("<title>hostile</title><p>before</p><script>") +
                               page.script + "</script><p>after</p>"
                               "<script>document.title = 'went on'</script>";
      server_.Route(std::string("/") + std::to_string(&page - kPages),
                    [html](const HttpServer::Request&) { return HttpServer::Response::Html(html); });
    }
    // A backtracking match, a sort of holes and an endless loop in frames side by side. The
    // frameset's own title is what the root shows; each frame's last script sets its own.
    // Pages whose markup alone costs the parser: elements nested 100,000 deep (1.1 MB), and a
    // script that writes an opening tag for as long as it may run.
    server_.Route(kDeepPath, [](const HttpServer::Request&) {
      std::string html = "<title>went on</title>";
      for (int i = 0; i < 100000; ++i) html += "<div>";
      return HttpServer::Response::Html(html + "deep text");
    });
    server_.Route(kWriteLoopPath, [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<title>went on</title><script>for (;;) document.write('<div>')</script><p>after</p>");
    });
    server_.Route(kFramesetPath, [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<title>went on</title><frameset cols='*,*,*'>"
          "<frame src='/0'><frame src='/3'><frame src='/8'></frameset>");
    });
  }
  ~Browser() {
    NF_Finalize();
    NetFrontTesting_Reset();
  }

  static constexpr char kFramesetPath[] = "/frames";
  static constexpr char kDeepPath[] = "/deep";
  static constexpr char kWriteLoopPath[] = "/write-loop";

  // Loads the page at `path` until page-ready; the longest pass in milliseconds. Aborts when the
  // page does not go on to its last script.
  double LongestPass(const std::string& path, double* wholeLoadMs = nullptr) {
    const auto loadStart = Clock::now();
    NF_SetLocation(server_.Url(path).c_str());
    double longest = 0;
    bool loaded = false, titled = false;
    for (;;) {
      const auto start = Clock::now();
      NF_WaveMessagePump(0);
      longest = std::max(longest,
                         std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      int32_t type, a, b;
      TString* text = nullptr;
      while (NF_GetEvent(&type, &a, &b, &text)) {
        if (type == NF_EVENT_PANE_TITLE) {  // the title changed: Java asks for it
          TString* title = NF_GetCurrentTitle();
          if (title != nullptr) titled = titled || std::string(String_Lock(title)) == "went on";
          if (title != nullptr) String_Unlock(title);
          String_Delete(title);
        }
        String_Delete(text);
        if (type == 11 && a == 0) loaded = true;
        if (type == 9 && loaded) {
          if (!titled) {
            fprintf(stderr, "page %s did not run its last script\n", path.c_str());
            abort();
          }
          if (wholeLoadMs != nullptr) {
            *wholeLoadMs =
                std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
          }
          return longest;
        }
      }
    }
  }

 private:
  HttpServer server_;
  tessar::bench::BrowserPreferences preferences_{"hostile-scripts-bench"};
};

void BM_LongestPassOverHostileScripts(benchmark::State& state) {
  static Browser browser;
  const nfkit::script::ScriptSettings defaults;
  double longest = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < sizeof kPages / sizeof kPages[0]; ++i) {
      const double pass = browser.LongestPass("/" + std::to_string(i));
      printf("  %-26s longest pass %7.1f ms\n", kPages[i].name, pass);
      longest = std::max(longest, pass);
    }
    const double frames = browser.LongestPass(Browser::kFramesetPath);
    printf("  %-26s longest pass %7.1f ms\n", "three hostile frames", frames);
    longest = std::max(longest, frames);
  }
  printf("longest single pass %.1f ms; script slice %d ms, goal under %d ms\n", longest,
         defaults.sliceMs, defaults.sliceMs + 50);
  state.counters["longest_pass_ms"] = longest;
  state.counters["slice_ms"] = defaults.sliceMs;
  state.counters["goal_ms"] = defaults.sliceMs + 50;
}
BENCHMARK(BM_LongestPassOverHostileScripts)->Unit(benchmark::kMillisecond)->Iterations(1);

// The pages of markup that cost the parser: the longest pass and the whole load of each.
void BM_LongestPassOverDeepMarkup(benchmark::State& state) {
  static Browser browser;
  double longest = 0, deepLoad = 0, writeLoad = 0;
  for (auto _ : state) {
    const double deep = browser.LongestPass(Browser::kDeepPath, &deepLoad);
    printf("  %-26s longest pass %7.1f ms, whole load %7.1f ms\n", "100,000 nested divs", deep,
           deepLoad);
    const double write = browser.LongestPass(Browser::kWriteLoopPath, &writeLoad);
    printf("  %-26s longest pass %7.1f ms, whole load %7.1f ms\n", "document.write loop", write,
           writeLoad);
    longest = std::max(deep, write);
  }
  state.counters["longest_pass_ms"] = longest;
  state.counters["deep_load_ms"] = deepLoad;
  state.counters["write_loop_load_ms"] = writeLoad;
}
BENCHMARK(BM_LongestPassOverDeepMarkup)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
