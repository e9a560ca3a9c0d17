// Links followed and forms sent on the page a window shows, against a server on the loopback
// interface: each is a set-location command of its window, and the server sees what was sent.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace nfkit::testing
