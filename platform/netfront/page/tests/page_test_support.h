// Test helpers of the page: a screen and the port's fonts set up as the browser sets them up, and
// a host that records what the page asks and tells.
#pragma once

#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/netfront/page/page.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/tests/start_graphics.h"

namespace nfkit::page::testing {

struct RecordingHost : PageHost {
  struct Request {
    ResourceId id;
    std::string url;
    ResourceKind kind;
  };
  std::vector<Request> requests;
  std::vector<TRect> invalidated;
  int layouts = 0;
  std::vector<std::string> titles;
  std::vector<std::pair<std::string, int32_t>> refreshes;
  std::map<uint32_t, std::string> substitutes;
  std::vector<uint32_t> substituteAsked;
  int noMemory = 0;
  std::vector<NavigationRequest> navigations;
  std::map<TElement, TBrowserPane*> framePanes;  // what FramePane answers
  // Event handlers asked for, while `runsHandlers` (else the host runs none).
  struct Handler {
    TElement element;
    std::string body;
    std::function<void(bool cancelled)> then;
  };
  bool runsHandlers = false;
  std::vector<Handler> handlers;

  void RequestResource(ResourceId id, const std::string& url, ResourceKind kind) override {
    requests.push_back({id, url, kind});
  }
  void InvalidateDocument(const TRect& area) override { invalidated.push_back(area); }
  void LayoutChanged() override { ++layouts; }
  void TitleChanged(const std::string& title) override { titles.push_back(title); }
  void MetaRefresh(const std::string& address, int32_t delay) override {
    refreshes.emplace_back(address, delay);
  }
  std::string SubstituteCharacter(uint32_t character) override {
    substituteAsked.push_back(character);
    auto found = substitutes.find(character);
    return found != substitutes.end() ? found->second : std::string();
  }
  void NoMemory() override { ++noMemory; }
  int imageNoMemory = 0;
  void ImageNoMemory() override { ++imageNoMemory; }
  int cuts = 0;
  void DocumentCut() override { ++cuts; }
  // Documents built: each build asks the browser's style of its root element once.
  int builds = 0;
  std::string ElementStyle(TElement, const char* tag, bool) override {
    if (std::string_view(tag) == "html") ++builds;
    return {};
  }
  void NavigationRequested(const NavigationRequest& request) override {
    navigations.push_back(request);
  }

  bool RunEventHandler(TElement element, const std::string& body,
                       std::function<void(bool cancelled)> then) override {
    if (!runsHandlers) return false;
    handlers.push_back({element, body, std::move(then)});
    return true;
  }
  TBrowser* browser = nullptr;  // what Browser answers
  TBrowser* Browser() override { return browser; }
  TBrowserPane* FramePane(TElement frame) override {
    auto found = framePanes.find(frame);
    return found != framePanes.end() ? found->second : nullptr;
  }

  const Request* Find(const std::string& url) const {
    for (const Request& request : requests) {
      if (request.url == url) return &request;
    }
    return nullptr;
  }
};

// A white 600 x 800 screen (or another size), fonts from DejaVu, drawing on.
class PageTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 600;
  static constexpr int32_t kHeight = 800;

  void SetUp() override { StartScreen(kWidth, kHeight); }
  void TearDown() override {
    waveGraphicsFinalizePeer(WAVE_DEVICE_SCREEN);
    gDrawEnable = 0;
    NF_StoreBounds(0, 0, 0, 0);
  }

  void StartScreen(int32_t width, int32_t height) { ASSERT_TRUE(StartGraphics(width, height)); }

  // A page of `html` (whole, in one piece), laid out.
  std::unique_ptr<Page> Load(const std::string& html, PageSettings settings = PageSettings(),
                             const std::string& url = "http://pages.test/index.html") {
    auto page = std::make_unique<Page>(&host_, url, settings);
    page->SetContentType("text/html", "");
    page->AppendDocument(html.data(), html.size());
    page->FinishDocument();
    Settle(page.get());
    return page;
  }

  // Runs the page's passes until it has nothing to do at once.
  static int Settle(Page* page) {
    int passes = 0;
    while (page->Update(100) && passes < 10000) ++passes;
    return passes;
  }

  // Paints the whole screen from the top of the document.
  static void PaintScreen(Page* page, int32_t scrollY = 0) {
    page->Paint(TRect{0, 0, kWidth, kHeight}, 0, 0, 0, scrollY);
  }

  // Pixels darker than `below` within the rectangle.
  static int64_t DarkPixels(const TRect& r, uint8_t below = 128) {
    int64_t count = 0;
    for (int32_t y = r.y; y < r.y + r.height; ++y) {
      for (int32_t x = r.x; x < r.x + r.width; ++x) count += screenawt::testing::Pixel(x, y) < below;
    }
    return count;
  }

  // The border box of the element with the id, as laid out.
  static TRect Box(Page* page, const char* id) {
    TRect box{};
    auto found = page->impl().byId.find(id);
    EXPECT_TRUE(found != page->impl().byId.end()) << id;
    if (found != page->impl().byId.end()) {
      EXPECT_TRUE(page->impl().ElementBox(found->second, &box)) << id;
    }
    return box;
  }

  // The first and last rows above `end` with a pixel darker than 128 in columns [left, right);
  // false when there is none.
  static bool DarkRows(int32_t left, int32_t right, int32_t end, int32_t* first, int32_t* last) {
    *first = -1;
    for (int32_t y = 0; y < end; ++y) {
      if (DarkPixels({left, y, right - left, 1}) == 0) continue;
      if (*first < 0) *first = y;
      *last = y;
    }
    return *first >= 0;
  }

  RecordingHost host_;
};

}  // namespace nfkit::page::testing
