// Real documentation that no one here wrote (Python's, from the python3-doc package, and Apache's
// manual from apache2-doc), served on the loopback interface and read as Java reads it: each page
// ready with its title, its screens readable (dark text on a light page, in the frame buffer), the
// largest shown under the default heap as far as it fits, and Python's top bar in one row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "browser/bridge/tests/browser_fixture.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfbridge::testing {
namespace {

constexpr const char* kDocs = "/usr/share/doc/python3/html";
constexpr const char* kApacheManual = "/usr/share/doc/apache2-doc/manual";
constexpr const char* kDash = "\xE2\x80\x94";  // the em dash of the titles

class RealPagesTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    ASSERT_TRUE(std::filesystem::is_directory(kDocs)) << kDocs << " is missing: install python3-doc";
    server_.ServeFolder("/py/", kDocs);
  }
  // The title of the page `name` in whichever release of the documentation is installed.
  static void ExpectDocTitle(const std::optional<std::string>& shown, const std::string& name) {
    ASSERT_TRUE(shown.has_value()) << "no title";
    const std::string& title = *shown;
    const std::string start = name + " " + kDash + " Python 3.";
    const std::string end = " documentation";
    EXPECT_TRUE(title.size() > start.size() + end.size() && title.rfind(start, 0) == 0 &&
                title.compare(title.size() - end.size(), end.size(), end) == 0)
        << title;
  }
  // The screen reads as a page: most of it light, and dark text on it. It is then sent to the
  // panel as Java does, which leaves a PNG of it in SCREENAWT_SNAPSHOT_DIR when that is set.
  void ExpectReadable(const std::string& which) {
    SCOPED_TRACE(which);
    EXPECT_EQ(Int("frameBufferFullUpdate", "()I"), 0);
    int64_t light = 0, dark = 0;
    for (int y = 0; y < 800; ++y) {
      for (int x = 0; x < 600; ++x) {
        const uint8_t grey = screenawt::testing::Pixel(x, y);
        light += grey >= 200;
        dark += grey < 100;
      }
    }
    EXPECT_GT(light, 600 * 800 * 7 / 10) << "not a light page";
    EXPECT_GT(dark, 600 * 800 / 200) << "no text to read";
  }
};

TEST_F(RealPagesTest, PagesAreReadyWithTheirTitlesAndReadableScreens) {
  struct Page {
    const char* path;
    const char* title;
  };
  const Page pages[] = {
      {"tutorial/index.html", "The Python Tutorial"},
      {"tutorial/introduction.html", "3. An Informal Introduction to Python"},
      {"library/functions.html", "Built-in Functions"},
      {"reference/datamodel.html", "3. Data model"},
  };
  ASSERT_TRUE(Start());
  for (const Page& page : pages) {
    SCOPED_TRACE(page.path);
    const std::string url = server_.Url(std::string("/py/") + page.path);
    const std::vector<JavaEvent> events = LoadPage(url);
    ASSERT_GE(IndexOf(events, kPageReady), 0) << Describe(events);
    EXPECT_EQ(Url(), url);
    ExpectDocTitle(Title(), page.title);
    ExpectReadable("first screen");
    ASSERT_TRUE(Bool("pageDown", "()Z"));
    ExpectReadable("second screen");
  }
}

// 706 KB of text is more than the default heap (8 MB) can lay out: the page is shown from its
// beginning, with "low memory" once and no error, and paged through like any other.
TEST_F(RealPagesTest, TheLargestPageIsShownUnderTheDefaultHeap) {
  ASSERT_TRUE(Start());
  const std::string url = server_.Url("/py/library/stdtypes.html");
  const std::vector<JavaEvent> events = LoadPage(url);
  SCOPED_TRACE(Describe(events));
  const std::vector<JavaEvent> low = OfType(events, 13);
  ASSERT_EQ(low.size(), 1u);
  EXPECT_EQ(low[0].text, "low memory");
  EXPECT_EQ(IndexOf(events, kError), -1);
  EXPECT_EQ(Url(), url);
  ExpectDocTitle(Title(), "Built-in Types");
  ExpectReadable("first screen");
  for (int screen = 2; screen <= 5; ++screen) {
    ASSERT_TRUE(Bool("pageDown", "()Z"));
    ExpectReadable("screen " + std::to_string(screen));
  }
  // The next page, which cannot be built beside this one, still gets its style sheets, even
  // those it asked for while this page held the heap.
  server_.ClearRequests();
  const std::vector<JavaEvent> next = LoadPage(server_.Url("/py/tutorial/introduction.html"));
  SCOPED_TRACE(Describe(next));
  ExpectDocTitle(Title(), "3. An Informal Introduction to Python");
  bool themeCame = false;
  for (const auto& request : server_.Requests()) {
    themeCame |= request.path == "/py/_static/pydoctheme.css";
  }
  EXPECT_TRUE(themeCame) << "the page's style sheet was never fetched";
  ExpectReadable("the next page");
}

