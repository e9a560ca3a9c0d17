// A page of 20 images, each a 1 MB gzip body that would inflate to 1 GB of zeros, loaded through
// the bridge's own operations (what gotoURL and progress() run) against a loopback server:
//  - seconds from gotoURL to page-ready (goal: under 2 s);
//  - resident memory growth over the load (goal: under 50 MB);
//  - the longest single pass of the pump meanwhile (no goal of its own here: the script budget
//    plus 50 ms is the goal for hostile pages in general).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/support/bench_browser.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/http_settings.h"
#include "browser/bridge/message_pump.h"
#include "browser/bridge/navigation.h"
#include "browser/bridge/startup.h"
#include "common/testing/http_server.h"
#include "platform/netfront/net/tests/gzip_bomb.h"

namespace {

using Clock = std::chrono::steady_clock;
using tessar::testing::HttpServer;

constexpr int kImages = 20;
constexpr uint64_t kInflated = uint64_t{1} << 30;

class Browser {
 public:
  Browser() : bomb_(nfkit::testing::GzipBomb("", '\0', kInflated)) {
    std::string page = "<!DOCTYPE html><html><head><title>Images</title></head><body><p>Twenty";
    for (int i = 0; i < kImages; ++i) {
      page += "<img src=\"/image" + std::to_string(i) + ".png\" width=\"100\" height=\"100\">";
    }
    page += "</body></html>";
    server_.Route("/page", [page](const HttpServer::Request&) {
      return HttpServer::Response::Html(page);
    });
    const std::string& bomb = bomb_;
    server_.Route("/", [&bomb](const HttpServer::Request&) {
      return HttpServer::Response::Gzipped(bomb, "image/png");
    });
    NF_SetDirectory(4, preferences_.folder());
    if (NF_Initialize() != NF_INIT_OK) abort();
  }
  ~Browser() { NF_Finalize(); }

  size_t BombBytes() const { return bomb_.size(); }
  // Requests for the images so far.
  int ImageRequests() const {
    int count = 0;
    for (const HttpServer::Request& request : server_.Requests()) {
      count += request.path.rfind("/image", 0) == 0;
    }
    return count;
  }
  std::string Url(const std::string& path) const { return server_.Url(path); }

  struct Load {
    double seconds = 0;
    double longestPassMs = 0;
    bool ready = false;
  };
  // gotoURL, then the pump until page-ready after the end of loading (or `limit` has gone).
  static Load Run(const std::string& url, std::chrono::seconds limit) {
    Load load;
    const auto start = Clock::now();
    NF_SetLocation(url.c_str());
    for (bool loaded = false; Clock::now() - start < limit && !load.ready;) {
      const auto before = Clock::now();
      NF_WaveMessagePump(0);
      load.longestPassMs = std::max(
          load.longestPassMs,
          std::chrono::duration<double, std::milli>(Clock::now() - before).count());
      int32_t type, a, b;
      TString* text = nullptr;
      while (NF_GetEvent(&type, &a, &b, &text)) {
        String_Delete(text);
        if (type == 11 && a == 0) loaded = true;
        if (type == 9 && loaded) load.ready = true;
      }
    }
    load.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return load;
  }

 private:
  std::string bomb_;
  HttpServer server_;
  tessar::bench::BrowserPreferences preferences_{"inflation-bench"};
};

void BM_TwentyInflationBombs(benchmark::State& state) {
  static Browser browser;
  Browser::Run("about:blank", std::chrono::seconds(10));
  for (auto _ : state) {
    const long before = tessar::bench::ResidentKiB();
    const Browser::Load load = Browser::Run(browser.Url("/page"), std::chrono::seconds(120));
    state.SetIterationTime(load.seconds);
    state.counters["page_ready_s"] = load.seconds;
    state.counters["ready"] = load.ready ? 1 : 0;
    state.counters["longest_pass_ms"] = load.longestPassMs;
    state.counters["rss_growth_mb"] = static_cast<double>(tessar::bench::ResidentKiB() - before) / 1024.0;
    state.counters["gzip_mb_each"] = static_cast<double>(browser.BombBytes()) / 1048576.0;
    state.counters["image_requests"] = browser.ImageRequests();
    Browser::Run("about:blank", std::chrono::seconds(10));
  }
}
BENCHMARK(BM_TwentyInflationBombs)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
