// How a window shows its pages, seen on the screen: the text size, images switched off and on,
// the browser's style of links, fitting into the pane, fitted tables, the simple view, and the
// page laid out again as a load of its own.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/testing/http_server.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/include/app/nf_page.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

// Each test serves small pages from a loopback HttpServer, loads them in the fixture's window and
// measures the screen with DarkPixels, DarkRows and LineRows. Every page sets a margin of 0, so
// its content starts at pixel (0,0) and the rectangles the tests check line up with it.
class ViewTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    Page("/text", "<body style='margin:0'><p style='margin:0'>Zoomed text</p></body>");
    Page("/image", "<body style='margin:0'><img src='/black.png' width='100' height='60'></body>");
    Page("/link",
         "<body style='margin:0'><a href='/text' style='text-decoration:none;color:#c0c0c0'>"
         "A link of some length</a></body>");
    Page("/black-link",
         "<style>a { text-decoration: none; color: black }</style><body style='margin:0'>"
         "<a href='/text'>A link of some length</a></body>");
    Page("/wide", "<body style='margin:0'><img src='/black.png' width='1000' height='60'></body>");
    Page("/table",
         "<body style='margin:0'><table width='1000' cellspacing='0'><tr><td>one cell</td>"
         "<td>another cell</td></tr></table></body>");
    Page("/columns",
         "<body style='margin:0'><table width='600' cellspacing='0' cellpadding='0'><tr>"
         "<td width='300'><div style='height:50px;background:black'></div></td>"
         "<td width='300'><div style='height:50px;background:black'></div></td></tr></table>"
         "</body>");
    // The image is 20 by 20 pixels, drawn at the size each img tag gives. The tests expect every
    // pixel of that drawn rectangle to count as dark, for example 100 by 60 gives 6000.
    server_.Route("/black.png", [](const HttpServer::Request&) {
      HttpServer::Response response;
      response.headers = {{"Content-Type", "image/png"}};
      response.body = GreyPng(20, 20, 0);
      return response;
    });
  }

  // The lambda keeps its own copy of html, so the route still works after the caller's string is
  // gone.
  void Page(const std::string& path, const std::string& html) {
    server_.Route(path,
                  [html](const HttpServer::Request&) { return HttpServer::Response::Html(html); });
  }
  void LoadPage(const std::string& path) { Load(server_.Url(path)); }

  // The number of screen rows in `area` with a dark pixel.
  static int32_t DarkRows(const TRect& area) {
    // Counting rows rather than pixels measures the text's height whatever its width. For example,
    // text covering 12 rows at zoom 100 should cover about 24 rows at zoom 200.
    int32_t rows = 0;
    for (int32_t y = area.y; y < area.y + area.height; ++y)
      rows += DarkPixels(TRect{area.x, y, area.width, 1}) > 0;
    return rows;
  }
  // The number of rows in `area` holding a dark run of at least `run` pixels: lines, not glyphs.
  static int32_t LineRows(const TRect& area, int32_t run) {
    int32_t rows = 0;
    for (int32_t y = area.y; y < area.y + area.height; ++y) {
      int32_t length = 0, longest = 0;
      for (int32_t x = area.x; x < area.x + area.width; ++x) {
        // A pixel of 128 or brighter breaks the run. So with run 60, an underline 60 pixels long
        // counts, but glyphs whose dark runs are shorter do not.
        length = screenawt::testing::Pixel(x, y) < 128 ? length + 1 : 0;
        longest = std::max(longest, length);
      }
      rows += longest >= run;
    }
    return rows;
  }
  int32_t ImageRequests() {
    int32_t count = 0;
    for (const HttpServer::Request& request : server_.Requests())
      count += request.path == "/black.png";
    return count;
  }
  // Sets the images preference on the fixture's window only, then settles so the screen shows the
  // result.
  void SetImages(int32_t disables) {
    TBrowserPrefSet set;
    TBrowserPrefSet_Initialize(&set, 0);
    set.imageDisables = disables;
    set.isSet = TPREF_BIT(TPREF_IMAGE_DISABLES);
    // A fatal assertion inside this helper ends only the helper, not the test that called it.
    ASSERT_EQ(TBrowserLib_SetPref(lib_, window_, &set, 1), NF_OK);
    TBrowserPrefSet_Finalize(&set);
    Settle();
  }
  // Returns nullptr for an id the browser does not know, as the last test shows.
  TBrowserWindowView* View() { return TBrowser_WindowView(browser_, window_); }

  HttpServer server_;
};

