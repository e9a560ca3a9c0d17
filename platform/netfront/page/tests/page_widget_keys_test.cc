// A form page's controls given keys: Enter in a text box through the browser's page-event default
// action and the implicit submission, buttons pressed, a drop-down's list drawn over the page,
// exactly the control's frame repainted, the caret shown, and controls as sibling windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/netfront/page/tests/page_test_support.h"
#include "platform/netfront/widgets/behavior.h"

namespace nfkit::page::testing {
namespace {

constexpr char kPage[] =
    "<body style='margin:0'><form action='/find' style='display:inline'>"
    "<input name=q value='ab'> <input type=password name=p> <textarea name=t>x</textarea><br>"
    "<input type=checkbox name=c> <input type=submit name=go value=Go><br>"
    "<select name=s><option>x<option value=y>Y<option>z</select></form> "
    "<input name=outside></body>";

struct SlotCall {
  TPageEditor* editor;
  TPageEvent event;
  TElement element;
};
std::vector<SlotCall> gSlotCalls;
int32_t gSlotAnswer = 0;

int32_t RecordingSlot(TPageEditor* editor, TPageEvent* event, TElement element) {
  gSlotCalls.push_back({editor, *event, element});
  return gSlotAnswer;
}

// What the device installs: Enter in a single-line text box or password sends the form itself.
int32_t DeviceSlot(TPageEditor* editor, TPageEvent* event, TElement element) {
  gSlotCalls.push_back({editor, *event, element});
  const int32_t kind = TPageEditor_ElementKindValue(editor, element);
  if (event->kind == TPAGEEVENT_KEY && event->keyCode == TKEY_ENTER && (kind == 0 || kind == 1)) {
    return TPageDepot_SubmitForm(TPageEditor_PageDepot(editor), element, event->data);
  }
  return 0;
}

int32_t Send(TWnd* wnd, int32_t code, int32_t character = TKEY_NO_CHARACTER) {
  TWidgetEvent event = nfkit::widgets::KeyEvent(wnd, code, character);
  return TWnd_SendEvent(wnd, &event);
}

struct WidgetKeysTest : PageTest {
  void SetUp() override {
    PageTest::SetUp();
    gSlotCalls.clear();
    gSlotAnswer = 0;
    browser_ = TBrowser{};
    host_.browser = &browser_;
    page = Load(kPage);
    for (int32_t i = 0; i < TPageDepot_EventTargetCount(page->Depot()); ++i) {
      const TElement element = TPageDepot_EventTargetAt(page->Depot(), i)->element;
      if (TWnd* control = TPageEditor_ElementAWSControl(page->Editor(), element, nullptr)) {
        elements.push_back(element);
        controls.push_back(control);
      }
    }
    ASSERT_EQ(controls.size(), 7u);  // q, p, t, c, go, s, outside
  }

