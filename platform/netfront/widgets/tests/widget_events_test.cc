// Controls at work through their events: a text box edited key by key, a list box's selection
// mode, a drop-down's list, buttons pressed, and the device's forwarder of the text box class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/netfront/include/app/nf_widgets.h"
#include "platform/netfront/testing/netfront_testing.h"
#include "platform/netfront/widgets/behavior.h"
#include "platform/netfront/widgets/button.h"
#include "platform/netfront/widgets/select.h"
#include "platform/netfront/widgets/text_box.h"

namespace nfkit::widgets {
namespace {

// Records each owner call in order so the tests can check which notices a key produced;
// ControlSibling is not overridden, so it keeps the base answer of null.
struct RecordingOwner : ControlOwner {
  void ControlChanged(Control* control) override { changed.push_back(control); }
  void ControlEnter(Control* control) override { entered.push_back(control); }
  void ControlPressed(Control* control) override { pressed.push_back(control); }
  void ControlOptionChosen(Control*, size_t index) override { chosen.push_back(index); }
  std::vector<Control*> changed, entered, pressed;
  std::vector<size_t> chosen;
};

// Sends a key through TWnd_SendEvent, so the class record's procedure decides; 1 means the control
// used the key, 0 leaves it to the page. The default character is TKEY_NO_CHARACTER, which Typed
// rejects, so arrow keys carry nothing to insert.
int32_t Send(TWnd* wnd, int32_t code, int32_t character = TKEY_NO_CHARACTER) {
  TWidgetEvent event = nfkit::widgets::KeyEvent(wnd, code, character);
  return TWnd_SendEvent(wnd, &event);
}

// Builds the string from the locked buffer and String_Length, not from a terminator.
std::string Text(TWnd* wnd) {
  const TString* s = TTextBoxCompo_TString(wnd);
  return std::string(String_Lock(const_cast<TString*>(s)), static_cast<size_t>(String_Length(s)));
}

TEST(TextBoxEditingTest, KeysChangeTheTextAndMoveTheCaretInCharacters) {
  RecordingOwner owner;
  KitPtr<TextBox> box = TextBox::Make(TTEXTBOXCOMPO_SINGLE_LINE, false);
  box->SetOwner(&owner, 9);
  box->restriction.maxLength = 4;
  TWnd* wnd = box.get();

  // Not being edited: only the select key and typed characters are the box's.
  EXPECT_EQ(Send(wnd, TKEY_LEFT), 0);
  // Backspace is not TKEY_CHARACTER, so a box that is not editing hands it to the page.
  EXPECT_EQ(Send(wnd, TKEY_BACKSPACE, 0), 0);
  // The select key is always claimed but changes nothing itself, so editing stays off until
  // EnterEdit turns it on.
  EXPECT_EQ(Send(wnd, TKEY_SELECT), 1);
  EXPECT_EQ(TTextBoxCompo_IsEditing(wnd), 0);
  // The box is enabled and not read-only, so entering succeeds.
  ASSERT_EQ(TTextBoxCompo_EnterEdit(wnd, 1, 0), NF_OK);
  EXPECT_EQ(TTextBoxCompo_IsEditing(wnd), 1);

  // Each row gives a key, whether it is used, and the text and caret after it. The caret counts
  // whole characters, so a character beyond 16 bits moves it by one. Once the text holds four
  // characters, maxLength 4 refuses the next one.
  const struct {
    const char* what;
    int32_t code;
    int32_t character;
    int32_t used;
    const char* text;
    int32_t caret;
  } kSteps[] = {
      {"a typed", TKEY_CHARACTER, 'a', 1, "a", 1},
      {"left at 1", TKEY_LEFT, TKEY_NO_CHARACTER, 1, "a", 0},
      {"left at the start stays", TKEY_LEFT, TKEY_NO_CHARACTER, 0, "a", 0},
      {"backspace at the start", TKEY_BACKSPACE, 0, 0, "a", 0},
      {"e acute at the caret, a key's own character", 0x10045, 0xE9, 1, "\xC3\xA9" "a", 1},
      {"a character beyond 16 bits stays whole", TKEY_CHARACTER, 0x1F600, 1,
       "\xC3\xA9\xF0\x9F\x98\x80" "a", 2},
      {"a surrogate is refused", TKEY_CHARACTER, 0xD800, 0, "\xC3\xA9\xF0\x9F\x98\x80" "a", 2},
      {"past U+10FFFF is refused", TKEY_CHARACTER, 0x110000, 0, "\xC3\xA9\xF0\x9F\x98\x80" "a", 2},
      {"a negative value is refused", TKEY_CHARACTER, -5, 0, "\xC3\xA9\xF0\x9F\x98\x80" "a", 2},
      {"a control character is refused", TKEY_CHARACTER, 7, 0, "\xC3\xA9\xF0\x9F\x98\x80" "a", 2},
      {"euro sign", TKEY_CHARACTER, 0x20AC, 1, "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC" "a", 3},
      {"past the maximum length", TKEY_CHARACTER, 'z', 0,
       "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC" "a", 3},
      {"right", TKEY_RIGHT, TKEY_NO_CHARACTER, 1, "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC" "a", 4},
      {"right at the end stays", TKEY_RIGHT, TKEY_NO_CHARACTER, 0,
       "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC" "a", 4},
      {"delete at the end", TKEY_DELETE, 0, 0, "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC" "a", 4},
      {"down in one line stays", TKEY_DOWN, TKEY_NO_CHARACTER, 0,
       "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC" "a", 4},
      {"backspace", TKEY_BACKSPACE, 0, 1, "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC", 3},
      {"left", TKEY_LEFT, TKEY_NO_CHARACTER, 1, "\xC3\xA9\xF0\x9F\x98\x80\xE2\x82\xAC", 2},
      {"backspace removes the whole wide character", TKEY_BACKSPACE, 0, 1,
       "\xC3\xA9\xE2\x82\xAC", 1},
      {"delete after the caret", TKEY_DELETE, 0, 1, "\xC3\xA9", 1},
      {"page down is the page's", TKEY_PAGE_DOWN, TKEY_NO_CHARACTER, 0, "\xC3\xA9", 1},
  };
  // SCOPED_TRACE tags any failure with the row's name.
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.what);
    EXPECT_EQ(Send(wnd, step.code, step.character), step.used);
    EXPECT_EQ(Text(wnd), step.text);
    EXPECT_EQ(TTextBoxCompo_CaretPos(wnd), step.caret);
  }
  // No Enter was sent in the table, so the owner has heard none.
  EXPECT_TRUE(owner.entered.empty());

