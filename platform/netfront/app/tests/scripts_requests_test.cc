// Page scripts in loaded pages (script elements in order with the parser waiting, document.write,
// document.title, javascript: addresses, location and window.open) and the requests they and the
// history raise, answered through the library's reply functions.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/testing/http_server.h"
#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/app/window.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

class ScriptsRequestsTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    current_ = this;
  }
  void TearDown() override {
    KitTest::TearDown();
    current_ = nullptr;
  }

  // Starts the kit with recording procedures in the request slots; the requests wait for the
  // test's replies (open-window gets the kit's default handling).
  void StartWithRequests() {
    Start();
    for (int32_t slot : {TBROWSERLIB_SLOT_REQUEST_EX_SCHEME, TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM,
                         TBROWSERLIB_SLOT_REQUEST_JS_ALERT, TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM,
                         TBROWSERLIB_SLOT_REQUEST_JS_PROMPT, TBROWSERLIB_SLOT_REQUEST_OPEN_WINDOW}) {
      callBacks_.procs[slot] = OnRequest;
    }
  }

  // Serves `html` at "/" and loads it.
  void LoadPage(const std::string& html) {
    server_.Route("/", [html](const HttpServer::Request&) { return HttpServer::Response::Html(html); });
    Load(server_.Url("/"));
  }

  HttpServer server_;
  std::vector<std::string> requests_;  // "<slot> <text>" of every request raised
  TBrowserWindow historyWindow_ = 0;

 private:
  static int32_t OnRequest(TBrowserLib* lib, void* record) {
    ScriptsRequestsTest* test = current_;
    std::string text;
    // The records do not say their kind: each test names the slot it expects.
    int32_t slot = test->expectSlot_;
    switch (slot) {
      case TBROWSERLIB_SLOT_REQUEST_EX_SCHEME:
        text = static_cast<ExSchemeRequest*>(record)->url;
        break;
      case TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM:
        text = std::to_string(static_cast<HistoryConfirmRequest*>(record)->offset);
        test->historyWindow_ = static_cast<HistoryConfirmRequest*>(record)->window;
        break;
      case TBROWSERLIB_SLOT_REQUEST_OPEN_WINDOW: {
        auto* request = static_cast<WindowRequest*>(record);
        text = std::string(request->url) + " " + request->name;
        test->requests_.push_back(std::to_string(slot) + " " + text);
        EXPECT_EQ(TBrowserLib_DefaultRequestOpenWindow(lib, record), 0);
        return 0;
      }
      default: {
        auto* dialog = static_cast<JSDialogRequest*>(record);
        text = dialog->message;
        if (dialog->defaultText != nullptr && dialog->defaultText[0] != '\0')
          text += std::string(" [") + dialog->defaultText + "]";
      }
    }
    test->requests_.push_back(std::to_string(slot) + " " + text);
    return 0;
  }

 public:
  int32_t expectSlot_ = TBROWSERLIB_SLOT_REQUEST_JS_ALERT;

 private:
  static inline ScriptsRequestsTest* current_ = nullptr;
};

// Script elements run in document order, each before the parser reads on; what one writes is read
// next (a script it writes runs too); an external script holds the parser until it has run.
TEST_F(ScriptsRequestsTest, ScriptsRunInOrderWithTheParserWaiting) {
  server_.Route("/one.js", [](const HttpServer::Request&) {
    return HttpServer::Response::Text("document.title += '[ext]';", "text/javascript");
  });
  StartWithRequests();
  LoadPage(
      "<title>T</title><p id=a>A</p>"
      "<script>document.title = 'one';</script>"
      "<!-- <script>document.title = 'comment';</script> -->"
      "<textarea><script>document.title = 'raw';</script></textarea>"
      "<script type='text/x-template'>document.title = 'template';</script>"
      "<SCRIPT LANGUAGE=JavaScript>document.write('<script>document.title += \"-two\"</' + "
      "'script><b>written</b>');</SCRIPT>"
      "<script src='/one.js'></script>"
      "<script>document.title += '-' + location.href.length;</script>");
  std::string expected = "one-two[ext]-" + std::to_string(server_.Url("/").size());
  EXPECT_EQ(LastTitle(), expected);
  ExpectLoadEndedLast();
  // document.write after the load is dropped; the title setter still works.
  expectSlot_ = TBROWSERLIB_SLOT_REQUEST_EX_SCHEME;
  Navigate("javascript:document.write('<p>late</p>'); document.title = 'after'; void 0");
  Settle();
  ASSERT_EQ(TBrowserLib_ReplyRequestExScheme(lib_, 0), 0);
  Settle();
  EXPECT_EQ(LastTitle(), "after");
}