TEST_F(ViewTest, TheFontZoomLaysTheTextOutAgainLargerOrSmaller) {
  Start();
  // The zoom starts at 100.
  EXPECT_EQ(TBrowserLib_WindowFontZoom(lib_, window_), 100);
  LoadPage("/text");
  const TRect top{0, 0, kWidth, 120};
  const int32_t normal = DarkRows(top);
  ASSERT_GT(normal, 5);
  struct Case {
    int32_t zoom;
    double low, high;  // the text's height against the normal one
  };
  // Each case gives the allowed range of height against normal. For example, with normal = 12
  // rows, zoom 200 must give 19.2 to 28.8 rows. The last case, back at 100, must give exactly the
  // normal height.
  for (const Case& c : {Case{200, 1.6, 2.4}, Case{50, 0.3, 0.7}, Case{100, 1.0, 1.0}}) {
    ASSERT_EQ(TBrowserLib_WindowSetFontZoom(lib_, window_, c.zoom, 1), NF_OK);
    Settle();
    EXPECT_EQ(TBrowserLib_WindowFontZoom(lib_, window_), c.zoom);
    const int32_t height = DarkRows(top);
    EXPECT_GE(height, normal * c.low) << c.zoom;
    EXPECT_LE(height, normal * c.high) << c.zoom;
  }
  // A zoom of 0 and an unknown window are both refused. After these failed calls the zoom still
  // reads 100, and an unknown window reads 0.
  EXPECT_EQ(TBrowserLib_WindowSetFontZoom(lib_, window_, 0, 1), NF_E_FAILED);
  EXPECT_EQ(TBrowserLib_WindowSetFontZoom(lib_, window_ + 1000, 150, 1), NF_E_FAILED);
  EXPECT_EQ(TBrowserLib_WindowFontZoom(lib_, window_), 100);
  EXPECT_EQ(TBrowserLib_WindowFontZoom(lib_, window_ + 1000), 0);
}

TEST_F(ViewTest, ImagesSwitchedOffGoFromThePageAndComeBackWhenSwitchedOn) {
  Start();
  LoadPage("/image");
  const TRect image{0, 0, 100, 60};
  ASSERT_EQ(DarkPixels(image), 100 * 60);
  ASSERT_EQ(ImageRequests(), 1);

  SetImages(7);
  // With imageDisables 7, the image's pixels are gone from the screen at once, without a reload.
  EXPECT_EQ(DarkPixels(image), 0);
  // Nothing shown waits for an image.
  for (int32_t i = 0; i < Pane()->displayItemCount; ++i) {
    EXPECT_EQ(Pane()->displayItems[i].image, nullptr) << i;
  }
  TBrowserPrefSet set;
  ASSERT_EQ(TBrowserLib_GetPref(lib_, window_, &set), NF_OK);
  EXPECT_EQ(set.imageDisables, 7);
  TBrowserPrefSet_Finalize(&set);
  // A page loaded now does not even ask for its images.
  LoadPage("/image");
  EXPECT_EQ(DarkPixels(image), 0);
  // The reload sent no request for the image, so the count stays at 1.
  EXPECT_EQ(ImageRequests(), 1);

  SetImages(0);
  // Switching images back on shows the image again without loading the page anew.
  EXPECT_EQ(DarkPixels(image), 100 * 60);
}