// Longest run of marked pixels (anything not near white: text, outlines, boxes) in row `y`
// between `from` and `to`.
int LongestInkRun(int y, int from, int to) {
  int longest = 0, run = 0;
  for (int x = from; x < to; ++x) {
    run = screenawt::testing::Pixel(x, y) < 230 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

// Whether column `x` holds a dark pixel (text, not outlines) between rows `top` and `bottom`.
bool DarkColumn(int x, int top, int bottom) {
  for (int y = top; y < bottom; ++y) {
    if (screenawt::testing::Pixel(x, y) < 100) return true;
  }
  return false;
}

// Python's pages at this width carry a bar fixed at the top, 40 px high, whose items (the menu
// button, the version box and a search box as wide as the rest) sit in one row by flex. Laid out
// one below the other they ran down past the bar, and a white box with the search box's outline
// hid a word of the heading under it.
TEST_F(RealPagesTest, TheTopBarHoldsItsItemsInOneRowAboveAWholeHeading) {
  constexpr int kBar = 40;
  const char* pages[] = {"tutorial/index.html", "index.html"};
  ASSERT_TRUE(Start());
  for (const char* page : pages) {
    SCOPED_TRACE(page);
    const std::vector<JavaEvent> events = LoadPage(server_.Url(std::string("/py/") + page));
    ASSERT_GE(IndexOf(events, kPageReady), 0) << Describe(events);
    ExpectReadable("first screen");
    // The search box's top and bottom edges, each most of the screen wide, both in the bar, and
    // no other outline under it.
    std::vector<int> edges;
    for (int y = 0; y < 2 * kBar; ++y) {
      if (LongestInkRun(y, 0, 600) >= 300) edges.push_back(y);
    }
    EXPECT_TRUE(edges.size() == 2 && edges[1] < kBar)
        << "rows of outlines: " << ::testing::PrintToString(edges);
    // Under the bar, the heading from the page's left margin on with no hole wider than the
    // space between two words (about 12 px at its size).
    int first = 0;
    while (first < 600 && !DarkColumn(first, kBar, 2 * kBar)) ++first;
    EXPECT_LT(first, 30) << "the heading does not start at the left margin";
    int widest = 0, blank = 0;
    for (int x = first; x < 600; ++x) {
      if (DarkColumn(x, kBar, 2 * kBar)) {
        widest = std::max(widest, blank);  // blank columns with more of the heading after them
        blank = 0;
      } else {
        ++blank;
      }
    }
    EXPECT_LE(widest, 20) << "a part of the heading is covered";
  }
}

// The front pages of two manuals: Python's (its own title, no page name before it) and Apache's
// (another theme: a dark banner with the logo laid out by flex, a search form, tables of links).
TEST_F(RealPagesTest, FrontPagesOfTwoManualsAreReadable) {
  ASSERT_TRUE(std::filesystem::is_directory(kApacheManual))
      << kApacheManual << " is missing: install apache2-doc";
  server_.ServeFolder("/apache/", kApacheManual);
  struct Page {
    const char* path;
    const char* title_start;
  };
  const Page pages[] = {
      {"/py/index.html", "3."},
      {"/apache/en/index.html", "Apache HTTP Server Version 2.4"},
  };
  ASSERT_TRUE(Start());
  for (const Page& page : pages) {
    SCOPED_TRACE(page.path);
    const std::vector<JavaEvent> events = LoadPage(server_.Url(page.path));
    ASSERT_GE(IndexOf(events, kPageReady), 0) << Describe(events);
    const std::optional<std::string> title = Title();
    ASSERT_TRUE(title.has_value());
    EXPECT_EQ(title->rfind(page.title_start, 0), 0u) << *title;
    EXPECT_NE(title->find("Documentation"), std::string::npos) << *title;
    ExpectReadable("first screen");
  }
}

}  // namespace
}  // namespace nfbridge::testing
