// What the browser draws on the frame buffer: the page after loading, after scrolling and paging,
// within the bounds Java set.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfbridge::testing {
namespace {

using screenawt::testing::Pixel;
using tessar::jni::ScopedLocalRef;
using tessar::testing::HttpServer;

class PaintingTest : public BrowserTest {
 protected:
  // A page 3000 pixels high with a black band from 100 to 200.
  void LoadBandPage() {
    server_.Route("/", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(BandPage("Band", 3000, 100, 100));
    });
    ASSERT_TRUE(Start());
    LoadPage(server_.Url("/"));
    Settle();
  }
  // The events of a move: the repaint's screen update, then page-ready; none when nothing moved.
  void ExpectMoved(bool moved) {
    auto events = GetEvents();
    if (!moved) {
      EXPECT_FALSE(events.has_value()) << Describe(*events);
      return;
    }
    ASSERT_TRUE(events.has_value());
    ASSERT_GE(events->size(), 2u) << Describe(*events);
    EXPECT_EQ((*events)[0].type, kScreenUpdated);
    EXPECT_EQ((*events)[1].type, kPageReady);
  }
  jobject NewRectangle() {
    jclass cls = FindClassOrFail("java/awt/Rectangle");
    return env_->NewObject(cls, env_->GetMethodID(cls, "<init>", "()V"));
  }
  TRect RectangleOf(jobject rectangle) {
    jclass cls = env_->GetObjectClass(rectangle);
    auto field = [&](const char* name) {
      return env_->GetIntField(rectangle, env_->GetFieldID(cls, name, "I"));
    };
    return TRect{field("x"), field("y"), field("width"), field("height")};
  }
};

TEST_F(PaintingTest, ScrollingAndPagingMoveThePage) {
  LoadBandPage();
  EXPECT_EQ(Pixel(10, 150), kBlack);
  EXPECT_EQ(Pixel(10, 250), kWhite);

  Void("scrollBy", "(III)V", 0, 0, 100);
  ExpectMoved(true);
  EXPECT_EQ(Pixel(10, 50), kBlack);
  EXPECT_EQ(Pixel(10, 150), kWhite);

  // A move across only changes nothing on this page and reports nothing.
  Void("scrollBy", "(III)V", 0, 40, 0);
  ExpectMoved(false);

  Void("scrollTo", "(III)V", 0, 0, 0);
  ExpectMoved(true);
  EXPECT_EQ(Pixel(10, 150), kBlack);

  // Screen by screen to the bottom (3000 - 800 = 2200), where paging down stops.
  int pages = 0;
  while (Bool("pageDown", "()Z")) {
    ExpectMoved(true);
    ASSERT_LT(++pages, 10);
  }
  EXPECT_EQ(pages, 3);
  ExpectMoved(false);
  EXPECT_EQ(Pixel(10, 150), kWhite);
  while (Bool("pageUp", "()Z")) ExpectMoved(true);
  EXPECT_EQ(Pixel(10, 150), kBlack);
  EXPECT_FALSE(Bool("pageUp", "()Z"));
}

// A page of links 45 pixels apart, 30 high: a screen's edge cuts one. Paged as a reader's loop
// pages it (each step pumped until the browser is idle): every step is a whole screen until the
// last, which stops at the bottom, and there pageDown is false and queues nothing: no repaint, no
// page-ready, no focus. Before, the focus that follows the view went to the link cut at the top
// and scrolled the view back to show it (steps of 775 pixels), and at the bottom every press
// moved the view down and back up, true, with a repaint, page-ready and focus each time.
TEST_F(PaintingTest, PagingALinkPageStepsWholeScreensAndEndsAtTheBottom) {
  std::string html = "<title>Links</title><body style='margin:0'>"
                     "<div style='height:3000px'></div>";
  for (int i = 0; i < 50; ++i) {
    html += "<a href='/to" + std::to_string(i) +
            "' style='position:absolute;display:block;left:100px;width:80px;height:30px;top:" +
            std::to_string(10 + 45 * i) + "px'>" + std::to_string(i) + "</a>";
  }
  ServePage("/", html + "</body>");
  ASSERT_TRUE(Start());
  LoadPage(server_.Url("/"));
  Settle();
  constexpr char kRect[] = "(ILjava/awt/Rectangle;)Z";
  ScopedLocalRef<jobject> view(env_, NewRectangle());
  auto top = [&] {
    EXPECT_TRUE(Bool("getViewPortRectangle", kRect, 0, view.get()));
    return RectangleOf(view.get()).y;
  };
  struct Direction {
    const char* native;
    std::vector<int> steps;
  };
  for (const Direction& d : {Direction{"pageDown", {800, 800, 600}},
                             Direction{"pageUp", {-800, -800, -600}}}) {
    SCOPED_TRACE(d.native);
    std::vector<int> steps;
    for (int press = 0; press < 10; ++press) {
      const int before = top();
      const bool moved = Bool(d.native, "()Z");
      const std::vector<JavaEvent> events = Settle();
      if (!moved) {
        EXPECT_EQ(top(), before);
        EXPECT_TRUE(events.empty()) << Describe(events);
        break;
      }
      steps.push_back(top() - before);
      EXPECT_GE(IndexOf(events, kPageReady), 0) << Describe(events);
    }
    EXPECT_EQ(steps, d.steps);
  }
}