TEST_F(ViewTest, TheWindowsPreferencesReadBackWithTheBrowsersForTheRest) {
  Start();
  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  set.isSet = TPREF_BIT(TPREF_HISTORY_LENGTH) | TPREF_BIT(TPREF_TIMEOUTS) |
              TPREF_BIT(TPREF_CACHE_LIMITS) | TPREF_BIT(TPREF_COOKIE_TOTAL) |
              TPREF_BIT(TPREF_LOCAL_FILES_OFF) | TPREF_BIT(TPREF_SCRIPT_ENGINE) |
              TPREF_BIT(TPREF_SCRIPT_DISABLES);
  set.historyLength = 7;
  set.connectTimeout = 20000;
  set.requestTimeout = 21000;
  set.responseTimeout = 22000;
  set.cacheSize = set.cacheSize2 = 4096;
  set.cookieTotal = 1000;
  set.localFilesOff = 1;
  set.scriptEngine = 0;
  set.scriptDisables = TPREF_SCRIPTS_OFF;
  ASSERT_EQ(TBrowserLib_SetPref(lib_, window_, &set, 0), NF_OK);
  TBrowserPrefSet_Finalize(&set);

  ASSERT_EQ(TBrowserLib_GetPref(lib_, window_, &set), NF_OK);
  EXPECT_EQ(set.historyLength, 7);
  EXPECT_EQ(set.connectTimeout, 20000);
  EXPECT_EQ(set.requestTimeout, 21000);
  EXPECT_EQ(set.responseTimeout, 22000);
  EXPECT_EQ(set.cacheSize, 4096);
  // cookieTotal reads back as given; the cache limits are checked against the browser's values
  // further down.
  EXPECT_EQ(set.cookieTotal, 1000);
  EXPECT_EQ(set.localFilesOff, 1);
  EXPECT_EQ(set.scriptEngine, 0);
  EXPECT_EQ(set.scriptDisables, TPREF_SCRIPTS_OFF);
  EXPECT_EQ(set.imageDisables, 0);
  EXPECT_EQ(set.cacheEntries, 500) << "only the sizes were given";
  TBrowserPrefSet_Finalize(&set);

  // One time-out alone leaves the other two.
  TBrowserPrefSet_Initialize(&set, 0);
  set.isSet = TPREF_BIT(TPREF_TIMEOUTS);
  set.connectTimeout = 25000;
  ASSERT_EQ(TBrowserLib_SetPref(lib_, window_, &set, 0), NF_OK);
  // The same set is reused for the read-back; GetPref fills it again before the fields are
  // compared.
  ASSERT_EQ(TBrowserLib_GetPref(lib_, window_, &set), NF_OK);
  EXPECT_EQ(set.connectTimeout, 25000);
  EXPECT_EQ(set.requestTimeout, 21000);
  EXPECT_EQ(set.responseTimeout, 22000);
  TBrowserPrefSet_Finalize(&set);
  // The window's own values stay the window's.
  ASSERT_EQ(TBrowser_GetPref(browser_, &set), NF_OK);
  // The window's history length of 7 did not reach the browser, which still has 50. The cache size
  // of 4096, by contrast, reads the same from the browser.
  EXPECT_EQ(set.historyLength, 50);
  EXPECT_EQ(set.cacheSize, 4096);
  TBrowserPrefSet_Finalize(&set);
  // An unknown window id is refused, and no preferences are read.
  EXPECT_EQ(TBrowserLib_GetPref(lib_, window_ + 1000, &set), NF_E_FAILED);
}