  std::unique_ptr<Page> page;
  TBrowser browser_;
  std::vector<TElement> elements;
  std::vector<TWnd*> controls;
};

TEST_F(WidgetKeysTest, EnterInASingleLineBoxGoesToTheSlotAndSendsTheFormWhenItAnswers0) {
  TWnd* q = controls[0];
  ASSERT_EQ(TTextBoxCompo_EnterEdit(q, 1, 0), NF_OK);
  browser_.pageEventDefaultAction = RecordingSlot;

  gSlotAnswer = 1;  // taken: nothing more happens
  EXPECT_EQ(Send(q, TKEY_ENTER, '\n'), 1);
  ASSERT_EQ(gSlotCalls.size(), 1u);
  EXPECT_EQ(gSlotCalls[0].editor, page->Editor());
  EXPECT_EQ(gSlotCalls[0].element, elements[0]);
  EXPECT_EQ(gSlotCalls[0].event.kind, TPAGEEVENT_KEY);
  EXPECT_EQ(gSlotCalls[0].event.keyCode, TKEY_ENTER);
  EXPECT_NE(gSlotCalls[0].event.flags & TPAGEEVENT_FLAG_CANCELABLE, 0);
  EXPECT_TRUE(host_.navigations.empty());

  // 0: the page sends the form itself, with no button pressed.
  gSlotAnswer = 0;
  Send(q, TKEY_CHARACTER, 'c');  // at the caret, the start of the page's text
  EXPECT_EQ(Send(q, TKEY_ENTER, '\n'), 1);
  ASSERT_EQ(host_.navigations.size(), 1u);
  EXPECT_EQ(host_.navigations[0].kind, TBROWSER_SETLOCATION_FORM);
  EXPECT_EQ(host_.navigations[0].url, "http://pages.test/find?q=cab&p=&t=x&s=x");

  // The device's procedure sends it through the page depot, once.
  browser_.pageEventDefaultAction = DeviceSlot;
  TWnd* p = controls[1];
  TTextBoxCompo_EnterEdit(p, 1, 0);
  Send(p, TKEY_CHARACTER, 'k');
  Send(p, TKEY_ENTER, '\n');
  ASSERT_EQ(host_.navigations.size(), 2u);
  EXPECT_EQ(host_.navigations[1].url, "http://pages.test/find?q=cab&p=k&t=x&s=x");

  // A text area breaks its line; a box outside every form sends nothing.
  gSlotCalls.clear();
  TTextBoxCompo_EnterEdit(controls[2], 1, 0);
  EXPECT_EQ(Send(controls[2], TKEY_ENTER, '\n'), 1);
  EXPECT_TRUE(gSlotCalls.empty());
  TTextBoxCompo_EnterEdit(controls[6], 1, 0);
  EXPECT_EQ(Send(controls[6], TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(gSlotCalls.size(), 1u);
  EXPECT_EQ(host_.navigations.size(), 2u);
  EXPECT_EQ(TPageDepot_SubmitForm(page->Depot(), elements[6], nullptr), 0);
}

TEST_F(WidgetKeysTest, ElementKindsAndImplicitSubmissionThroughThePageDepot) {
  EXPECT_EQ(TPageEditor_PageDepot(page->Editor()), page->Depot());
  EXPECT_EQ(TPageEditor_PageDepot(nullptr), nullptr);
  const int32_t kKinds[] = {TELEMENT_KIND_TEXT,   TELEMENT_KIND_PASSWORD, TELEMENT_KIND_TEXTAREA,
                            TELEMENT_KIND_TOGGLE, TELEMENT_KIND_BUTTON,   TELEMENT_KIND_SELECT,
                            TELEMENT_KIND_TEXT};
  for (size_t i = 0; i < elements.size(); ++i) {
    EXPECT_EQ(TPageEditor_ElementKindValue(page->Editor(), elements[i]), kKinds[i]) << i;
  }
  EXPECT_EQ(TPageEditor_ElementKindValue(page->Editor(), 0), -1);
  EXPECT_EQ(TPageEditor_ElementKindValue(nullptr, elements[0]), -1);

  ASSERT_EQ(TPageDepot_SubmitForm(page->Depot(), elements[5], nullptr), 1);
  ASSERT_EQ(host_.navigations.size(), 1u);
  EXPECT_EQ(host_.navigations[0].url, "http://pages.test/find?q=ab&p=&t=x&s=x");
  EXPECT_EQ(TPageDepot_SubmitForm(nullptr, elements[5], nullptr), 0);
}

TEST_F(WidgetKeysTest, ButtonsArePressedAndControlsAreSiblingsInDocumentOrder) {
  EXPECT_EQ(Send(controls[3], TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(TButtonCompo_IsChecked(controls[3]), 1);
  EXPECT_EQ(Send(controls[4], TKEY_ENTER, '\n'), 1);
  ASSERT_EQ(host_.navigations.size(), 1u);
  EXPECT_EQ(host_.navigations[0].url, "http://pages.test/find?q=ab&p=&t=x&c=on&go=Go&s=x");

  EXPECT_EQ(TWnd_PreviousSibling(controls[0]), nullptr);
  for (size_t i = 0; i + 1 < controls.size(); ++i) {
    EXPECT_EQ(TWnd_NextSibling(controls[i]), controls[i + 1]) << i;
    EXPECT_EQ(TWnd_PreviousSibling(controls[i + 1]), controls[i]) << i;
  }
  EXPECT_EQ(TWnd_NextSibling(controls.back()), nullptr);
}

TEST_F(WidgetKeysTest, AChangeRepaintsExactlyTheControlsFrameAndTheCaretShows) {
  constexpr int32_t kOriginX = 10, kOriginY = 20, kScrollY = 5;
  auto paint = [&] { page->Paint(TRect{0, 0, kWidth, kHeight}, kOriginX, kOriginY, 0, kScrollY); };
  paint();
  // Each invalidated area (document coordinates) is the control's frame on the screen.
  auto expectFrameOnly = [&](TWnd* control) {
    TRect frame;
    TWnd_FrameRectX(control, &frame);
    ASSERT_FALSE(host_.invalidated.empty());
    for (const TRect& area : host_.invalidated) {
      EXPECT_EQ(area.x + kOriginX, frame.x);
      EXPECT_EQ(area.y + kOriginY - kScrollY, frame.y);
      EXPECT_EQ(area.width, frame.width);
      EXPECT_EQ(area.height, frame.height);
    }
    host_.invalidated.clear();
  };

  TWnd* q = controls[0];
  TRect frame;
  TWnd_FrameRectX(q, &frame);
  const int64_t inkBefore = DarkPixels(frame);
  host_.invalidated.clear();
  TTextBoxCompo_EnterEdit(q, 1, 0);
  expectFrameOnly(q);
  paint();
  EXPECT_GT(DarkPixels(frame), inkBefore);  // the caret
  Send(q, TKEY_CHARACTER, 'W');
  expectFrameOnly(q);
  Send(q, TKEY_LEFT);
  expectFrameOnly(q);
  Send(controls[3], TKEY_ENTER, '\n');
  expectFrameOnly(controls[3]);
  while (Send(q, TKEY_RIGHT) == 1) {
  }
  host_.invalidated.clear();  // at the end: nothing changes, nothing is repainted
  Send(q, TKEY_RIGHT);
  EXPECT_TRUE(host_.invalidated.empty());
}

TEST_F(WidgetKeysTest, ADropDownsListShowsBelowItAndChoosesAnEntry) {
  PaintScreen(page.get());
  TWnd* s = controls[5];
  TRect frame;
  TWnd_FrameRectX(s, &frame);
  host_.invalidated.clear();
  EXPECT_EQ(Send(s, TKEY_ENTER, '\n'), 1);
  ASSERT_EQ(TChoiceCompo_IsOpen(s), 1);
  // The control and the list under it, nothing more.
  ASSERT_EQ(host_.invalidated.size(), 2u);
  EXPECT_EQ(host_.invalidated[0].y, frame.y);
  EXPECT_EQ(host_.invalidated[0].height, frame.height);
  const TRect list = host_.invalidated[1];
  EXPECT_EQ(list.x, frame.x);
  EXPECT_EQ(list.y, frame.y + frame.height);
  EXPECT_GE(list.width, frame.width);
  EXPECT_GE(list.height, 3 * 10);  // three rows
  EXPECT_EQ(DarkPixels(list), 0);  // not painted yet: below the page's last line
  PaintScreen(page.get());
  const int64_t shown = DarkPixels(list);
  EXPECT_GT(shown, 0);

  // Down moves the highlight (repainting the list); Enter chooses and closes.
  host_.invalidated.clear();
  EXPECT_EQ(Send(s, TKEY_DOWN), 1);
  ASSERT_EQ(host_.invalidated.size(), 3u);  // the control, the list where it was and where it is
  PaintScreen(page.get());
  EXPECT_NE(DarkPixels(list), shown);
  host_.invalidated.clear();
  EXPECT_EQ(Send(s, TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(TChoiceCompo_IsOpen(s), 0);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(s), 1);
  bool listRepainted = false;
  for (const TRect& area : host_.invalidated) {
    listRepainted |= area.y == list.y && area.height == list.height;
  }
  EXPECT_TRUE(listRepainted);
  PaintScreen(page.get());
  EXPECT_EQ(DarkPixels(list), 0);

  // Escape closes it unchanged.
  Send(s, TKEY_ENTER, '\n');
  Send(s, TKEY_DOWN);
  Send(s, TKEY_ESCAPE);
  EXPECT_EQ(TChoiceCompo_IsOpen(s), 0);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(s), 1);
}

TEST_F(PageTest, AListBoxShowsItsActiveRowWhileSelecting) {
  auto page = Load("<body style='margin:0'><select size=3 name=l><option>a<option>b<option>c"
                   "</select></body>");
  TWnd* list = TPageEditor_ElementAWSControl(
      page->Editor(), TPageDepot_EventTargetAt(page->Depot(), 0)->element, nullptr);
  ASSERT_EQ(TWnd_Class(list), TWave_ListCompo_ClassHandle());
  PaintScreen(page.get());
  TRect frame;
  TWnd_FrameRectX(list, &frame);
  const int64_t plain = DarkPixels(frame);
  TListCompo_SetSelecting(list, 1);
  host_.invalidated.clear();
  ASSERT_EQ(Send(list, TKEY_DOWN), 1);
  ASSERT_EQ(host_.invalidated.size(), 1u);
  EXPECT_EQ(host_.invalidated[0].y, frame.y);
  EXPECT_EQ(host_.invalidated[0].height, frame.height);
  PaintScreen(page.get());
  const int64_t active = DarkPixels(frame);
  EXPECT_GT(active, plain);  // the active row's frame
  ASSERT_EQ(Send(list, TKEY_ENTER, '\n'), 1);
  PaintScreen(page.get());
  EXPECT_GT(DarkPixels(frame), active);  // the row selected: filled
  TFormNodeInfo option;
  ASSERT_EQ(TPageDepot_FormNodeInfo(page->Depot(),
                                    TPageDepot_EventTargetAt(page->Depot(), 0)->element, &option),
            1);
  ASSERT_EQ(TPageDepot_FormNodeInfo(page->Depot(), option.firstChild, &option), 1);
  ASSERT_EQ(TPageDepot_FormNodeInfo(page->Depot(), option.nextSibling, &option), 1);
  EXPECT_NE(option.flags & TFORMNODE_FLAG_SELECTED, 0);  // "b", as the page's records tell

  // Leaving the selection mode takes the active row's frame (paper on the selected row) away.
  const int64_t selected = DarkPixels(frame);
  host_.invalidated.clear();
  ASSERT_EQ(Send(list, TKEY_ESCAPE), 1);
  EXPECT_EQ(host_.invalidated.size(), 1u);
  PaintScreen(page.get());
  EXPECT_GT(DarkPixels(frame), selected);
}

}  // namespace
}  // namespace nfkit::page::testing
