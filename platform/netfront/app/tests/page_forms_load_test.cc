// Links followed and forms sent on the page a window shows, and frames shown in panes of their
// own, against a server on the loopback interface: a link or form is a set-location command of
// its window (or a load of the frame it names), and the server sees what was sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "common/testing/http_server.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/include/nf_page.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

class PageFormsLoadTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    server_.Route("/form", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<a href='/next?x=1'>next</a>"
          "<form action='/search'><input name=q value='a b'><input type=submit name=go value=Go>"
          "</form><form method=post action='/post'><input name=t value='&eacute;&amp;'>"
          "<input type=submit value=Send></form>");
    });
    server_.Route("/framed", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<body style='margin:0'><div style='height:50px'></div>"
          "<iframe src='/inner' name=box width=200 height=100 frameborder=0></iframe></body>");
    });
    server_.Route("/inner", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<body style='margin:0'><div style='background:black;width:100px;height:20px'></div>"
          "<a href='/next?in=frame'>in</a> <a href='/next?to=top' target=_top>top</a></body>");
    });
    server_.Route("/set", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<frameset cols='100,*'><frame src='/inner'><frame src='/next?side=1'></frameset>");
    });
    for (const char* path : {"/next", "/search", "/post"}) {
      server_.Route(path, [this](const HttpServer::Request& request) {
        seen_.push_back(request);
        return HttpServer::Response::Html("<title>" + request.path + "</title>answered");
      });
    }
  }

  // The target of the shown page at `index`.
  const TEventTarget* TargetAt(int32_t index) {
    return TPageDepot_EventTargetAt(Pane()->depot, index);
  }

  HttpServer server_;
  std::vector<HttpServer::Request> seen_;
};