TEST_F(ViewTest, ScriptsRunOnlyWithTheEngineOnAndTheWindowNotSwitchingThemOff) {
  Start();
  app::Window* window = app::FindWindow(lib_, window_);
  ASSERT_NE(window, nullptr);
  struct Case {
    int32_t engine, disables;
    bool enabled;
  };
  // Scripts run only with the engine on and no disable flag. The last case repeats the first, to
  // show they come back once both are restored.
  for (const Case& c : {Case{1, 0, true}, Case{0, 0, false}, Case{1, TPREF_SCRIPTS_OFF, false},
                        Case{0, TPREF_SCRIPTS_OFF, false}, Case{1, 0, true}}) {
    TBrowserPrefSet set;
    TBrowserPrefSet_Initialize(&set, 0);
    set.isSet = TPREF_BIT(TPREF_SCRIPT_ENGINE) | TPREF_BIT(TPREF_SCRIPT_DISABLES);
    set.scriptEngine = c.engine;
    set.scriptDisables = c.disables;
    ASSERT_EQ(TBrowserLib_SetPref(lib_, window_, &set, 0), NF_OK);
    // ScriptsEnabled reads the app::Window record directly, not the preference set.
    EXPECT_EQ(app::ScriptsEnabled(*window), c.enabled) << c.engine << " " << c.disables;
  }
}

// What the default-style procedure of the test saw, and what it adds to links.
struct StyleProbe {
  // The members are static because Proc is stored as a plain function pointer in defaultStyleProc
  // and cannot carry state of its own.
  static inline std::set<int32_t> numbers;
  static inline std::vector<int32_t> anchors;  // the whole information of each `a`, in order
  static inline int32_t calls = 0;
  static inline int32_t thickness = 3;
  static int32_t Proc(TPageMaker* maker, int32_t value, TElement element, TElementStyle* style) {
    ++calls;
    const int32_t info = TOutlineItem_GetHTMLElementInfoX(element, 0);
    // The low 16 bits of the element information are the element number; anchors keeps the whole
    // value, flags included.
    const int32_t number = info & 0xffff;
    numbers.insert(number);
    if (number == THTML_ELEMENT_A) anchors.push_back(info);
    if (number != THTML_ELEMENT_A)
      return THTMLPageMaker_CallDefaultStyleProc(maker, value, element, style);
    // For an `a`, the colour and the bottom border colour are set to opaque black.
    ElementStyle_Init_AddEnumOrColor(style, TSTYLE_BORDER_BOTTOM_COLOR, 0, TSTYLE_VALUE,
                                     0xff000000);
    ElementStyle_Init_AddEnumOrColor(style, TSTYLE_COLOR, 0, TSTYLE_VALUE, 0xff000000);
    if (thickness > 0) {
      // When thickness is above 0, entries 11, 12 and 14 get TSTYLE_NONE, 13 gets TSTYLE_SOLID and
      // 17 gets the thickness. The test reads the result as that many 60-pixel rows under the
      // link.
      for (int32_t side : {11, 12, 14}) ElementStyle_Init_AddEnum(style, side, 0, TSTYLE_NONE);
      ElementStyle_Init_AddEnum(style, 13, 0, TSTYLE_SOLID);
      ElementStyle_Init_AddEnumOrInteger(style, 17, 0, TSTYLE_VALUE, thickness);
    }
    // For an `a`, the procedure returns 1 without calling the default procedure.
    return 1;
  }
};

TEST_F(ViewTest, TheBrowsersStyleOfLinksReachesTheDrawing) {
  Start();
  const TRect line{0, 0, kWidth, 60};
  LoadPage("/link");
  ASSERT_EQ(DarkPixels(line), 0) << "a light grey link without underline";

  StyleProbe::numbers.clear();
  StyleProbe::calls = 0;
  browser_->defaultStyleProc = StyleProbe::Proc;
  // With 3, exactly three rows hold a 60-pixel dark run. With 0, the border entries are skipped
  // and no row does, while the text stays black.
  for (int32_t thickness : {3, 0}) {
    StyleProbe::thickness = thickness;
    LoadPage("/link");
    EXPECT_GT(DarkPixels(line), 50) << "black text";
    EXPECT_EQ(LineRows(line, 60), thickness) << "a bottom border of the thickness";
  }
  EXPECT_GE(StyleProbe::calls, 6);  // html, head, body, a, twice
  EXPECT_TRUE(StyleProbe::numbers.count(THTML_ELEMENT_A));
  EXPECT_TRUE(StyleProbe::numbers.count(12)) << "body";
  EXPECT_FALSE(StyleProbe::numbers.count(THTML_ELEMENT_UNKNOWN));
  // Outside the procedure no element is being styled.
  EXPECT_EQ(TOutlineItem_GetHTMLElementInfoX(1, 0), THTML_ELEMENT_UNKNOWN);
}