// Each dialog waits for its reply and the page does not go on meanwhile; the answer reaches the
// script. A reply of another kind, or a second reply, does nothing and returns -1.
TEST_F(ScriptsRequestsTest, DialogsWaitForTheirReplyOfTheRightKind) {
  struct Case {
    const char* script;
    int32_t slot;
    std::string request;
    std::function<int32_t(TBrowserLib*)> reply;
    std::function<int32_t(TBrowserLib*)> wrongReply;
    const char* title;
  };
  const Case cases[] = {
      {"alert('Hi'); document.title = 'alerted'", TBROWSERLIB_SLOT_REQUEST_JS_ALERT, "14 Hi",
       TBrowserLib_ReplyRequestJSAlert, [](TBrowserLib* l) { return TBrowserLib_ReplyRequestJSConfirm(l, 1); },
       "alerted"},
      {"document.title = confirm('Go?') ? 'yes' : 'no'", TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM,
       "15 Go?", [](TBrowserLib* l) { return TBrowserLib_ReplyRequestJSConfirm(l, 1); },
       TBrowserLib_ReplyRequestJSAlert, "yes"},
      {"document.title = confirm('Go?') ? 'yes' : 'no'", TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM,
       "15 Go?", [](TBrowserLib* l) { return TBrowserLib_ReplyRequestJSConfirm(l, 0); },
       [](TBrowserLib* l) { return TBrowserLib_ReplyRequestJSPrompt(l, 1, "x"); }, "no"},
      {"document.title = 'got ' + prompt('Name?', 'Ann')", TBROWSERLIB_SLOT_REQUEST_JS_PROMPT,
       "16 Name? [Ann]",
       [](TBrowserLib* l) { return TBrowserLib_ReplyRequestJSPrompt(l, 1, "Bo \xc3\xa9"); },
       [](TBrowserLib* l) { return TBrowserLib_ReplyRequestJSConfirm(l, 1); }, "got Bo \xc3\xa9"},
      {"document.title = 'got ' + prompt('Name?')", TBROWSERLIB_SLOT_REQUEST_JS_PROMPT,
       "16 Name?", [](TBrowserLib* l) { return TBrowserLib_ReplyRequestJSPrompt(l, 0, "x"); },
       TBrowserLib_ReplyRequestJSAlert, "got null"},
  };
  StartWithRequests();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    requests_.clear();
    expectSlot_ = c.slot;
    LoadPage(std::string("<title>before</title><script>") + c.script + "</script><p>after</p>");
    ASSERT_EQ(requests_, std::vector<std::string>{c.request});
    // The page waits: its load does not end, whatever the loop does.
    EXPECT_EQ(Find("loading 0"), journal_.size());
    EXPECT_EQ(c.wrongReply(lib_), -1);
    Settle();
    EXPECT_EQ(Find("loading 0"), journal_.size());
    EXPECT_EQ(c.reply(lib_), 0);
    EXPECT_EQ(c.reply(lib_), -1);
    Settle();
    EXPECT_EQ(LastTitle(), c.title);
    ExpectLoadEndedLast();
  }
}

// A page left while its dialog waits takes the dialog with it: the reply meant for it does not
// answer the next page's dialog, which waits for its own.
TEST_F(ScriptsRequestsTest, LeftPageTakesItsDialogAlong) {
  server_.Route("/a", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<title>A</title><script>confirm('A?')</script>");
  });
  server_.Route("/b", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(
        "<title>B</title><script>document.title = confirm('B?') ? 'yes' : 'no'</script>");
  });
  StartWithRequests();
  expectSlot_ = TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM;
  Load(server_.Url("/a"));
  ASSERT_EQ(requests_, std::vector<std::string>{"15 A?"});
  Load(server_.Url("/b"));
  TBrowserLib_ReplyRequestJSConfirm(lib_, 1);  // the answer to A's question
  Settle();
  EXPECT_EQ(requests_, (std::vector<std::string>{"15 A?", "15 B?"}));
  EXPECT_NE(LastTitle(), "yes");
  EXPECT_EQ(TBrowserLib_ReplyRequestJSConfirm(lib_, 0), 0);
  Settle();
  EXPECT_EQ(LastTitle(), "no");
}

