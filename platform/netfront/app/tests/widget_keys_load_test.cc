// Keys given to the control that has the keyboard focus of a window showing a page from a server
// on the loopback interface: a text box edited through the device's forwarder sends its form on
// Enter, a drop-down opens over the page and chooses, buttons are pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/http_server.h"
#include "platform/netfront/app/tests/kit_test_support.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/include/app/nf_widgets.h"

namespace nfkit::testing {
namespace {

using tessar::testing::HttpServer;

class WidgetKeysLoadTest : public KitTest {
 protected:
  void SetUp() override {
    KitTest::SetUp();
    server_.Route("/form", [](const HttpServer::Request&) {
      return HttpServer::Response::Html(
          "<body style='margin:0'><form action='/search'><input name=q>"
          "<input type=checkbox name=c><input type=submit name=go value=Go><br>"
          "<select name=s><option>a<option>b</select></form></body>");
    });
    server_.Route("/search", [this](const HttpServer::Request& request) {
      seen_.push_back(request.query);
      return HttpServer::Response::Html("answered");
    });
    NetFrontTesting_SetDeviceApp(&app_);
  }
  void TearDown() override {
    KitTest::TearDown();
    NetFrontTesting_ResetDevice();
  }

  // The page's controls in document order.
  std::vector<TWnd*> Controls() {
    std::vector<TWnd*> controls;
    for (int32_t i = 0; i < TPageDepot_EventTargetCount(Pane()->depot); ++i) {
      const TElement element = TPageDepot_EventTargetAt(Pane()->depot, i)->element;
      if (TWnd* control = TPageEditor_ElementAWSControl(Pane()->editor, element, nullptr)) {
        controls.push_back(control);
      }
    }
    return controls;
  }

  int32_t Key(TWnd* focus, int32_t code, int32_t character = TKEY_NO_CHARACTER) {
    app_.focusedWindow = focus;
    const int32_t used =
        TBrowser_WindowNotifyKeyPressWithParam(browser_, window_, code, character, 0, 0);
    Settle();
    return used;
  }

  HttpServer server_;
  std::vector<std::string> seen_;
};

TEST_F(WidgetKeysLoadTest, ATextBoxEditedThroughTheForwarderSendsItsFormOnEnter) {
  Start();
  // The kit's start-up kept the text box's own behaviour in the application record.
  EXPECT_NE(app_.savedTextBoxBehaviorProc, nullptr);
  EXPECT_EQ(TWave_TextBoxCompo_ClassHandle()->behaviorProc,
            &NetFront_TextBoxCompoCustomBehaviorProc);
  Load(server_.Url("/form"));
  std::vector<TWnd*> controls = Controls();
  ASSERT_EQ(controls.size(), 4u);
  TWnd* q = controls[0];

  EXPECT_EQ(Key(q, TKEY_DOWN), 0);  // not editing: the page's key
  EXPECT_EQ(Key(q, TKEY_CHARACTER, 'h'), 1);
  EXPECT_EQ(TTextBoxCompo_IsEditing(q), 1);
  EXPECT_EQ(Key(q, 0x10049, 'i'), 1);
  EXPECT_EQ(TTextBoxCompo_CaretPos(q), 2);
  EXPECT_EQ(Key(q, TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(RootUrl(), server_.Url("/search?q=hi&s=a"));
  ASSERT_EQ(seen_.size(), 1u);
  EXPECT_EQ(seen_[0], "q=hi&s=a");

  // The old page's control is gone with it; no control, or another window: nothing.
  EXPECT_EQ(Key(q, TKEY_CHARACTER, 'x'), 0);
  EXPECT_EQ(Key(nullptr, TKEY_ENTER, '\n'), 0);
  Load(server_.Url("/form"));
  app_.focusedWindow = Controls()[0];
  EXPECT_EQ(TBrowser_WindowNotifyKeyPressWithParam(browser_, window_ + 1000, TKEY_CHARACTER, 'x',
                                                   0, 0),
            0);
  EXPECT_EQ(TBrowser_WindowNotifyKeyPressWithParam(nullptr, window_, TKEY_CHARACTER, 'x', 0, 0),
            0);
}

TEST_F(WidgetKeysLoadTest, ADropDownOpensOverThePageAndButtonsArePressed) {
  Start();
  Load(server_.Url("/form"));
  std::vector<TWnd*> controls = Controls();
  ASSERT_EQ(controls.size(), 4u);
  TWnd* s = controls[3];
  TRect frame;
  TWnd_FrameRectX(s, &frame);
  const TRect below{frame.x, frame.y + frame.height, frame.width, 30};
  EXPECT_EQ(DarkPixels(below), 0);

  EXPECT_EQ(Key(s, TKEY_DOWN), 0);  // closed: the focus moves
  EXPECT_EQ(Key(s, TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(TChoiceCompo_IsOpen(s), 1);
  EXPECT_GT(DarkPixels(below), 0);  // the list over the page
  EXPECT_EQ(Key(s, TKEY_DOWN), 1);
  EXPECT_EQ(Key(s, TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(TChoiceCompo_IsOpen(s), 0);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(s), 1);
  EXPECT_EQ(DarkPixels(below), 0);  // gone again

  EXPECT_EQ(Key(controls[1], TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(TButtonCompo_IsChecked(controls[1]), 1);
  EXPECT_EQ(Key(controls[1], TKEY_LEFT), 0);
  EXPECT_EQ(Key(controls[2], TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(RootUrl(), server_.Url("/search?q=&c=on&go=Go&s=b"));
}

}  // namespace
}  // namespace nfkit::testing
