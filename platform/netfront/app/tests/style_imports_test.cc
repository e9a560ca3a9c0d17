// Style sheets that import more: a page is shown after a bounded number of fetches however its
// sheets import one another (a deep chain, a tree that doubles at each level, a loop), and the
// application hears that a sheet was left out as it hears of any resource the page refused.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>

#include "common/testing/http_server.h"
#include "platform/netfront/app/tests/kit_test_support.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

struct Imports {
  const char* name;
  int fan;          // sheets each sheet imports (0: a.css and b.css import each other)
  int depth;        // levels of sheets below the one the page links
  int fetched;      // sheets the kit fetches
  bool refused;     // the application hears that a sheet was left out
  int refusedLevel; // the level of that sheet, when it is known (-1: whichever came first)
};

void PrintTo(const Imports& imports, std::ostream* out) { *out << imports.name; }

class StyleImportsTest : public KitTest, public ::testing::WithParamInterface<Imports> {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    server_.Route("/page", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<html><head><title>Styled</title><link rel=stylesheet href='/css/s.css'></head>"
          "<body style='margin:0'><div class=box></div></body></html>");
    });
    // /css/s.css imports /css/s0.css and /css/s1.css, and so on down to `depth` levels below.
    // Past a thousand sheets the server has no more, so that a kit without a bound ends too.
    server_.Route("/css/", [this](const HttpServer::Request& request) {
      if (++served_ > 1000) return HttpServer::Response::Text("", "text/css");
      const Imports& c = GetParam();
      std::string sheet = ".box { width: 60px; height: 40px; background: #000 }\n";
      const std::string stem = request.path.substr(0, request.path.size() - 4);  // no ".css"
      if (c.fan == 0) {
        sheet += request.path == "/css/s.css" ? "@import 'a.css';"
                 : request.path == "/css/a.css" ? "@import url(b.css);"
                                                 : "@import url(\"a.css\");";
      } else if (static_cast<int>(stem.size() - 6) < c.depth) {  // "/css/s" and one digit a level
        for (int i = 0; i < c.fan; ++i) {
          sheet += "@import url(" + stem.substr(5) + std::to_string(i) + ".css);\n";
        }
      }
      return HttpServer::Response::Text(sheet, "text/css");
    });
  }

  int SheetsFetched() {
    int sheets = 0;
    for (const HttpServer::Request& request : server_.Requests()) {
      sheets += request.path.rfind("/css/", 0) == 0;
    }
    return sheets;
  }

  HttpServer server_;
  std::atomic<int> served_{0};
};

TEST_P(StyleImportsTest, ThePageIsShownAfterABoundedNumberOfSheets) {
  const Imports& c = GetParam();
  Start();
  Load(server_.Url("/page"));
  ExpectLoadEndedLast();
  EXPECT_EQ(LastTitle(), "Styled");
  EXPECT_LT(Find("command 25 1"), journal_.size()) << "the page was never shown";
  EXPECT_EQ(SheetsFetched(), c.fetched);
  // Styled by the sheets that came.
  EXPECT_EQ(DarkPixels(TRect{0, 0, 60, 40}), 60 * 40);
  // One notice of a refused sheet, however many were: as a resource the page took too much of.
  const std::string refusal = "content error -600 1 " + server_.Url("/css/s");
  EXPECT_EQ(CountStarting(refusal), c.refused ? 1 : 0) << ::testing::PrintToString(journal_);
  EXPECT_EQ(CountStarting("content error"), c.refused ? 1 : 0);
  if (c.refusedLevel >= 0) {
    EXPECT_LT(Find(refusal + std::string(static_cast<size_t>(c.refusedLevel), '0') + ".css"),
              journal_.size());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, StyleImportsTest,
    ::testing::Values(
        // Sixteen levels of imports below the sheet the page links, no more.
        Imports{"Chain", 1, 20, 17, true, 17},
        // Sheets that each import two, twenty deep: the first 256 the kit comes to.
        Imports{"Doubling", 2, 20, 256, true, -1},
        // Each sheet of a loop once.
        Imports{"Loop", 0, 0, 3, false, -1}),
    [](const ::testing::TestParamInfo<Imports>& info) { return info.param.name; });

}  // namespace
}  // namespace nfkit::testing
