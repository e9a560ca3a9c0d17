// What pages written to cost the most in style and table layout take to load through the kit's
// page (parse, style, layout, display list), one load each:
//  - tables nested in each other's cells, 13 to 40 deep (goal: in proportion to the cells);
//  - N rules of long descendant selectors over N elements (goal: 10,000 over 10,000 well under a
//    second), with the rightmost part of each rule its own class, one tag shared by every rule,
//    one class shared by every rule and half the elements, or (a few rules) a chain of one tag
//    that fails only at its left end;
// and, for comparison, the generated article of the page benchmark's kind (tables, lists, links).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "bench/support/quiet_page_host.h"
#include "platform/netfront/page/page.h"
#include "platform/netfront/page/tests/start_graphics.h"

namespace {

using nfkit::page::Page;
using nfkit::page::PageSettings;

using QuietHost = tessar::bench::QuietPageHost;

// Seconds from the page's bytes to its first layout, and the longest pass of the pump meanwhile.
struct LoadTime {
  double whole = 0;
  double longestPass = 0;
};

LoadTime LoadOnce(const std::string& html) {
  static bool started = nfkit::page::testing::StartGraphics(600, 800);
  (void)started;
  using Clock = std::chrono::steady_clock;
  QuietHost host;
  LoadTime time;
  const auto start = Clock::now();
  auto page = std::make_unique<Page>(&host, "http://bench.test/hostile.html", PageSettings());
  page->SetContentType("text/html", "utf-8");
  page->AppendDocument(html.data(), html.size());
  page->FinishDocument();
  for (;;) {
    const auto passStart = Clock::now();
    const bool more = page->Update(100);
    time.longestPass = std::max(time.longestPass,
                                std::chrono::duration<double>(Clock::now() - passStart).count());
    if (!more) break;
  }
  benchmark::DoNotOptimize(page->ContentHeight());
  time.whole = std::chrono::duration<double>(Clock::now() - start).count();
  return time;
}

void Report(benchmark::State& state, const std::string& html) {
  LoadTime sum;
  for (auto _ : state) {
    const LoadTime once = LoadOnce(html);
    sum.whole += once.whole;
    sum.longestPass = std::max(sum.longestPass, once.longestPass);
  }
  state.counters["load_ms"] = sum.whole / static_cast<double>(state.iterations()) * 1e3;
  state.counters["longest_pass_ms"] = sum.longestPass * 1e3;
  state.counters["page_KB"] = static_cast<double>(html.size()) / 1024;
}

// Tables `depth` deep, one in the only cell of the other, a word at the bottom.
std::string NestedTables(int depth) {
  std::string html = "<html><body>";
  for (int i = 0; i < depth; ++i) html += "<table><tr><td>";
  html += "deep";
  for (int i = 0; i < depth; ++i) html += "</td></tr></table>";
  return html + "</body></html>";
}

// Tables `depth` deep with two cells a level, one of them holding the next table, and widths of
// every kind on the way (pixels, percentages, a colspan).
std::string NestedTablesOfTwoCells(int depth) {
  std::string html = "<html><body>";
  for (int i = 0; i < depth; ++i) {
    html += (i % 2) ? "<table width='90%'><tr><td>words in a cell<td>"
                    : "<table border=1><tr><td colspan=2>head<tr><td width=40>a<td>";
  }
  html += "deep";
  for (int i = 0; i < depth; ++i) html += "</table>";
  return html + "</body></html>";
}

enum RuleShape {
  kOwnClass = 0,    // .a7 .b7 .c7 div.d7 span.e7: the rightmost class is the rule's own
  kSharedTag = 1,   // .a7 .b7 .c7 div span: every rule ends with the same tag
  kFailingLeft = 2,  // .x > div div div div div div span: matches all but the left end
  kSharedClass = 3   // div.a7 div.b7 ul.c7 li.d7 p.e7 span.f7 em.g7 .leaf: none matches
};

// `rules` rules of the shape over about `elements` elements, in nested groups.
std::string Rules(int rules, int elements, RuleShape shape) {
  std::string html = "<html><head><style>\n";
  for (int i = 0; i < rules; ++i) {
    const std::string n = std::to_string(i);
    switch (shape) {
      case kOwnClass:
        html += ".a" + n + " .b" + n + " .c" + n + " div.d" + n + " span.e" + n;
        break;
      case kSharedTag:
        html += ".a" + n + " .b" + n + " .c" + n + " div span";
        break;
      case kFailingLeft:
        html += ".x > div div div div div div span";
        break;
      case kSharedClass:
        html += "div.a" + n + " div.b" + n + " ul.c" + n + " li.d" + n + " p.e" + n + " span.f" + n +
                " em.g" + n + " .leaf";
        break;
    }
    html += " { color: #" + std::to_string(100 + i % 900) + " }\n";
  }
  html += "</style></head><body>\n";
  if (shape == kFailingLeft) {
    // Twenty divs above each span, and a .x above them whose child is no div: a matcher that
    // tries every way of picking six of the divs (38,760) before it looks further fails slowly.
    std::string open = "<div class=x><section>", close = "</section></div>";
    for (int d = 0; d < 20; ++d) open += "<div>", close += "</div>";
    for (int i = 0; i < elements / 23; ++i) {
      html += open + "<span>" + std::to_string(i) + "</span>" + close + "\n";
    }
  } else if (shape == kSharedClass) {
    for (int i = 0; i < elements / 4; ++i) {
      html += "<div class=box><p class=para><span class=leaf>word</span> <em class=leaf>x</em></p>"
              "</div>\n";
    }
  } else {
    for (int i = 0; i < elements / 5; ++i) {
      const std::string n = std::to_string(i);
      html += "<div class=a" + n + "><div class=b" + n + "><div class=c" + n + "><div class=d" +
              n + "><span class=e" + n + ">" + n + "</span></div></div></div></div>\n";
    }
  }
  return html + "</body></html>";
}

void BM_NestedTables(benchmark::State& state) {
  Report(state, NestedTables(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NestedTables)->Arg(13)->Arg(16)->Arg(20)->Arg(40)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NestedTablesOfTwoCells(benchmark::State& state) {
  Report(state, NestedTablesOfTwoCells(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_NestedTablesOfTwoCells)->Arg(10)->Arg(20)->Arg(40)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Rules(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Report(state, Rules(n, n, static_cast<RuleShape>(state.range(1))));
}
BENCHMARK(BM_Rules)
    ->ArgsProduct({{1000, 4000, 10000}, {kOwnClass, kSharedTag, kSharedClass}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A few rules of the one selector that fails at its left end, over many elements.
void BM_FailingLeftRules(benchmark::State& state) {
  Report(state, Rules(static_cast<int>(state.range(0)), 4000, kFailingLeft));
}
BENCHMARK(BM_FailingLeftRules)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
