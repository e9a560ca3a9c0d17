// Page scripts whose one call of a built-in would run for minutes (a backtracking regular
// expression, a sort, concat or walk over millions of holes, a quadratic search), loaded from a
// server on the loopback interface: each is stopped like a runaway loop, and the page goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/testing/http_server.h"
#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/script/script_page.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

// What each runaway needs: a string of 44 'a' that does not end the way the pattern wants.
constexpr char kSetUp[] =
    "var as = Array(45).join('a'), bad = as + '!', holes = [];"
    "holes[5e6] = 1;";

struct Runaway {
  const char* name;
  const char* call;
};

constexpr Runaway kRunaways[] = {
    {"test", "/(a+)+$/.test(bad)"},
    {"exec", "/(a|aa)+$/.exec(bad)"},
    {"match", "bad.match(/(a|a)*b/g)"},
    {"search", "bad.search(/(a+)+b/)"},
    {"replace with a function", "bad.replace(/(a+)+$/, function(m) { return m })"},
    {"split", "bad.split(/(a+)+$/)"},
    {"sort of holes", "holes.sort()"},
    {"concat of holes", "[].concat(holes)"},
    {"join of holes", "[].join.call({length: 1.6e7})"},
    {"quadratic indexOf",
     "var h = 'a'; while (h.length < 1e5) h += h; h.indexOf(h.slice(1) + 'b')"},
    {"stringify with a long property list",
     "var list = []; list.length = 1e7; JSON.stringify({a: 1, b: 2}, list)"},
    {"forEach of holes with a native", "[].forEach.call({length: 1.6e7}, Math.abs)"},
};

class HostileScriptsTest : public KitTest {
 protected:
  void TearDown() override {
    NetFrontTesting_Reset();
    KitTest::TearDown();
  }
  HttpServer server_;
};

// Each runaway stops with the kit's error (which the page's own catch sees), the rest of its
// script does not run, and the page's later scripts and text are read as usual: loading ends.
TEST_F(HostileScriptsTest, ARunawayBuiltInStopsItsScriptAndThePageGoesOn) {
  NetFrontTesting_SetScriptBudget(3000, 0);
  Start();
  for (const Runaway& runaway : kRunaways) {
    SCOPED_TRACE(runaway.name);
    const std::string html =
        std::string("<title>T</title><p>before</p>"
                    "<script>document.title = 'first';</script>"
                    "<script>") + kSetUp +
        "try { " + runaway.call + "; document.title += ' finished' }"
        "catch (e) { document.title += ' [' + e.message + ']' }</script>"
        "<script>" + kSetUp + runaway.call + "; document.title += ' never';</script>"
        "<p>after</p><script>document.title += ' later';</script>";
    server_.Route("/", [html](const HttpServer::Request&) { return HttpServer::Response::Html(html); });
    Load(server_.Url("/"));
    EXPECT_EQ(LastTitle(), "first [script stopped: it ran too long] later");
    ExpectLoadEndedLast();
  }
}

// A frameset whose frames each run away. However many frames run scripts, a pass of the loop
// gives them one slice between them (on a clock that moves a millisecond at each look); each
// frame's script is stopped with its error, and every frame is loaded and ready, and so is the
// page.
TEST_F(HostileScriptsTest, FramesShareOneSliceInAPassAndEachRunawayIsStopped) {
  constexpr size_t kFrames = 3;
  std::string frameset = "<frameset cols='*,*,*'>";
  for (size_t i = 0; i < kFrames; ++i) frameset += "<frame src='/frame?" + std::to_string(i) + "'>";
  server_.Route("/set", [frameset](const HttpServer::Request&) {
    return HttpServer::Response::Html(frameset + "</frameset>");
  });
  server_.Route("/frame", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(
        "<script>try { for (;;) {} } catch (e) { document.title = e.message }</script>"
        "<p>after</p>");
  });
  FakeClock clock;
  NetFrontTesting_SetScriptBudget(0, 1000);
  Start();
  Settle();
  journal_.clear();
  FakeClock::step_ms = 1;
  Navigate(server_.Url("/set"));
  int64_t longestPass = 0;
  for (int passes = 0; passes < 1000000; ++passes) {
    const int64_t before = FakeClock::now_ms;
    const int32_t wait = Pass();
    longestPass = std::max(longestPass, FakeClock::now_ms - before);
    if (wait < 0) break;
  }
  FakeClock::step_ms = 0;

  EXPECT_LE(longestPass, script::ScriptSettings().sliceMs + 50);
  ExpectLoadEndedLast();
  const auto* root = static_cast<TBrowserPaneImpl*>(Pane()->impl);
  ASSERT_TRUE(root->current);
  ASSERT_EQ(root->current->frames.size(), kFrames);
  for (const auto& frame : root->current->frames) {
    SCOPED_TRACE(frame->url);
    EXPECT_EQ(frame->pane->title, "script stopped: it ran too long");
    EXPECT_FALSE(frame->pane->Busy());
    ASSERT_TRUE(frame->pane->current);
    EXPECT_TRUE(frame->pane->current->Complete());
  }
}

}  // namespace
}  // namespace nfkit::testing