// An `a` without an href only marks a place: the style procedure is told which `a` is a link,
// and only links are targets. The anchors here are those of real manuals: a heading's `<a id/>`
// (which the parser leaves open around the heading and the paragraph after it) and a paragraph
// inside `<a name>`.
TEST_F(ViewTest, OnlyAnAWithAnHrefIsToldAsALink) {
  Page("/anchors",
       "<body style='margin:0'><h2><a id='s1'/>Title</h2><p>After the title</p>"
       "<a name='p1'>A whole paragraph</a><p><a href='/text'>A link</a></p></body>");
  Start();
  StyleProbe::anchors.clear();
  browser_->defaultStyleProc = StyleProbe::Proc;
  LoadPage("/anchors");
  // The page has three `a` elements.
  ASSERT_GE(StyleProbe::anchors.size(), 3u);
  // Only the last `a` carries THTML_ELEMENT_INFO_LINK; every earlier one carries the bare element
  // number.
  EXPECT_EQ(StyleProbe::anchors.back(), THTML_ELEMENT_A | THTML_ELEMENT_INFO_LINK);
  for (size_t i = 0; i + 1 < StyleProbe::anchors.size(); ++i) {
    EXPECT_EQ(StyleProbe::anchors[i], THTML_ELEMENT_A) << i;
  }
  // The link alone is a target: nothing else takes the focus or a click.
  ASSERT_EQ(TPageDepot_EventTargetCount(Pane()->depot), 1);
  EXPECT_EQ(TPageDepot_EventTargetAt(Pane()->depot, 0)->flags & TTARGET_FLAG_LINK,
            TTARGET_FLAG_LINK);
}

TEST_F(ViewTest, StyleEntriesThatDoNotGoTogetherAreRefused) {
  // refused is a static local so that Probe::Proc, a plain function in a local struct, can reach
  // it without a capture.
  static int32_t refused = 0;
  struct Probe {
    static int32_t Proc(TPageMaker*, int32_t, TElement, TElementStyle* style) {
      // Each of the six calls is expected to fail. Since Proc runs once per element, a count that
      // is a multiple of 6 means every call failed each time.
      refused += ElementStyle_Init_AddEnum(style, TSTYLE_COLOR, 0, TSTYLE_NONE) == NF_E_FAILED;
      refused += ElementStyle_Init_AddEnumOrColor(style, 13, 0, TSTYLE_VALUE, 0) == NF_E_FAILED;
      refused += ElementStyle_Init_AddEnum(style, 13, 0, TSTYLE_VALUE) == NF_E_FAILED;
      refused += ElementStyle_Init_AddEnumOrInteger(style, 17, 0, TSTYLE_VALUE, -1) == NF_E_FAILED;
      refused += ElementStyle_Init_AddEnumOrInteger(style, 17, 0, TSTYLE_NONE, 2) == NF_E_FAILED;
      refused += ElementStyle_Init_AddEnumOrInteger(style, 99, 0, TSTYLE_VALUE, 2) == NF_E_FAILED;
      // Returning 0, with nothing added, leaves the page's own style in place; the line check
      // below expects no underline.
      return 0;
    }
  };
  Start();
  browser_->defaultStyleProc = Probe::Proc;
  LoadPage("/black-link");
  EXPECT_GT(refused, 0);
  EXPECT_EQ(refused % 6, 0);
  EXPECT_EQ(LineRows(TRect{0, 0, kWidth, 60}, 60), 0) << "nothing was added";
  // A style that is not being filled takes nothing.
  EXPECT_EQ(ElementStyle_Init_AddEnum(nullptr, 13, 0, TSTYLE_SOLID), NF_E_FAILED);
}