  // A selection is replaced by what is typed, even at the maximum length.
  box->SetText("abcd");
  // Selects "bc" of "abcd"; typing X replaces the selection, giving "aXd" with the caret after X
  // at 2.
  TTextBoxCompo_SetSelectedRange(wnd, 1, 3, 1);
  EXPECT_EQ(Send(wnd, TKEY_CHARACTER, 'X'), 1);
  EXPECT_EQ(Text(wnd), "aXd");
  EXPECT_EQ(TTextBoxCompo_CaretPos(wnd), 2);

  // Enter goes to the page; the select key changes nothing; leaving editing keeps the caret.
  EXPECT_EQ(Send(wnd, TKEY_ENTER, '\n'), 1);
  // In a single-line box, Enter goes to the owner's ControlEnter and is claimed; the text is
  // unchanged.
  ASSERT_EQ(owner.entered.size(), 1u);
  EXPECT_EQ(owner.entered[0], box.get());
  EXPECT_EQ(Send(wnd, TKEY_SELECT), 1);
  EXPECT_EQ(Text(wnd), "aXd");
  // Turning editing off leaves the caret where it was.
  EXPECT_EQ(TTextBoxCompo_EnterEdit(wnd, 0, 0), NF_OK);
  EXPECT_EQ(TTextBoxCompo_IsEditing(wnd), 0);
  EXPECT_EQ(TTextBoxCompo_CaretPos(wnd), 2);

