// The browser end to end, through the bridge's own operations (what the natives run), against a
// loopback HTTP server:
//  - from gotoURL to page-ready for a 200 KB article, beside litehtml's own parse, layout and draw
//    of the same bytes in the same run (goal: ratio at most 1.5);
//  - one idle pass of the pump, as progress() runs it (goal: under 2 us);
//  - 100 page loads in a row (goals: resident memory grows by less than 10 MB; the kit's accounted
//    heap for the 200 KB page stays under heaplimit, 8 MB, and every page is shown);
//  - back to a page the HTTP cache holds, from historyNavigate(-1) to page-ready, beside the first
//    load of the page (goal: ratio at most 0.5);
//  - 20 small pages from one server over one kept-alive connection, time per page beside the same
//    pages when the server closes each connection (goal: ratio at most 0.6).
// The last two are about the network, which loopback makes free: their server is reached through
// a relay that gives it the round trip and the bandwidth of a device's Wi-Fi (kRoundTrip,
// kBytesPerSecond), a new connection costing one round trip more.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/browser/latency_relay.h"
#include "bench/browser/litehtml_baseline.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/http_settings.h"
#include "browser/bridge/message_pump.h"
#include "browser/bridge/navigation.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/startup.h"
#include "common/testing/http_server.h"
#include "platform/netfront/include/netfront_testing.h"

