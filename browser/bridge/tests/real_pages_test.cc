// Real documentation that no one here wrote (Python's, from the python3-doc package), served on
// the loopback interface and read as Java reads it: each page ready with its title, its screens
// readable (dark text on a light page, in the frame buffer), the largest shown under the default
// heap as far as it fits.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "browser/bridge/tests/browser_fixture.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfbridge::testing {
namespace {

constexpr const char* kDocs = "/usr/share/doc/python3/html";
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
  // The screen reads as a page: most of it light, and dark text on it.
  static void ExpectReadable(const std::string& which) {
    SCOPED_TRACE(which);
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

}  // namespace
}  // namespace nfbridge::testing