TEST_F(ViewTest, TheBrowsersStyleSheetHoldsAgainstThePagesOwn) {
  Start();
  const TRect line{0, 0, kWidth, 60};
  LoadPage("/black-link");
  ASSERT_EQ(LineRows(line, 60), 0) << "the page takes the underline away";
  TBrowserPrefSet set;
  TBrowserPrefSet_Initialize(&set, 0);
  // The !important underline overrides the page's text-decoration: none.
  set.defaultStyleSheet = String_NewCS(
      "a {text-decoration: underline !important;} "
      "a:focus {outline-color: white; background-color: transparent}");
  set.isSet = TPREF_BIT(TPREF_DEFAULT_STYLE_SHEET);
  ASSERT_EQ(TBrowser_SetPref(browser_, &set, 1), NF_OK);
  TBrowserPrefSet_Finalize(&set);
  // The sheet reaches the page already shown, with no reload; only Settle comes between.
  Settle();
  EXPECT_GE(LineRows(line, 60), 1) << "links underlined again, laid out at once";
}

TEST_F(ViewTest, AFittedPageIsNoWiderThanThePane) {
  Start();
  // The expected starting view, compared byte for byte with memcmp, so the order of these values
  // must match the fields of TBrowserWindowView.
  TBrowserWindowView start{1, TBROWSING_MODE_NORMAL, TTABLE_LAYOUT_AS_WRITTEN,
                           TRENDERING_MODE_STANDARD};
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(memcmp(View(), &start, sizeof start), 0);
  LoadPage("/wide");
  EXPECT_EQ(Pane()->contentWidth, kWidth);
  // The rightmost 10 columns are dark: the 1000-pixel-wide image was fitted to the pane's width.
  EXPECT_EQ(DarkPixels(TRect{kWidth - 10, 0, 10, 30}), 10 * 30) << "the image fills the width";

  ASSERT_EQ(TBrowser_WindowSetFitIntoPane(browser_, window_, 0), NF_OK);
  Settle();
  EXPECT_EQ(View()->fitIntoPane, 0);
  EXPECT_GE(Pane()->contentWidth, 1000) << "the page's own width, scrolled across";

  ASSERT_EQ(TBrowser_WindowSetFitIntoPane(browser_, window_, 1), NF_OK);
  Settle();
  EXPECT_EQ(Pane()->contentWidth, kWidth);
}

TEST_F(ViewTest, AFittedTableLayoutTakesEffectWhenTheWindowIsLaidOutAgain) {
  Start();
  LoadPage("/table");
  EXPECT_GE(Pane()->contentWidth, 1000);
  // Written directly, the field waits for the next layout.
  View()->tableLayout = TTABLE_LAYOUT_FITTED;
  Settle();
  EXPECT_GE(Pane()->contentWidth, 1000);
  // TBrowser_WindowRenovate is what makes the directly written fitted layout take effect.
  ASSERT_EQ(TBrowser_WindowRenovate(browser_, window_, 1, 0), NF_OK);
  Settle();
  EXPECT_LE(Pane()->contentWidth, kWidth);
  // Through the setter, the change takes effect at the next Settle, with no separate renovate
  // call.
  ASSERT_EQ(TBrowser_WindowSetTableLayout(browser_, window_, TTABLE_LAYOUT_AS_WRITTEN), NF_OK);
  Settle();
  EXPECT_GE(Pane()->contentWidth, 1000);
}

