// Small pages written to bring a browser engine down, one of each kind, loaded from a server on
// the loopback interface: spans and numbers past what a layout can hold, selectors and media
// rules nested thousands deep, tables nested in tables, a flood of selectors, sheets that import
// without end, and scripts that sort arrays with holes. Each is shown, and the page after it loads
// and is shown too. The sanitizer build runs them all.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/testing/http_server.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/testing/hostile_pages.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  text.reserve(piece.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string Titled(const std::string& head, const std::string& body) {
  return "<html><head><title>hostile</title>" + head + "</head><body>" + body +
         "<p>the end</p></body></html>";
}

// One of the benchmark's pages, given the title the test looks for.
std::string WithTitle(std::string html) {
  return html.insert(html.find("<html>") + 6, "<title>hostile</title>");
}

struct Hostile {
  const char* name;
  std::string html;
  // What the application hears of it, beside the load itself ("" for nothing more).
  const char* notice;
};

void PrintTo(const Hostile& hostile, std::ostream* out) { *out << hostile.name; }

std::vector<Hostile> HostilePages() {
  const std::string table = "<table border=1><tr><td>a</td><td>b</td></tr><tr><td ";
  return {
      {"colspan_zero", Titled("", table + "colspan=0>c</td></tr></table>"), ""},
      {"colspan_negative", Titled("", table + "colspan=-1000000000>c</td></tr></table>"), ""},
      {"colspan_not_a_number", Titled("", table + "colspan=.>c</td><td colspan>d</td></tr></table>"),
       ""},
      {"rowspan_zero_and_huge",
       Titled("", "<table><tbody><tr><td rowspan=0>a</td><td rowspan=2147483647>b</td></tr>"
                  "<tr><td>c</td></tr></tbody><tbody><tr><td>d</td></tr></tbody></table>"),
       ""},
      {"not_4000_deep",
       Titled("<style>" + Repeat(":not(", 4000) + "p" + Repeat(")", 4000) +
                  " { color: red } p { margin: 1px }</style>",
              "<p>text</p>"),
       ""},
      {"media_4000_deep",
       Titled("<style>" + Repeat("@media screen { ", 4000) + "p { color: red }" +
                  Repeat(" }", 4000) + "</style>",
              "<p>text</p>"),
       ""},
      {"media_query_parentheses_4000_deep",
       Titled("<style>@media " + Repeat("(", 4000) + "min-width: 1px" + Repeat(")", 4000) +
                  " { p { color: red } }</style>",
              "<p>text</p>"),
       ""},
      {"numbers_at_the_limits",
       Titled("<style>p { tab-size: 2147483647; text-indent: 2147483647px; margin: -2147483648px; "
              "border: 2147483647px solid } i { position: absolute; left: 2147483647px }</style>",
              "<ol start=2147483647><li>a<li>b</ol><img width=-1 height=2147483647>"
              "<input size=2147483647><textarea rows=2147483647 cols=2147483647></textarea>"
              "<select size=2147483647><option>o</select>"
              "<table cellpadding=2147483647 border=2147483647><tr><td>t</td></tr></table>"
              "<p>text<i>far</i></p>"),
       ""},
      {"character_references_past_every_code_point",
       Titled("", "<p>&#x209223372036854775807; &#99999999999999999999</p>"), ""},
      {"tables_20_deep", WithTitle(NestedTables(20)), ""},
      {"flex_rows_200_deep", WithTitle(NestedFlexRows(200)), ""},
      {"selector_flood", WithTitle(SelectorFlood(2000, 2000)), ""},
      {"sheets_that_import_two_more",
       "<html><head><title>hostile</title><link rel=stylesheet href=\"/import/\"></head>"
       "<body><p>shown without the rest</p></body></html>",
       "content error -600"},
      {"sorts_over_holes",
       Titled("", "<p id=out>sorting</p><script>"
                  "var a = Array(10).sort(); var b = [3, 2, 1]; b.length = 50; b.sort();"
                  "document.getElementById('out').firstChild.data = a.length + ' ' + b[0] + b[2];"
                  "</script>"),
       ""},
  };
}

class HostilePagesTest : public KitTest, public ::testing::WithParamInterface<Hostile> {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    server_.Route("/hostile", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(GetParam().html);
    });
    server_.Route("/import/", [](const HttpServer::Request& request) {
      return HttpServer::Response::Text(ImportFanSheet(request.path.substr(8), 20), "text/css");
    });
    server_.Route("/next", [](const HttpServer::Request&) {
      return HttpServer::Response::Html("<title>next</title><p>the next page</p>");
    });
  }

  HttpServer server_;
};

TEST_P(HostilePagesTest, ThePageIsShownAndTheNextLoadsAfterIt) {
  const Hostile& c = GetParam();
  Start();
  Load(server_.Url("/hostile"));
  ExpectLoadEndedLast();
  EXPECT_EQ(LastTitle(), "hostile");
  EXPECT_LT(Find("command 25 1"), journal_.size()) << "the page was never shown";
  EXPECT_GT(Pane()->contentHeight, 0);
  if (*c.notice != '\0') {
    EXPECT_EQ(CountStarting(c.notice), 1);
  } else {
    EXPECT_EQ(CountStarting("content error"), 0);
    EXPECT_EQ(CountStarting("error"), 0);
  }

  Load(server_.Url("/next"));
  ExpectLoadEndedLast();
  EXPECT_EQ(LastTitle(), "next");
  EXPECT_EQ(RootUrl(), server_.Url("/next"));
  EXPECT_GT(Pane()->contentHeight, 0);
}

INSTANTIATE_TEST_SUITE_P(OneOfEachKind, HostilePagesTest, ::testing::ValuesIn(HostilePages()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nfkit::testing