TEST_F(PageFormsLoadTest, LinksAndFormsNavigateTheirWindowAndTheServerSeesWhatWasSent) {
  Start();
  Load(server_.Url("/form"));
  ASSERT_EQ(TPageDepot_EventTargetCount(Pane()->depot), 5);

  // A link clicked: a plain set-location through the command-0 hook, then the page.
  journal_.clear();
  ASSERT_EQ(TPageEditor_FireEventAtElement(Pane()->editor, TargetAt(0)->element, TPAGEEVENT_CLICK),
            1);
  Settle();
  EXPECT_EQ(journal_.front(), "command 0 " + server_.Url("/next?x=1"));
  ExpectLoadEndedLast();
  EXPECT_EQ(RootUrl(), server_.Url("/next?x=1"));

  // A GET form sends its query; a POST form its body, encoded, with its content type.
  Load(server_.Url("/form"));
  TWnd* go = TPageEditor_ElementAWSControl(Pane()->editor, TargetAt(2)->element, nullptr);
  ASSERT_NE(go, nullptr);
  ASSERT_EQ(TBrowser_PageInputNotifyClickWithParam(browser_, Pane()->depot, TWnd_UserData(go), 0,
                                                   0, 0, 0, 0, 0),
            1);
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/search?q=a+b&go=Go"));

  Load(server_.Url("/form"));
  ASSERT_EQ(TPageEditor_FireEventAtElement(Pane()->editor, TargetAt(4)->element, TPAGEEVENT_CLICK),
            1);
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/post"));
  ASSERT_EQ(seen_.size(), 3u);
  EXPECT_EQ(seen_[0].method, "GET");
  EXPECT_EQ(seen_[1].method, "GET");
  EXPECT_EQ(seen_[1].query, "q=a+b&go=Go");
  EXPECT_EQ(seen_[2].method, "POST");
  EXPECT_EQ(seen_[2].body, "t=%C3%A9%26");
  EXPECT_EQ(seen_[2].Header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(PageFormsLoadTest, FramesShowTheirDocumentsInPanesOfTheirOwn) {
  Start();
  Load(server_.Url("/framed"));
  ExpectLoadEndedLast();
  // The frame's load tells the application nothing of its own: one load, one security state.
  EXPECT_EQ(std::count(journal_.begin(), journal_.end(), "navigating 1"), 1);
  EXPECT_EQ(CountStarting("secure"), 1);
  EXPECT_EQ(CountStarting("command 25 1"), 1);
  ASSERT_EQ(TPageDepot_EventTargetCount(Pane()->depot), 1);
  const TEventTarget* frame = TargetAt(0);
  EXPECT_EQ(frame->flags, TTARGET_FLAG_FRAME);
  EXPECT_EQ(frame->rect.width, 200);  // without a border
  TBrowserPane* inner = TPageDepot_FindPageFrameByElement(Pane()->depot, frame->element);
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->depot, nullptr);
  EXPECT_EQ(inner->visibleWidth, 200);
  EXPECT_EQ(inner->visibleHeight, 100);
  // The frame's black block shows at the frame's place on the screen, nothing beside it.
  EXPECT_EQ(DarkPixels(TRect{0, 50, 100, 20}), 100 * 20);
  EXPECT_EQ(DarkPixels(TRect{0, 0, kWidth, 50}), 0);
  EXPECT_EQ(DarkPixels(TRect{100, 50, 100, 20}), 0);

  // A link of the frame loads into the frame; one aimed at the top loads into the window.
  ASSERT_EQ(TPageDepot_EventTargetCount(inner->depot), 2);
  journal_.clear();
  TPageEditor_FireEventAtElement(inner->editor, TPageDepot_EventTargetAt(inner->depot, 0)->element,
                                 TPAGEEVENT_CLICK);
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/framed"));
  EXPECT_EQ(Find("command 0 " + server_.Url("/next?in=frame")), journal_.size());
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0].query, "in=frame");
  inner = TPageDepot_FindPageFrameByElement(Pane()->depot, TargetAt(0)->element);
  ASSERT_NE(inner, nullptr);
  EXPECT_LT(DarkPixels(TRect{0, 50, 100, 20}), 100 * 20 / 4);  // the frame shows its new page
  TPageEditor_FireEventAtElement(Pane()->editor, TargetAt(0)->element, TPAGEEVENT_CLICK);

  Load(server_.Url("/framed"));
  inner = TPageDepot_FindPageFrameByElement(Pane()->depot, TargetAt(0)->element);
  ASSERT_NE(inner, nullptr);
  TPageEditor_FireEventAtElement(inner->editor, TPageDepot_EventTargetAt(inner->depot, 1)->element,
                                 TPAGEEVENT_CLICK);
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/next?to=top"));

  // A frame inside a box that clips shows only what the box lets show.
  server_.Route("/clipped", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(
        "<body style='margin:0'><div style='overflow:hidden;width:50px;height:10px'>"
        "<iframe src='/inner' width=200 height=100 frameborder=0></iframe></div></body>");
  });
  Load(server_.Url("/clipped"));
  EXPECT_EQ(DarkPixels(TRect{0, 0, 50, 10}), 50 * 10);
  EXPECT_EQ(DarkPixels(TRect{50, 0, 60, 20}), 0);
  EXPECT_EQ(DarkPixels(TRect{0, 10, 110, 10}), 0);

  // A frameset's frames share the window.
  Load(server_.Url("/set"));
  ExpectLoadEndedLast();
  ASSERT_EQ(TPageDepot_EventTargetCount(Pane()->depot), 2);
  TBrowserPane* left = TPageDepot_FindPageFrameByElement(Pane()->depot, TargetAt(0)->element);
  TBrowserPane* right = TPageDepot_FindPageFrameByElement(Pane()->depot, TargetAt(1)->element);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->visibleWidth, 100);
  EXPECT_EQ(right->visibleWidth, kWidth - 100);
  EXPECT_EQ(DarkPixels(TRect{0, 0, 100, 20}), 100 * 20);
  EXPECT_EQ(TPageDepot_FindPageFrameByElement(left->depot, TargetAt(0)->element), nullptr);
}

TEST_F(PageFormsLoadTest, TheProgressRecordCountsTheFramesContents) {
  server_.Route("/slowframes", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<iframe src='/slow'></iframe><iframe src='/slow?2'></iframe>");
  });
  server_.Route("/slow", [](const HttpServer::Request&) {
    HttpServer::Response response = HttpServer::Response::Html(std::string(400, 'x'));
    response.pieceSize = 40;
    response.pieceDelay = std::chrono::milliseconds(60);
    return response;
  });
  Start();
  Navigate(server_.Url("/slowframes"));
  TBrowserWindowProgressInfo info{-1, {0, 0, 0}, -1, -1, -1, -1, -1};
  auto until = std::chrono::steady_clock::now() + kHangGuard;
  do {
    Pass();
    TBrowserWindow_CalcProgressInfo(window_, &info);
    // The page's own document may still be counted while the frames start.
  } while ((info.knownContents != 2 || info.knownTotal != 2 * 400) &&
           std::chrono::steady_clock::now() < until);
  EXPECT_EQ(info.knownContents, 2);  // both frames' documents
  EXPECT_EQ(info.knownTotal, 2 * 400);
  Settle();
  ExpectLoadEndedLast();
  TBrowserWindow_CalcProgressInfo(window_, &info);
  EXPECT_EQ(info.knownContents + info.unknownContents, 0);
}

}  // namespace
}  // namespace nfkit::testing