// Java learns where the view stands on the page: the scrolled viewport in content coordinates,
// as wide and high as the frame Java gave the browser.
TEST_F(PaintingTest, TheViewportRectangleFollowsTheView) {
  LoadBandPage();
  constexpr const char* kRect = "(ILjava/awt/Rectangle;)Z";
  ScopedLocalRef<jobject> view(env_, NewRectangle());
  auto viewport = [&] {
    EXPECT_TRUE(Bool("getViewPortRectangle", kRect, 0, view.get()));
    return RectangleOf(view.get());
  };
  struct Step {
    const char* move;
    std::function<void()> act;
    TRect expected;
  };
  const Step steps[] = {
      {"loaded", [] {}, {0, 0, 600, 800}},
      {"page down", [&] { Bool("pageDown", "()Z"); }, {0, 800, 600, 800}},
      {"scroll by 150", [&] { Void("scrollBy", "(III)V", 0, 0, 150); }, {0, 950, 600, 800}},
      {"scroll past the end", [&] { Void("scrollTo", "(III)V", 0, 0, 2900); }, {0, 2200, 600, 800}},
      {"page up", [&] { Bool("pageUp", "()Z"); }, {0, 1400, 600, 800}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.move);
    step.act();
    const TRect r = viewport();
    EXPECT_EQ(r.x, step.expected.x);
    EXPECT_EQ(r.y, step.expected.y);
    EXPECT_EQ(r.width, step.expected.width);
    EXPECT_EQ(r.height, step.expected.height);
  }
  // A smaller frame gives a smaller viewport.
  Void("setBounds", "(IIII)V", 0, 0, 400, 600);
  EXPECT_EQ(viewport().width, 400);
  EXPECT_EQ(viewport().height, 600);
  EXPECT_FALSE(Bool("getViewPortRectangle", kRect, 0, nullptr));
  // Once the browser is gone the answer is false and the rectangle keeps what it held.
  Int("finalize_", "()I");
  EXPECT_FALSE(Bool("getViewPortRectangle", kRect, 0, view.get()));
  EXPECT_EQ(RectangleOf(view.get()).width, 400);
}

TEST_F(PaintingTest, RedrawPaintsWhatWasLost) {
  LoadBandPage();
  for (int x = 0; x < 600; ++x) screenawt::testing::SetPixel(x, 150, kWhite);
  Void("redrawScreen", "(IIII)V", 0, 140, 600, 20);
  EXPECT_EQ(Pixel(10, 150), kBlack);
  EXPECT_FALSE(GetEvents().has_value());  // the caller asked: nothing is reported
}

TEST_F(PaintingTest, PageDrawnWithinTheBounds) {
  server_.Route("/", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(BandPage("Band", 3000, 0, 100));
  });
  ASSERT_TRUE(Start());
  // At start-up the browser covers the frame buffer.
  EXPECT_EQ(NF_ViewPortFrame()->width, 600);
  EXPECT_EQ(NF_ViewPortFrame()->height, 800);
  Void("setBounds", "(IIII)V", 100, 50, 400, 600);
  LoadPage(server_.Url("/"));
  EXPECT_EQ(Pixel(150, 80), kBlack);   // in the frame, in the band
  EXPECT_EQ(Pixel(50, 80), kWhite);    // left of the frame
  EXPECT_EQ(Pixel(550, 80), kWhite);   // right of it
  EXPECT_EQ(Pixel(150, 40), kWhite);   // above it

  ScopedLocalRef<jobject> content(env_, NewRectangle());
  ASSERT_TRUE(Bool("getContentRectangle", "(ILjava/awt/Rectangle;)Z", 0, content.get()));
  const TRect r = RectangleOf(content.get());
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 400);
  EXPECT_EQ(r.height, 3000);

  // Bounds that make no frame are refused and change nothing.
  Void("setBounds", "(IIII)V", 0, 0, -1, 100);
  Void("setBounds", "(IIII)V", 0x7fffff00, 0, 0x1000, 100);
  EXPECT_EQ(NF_ViewPortFrame()->x, 100);
  EXPECT_EQ(NF_ViewPortFrame()->width, 400);
}

TEST_F(PaintingTest, NoContentRectangleBeforeAPage) {
  ASSERT_TRUE(Start());
  ScopedLocalRef<jobject> content(env_, NewRectangle());
  EXPECT_FALSE(Bool("getContentRectangle", "(ILjava/awt/Rectangle;)Z", 0, content.get()));
  EXPECT_EQ(RectangleOf(content.get()).width, 0);
  EXPECT_FALSE(Bool("getContentRectangle", "(ILjava/awt/Rectangle;)Z", 0, nullptr));
}

}  // namespace
}  // namespace nfbridge::testing