// javascript: addresses, written in any case and after blanks, go to the application first: taken
// (reply 1) nothing runs and no navigation starts; left to the kit (0) the page runs them, and
// text they give back becomes the page.
TEST_F(ScriptsRequestsTest, JavaScriptAddressesAskTheApplicationFirst) {
  struct Case {
    const char* address;
    int32_t taken;
    const char* title;
  };
  const Case cases[] = {
      {"javascript:'<title>made</title><p>text'", 0, "made"},
      {"javascript:void(document.title='ran')", 1, "page"},
      {"javascript:void(document.title='ran')", 0, "ran"},
      {"  JavaScript:void(document.title='ran%20upper')", 0, "ran upper"},
      {"\tJAVASCRIPT:void(document.title='taken')", 1, "page"},
  };
  StartWithRequests();
  expectSlot_ = TBROWSERLIB_SLOT_REQUEST_EX_SCHEME;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    LoadPage("<title>page</title>");
    requests_.clear();
    journal_.clear();
    Navigate(c.address);
    Settle();
    ASSERT_EQ(requests_, std::vector<std::string>{std::string("3 ") + c.address});
    EXPECT_EQ(TBrowserLib_ReplyToCommandWithStateCheck(lib_, 2), -1);
    ASSERT_EQ(TBrowserLib_ReplyRequestExScheme(lib_, c.taken), 0);
    EXPECT_EQ(TBrowserLib_ReplyRequestExScheme(lib_, c.taken), -1);
    EXPECT_EQ(TBrowserLib_ReplyToCommandWithStateCheck(lib_, 2), c.taken == 1 ? 0 : -1);
    Settle();
    // Only a script whose value is text replaces the page (as a load of its own).
    bool replaces = std::string(c.title) == "made";
    EXPECT_EQ(Find("navigating 1") == journal_.size(), !replaces);
    if (replaces) ExpectLoadEndedLast();
    EXPECT_EQ(RootUrl(), server_.Url("/"));
    if (c.taken == 0) {
      EXPECT_EQ(LastTitle(), c.title);
    } else {
      EXPECT_EQ(CountStarting("title"), 0);
    }
  }
}

// location.href and window.open lead the window to the address, resolved against the page;
// window.open through the open-window request and the kit's default handling of it.
TEST_F(ScriptsRequestsTest, LocationAndWindowOpenNavigate) {
  server_.Route("/dir/next.html", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<title>next</title>");
  });
  server_.Route("/dir/other.html", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<title>other</title>");
  });
  server_.Route("/dir/a.html", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<title>a</title><script>location.href = 'next.html'</script>");
  });
  server_.Route("/dir/b.html", [](const HttpServer::Request&) {
    return HttpServer::Response::Html(
        "<title>b</title><script>window.open('other.html', 'side')</script>");
  });
  StartWithRequests();
  Load(server_.Url("/dir/a.html"));
  EXPECT_EQ(RootUrl(), server_.Url("/dir/next.html"));
  EXPECT_EQ(LastTitle(), "next");

  expectSlot_ = TBROWSERLIB_SLOT_REQUEST_OPEN_WINDOW;
  Load(server_.Url("/dir/b.html"));
  EXPECT_EQ(requests_, std::vector<std::string>{"17 " + server_.Url("/dir/other.html") + " side"});
  EXPECT_EQ(RootUrl(), server_.Url("/dir/other.html"));
}

// A move in the history waits for its confirmation; the reply must name the window.
TEST_F(ScriptsRequestsTest, HistoryMovesWaitForTheirConfirmation) {
  server_.Route("/two", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<title>two</title>");
  });
  StartWithRequests();
  LoadPage("<title>one</title>");
  Load(server_.Url("/two"));
  expectSlot_ = TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM;
  journal_.clear();
  ASSERT_EQ(TBrowserLib_WindowHistoryBackForw(lib_, window_, -1), 0);
  Settle();
  EXPECT_EQ(requests_, std::vector<std::string>{"7 -1"});
  EXPECT_EQ(historyWindow_, window_);
  EXPECT_EQ(CountStarting("command 0"), 0);
  EXPECT_EQ(TBrowserLib_ReplyRequestHistoryBackForwConfirm(lib_, window_ + 1, 1), -1);
  EXPECT_EQ(TBrowserLib_ReplyRequestHistoryBackForwConfirm(lib_, window_, 1), 0);
  EXPECT_EQ(TBrowserLib_ReplyRequestHistoryBackForwConfirm(lib_, window_, 1), -1);
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/"));
  EXPECT_EQ(LastTitle(), "one");

  // Declined: nothing moves.
  ASSERT_EQ(TBrowserLib_WindowHistoryBackForw(lib_, window_, 1), 0);
  Settle();
  EXPECT_EQ(TBrowserLib_ReplyRequestHistoryBackForwConfirm(lib_, window_, 0), 0);
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/"));
}

