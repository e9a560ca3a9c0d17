// Preferences as Java sets and reads them, each with what it does to the page: images gone,
// larger text, links drawn with their underline; the three link style sheets.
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

// The style sheet for each underline setting, and links drawn with a border of the thickness.
TEST_F(PreferencesTest, LinkStyle) {
  ServePage("/", "<body style='margin:0'><a href='/x' style='font-size:20px'>Link</a></body>");
  ASSERT_TRUE(Start());
  constexpr char kFocus[] = "a:focus {outline-color: white; background-color: transparent}";
  EXPECT_EQ(Set(12, 0), 0);
  EXPECT_EQ(StyleSheet(), kFocus);
  EXPECT_EQ(Set(12, 1), 0);
  EXPECT_EQ(StyleSheet(), std::string("a {text-decoration: underline !important;} ") + kFocus);
  EXPECT_EQ(Set(11, 2), 0);
  EXPECT_EQ(StyleSheet(),
            "a:focus {outline-color: white; background-color: transparent; border-bottom-width: 2 "
            "!important; }");
  EXPECT_EQ(Get(12), 0);
  EXPECT_EQ(Get(11), 2);

  // Rows under the link's text that are black from end to end: its underline or border.
  auto full_rows = [this] {
    Settle();
    Void("redrawScreen", "(IIII)V", 0, 0, 600, 800);
    int rows = 0;
    for (int y = 10; y < 40; ++y) {
      int dark = 0;
      for (int x = 0; x < 30; ++x) dark += Pixel(x, y) < 128 ? 1 : 0;
      rows += dark == 30 ? 1 : 0;
    }
    return rows;
  };
  LoadPage(server_.Url("/"));
  const int bordered = full_rows();
  EXPECT_EQ(Set(11, 0), 0);
  EXPECT_EQ(full_rows(), 1);  // the text's underline
  EXPECT_EQ(bordered, 2);     // the border of 2 pixels in place of the underline
  EXPECT_EQ(Set(12, 0), 0);
  EXPECT_EQ(full_rows(), 0);  // no line under the link at all
}

}  // namespace
}  // namespace nfbridge::testing
