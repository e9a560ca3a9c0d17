// Preferences as Java sets and reads them, each with what it does to the page: images gone,
// larger text, links (and only links) drawn with their underline; the three link style sheets.
#include <gtest/gtest.h>

#include <string>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/tests/browser_fixture.h"
#include "browser/bridge/tests/support/png_image.h"
#include "platform/netfront/include/app/nf_prefs.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfbridge::testing {
namespace {

using screenawt::testing::Pixel;
using tessar::testing::HttpServer;

class PreferencesTest : public BrowserTest {
 protected:
  int Get(int key) { return Int("getPreferences", "(I)I", key); }
  int Set(int key, int value) { return Int("setPreferences", "(II)I", key, value); }
  // The browser's default style sheet now.
  std::string StyleSheet() {
    TBrowserPrefSet set;
    TBrowserPrefSet_Initialize(&set, 0);
    TBrowser_GetPref(TBrowserLib_Browser(gNFBridge.lib), &set);
    std::string text = set.defaultStyleSheet != nullptr ? String_Lock(set.defaultStyleSheet) : "";
    TBrowserPrefSet_Finalize(&set);
    return text;
  }
  // Dark pixels of the frame buffer within the rows.
  static int DarkPixels(int top, int bottom) {
    int dark = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < 600; ++x) dark += Pixel(x, y) < 128 ? 1 : 0;
    }
    return dark;
  }
};