// An element's handler runs after the page's scripts and before the element acts: returning false
// cancels the action; a dialog inside it holds the action until its reply.
TEST_F(ScriptsRequestsTest, EventHandlersDecideWhetherTheElementActs) {
  struct Case {
    const char* body;
    int32_t confirm;  // the reply to a confirm, or -1 for none asked
    bool cancelled;
    const char* title;
  };
  const Case cases[] = {
      {"document.title = 'clicked ' + this.tagName; return false", -1, true, "clicked "},
      {"document.title = 'ran'", -1, false, "ran"},
      {"return confirm('Send?')", 1, false, "page"},
      {"return confirm('Send?')", 0, true, "page"},
      {"throw new Error('broken')", -1, false, "page"},
  };
  StartWithRequests();
  expectSlot_ = TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    LoadPage("<title>page</title><a href='/x'>link</a>");
    app::Window* window = app::FindWindow(lib_, window_);
    ASSERT_TRUE(window != nullptr && window->pane->current);
    std::vector<bool> outcome;
    ASSERT_TRUE(window->pane->current->RunEventHandler(
        7, c.body, [&outcome](bool cancelled) { outcome.push_back(cancelled); }));
    EXPECT_TRUE(outcome.empty());
    Settle();
    if (c.confirm >= 0) {
      EXPECT_TRUE(outcome.empty());
      ASSERT_EQ(TBrowserLib_ReplyRequestJSConfirm(lib_, c.confirm), 0);
      Settle();
    }
    EXPECT_EQ(outcome, std::vector<bool>{c.cancelled});
    if (std::string(c.title) != "page") {
      EXPECT_EQ(LastTitle().rfind(c.title, 0), 0u);
    }
  }
  // A page gone while its handler waits takes the action with it; the late reply does nothing.
  app::Window* window = app::FindWindow(lib_, window_);
  bool called = false;
  ASSERT_TRUE(window->pane->current->RunEventHandler(7, "return confirm('Leave?')",
                                                     [&called](bool) { called = true; }));
  Load(server_.Url("/"));
  EXPECT_EQ(TBrowserLib_ReplyRequestJSConfirm(lib_, 1), 0);
  Settle();
  EXPECT_FALSE(called);
  EXPECT_EQ(RootUrl(), server_.Url("/"));
}

// A procedure that returns non-zero without replying could not take its request: the request gets
// the default answer, and what raised it goes on.
TEST_F(ScriptsRequestsTest, ARequestItsProcedureCannotTakeGetsTheDefault) {
  Start();
  for (int32_t slot : {TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM, TBROWSERLIB_SLOT_REQUEST_JS_PROMPT,
                       TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM}) {
    callBacks_.procs[slot] = [](TBrowserLib*, void*) -> int32_t { return NF_E_FAILED; };
  }
  LoadPage("<title>t</title><script>document.title = confirm('a') + ' ' + prompt('b')</script>");
  EXPECT_EQ(LastTitle(), "false null");
  ExpectLoadEndedLast();
  server_.Route("/two", [](const HttpServer::Request&) {
    return HttpServer::Response::Html("<title>two</title>");
  });
  Load(server_.Url("/two"));
  ASSERT_EQ(TBrowserLib_WindowHistoryBackForw(lib_, window_, -1), 0);
  Settle();
  EXPECT_EQ(RootUrl(), server_.Url("/"));
  EXPECT_EQ(TBrowserLib_ReplyRequestHistoryBackForwConfirm(lib_, window_, 1), -1);
}

// A procedure may answer inside its call and read its record afterwards: the record lives until
// the procedure returns, whatever the reply did with the request.
TEST_F(ScriptsRequestsTest, ARecordOutlivesAReplyInsideItsProcedure) {
  static std::vector<std::string> read;
  read.clear();
  Start();
  callBacks_.procs[TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM] = [](TBrowserLib* lib,
                                                             void* record) -> int32_t {
    auto* dialog = static_cast<JSDialogRequest*>(record);
    EXPECT_EQ(TBrowserLib_ReplyRequestJSConfirm(lib, 1), 0);
    read.emplace_back(dialog->message);
    return 0;
  };
  LoadPage("<title>t</title><script>document.title = confirm('First?') + ' ' + "
           "confirm('Second?')</script>");
  EXPECT_EQ(read, (std::vector<std::string>{"First?", "Second?"}));
  EXPECT_EQ(LastTitle(), "true true");
}

}  // namespace
}  // namespace nfkit::testing