  // A typed character starts editing by itself; a read-only box takes none.
  EXPECT_EQ(Send(wnd, TKEY_CHARACTER, 'q'), 1);
  // A typed character on a box that is not editing switches editing on, then falls into the switch
  // and is inserted at the caret (2), giving "aXqd".
  EXPECT_EQ(TTextBoxCompo_IsEditing(wnd), 1);
  EXPECT_EQ(Text(wnd), "aXqd");
  // "aXqd" already has four characters, the maximum, so 'r' is refused.
  EXPECT_EQ(Send(wnd, TKEY_CHARACTER, 'r'), 0);  // the maximum length
  box->SetText("");
  box->readOnly = true;
  // Once read-only, the box takes no character.
  EXPECT_EQ(Send(wnd, TKEY_CHARACTER, 'q'), 0);
  EXPECT_EQ(Text(wnd), "");
}

TEST(TextBoxEditingTest, ATextAreaBreaksLinesAndMovesByLine) {
  KitPtr<TextBox> area = TextBox::Make(TTEXTBOXCOMPO_MULTI_LINE, false);
  TWnd* wnd = area.get();
  area->SetText("abc\nd\nefgh");
  // Both ends at 2 put the caret after "ab" with nothing selected.
  TTextBoxCompo_SetSelectedRange(wnd, 2, 2, 0);  // after "ab"
  TTextBoxCompo_EnterEdit(wnd, 1, 0);
  // Each move gives a key, whether it is used, and the caret after it. The column comes from the
  // caret's current line: at the end of "d" (5) the column is 1, so the next Down lands at 6 + 1 =
  // 7 in "efgh", not at column 2.
  const struct {
    int32_t code;
    int32_t used;
    int32_t caret;
  } kMoves[] = {
      {TKEY_UP, 0, 2},    // the first line
      {TKEY_DOWN, 1, 5},  // "d" is shorter: its end
      {TKEY_DOWN, 1, 7},  // column 1 of "efgh"
      {TKEY_DOWN, 0, 7},  // the last line
      {TKEY_UP, 1, 5},
  };
  for (const auto& move : kMoves) {
    EXPECT_EQ(Send(wnd, move.code), move.used);
    EXPECT_EQ(TTextBoxCompo_CaretPos(wnd), move.caret);
  }
  // In a text area, Enter inserts a line break at 5 instead of going to the owner, so the text
  // gains an empty line and the caret moves to 6.
  EXPECT_EQ(Send(wnd, TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(Text(wnd), "abc\nd\n\nefgh");
  EXPECT_EQ(TTextBoxCompo_CaretPos(wnd), 6);
}

// Escape ends the editing; a read-only box does not start it, by a character or when asked.
TEST(TextBoxEditingTest, EscapeEndsEditingAndAReadOnlyBoxNeverStartsIt) {
  KitPtr<TextBox> box = TextBox::Make(TTEXTBOXCOMPO_SINGLE_LINE, false);
  TWnd* wnd = box.get();
  ASSERT_EQ(TTextBoxCompo_EnterEdit(wnd, 1, 0), NF_OK);
  // Escape is claimed and switches editing off, handing the keys back to the page.
  EXPECT_EQ(Send(wnd, TKEY_ESCAPE), 1);
  EXPECT_EQ(TTextBoxCompo_IsEditing(wnd), 0);

  box->readOnly = true;
  // While not editing, a read-only box fails the start check, so the character goes to the page.
  EXPECT_EQ(Send(wnd, TKEY_CHARACTER, 'x'), 0);
  EXPECT_EQ(TTextBoxCompo_EnterEdit(wnd, 1, 0), NF_E_FAILED);
  EXPECT_EQ(TTextBoxCompo_IsEditing(wnd), 0);
  EXPECT_EQ(Text(wnd), "");
}

TEST(ListBoxKeysTest, TheSelectionModeMovesTheActiveRowAndSelectsIt) {
  RecordingOwner owner;
  // Rows 0 to 3 with row 2 disabled; the owner is set after SetOptions, so the setup's change
  // notice is not recorded.
  std::vector<Option> options(4);
  for (size_t i = 0; i < options.size(); ++i) options[i].text = options[i].value = std::to_string(i);
  options[2].disabled = true;
  KitPtr<Select> list = Select::Make(ControlClass::List, false);
  ASSERT_TRUE(list->SetOptions(options));
  list->SetOwner(&owner, 3);
  TWnd* wnd = list.get();

  EXPECT_EQ(Send(wnd, TKEY_DOWN), 0);  // not selecting: the page's keys
  TListCompo_SetSelecting(wnd, 1);
  // SetSelecting reported a change; clearing it lets only the moves be counted.
  owner.changed.clear();
  // NextEnabled(0, -1) reaches -1 straight away, so nothing moves and the key is refused.
  EXPECT_EQ(Send(wnd, TKEY_UP), 0);    // the first row already
  EXPECT_EQ(Send(wnd, TKEY_DOWN), 1);
  // From row 1, row 2 is disabled, so NextEnabled goes on to row 3.
  EXPECT_EQ(Send(wnd, TKEY_DOWN), 1);  // over the disabled row
  EXPECT_EQ(list->active(), 3);
  // Row 3 is the last, so Down is refused and sends no notice; only the two moves were reported.
  EXPECT_EQ(Send(wnd, TKEY_DOWN), 0);
  EXPECT_EQ(owner.changed.size(), 2u);  // each move drawn
  // Enter runs SelectActive, which selects row 3.
  EXPECT_EQ(Send(wnd, TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(list->FirstSelected(), 3);
  EXPECT_EQ(Send(wnd, TKEY_UP), 1);
  // The code is not one the switch names, but its character is a space, so the default branch
  // selects active row 1; in a single list that deselects row 3.
  EXPECT_EQ(Send(wnd, TKEY_CHARACTER, ' '), 1);
  EXPECT_EQ(list->FirstSelected(), 1);  // one at a time
  // Escape leaves the selection mode, after which arrow keys go back to the page.
  EXPECT_EQ(Send(wnd, TKEY_ESCAPE), 1);
  EXPECT_EQ(TListCompo_IsSelecting(wnd), 0);
  EXPECT_EQ(Send(wnd, TKEY_DOWN), 0);
}

TEST(DropDownKeysTest, EnterOpensTheListArrowsMoveAndEnterOrEscapeCloseIt) {
  RecordingOwner owner;
  // Three entries with entry 1 as default; SetOptions applies it, so entry 1 starts selected.
  std::vector<Option> options(3);
  for (size_t i = 0; i < options.size(); ++i) options[i].text = options[i].value = std::to_string(i);
  options[1].defaultSelected = true;
  KitPtr<Select> choice = Select::Make(ControlClass::Choice, false);
  ASSERT_TRUE(choice->SetOptions(options));
  choice->SetOwner(&owner, 4);
  TWnd* wnd = choice.get();

  // While closed, only Enter or the select key is claimed, and only when there are entries.
  EXPECT_EQ(Send(wnd, TKEY_DOWN), 0);  // closed: the arrows move the focus
  EXPECT_EQ(Send(wnd, TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(TChoiceCompo_IsOpen(wnd), 1);
  // Opening highlights the selected entry.
  EXPECT_EQ(choice->highlighted(), 1);  // the chosen entry first
  EXPECT_EQ(Send(wnd, TKEY_DOWN), 1);
  // MoveHighlight fails at the last entry, but an open list still claims the arrow key.
  EXPECT_EQ(Send(wnd, TKEY_DOWN), 1);  // at the last entry: kept
  EXPECT_EQ(choice->highlighted(), 2);
  // Escape closes without choosing; the highlight clears and the selection stays at entry 1.
  EXPECT_EQ(Send(wnd, TKEY_ESCAPE), 1);
  EXPECT_EQ(TChoiceCompo_IsOpen(wnd), 0);
  EXPECT_TRUE(owner.chosen.empty());
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(wnd), 1);  // unchanged

  // The select key reopens the list with entry 1 highlighted; Up moves the highlight to 0.
  Send(wnd, TKEY_SELECT);
  Send(wnd, TKEY_UP);
  // Enter closes the list and tells the owner that index 0 was chosen; the control does not change
  // its own selection.
  EXPECT_EQ(Send(wnd, TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(TChoiceCompo_IsOpen(wnd), 0);
  EXPECT_EQ(owner.chosen, std::vector<size_t>{0});  // the page selects it
}

TEST(ButtonKeysTest, EnterPressesAnEnabledButtonAndTogglesAreFlagged) {
  RecordingOwner owner;
  KitPtr<Button> push = Button::Make(TBUTTONCOMPO_PUSH);
  KitPtr<Button> check = Button::Make(TBUTTONCOMPO_CHECK);
  KitPtr<Button> radio = Button::Make(TBUTTONCOMPO_RADIO);
  push->SetOwner(&owner, 1);
  check->SetOwner(&owner, 2);
  // Enter and the select key both press an enabled button; other keys, and any key on a disabled
  // button, are refused.
  EXPECT_EQ(Send(push.get(), TKEY_ENTER, '\n'), 1);
  EXPECT_EQ(Send(check.get(), TKEY_SELECT), 1);
  EXPECT_EQ(Send(check.get(), TKEY_DOWN), 0);
  check->enabled = false;
  EXPECT_EQ(Send(check.get(), TKEY_ENTER, '\n'), 0);
  // The radio button has no owner and got no key, so only push and check were recorded.
  EXPECT_EQ(owner.pressed, (std::vector<Control*>{push.get(), check.get()}));

  EXPECT_EQ(TWnd_Flags(push.get()), 0);
  // Any kind other than push counts as a toggle.
  EXPECT_EQ(TWnd_Flags(check.get()), TWND_FLAG_TOGGLE);
  EXPECT_EQ(TWnd_Flags(radio.get()), TWND_FLAG_TOGGLE);
  // A null window is not a live control, so no flag is set.
  EXPECT_EQ(TWnd_Flags(nullptr), 0);
  // The owner keeps the base ControlSibling, which returns null.
  EXPECT_EQ(TWnd_NextSibling(push.get()), nullptr);  // no page around it
  // A null event, or a window that is not a live control, is refused before any procedure runs.
  EXPECT_EQ(TWnd_SendEvent(push.get(), nullptr), 0);
  EXPECT_EQ(TWnd_SendEvent(nullptr, nullptr), 0);
}

// ---------------------------------------------------------------- the device's forwarder
struct Forwarded {
  TWnd* wnd = nullptr;
  TWidgetEvent* event = nullptr;
  int calls = 0;
};
// A behaviour procedure gets only the window and the event, so what it saw is kept here; SetUp
// clears it before each test.
Forwarded gForwarded;

int32_t RecordingBehavior(TWnd* wnd, TWidgetEvent* event) {
  gForwarded.wnd = wnd;
  gForwarded.event = event;
  ++gForwarded.calls;
  // The kit's text box procedure returns only 0 or 1, so 77 shows which procedure ran.
  return 77;
}

class ForwarderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_ = TNetFront{};
    // The expectations on app_ below show that the forwarder and netfront_wave_initialize reach
    // this record.
    NetFrontTesting_SetDeviceApp(&app_);
    gForwarded = Forwarded{};
  }
  void TearDown() override {
    // Puts TextBoxBehavior back in the class record before the device is reset, so later tests
    // send text box events to it directly rather than through the forwarder.
    TWave_RegisterTextBoxCompoClass();  // the kit's own behaviour back in the record
    NetFrontTesting_ResetDevice();
  }
  TNetFront app_;
};

TEST_F(ForwarderTest, StartUpKeepsTheKitsOwnBehaviourAndForwardsToWhatTheRecordHolds) {
  // Registering first makes sure the record holds the kit's own procedure; that is the procedure
  // start-up should save.
  const TWaveBehaviorProc own = TWave_RegisterTextBoxCompoClass()->behaviorProc;
  ASSERT_NE(own, nullptr);
  // Start-up saves the registered procedure in the application record and installs the forwarder
  // in the class record.
  ASSERT_EQ(netfront_wave_initialize(), NF_OK);
  EXPECT_EQ(TWave_TextBoxCompo_ClassHandle()->behaviorProc,
            &NetFront_TextBoxCompoCustomBehaviorProc);
  EXPECT_EQ(app_.savedTextBoxBehaviorProc, reinterpret_cast<void*>(own));

  // A second start-up keeps the kit's own again, never the forwarder: no call loops.
  ASSERT_EQ(netfront_wave_initialize(), NF_OK);
  EXPECT_EQ(app_.savedTextBoxBehaviorProc, reinterpret_cast<void*>(own));
  KitPtr<TextBox> box = TextBox::Make(TTEXTBOXCOMPO_SINGLE_LINE, false);
  TTextBoxCompo_EnterEdit(box.get(), 1, 0);
  // The forwarder passes the key to the saved procedure, which starts editing and inserts the
  // character.
  EXPECT_EQ(Send(box.get(), TKEY_CHARACTER, 'k'), 1);
  EXPECT_EQ(Text(box.get()), "k");

  // Whatever the application record holds is called with the same arguments.
  app_.savedTextBoxBehaviorProc = reinterpret_cast<void*>(&RecordingBehavior);
  // Built by hand with no source or target; the forwarder must pass the same pointer on without
  // changes.
  TWidgetEvent event{};
  event.kind = TWIDGETEVENT_KEY;
  event.code = TKEY_CHARACTER;
  event.character = 'z';
  // The forwarder returns whatever the saved procedure returns.
  EXPECT_EQ(TWnd_SendEvent(box.get(), &event), 77);
  EXPECT_EQ(gForwarded.calls, 1);
  EXPECT_EQ(gForwarded.wnd, box.get());
  EXPECT_EQ(gForwarded.event, &event);
  // Only RecordingBehavior ran, so no 'z' was inserted.
  EXPECT_EQ(Text(box.get()), "k");  // the kit's own behaviour did not run

  // A record that holds the forwarder itself, or none, or no application: the kit's own.
  for (void* kept : {reinterpret_cast<void*>(&NetFront_TextBoxCompoCustomBehaviorProc),
                     static_cast<void*>(nullptr)}) {
    // A saved forwarder is replaced, so the call does not repeat for ever; a null one falls back
    // the same way, and each inserts 'y'.
    app_.savedTextBoxBehaviorProc = kept;
    EXPECT_EQ(Send(box.get(), TKEY_CHARACTER, 'y'), 1);
  }
  // With no application, NF_getApp gives null and the forwarder falls back to the kit's own
  // procedure.
  NetFrontTesting_SetDeviceApp(nullptr);
  EXPECT_EQ(Send(box.get(), TKEY_CHARACTER, 'x'), 1);
  // Each fallback inserted its character, giving "kyyx", and RecordingBehavior was never called
  // again.
  EXPECT_EQ(Text(box.get()), "kyyx");
  EXPECT_EQ(gForwarded.calls, 1);
}

}  // namespace
}  // namespace nfkit::widgets
