// What a page of the browser kit costs on a 600 x 800 screen, for a generated article of about
// 200 KB (headings, paragraphs with links, tables, lists, forms):
//  - loading it from its bytes to its first layout (parse, layout, display list, records);
//  - laying it out again at another width;
//  - replaying the display list for the whole screen (goal: well under 1 ms) and for a small area;
// and how much the page holds: what it reserves on the kit's heap beside what malloc gives it.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdio.h>

#include <string>

#include "bench/support/quiet_page_host.h"
#include "platform/netfront/base/heap.h"
#include "platform/netfront/page/page.h"
#include "platform/netfront/page/tests/start_graphics.h"

namespace {

using nfkit::page::Page;
using nfkit::page::PageSettings;

using QuietHost = tessar::bench::QuietPageHost;

void StartGraphics() {
  // A function-local static runs the start once for the whole process, whichever benchmark calls
  // first.
  static bool started = nfkit::page::testing::StartGraphics(600, 800);
  (void)started;
}

const std::string& Article() {
  static const std::string page = [] {
    std::string s = "<html><head><title>An article</title></head><body>\n";
    const char* words[] = {"library", "reader", "device", "page", "screen", "grey", "layout",
                           "paragraph", "network", "book", "chapter", "the", "and", "of", "with",
                           "a", "to", "in", "for", "is"};
    // A fixed seed and this linear congruential step give the same word sequence, and so the same
    // article, on every run; the bits from 16 up pick one of the 20 words.
    unsigned seed = 7;
    auto word = [&] {
      seed = seed * 1103515245 + 12345;
      return std::string(words[(seed >> 16) % 20]);
    };
    // Sections are added until the text reaches 200 KiB (204,800 bytes), so the last section
    // carries it a little past that.
    for (int n = 0; s.size() < 200 * 1024; ++n) {
      s += "<h2>Section " + std::to_string(n) + "</h2>\n<p>";
      // Of the 120 words, positions 5, 22, 39, 56, 73, 90 and 107 become two-word links and 9, 32,
      // 55, 78 and 101 become bold, so each paragraph has 7 links and 5 bold words.
      for (int w = 0; w < 120; ++w) {
        if (w % 17 == 5) s += "<a href=\"p" + std::to_string(n) + "_" + std::to_string(w) + ".html\">" + word() + " " + word() + "</a> ";
        else if (w % 23 == 9) s += "<b>" + word() + "</b> ";
        else s += word() + " ";
      }
      s += "</p>\n";
      // Sections 0, 3, 6 and so on get a five-row table; sections 1, 5, 9 get a list; sections 2,
      // 7, 12 get a form.
      if (n % 3 == 0) {
        s += "<table border=1 cellpadding=3 width=\"100%\">\n";
        for (int r = 0; r < 5; ++r) {
          s += "<tr><td>" + word() + " " + word() + "</td><td><a href=t.html>" + word() +
               "</a></td><td align=right>" + std::to_string(r * 37 + n) + "</td></tr>\n";
        }
        s += "</table>\n";
      }
      if (n % 4 == 1) s += "<ul><li>" + word() + " item</li><li>" + word() + " item</li></ul>\n";
      if (n % 5 == 2) s += "<form><input name=q value=" + word() + "> <select name=s><option>one<option>two</select> <input type=submit value=Go></form>\n";
    }
    return s + "</body></html>\n";
  }();
  return page;
}

std::unique_ptr<Page> Load(QuietHost* host, PageSettings settings = PageSettings()) {
  auto page = std::make_unique<Page>(host, "http://bench.test/article.html", settings);
  page->SetContentType("text/html", "utf-8");
  page->AppendDocument(Article().data(), Article().size());
  page->FinishDocument();
  // Update is called until it returns false, so the page that comes back has finished the work the
  // page queued.
  while (page->Update(1000)) {
  }
  return page;
}

void BM_LoadArticle(benchmark::State& state) {
  StartGraphics();
  QuietHost host;
  for (auto _ : state) {
    auto page = Load(&host);
    benchmark::DoNotOptimize(page->ContentHeight());
  }
  // Memory is measured around one extra load after the timed loop, and that page stays alive while
  // the counters are read, so the difference holds only its own allocations.
  const size_t before = mallinfo2().uordblks;
  const int64_t reservedBefore = nfkit::Heap::Kit().InUse();
  auto page = Load(&host);
  state.counters["KB_malloc"] = static_cast<double>(mallinfo2().uordblks - before) / 1024;
  state.counters["KB_accounted"] = static_cast<double>(nfkit::Heap::Kit().InUse() - reservedBefore) / 1024;
  state.counters["items"] = static_cast<double>(page->DisplayItems().size());
  state.counters["targets"] = static_cast<double>(page->Targets().size());
  state.counters["height"] = page->ContentHeight();
}
BENCHMARK(BM_LoadArticle)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Relayout(benchmark::State& state) {
  StartGraphics();
  QuietHost host;
  auto page = Load(&host);
  PageSettings settings;
  int width = 0;
  for (auto _ : state) {
    // width starts at 0, so the widths go 580, 600, 580 and so on; every pass asks for a width
    // other than the one just laid out.
    settings.viewportWidth = width++ % 2 ? 600 : 580;
    page->SetSettings(settings);
    while (page->Update(1000)) {
    }
  }
}
BENCHMARK(BM_Relayout)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ReplayScreen(benchmark::State& state) {
  StartGraphics();
  QuietHost host;
  auto page = Load(&host);
  // The argument is a percentage of the scroll range: with a content height of 20,800, Arg(50)
  // scrolls to 50 * 20,000 / 100 = 10,000.
  const int32_t scroll = static_cast<int32_t>(state.range(0)) * (page->ContentHeight() - 800) / 100;
  for (auto _ : state) page->Paint(TRect{0, 0, 600, 800}, 0, 0, 0, scroll);
}
BENCHMARK(BM_ReplayScreen)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_ReplayArea(benchmark::State& state) {
  StartGraphics();
  QuietHost host;
  auto page = Load(&host);
  // Half the content height, so the small area is painted from the middle of the page.
  const int32_t scroll = page->ContentHeight() / 2;
  for (auto _ : state) page->Paint(TRect{200, 300, 170, 24}, 0, 0, 0, scroll);
}
BENCHMARK(BM_ReplayArea)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