// Numbers set and read back, each key changing only its own value; values out of range change
// nothing; keys 12, 13 and unknown ones cannot be read; no browser, no preferences.
TEST_F(PreferencesTest, SetAndReadBack) {
  ServePage("/", BandPage("Page", 900, 0, 10));
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/"));
  EXPECT_EQ(Get(8), 30000);
  const struct {
    int key;
    int value;
    int result;
    int read;
  } kCases[] = {
      {4, 123456, 0, 123456}, {5, 7, 0, 7},         {6, 4096, 0, 4096},
      {7, 20000, 0, 20000},   {9, 22000, 0, 22000}, {10, 1, 0, 1},
      {10, 2, 0, 1},          {10, 0, 0, 0},        {2, 0, 0, 0},
      {2, 5, 0, 0},           {2, 1, 0, 1},         {11, -5, 0, 0},
      {11, 3, 0, 3},          {12, 1, 0, 0},        {13, 0, 0, 0},
      {99, 1, 0, 0},          {0, 1, 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("key " + std::to_string(c.key) + " value " + std::to_string(c.value));
    EXPECT_EQ(Set(c.key, c.value), c.result);
    EXPECT_EQ(Get(c.key), c.read);
  }
  EXPECT_EQ(Get(8), 30000);  // the connection time-out alone changed
  EXPECT_EQ(Get(4), 123456);

  ASSERT_EQ(Int("finalize_", "()I"), 0);
  EXPECT_EQ(Get(4), 0);
  EXPECT_EQ(Set(1, 0), 0);
}

// Images switched off vanish from the screen and come back.
TEST_F(PreferencesTest, ImagesOffAndOn) {
  server_.Route("/black.png", [](const HttpServer::Request&) {
    return HttpServer::Response::Text(GreyPng(100, 100, 0), "image/png");
  });
  ServePage("/", "<body style='margin:0'><img src='/black.png' width=100 height=100></body>");
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/"));
  EXPECT_EQ(Get(1), 1);
  EXPECT_EQ(Pixel(50, 50), kBlack);
  EXPECT_EQ(Set(1, 0), 1);
  EXPECT_EQ(Set(1, 0), 0);
  EXPECT_EQ(Set(1, 3), 0);
  EXPECT_EQ(Get(1), 0);
  Settle();
  Void("redrawScreen", "(IIII)V", 0, 0, 600, 800);
  EXPECT_NE(Pixel(50, 50), kBlack);
  EXPECT_EQ(Set(1, 1), 1);
  Settle();
  Void("redrawScreen", "(IIII)V", 0, 0, 600, 800);
  EXPECT_EQ(Pixel(50, 50), kBlack);
}

// With local files off a file: address is refused with an error; on again, it loads.
TEST_F(PreferencesTest, LocalFilesOff) {
  tessar::testing::TempDir files;
  const std::string page =
      "file://" + files.Write("page.html", "<title>Local</title><body>Here</body>");
  ASSERT_TRUE(Start());
  EXPECT_EQ(Set(10, 1), 0);
  std::vector<JavaEvent> events = LoadPage(page);
  EXPECT_EQ(OfType(events, kError).size(), 1u) << Describe(events);
  EXPECT_NE(Title(), "Local");
  EXPECT_EQ(Set(10, 0), 0);
  events = LoadPage(page);
  EXPECT_TRUE(OfType(events, kError).empty()) << Describe(events);
  EXPECT_EQ(Title(), "Local");
}

// The eight text size steps and the raw zoom: the step read back counts the steps below the zoom,
// and larger text covers more of the screen.
TEST_F(PreferencesTest, TextSize) {
  ServePage("/", "<body style='margin:0'><p>Text that grows with the zoom</p></body>");
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/"));
  const int normal = DarkPixels(0, 200);
  EXPECT_GT(normal, 0);
  EXPECT_EQ(Get(3), 3);
  EXPECT_EQ(Set(3, 3), 0);  // already 100
  EXPECT_EQ(Set(3, 0), 0);
  EXPECT_EQ(Set(3, 9), 0);
  EXPECT_EQ(Set(3, 5), 1);  // 200
  EXPECT_EQ(Get(3), 5);
  Settle();
  Void("redrawScreen", "(IIII)V", 0, 0, 600, 800);
  EXPECT_GT(DarkPixels(0, 200), normal * 2);
  EXPECT_EQ(Set(13, 120), 1);
  EXPECT_EQ(Get(3), 4);
  EXPECT_EQ(Set(13, 120), 0);
  EXPECT_EQ(Set(13, 400), 1);
  EXPECT_EQ(Get(3), 9);
}

// The style sheet for each underline setting: links drawn with their underline or a border of the
// thickness, and an `a` that is no link drawn as the text around it under every setting: a
// heading's `<a id/>` (which the parser leaves open around the heading, as in debian-reference),
// a paragraph inside `<a name>`, and one of those in a light grey that the link colour would
// turn black.
TEST_F(PreferencesTest, LinkStyleIsForLinksOnly) {
  ServePage("/",
            "<body style='margin:0;font-size:20px'>"
            "<div style='position:absolute;top:0'><a href='/x'>Link</a></div>"
            "<h2 style='position:absolute;top:50px;margin:0;font-size:20px'><a id='s1'/>Title</h2>"
            "<p style='position:absolute;top:100px;margin:0'><a name='p1'>Named</a></p>"
            "<p style='position:absolute;top:150px;margin:0;color:#b0b0b0'>"
            "<a name='p2'>Grey words</a></p></body>");
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/"));
  // Rows of the band from `top` that are black from end to end under the text's start: an
  // underline or a border.
  auto full_rows = [](int top) {
    int rows = 0;
    for (int y = top; y < top + 40; ++y) {
      int dark = 0;
      for (int x = 0; x < 30; ++x) dark += Pixel(x, y) < 128 ? 1 : 0;
      rows += dark == 30 ? 1 : 0;
    }
    return rows;
  };
  constexpr char kFocus[] =
      "a[href]:focus, area[href]:focus {outline-color: white; background-color: transparent}";
  const std::string kUnderline =
      std::string("a[href], area[href] {text-decoration: underline !important;} ") + kFocus;
  const struct {
    int key, value;
    std::string sheet;
    int linkRows;
  } kSettings[] = {
      {11, 2,
       "a[href]:focus, area[href]:focus {outline-color: white; background-color: transparent; "
       "border-bottom-width: 2 !important; }",
       2},                        // a border of 2 pixels in place of the underline
      {11, 0, kUnderline, 1},     // the text's underline
      {12, 0, kFocus, 0},         // no line under the link at all
      {12, 1, kUnderline, 1},
  };
  for (const auto& s : kSettings) {
    SCOPED_TRACE("key " + std::to_string(s.key) + " value " + std::to_string(s.value));
    EXPECT_EQ(Set(s.key, s.value), 0);
    EXPECT_EQ(StyleSheet(), s.sheet);
    Settle();
    Void("redrawScreen", "(IIII)V", 0, 0, 600, 800);
    EXPECT_GT(DarkPixels(0, 40), 50) << "the link in black";
    EXPECT_EQ(full_rows(0), s.linkRows);
    EXPECT_GT(DarkPixels(50, 90), 50) << "the heading";
    EXPECT_EQ(full_rows(50), 0) << "the heading";
    EXPECT_GT(DarkPixels(100, 140), 50) << "the named paragraph";
    EXPECT_EQ(full_rows(100), 0) << "the named paragraph";
    EXPECT_EQ(DarkPixels(150, 190), 0) << "grey words stay grey";
  }
  EXPECT_EQ(Get(12), 0);
  EXPECT_EQ(Get(11), 0);
}

}  // namespace
}  // namespace nfbridge::testing