TEST_F(ViewTest, TheSimpleViewShowsTheColumnsOneAfterTheOther) {
  Start();
  LoadPage("/columns");
  // Side by side: both boxes in the first 50 rows.
  EXPECT_EQ(DarkPixels(TRect{0, 0, kWidth, 50}), kWidth * 50);
  EXPECT_EQ(DarkPixels(TRect{0, 50, kWidth, 50}), 0);

  ASSERT_EQ(TBrowser_WindowSetBrowsingMode(browser_, window_, TBROWSING_MODE_SIMPLE), NF_OK);
  Settle();
  EXPECT_EQ(View()->browsingMode, TBROWSING_MODE_SIMPLE);
  // In the simple view the two 50-row boxes are stacked, so the first 100 rows are dark.
  EXPECT_EQ(DarkPixels(TRect{0, 0, kWidth, 100}), kWidth * 100) << "one above the other";
  EXPECT_LE(Pane()->contentWidth, kWidth);

  ASSERT_EQ(TBrowser_WindowSetBrowsingMode(browser_, window_, TBROWSING_MODE_NORMAL), NF_OK);
  Settle();
  // Back in the normal view, rows 50 to 99 are empty again.
  EXPECT_EQ(DarkPixels(TRect{0, 50, kWidth, 50}), 0);
}

TEST_F(ViewTest, ValuesTheKitDoesNotKnowChangeNothing) {
  Start();
  const TBrowserWindowView before = *View();
  // Values outside the ones the kit knows are refused, and the view's bytes are left as they were.
  EXPECT_EQ(TBrowser_WindowSetFitIntoPane(browser_, window_, 2), NF_E_FAILED);
  EXPECT_EQ(TBrowser_WindowSetBrowsingMode(browser_, window_, 1), NF_E_FAILED);
  EXPECT_EQ(TBrowser_WindowSetTableLayout(browser_, window_, 1), NF_E_FAILED);
  EXPECT_EQ(TBrowserLib_WindowSetRenderingMode(lib_, window_, 1), NF_E_FAILED);
  EXPECT_EQ(memcmp(View(), &before, sizeof before), 0);
  // A rendering mode the kit knows is accepted.
  EXPECT_EQ(TBrowserLib_WindowSetRenderingMode(lib_, window_, TRENDERING_MODE_STANDARD), NF_OK);
  // An id 1000 above the current window is treated as unknown, and every call on it fails.
  const TBrowserWindow stale = window_ + 1000;
  EXPECT_EQ(TBrowser_WindowView(browser_, stale), nullptr);
  EXPECT_EQ(TBrowser_WindowSetFitIntoPane(browser_, stale, 1), NF_E_FAILED);
  EXPECT_EQ(TBrowser_WindowSetBrowsingMode(browser_, stale, 0), NF_E_FAILED);
  EXPECT_EQ(TBrowser_WindowSetTableLayout(browser_, stale, 0), NF_E_FAILED);
  EXPECT_EQ(TBrowserLib_WindowSetRenderingMode(lib_, stale, 0), NF_E_FAILED);
  EXPECT_EQ(TBrowser_WindowRenovate(browser_, stale, 1, 0), NF_E_FAILED);
}

TEST_F(ViewTest, LayingOutAgainIsHeardAsALoadOfItsOwn) {
  Start();
  journal_.clear();
  // With no page shown, laying out again produces no notice at all.
  ASSERT_EQ(TBrowser_WindowRenovate(browser_, window_, 1, 0), NF_OK);
  Settle();
  EXPECT_TRUE(journal_.empty()) << "nothing shown, nothing heard";

  LoadPage("/text");
  journal_.clear();
  ASSERT_EQ(TBrowser_WindowRenovate(browser_, window_, 1, 0), NF_OK);
  EXPECT_TRUE(journal_.empty()) << "heard in the kit's passes, not inside the call";
  Settle();
  // The relayout is reported like a load: navigating, then loading, and then command 18 before
  // loading ends.
  ASSERT_GE(journal_.size(), 4u);
  EXPECT_EQ(journal_[0], "navigating 1");
  EXPECT_EQ(journal_[1], "loading 1");
  EXPECT_LT(Find("command 18"), Find("loading 0"));
  ExpectLoadEndedLast();
  EXPECT_GT(DarkPixels(TRect{0, 0, kWidth, 60}), 0) << "the page is still shown";
}

}  // namespace
}  // namespace nfkit::testing