namespace {

using Clock = std::chrono::steady_clock;
using tessar::testing::HttpServer;

constexpr size_t kArticleBytes = 200 * 1024;
// The network of a device on Wi-Fi, for the benchmarks about the network.
constexpr std::chrono::milliseconds kRoundTrip{40};
constexpr int64_t kBytesPerSecond = 1'000'000;
constexpr int kWidth = 600;
constexpr int kHeight = 800;

// An article of about `bytes`: headings, paragraphs with links and bold words, tables and lists.
std::string Article(size_t bytes) {
  static const char* const kWords[] = {"library", "reader", "device", "page",  "screen",
                                       "grey",    "layout", "text",   "ink",   "book",
                                       "chapter", "the",    "and",    "of",    "with",
                                       "a",       "to",     "in",     "for",   "is"};
  uint32_t seed = 7;
  auto word = [&] {
    seed = seed * 1103515245u + 12345u;
    return std::string(kWords[(seed >> 16) % 20]);
  };
  std::string html =
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Article</title></head><body>\n";
  for (int n = 0; html.size() < bytes; ++n) {
    html += "<h2>Section " + std::to_string(n) + "</h2>\n<p>";
    for (int w = 0; w < 120; ++w) {
      if (w % 17 == 5) {
        html += "<a href=\"s" + std::to_string(n) + ".html\">" + word() + " " + word() + "</a> ";
      } else if (w % 23 == 9) {
        html += "<b>" + word() + "</b> ";
      } else {
        html += word() + " ";
      }
    }
    html += "</p>\n";
    if (n % 3 == 0) {
      html += "<table border=\"1\" cellpadding=\"3\" width=\"100%\">\n";
      for (int r = 0; r < 5; ++r) {
        html += "<tr><td>" + word() + " " + word() + "</td><td>" + word() +
                "</td><td align=\"right\">" + std::to_string(r * 37 + n) + "</td></tr>\n";
      }
      html += "</table>\n";
    }
    if (n % 4 == 1) html += "<ul><li>" + word() + "</li><li>" + word() + "</li></ul>\n";
  }
  return html + "</body></html>\n";
}

long ResidentKiB() {
  FILE* statm = fopen("/proc/self/statm", "r");
  long pages = 0, resident = 0;
  if (statm != nullptr) {
    if (fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// One browser for the whole run, started as Java starts it, and the server with the article.
class Browser {
 public:
  Browser() : article_(Article(kArticleBytes)) {
    const std::string html = article_;
    server_.Route("/article", [html](const HttpServer::Request&) { return HttpServer::Response::Html(html); });
    char folder[] = "/tmp/browser-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) abort();
    folder_ = folder;
    const std::string fonts = "/usr/share/fonts/truetype/dejavu/DejaVuSans";
    FILE* ini = fopen((folder_ + "/netfront.ini").c_str(), "w");
    fprintf(ini, "normalfont=%s.ttf\nboldfont=%s-Bold.ttf\nitalicfont=%s-Oblique.ttf\n"
                 "italicboldfont=%s-BoldOblique.ttf\nmaxfont=48\n",
            fonts.c_str(), fonts.c_str(), fonts.c_str(), fonts.c_str());
    fclose(ini);
    NF_SetDirectory(4, folder_.c_str());
    if (NF_Initialize() != NF_INIT_OK) abort();
  }
  ~Browser() {
    NF_Finalize();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  const std::string& article() const { return article_; }

  // gotoURL, then the pump until page-ready after the end of loading. Seconds taken.
  double LoadArticle() { return Load(server_.Url("/article?" + std::to_string(++loads_))); }
  double Load(const std::string& url) {
    const auto start = Clock::now();
    NF_SetLocation(url.c_str());
    return UntilLoaded(start);
  }
  // historyNavigate(-1), then the pump until page-ready after the end of loading. Seconds taken.
  double Back() {
    const auto start = Clock::now();
    if (NF_HistoryNavigate(-1) != 1) abort();
    return UntilLoaded(start);
  }
  HttpServer& server() { return server_; }
  // An HTTP cache in a folder of its own, as Java gives one; or none.
  void UseCache(bool on) {
    const std::string cache = folder_ + "/cache";
    if (on) std::filesystem::create_directory(cache);
    NF_SetDirectory(5, on ? cache.c_str() : "");
  }
  // An empty page in place of the last one.
  void LoadBlank() {
    Load("about:blank");
    Settle();
  }
  // Whether the page on screen was laid out (a page the kit could not hold shows nothing).
  static bool Shown() {
    const TBrowserPane* pane = nfbridge::ActivePane();
    return pane != nullptr && pane->contentHeight > 0;
  }
  // Pumps until the kit asks for no call soon.
  void Settle() {
    for (int quiet = 0; quiet < 3;) {
      quiet = NF_WaveMessagePump(0) >= 1000 && NF_GetNumEvents() == 0 ? quiet + 1 : 0;
      DropEvents();
    }
  }

 private:
  static double UntilLoaded(Clock::time_point start) {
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
  static void DropEvents() {
    int32_t type, a, b;
    TString* text = nullptr;
    while (NF_GetEvent(&type, &a, &b, &text)) String_Delete(text);
  }

 private:
  std::string article_;
  HttpServer server_;
  std::string folder_;
  int loads_ = 0;
};

Browser& TheBrowser() {
  static Browser browser;
  return browser;
}

// Each article load starts from an empty page, as the first page of a session does.
void BM_PageReadyAgainstLitehtml(benchmark::State& state) {
  Browser& browser = TheBrowser();
  browser.LoadArticle();  // warm: connection, fonts
  double kit = 0, baseline = 0;
  for (auto _ : state) {
    state.PauseTiming();
    browser.LoadBlank();
    state.ResumeTiming();
    kit += browser.LoadArticle();
    if (!Browser::Shown()) {
      state.SkipWithError("the article was not laid out");
      return;
    }
    baseline += browser_bench::LitehtmlParseLayoutDraw(browser.article(), kWidth, kHeight);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["page_ready_ms"] = kit / n * 1e3;
  state.counters["litehtml_ms"] = baseline / n * 1e3;
  state.counters["ratio"] = kit / baseline;
  state.counters["article_bytes"] = static_cast<double>(browser.article().size());
}
BENCHMARK(BM_PageReadyAgainstLitehtml)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IdleProgressPass(benchmark::State& state) {
  Browser& browser = TheBrowser();
  browser.LoadArticle();
  browser.Settle();
  for (auto _ : state) benchmark::DoNotOptimize(NF_WaveMessagePump(0));
  state.counters["events_queued"] = NF_GetNumEvents();
}
BENCHMARK(BM_IdleProgressPass)->Unit(benchmark::kNanosecond);

void BM_HundredLoads(benchmark::State& state) {
  Browser& browser = TheBrowser();
  browser.LoadArticle();
  browser.Settle();
  for (auto _ : state) {
    const long before = ResidentKiB();
    NetFrontTesting_ResetHeapPeak();
    int not_shown = 0;
    for (int i = 0; i < 100; ++i) {
      browser.LoadArticle();
      if (!Browser::Shown()) ++not_shown;
    }
    browser.Settle();
    state.counters["pages_not_shown"] = not_shown;
    state.counters["rss_growth_mb"] = static_cast<double>(ResidentKiB() - before) / 1024.0;
    state.counters["kit_heap_peak_mb"] = static_cast<double>(NetFrontTesting_HeapPeak()) / 1048576.0;
    state.counters["kit_heap_held_mb"] = static_cast<double>(NetFrontTesting_HeapInUse()) / 1048576.0;
  }
}
BENCHMARK(BM_HundredLoads)->Unit(benchmark::kMillisecond)->Iterations(1);

// A page of about 60 KB that the cache may keep for an hour, first loaded over the relay, then
// left for another page and come back to.
void BM_BackFromCache(benchmark::State& state) {
  Browser& browser = TheBrowser();
  const std::string page = Article(60 * 1024);
  browser.server().Route("/kept", [page](const HttpServer::Request&) {
    HttpServer::Response kept = HttpServer::Response::Html(page);
    kept.headers.emplace_back("Cache-Control", "max-age=3600");
    return kept;
  });
  browser_bench::LatencyRelay relay(browser.server().Port(), kRoundTrip, kBytesPerSecond);
  const std::string site = "http://127.0.0.1:" + std::to_string(relay.Port());
  browser.UseCache(true);
  double first = 0, back = 0;
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    browser.LoadBlank();
    state.ResumeTiming();
    first += browser.Load(site + "/kept?" + std::to_string(++n));
    browser.Load("about:blank");
    const size_t asked = browser.server().Requests().size();
    back += browser.Back();
    if (browser.server().Requests().size() != asked || !Browser::Shown()) {
      state.SkipWithError("the page did not come back from the cache");
      break;
    }
  }
  browser.UseCache(false);
  state.counters["first_load_ms"] = first / n * 1e3;
  state.counters["back_ms"] = back / n * 1e3;
  state.counters["ratio"] = back / first;
}
BENCHMARK(BM_BackFromCache)->Unit(benchmark::kMillisecond)->Iterations(10);

// Pages of about 2 KB, 20 in a row, from a server that keeps the connection or closes it.
void BM_KeepAlive(benchmark::State& state) {
  Browser& browser = TheBrowser();
  const std::string page = Article(2 * 1024);
  for (const bool keep : {true, false}) {
    browser.server().Route(keep ? "/kept-alive" : "/closed", [page, keep](const HttpServer::Request&) {
      HttpServer::Response small = HttpServer::Response::Html(page);
      small.keepAlive = keep;
      return small;
    });
  }
  int n = 0;
  double kept = 0, closed = 0;
  int keptConnections = 0;
  for (auto _ : state) {
    for (const bool keep : {true, false}) {
      browser_bench::LatencyRelay relay(browser.server().Port(), kRoundTrip, kBytesPerSecond);
      const std::string base = "http://127.0.0.1:" + std::to_string(relay.Port()) +
                               (keep ? "/kept-alive?" : "/closed?");
      double& total = keep ? kept : closed;
      for (int page = 0; page < 20; ++page) total += browser.Load(base + std::to_string(++n));
      browser.Settle();
      if (keep) keptConnections += relay.Connections();
    }
  }
  const double pages = 20.0 * static_cast<double>(state.iterations());
  state.counters["kept_alive_page_ms"] = kept / pages * 1e3;
  state.counters["closed_page_ms"] = closed / pages * 1e3;
  state.counters["ratio"] = kept / closed;
  state.counters["connections_kept_alive"] =
      static_cast<double>(keptConnections) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_KeepAlive)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
