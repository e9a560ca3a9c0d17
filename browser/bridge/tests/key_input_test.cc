// Keys as Java hands them over: headless java.awt.event.KeyEvent objects through keyPressed,
// keyReleased and keyTyped. The AWT codes and modifiers as the kit gets them, keys that are
// dropped, and the keys driving links, list boxes, drop-downs, text boxes and paging, with the
// form that the keys filled in seen by the server.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/natives_keys.h"
#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"
#include "platform/netfront/focus/tests/rows_form.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/include/app/nf_widgets.h"

namespace nfbridge::testing {
namespace {

using tessar::jni::ScopedLocalRef;
using tessar::testing::HttpServer;

constexpr char kKeySignature[] = "(Ljava/awt/event/KeyEvent;)I";

// What the library's key procedures were called with.
struct KeyCall {
  char proc;  // 'p' press, 'r' release, 'c' character
  int32_t code;
  int32_t character;
  int32_t modifiers;
  int32_t movement_kind;  // of the window's focus handler during the call
};

std::vector<KeyCall> g_calls;
TBrowserLibKeyProc g_press;
TBrowserLibKeyProc g_release;
TBrowserLibKeyProc g_character;

int32_t Record(char proc, TBrowserLibKeyProc kit, TBrowserLib* lib, TBrowserPane* pane,
               int32_t code, int32_t character, int32_t modifiers) {
  const TFocusHandler* handler = TBrowserLib_WindowFocusHandler(lib, gNFBridge.window);
  g_calls.push_back({proc, code, character, modifiers,
                     handler != nullptr ? handler->movementKind : -1});
  return kit != nullptr ? kit(lib, pane, code, character, modifiers) : 0;
}
int32_t RecordPress(TBrowserLib* lib, TBrowserPane* pane, int32_t code, int32_t c, int32_t m) {
  return Record('p', g_press, lib, pane, code, c, m);
}
int32_t RecordRelease(TBrowserLib* lib, TBrowserPane* pane, int32_t code, int32_t c, int32_t m) {
  return Record('r', g_release, lib, pane, code, c, m);
}
int32_t RecordCharacter(TBrowserLib* lib, TBrowserPane* pane, int32_t code, int32_t c,
                        int32_t m) {
  return Record('c', g_character, lib, pane, code, c, m);
}

constexpr char kFormPage[] =
    "<html><head><title>Form</title></head><body style='margin:0'>"
    "<form action='/sent' method='get'>"
    "<input name=q><br>"
    "<select name=many size=3><option value=a>A<option value=b>B<option value=c>C</select><br>"
    "<select name=one><option value=x>X<option value=y>Y<option value=z>Z</select><br>"
    "<a href='/after'>After</a>"
    "</form></body></html>";
enum FormTarget { kTextBox, kListBox, kDropDown, kLink };

using nfkit::testing::kRowsForm;
constexpr int kFocusEvent = 15;

class KeyInputTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    // Before the first AWT class: events with a source component and no display.
    ScopedLocalRef<jclass> system(env_, FindClassOrFail("java/lang/System"));
    jmethodID set = env_->GetStaticMethodID(system.get(), "setProperty",
                                            "(Ljava/lang/String;Ljava/lang/String;)"
                                            "Ljava/lang/String;");
    ScopedLocalRef<jstring> key(env_, JavaString("java.awt.headless"));
    ScopedLocalRef<jstring> on(env_, JavaString("true"));
    ScopedLocalRef<jobject> old(env_, Checked(env_->CallStaticObjectMethod(
                                          system.get(), set, key.get(), on.get())));
    key_event_ = FindClassOrFail("java/awt/event/KeyEvent");
    jclass canvas = FindClassOrFail("java/awt/Canvas");
    source_ = Checked(env_->NewObject(canvas, env_->GetMethodID(canvas, "<init>", "()V")));
    env_->DeleteLocalRef(canvas);
    g_calls.clear();

    ServePage("/form", kFormPage);
    ServePage("/links", "<title>Links</title><body><a href='/one'>One</a><br>"
                        "<a href='/two'>Two</a></body>");
    ServePage("/one", "<title>One</title><body>one</body>");
    ServePage("/after", "<title>After</title><body>after</body>");
    ServePage("/sent", "<title>Sent</title><body>thanks</body>");
    ServePage("/long", BandPage("Long", 4000, 100, 50));
    ServePage("/rows", kRowsForm);
  }
  void TearDown() override {
    if (recorder_ != nullptr) {
      env_->CallStaticVoidMethod(recorder_class_,
                                 env_->GetStaticMethodID(recorder_class_, "uninstall", "()V"));
      ExpectNoException();
      env_->DeleteLocalRef(recorder_);
    }
    if (recorder_class_ != nullptr) env_->DeleteLocalRef(recorder_class_);
    if (source_ != nullptr) env_->DeleteLocalRef(source_);
    if (key_event_ != nullptr) env_->DeleteLocalRef(key_event_);
    BrowserTest::TearDown();
  }

  // Starts the browser on `path`, with the library's key procedures recorded.
  void StartOn(const std::string& path) {
    ASSERT_TRUE(Start());
    LoadPage(server_.Url(path));
    Settle();
    TBrowserLib* lib = gNFBridge.lib;
    g_press = lib->keyPressProc;
    g_release = lib->keyReleaseProc;
    g_character = lib->keyCharProc;
    lib->keyPressProc = RecordPress;
    lib->keyReleaseProc = RecordRelease;
    lib->keyCharProc = RecordCharacter;
    g_calls.clear();
    recorder_class_ = FindClassOrFail("com/tessar/browser/testing/LocalUpdateRecorder");
    ASSERT_NE(recorder_class_, nullptr);
    recorder_ = Checked(env_->CallStaticObjectMethod(
        recorder_class_,
        env_->GetStaticMethodID(recorder_class_, "install",
                                "()Lcom/tessar/browser/testing/LocalUpdateRecorder;")));
  }

  // The areas Java was handed to refresh, so far.
  int Refreshes() {
    return Checked(env_->CallIntMethod(
        recorder_, env_->GetMethodID(recorder_class_, "count", "()I")));
  }
  // The damaged rectangle of refresh `n` (screen coordinates).
  TRect Refreshed(int n) {
    ScopedLocalRef<jintArray> call(
        env_, static_cast<jintArray>(Checked(env_->CallObjectMethod(
                  recorder_, env_->GetMethodID(recorder_class_, "call", "(I)[I"), n))));
    jint values[13] = {};
    env_->GetIntArrayRegion(call.get(), 0, 13, values);
    return TRect{values[9], values[10], values[11], values[12]};
  }

  int Constant(jclass owner, const char* name) {
    jfieldID field = env_->GetStaticFieldID(owner, name, "I");
    EXPECT_NE(field, nullptr) << name;
    return field != nullptr ? env_->GetStaticIntField(owner, field) : 0;
  }
  int Vk(const char* name) { return Constant(key_event_, name); }

  // One of the three natives with a new event; `native` is "keyPressed", "keyReleased" or
  // "keyTyped", and the event's id goes with it unless `id` is given (a typed event must carry a
  // character and no key code).
  jint Send(const char* native, int code, jchar character, int modifiers = 0,
            const char* id = nullptr) {
    const std::string name = native;
    if (id == nullptr) {
      id = name == "keyPressed" ? "KEY_PRESSED" : name == "keyTyped" ? "KEY_TYPED" : "KEY_RELEASED";
    }
    jmethodID init = env_->GetMethodID(key_event_, "<init>", "(Ljava/awt/Component;IJIIC)V");
    ScopedLocalRef<jobject> event(
        env_, Checked(env_->NewObject(key_event_, init, source_, Constant(key_event_, id),
                                      jlong{0}, modifiers, code, character)));
    return Int(native, kKeySignature, event.get());
  }
  jint Press(const char* vk, jchar character = 0xFFFF, int modifiers = 0) {
    return Send("keyPressed", Vk(vk), character, modifiers);
  }
  // A character key as the keyboard gives it: pressed, typed, released.
  void TypeLetter(char letter) {
    const std::string vk = std::string("VK_") + static_cast<char>(letter - 'a' + 'A');
    Send("keyPressed", Vk(vk.c_str()), letter);
    EXPECT_EQ(Send("keyTyped", 0, letter), 0);  // the text box took it with the press
    Send("keyReleased", Vk(vk.c_str()), letter);
  }

  TBrowserPane* Pane() { return TBrowserLib_WindowActiveBrowserPane(gNFBridge.lib, gNFBridge.window); }
  // The page's `index`th target, given the focus.
  TElement Focus(int index) {
    TBrowserPane* pane = Pane();
    EXPECT_NE(pane, nullptr);
    if (pane == nullptr) return 0;
    const TEventTarget* target = TPageDepot_EventTargetAt(pane->depot, index);
    EXPECT_NE(target, nullptr) << index;
    if (target == nullptr) return 0;
    EXPECT_EQ(TBrowser_SetFocus(TBrowserLib_Browser(gNFBridge.lib), gNFBridge.window,
                                target->element, 0, 0, 0),
              NF_OK);
    g_calls.clear();
    return target->element;
  }
  TElement FocusedElement() { return Pane() != nullptr ? Pane()->focusTarget : 0; }
  // The focused item as Java reads it (currentFocus): the index of its target among the page's
  // and its type; {-1, -1} for none.
  std::pair<int, int> JavaFocus() {
    ScopedLocalRef<jobject> item(
        env_, Object("currentFocus", "(II)Lcom/tessar/browser/NF3_ACTIVEITEM;", gNFBridge.window,
                     0));
    if (item.get() == nullptr) return {-1, -1};
    ScopedLocalRef<jclass> cls(env_, env_->GetObjectClass(item.get()));
    const int element = env_->GetIntField(item.get(), env_->GetFieldID(cls.get(), "element", "I"));
    const int type = env_->GetIntField(item.get(), env_->GetFieldID(cls.get(), "type", "I"));
    ExpectNoException();
    for (int i = 0; i < TPageDepot_EventTargetCount(Pane()->depot); ++i) {
      if (TPageDepot_EventTargetAt(Pane()->depot, i)->element == element) return {i, type};
    }
    return {-2, type};
  }
  TWnd* Control() { return gNFBridge.app != nullptr ? gNFBridge.app->focusedWindow : nullptr; }
  std::string Text(TWnd* box) {
    TString* copy = String_Copy(TTextBoxCompo_TString(box));
    if (copy == nullptr) return "<none>";
    std::string text = String_Lock(copy);
    String_Unlock(copy);
    String_Delete(copy);
    return text;
  }
  std::string SentQuery() {
    PumpUntilLoaded();
    EXPECT_EQ(Title(), "Sent");
    for (const HttpServer::Request& request : server_.Requests()) {
      if (request.path == "/sent") return request.query;
    }
    return "<not sent>";
  }

  jclass key_event_ = nullptr;
  jobject source_ = nullptr;
  jclass recorder_class_ = nullptr;
  jobject recorder_ = nullptr;
};

// The AWT codes the kit knows, with their characters; codes it does not know, and the modifiers.
TEST_F(KeyInputTest, AwtCodesAndModifiersAsTheKitTakesThem) {
  const struct {
    const char* name;
    int awt;  // OpenJDK's value of the constant
    int32_t kit_code;
    int32_t kit_character;
  } kMapped[] = {
      {"VK_ENTER", 0x0A, 0x1000A, 10},        {"VK_F24", 0xF00B, 0x1F00B, 0xFFFF},
      {"VK_LEFT", 0x25, 0x10025, 0xFFFF},     {"VK_DOWN", 0x28, 0x10028, 0xFFFF},
      {"VK_0", 0x30, 0x10030, 0xFFFF},        {"VK_9", 0x39, 0x10039, 0xFFFF},
      {"VK_A", 0x41, 0x10041, 0xFFFF},        {"VK_Z", 0x5A, 0x1005A, 0xFFFF},
      {"VK_SPACE", 0x20, 0x10020, 0xFFFF},    {"VK_BACK_SPACE", 0x08, 0x10008, 0xFFFF},
      {"VK_DELETE", 0x7F, 0x1007F, 0xFFFF},   {"VK_PAGE_DOWN", 0x22, 0x10022, 0xFFFF},
      {"VK_MULTIPLY", 0x6A, 0x1006A, 0xFFFF}, {"VK_EURO_SIGN", 0x204, 0x10204, 0xFFFF},
      {"VK_DEAD_TILDE", 0x83, 0x10083, 0xFFFF}, {"VK_F1", 0x70, 0x10070, 0xFFFF},
      {"VK_F13", 0xF000, 0x1F000, 0xFFFF},    {"VK_F23", 0xF00A, 0x1F00A, 0xFFFF},
      {"VK_UNDEFINED", 0, 0x10000, 'x'},      // a typed character keeps its own
  };
  for (const auto& key : kMapped) {
    SCOPED_TRACE(key.name);
    EXPECT_EQ(Vk(key.name), key.awt);
    int32_t code = 0;
    int32_t character = 0;
    EXPECT_EQ(MapAWTKeyCode(env_, key.awt, 'x', &code, &character), 1);
    EXPECT_EQ(code, key.kit_code);
    EXPECT_EQ(character, key.kit_character);
  }
  // Number lock, a lower-case letter's code (numeric pad 1 to AWT), the digit and letter rule's
  // neighbours.
  for (int awt : {Vk("VK_NUM_LOCK"), int{'a'}, 0x2F + 0x100, 0x40, 0x5B + 0x100, 0x3A}) {
    int32_t code = -1;
    int32_t character = -1;
    EXPECT_EQ(MapAWTKeyCode(env_, awt, 'x', &code, &character), 0) << awt;
    EXPECT_EQ(code, -1);
    EXPECT_EQ(character, -1);
  }
  int32_t character = -1;
  EXPECT_EQ(MapAWTKeyCode(env_, 0x0A, 0, nullptr, &character), 0);
  EXPECT_EQ(character, -1);

  jclass input = FindClassOrFail("java/awt/event/InputEvent");
  const struct {
    int awt;
    int32_t kit;
  } kModifiers[] = {
      {0, 0},
      {Constant(input, "SHIFT_DOWN_MASK"), 0x01},
      {Constant(input, "CTRL_DOWN_MASK"), 0x02},
      {Constant(input, "META_DOWN_MASK"), 0x04},
      {Constant(input, "ALT_DOWN_MASK"), 0x08},
      {Constant(input, "BUTTON1_DOWN_MASK"), 0x10},
      {Constant(input, "BUTTON2_DOWN_MASK"), 0x20},
      {Constant(input, "BUTTON3_DOWN_MASK"), 0x40},
      {Constant(input, "SHIFT_MASK") | Constant(input, "CTRL_DOWN_MASK"), 0x03},
  };
  env_->DeleteLocalRef(input);
  for (const auto& m : kModifiers) {
    int32_t kit = -1;
    EXPECT_EQ(MapAWTModifiers(env_, m.awt, &kit), 1);
    EXPECT_EQ(kit, m.kit) << m.awt;
  }
  EXPECT_EQ(MapAWTModifiers(env_, 0, nullptr), 0);
}

// What the natives hand the library's key procedures; an unknown key and a null event reach
// nothing; a character beyond the Basic Multilingual Plane arrives whole from its two halves.
TEST_F(KeyInputTest, NativesHandTheKitTheirKeys) {
  StartOn("/links");
  const int shift = Constant(key_event_, "SHIFT_DOWN_MASK");
  Press("VK_F1", 0xFFFF, shift);
  Send("keyReleased", Vk("VK_F1"), 0xFFFF);
  Send("keyTyped", 0, 'x');
  Send("keyTyped", 0, 0xD83D);
  Send("keyTyped", 0, 0xDE00);
  Send("keyTyped", 0, 0xDE00);  // a second half alone
  ASSERT_EQ(g_calls.size(), 5u);
  const KeyCall kExpected[] = {
      {'p', 0x10070, 0xFFFF, 0x01, 1},  {'r', 0x10070, 0xFFFF, 0, 1},
      {'c', 0x10000, 'x', 0, 1},        {'c', 0x10000, 0x1F600, 0, 1},
      {'c', 0x10000, 0xFFFD, 0, 1},
  };
  for (size_t n = 0; n < g_calls.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(g_calls[n].proc, kExpected[n].proc);
    EXPECT_EQ(g_calls[n].code, kExpected[n].code);
    EXPECT_EQ(g_calls[n].character, kExpected[n].character);
    EXPECT_EQ(g_calls[n].modifiers, kExpected[n].modifiers);
  }

  g_calls.clear();
  for (const char* native : {"keyPressed", "keyReleased", "keyTyped"}) {
    EXPECT_EQ(Send(native, Vk("VK_NUM_LOCK"), 0xFFFF, 0, "KEY_PRESSED"), 0) << native;
    EXPECT_EQ(Int(native, kKeySignature, nullptr), 0) << native;
  }
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(Title(), "Links");
}

// The select key on a focused link follows it, as Enter does.
TEST_F(KeyInputTest, SelectFollowsTheFocusedLink) {
  StartOn("/links");
  Focus(0);
  Press("VK_F24");
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls.back().proc, 'c');
  EXPECT_EQ(g_calls.back().code, 0x1000A);
  EXPECT_EQ(g_calls.back().character, 10);
  PumpUntilLoaded();
  EXPECT_EQ(Title(), "One");
}

// Enter as the keyboard gives it (pressed, typed as a line feed, released) follows a focused link:
// the press moves nothing, the typed line feed acts.
TEST_F(KeyInputTest, EnterTypedFollowsTheFocusedLink) {
  StartOn("/links");
  const TElement link = Focus(0);
  Press("VK_ENTER", '\n');
  EXPECT_EQ(FocusedElement(), link);
  for (const auto& call : g_calls) EXPECT_NE(call.proc, 'c');  // the press acts on nothing
  Send("keyTyped", 0, '\n');
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls.back().proc, 'c');
  EXPECT_EQ(g_calls.back().code, 0x10000);
  EXPECT_EQ(g_calls.back().character, 10);
  Send("keyReleased", Vk("VK_ENTER"), '\n');
  PumpUntilLoaded();
  EXPECT_EQ(Title(), "One");
}

// Enter puts a list box in its selection mode and reaches the browser too; the next Enter goes to
// the list. Left or right leaves the mode and keeps the focus where it is.
TEST_F(KeyInputTest, ListBoxSelectionModeByKeys) {
  StartOn("/form");
  const TElement list = Focus(kListBox);
  TWnd* control = Control();
  ASSERT_EQ(TWnd_Class(control), TWave_ListCompo_ClassHandle());

  EXPECT_EQ(Press("VK_ENTER", '\n'), 0);
  EXPECT_EQ(TListCompo_IsSelecting(control), 1);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].proc, 'p');
  EXPECT_EQ(g_calls[0].code, 0x1000A);
  EXPECT_EQ(Send("keyTyped", 0, '\n'), 1);  // swallowed by the list

  g_calls.clear();
  EXPECT_EQ(Press("VK_DOWN"), 1);
  EXPECT_EQ(Press("VK_ENTER", '\n'), 1);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(TListCompo_IsSelecting(control), 1);

  // The list's area, outline included, is handed to Java after the key.
  TRect frame{};
  TWnd_FrameRectX(control, &frame);
  for (bool selecting : {true, false}) {
    SCOPED_TRACE(selecting);
    TListCompo_SetSelecting(control, selecting ? 1 : 0);
    const int refreshes = Refreshes();
    EXPECT_EQ(Press("VK_LEFT"), 1);
    EXPECT_EQ(TListCompo_IsSelecting(control), 0);
    EXPECT_EQ(FocusedElement(), list);
    ASSERT_GT(Refreshes(), refreshes);
    const TRect area = Refreshed(Refreshes() - 1);
    EXPECT_LE(area.x, frame.x);
    EXPECT_LE(area.y, frame.y);
    EXPECT_GE(area.x + area.width, frame.x + frame.width);
    EXPECT_GE(area.y + area.height, frame.y + frame.height);
  }
  EXPECT_TRUE(g_calls.empty());
}

// A text box edited with keys: characters (one beyond the Basic Multilingual Plane in its two
// halves), backspace, the caret moved, delete; a typed character does nothing more; Enter sends
// the form with the text whole.
TEST_F(KeyInputTest, TextBoxEditedAndSentByKeys) {
  StartOn("/form");
  Focus(kTextBox);
  TWnd* box = Control();
  ASSERT_EQ(TWnd_Class(box), TWave_TextBoxCompo_ClassHandle());
  for (char letter : std::string("abcd")) TypeLetter(letter);
  EXPECT_EQ(TTextBoxCompo_IsEditing(box), 1);
  EXPECT_EQ(Text(box), "abcd");
  EXPECT_EQ(Press("VK_BACK_SPACE", 8), 1);
  EXPECT_EQ(Press("VK_LEFT"), 1);
  EXPECT_EQ(Press("VK_LEFT"), 1);
  EXPECT_EQ(TTextBoxCompo_CaretPos(box), 1);
  EXPECT_EQ(Press("VK_DELETE", 0x7F), 1);
  EXPECT_EQ(Text(box), "ac");
  EXPECT_EQ(Send("keyPressed", 0, 0xD83D), 1);  // the first half waits for the second
  EXPECT_EQ(Text(box), "ac");
  EXPECT_EQ(Send("keyPressed", 0, 0xDE00), 1);
  EXPECT_EQ(Text(box), "a\xF0\x9F\x98\x80" "c");
  EXPECT_EQ(TTextBoxCompo_CaretPos(box), 2);
  for (const KeyCall& call : g_calls) {
    EXPECT_EQ(call.proc, 'r') << "the box took every key, the browser had only the releases";
  }

  server_.ClearRequests();
  EXPECT_EQ(Press("VK_ENTER", '\n'), 1);
  EXPECT_EQ(SentQuery(), "q=a%F0%9F%98%80c&one=x");
}

// Down in a text box whose caret cannot go further goes on to move the focus.
TEST_F(KeyInputTest, DownAtTheEndOfATextBoxMovesTheFocus) {
  StartOn("/form");
  const TElement box = Focus(kTextBox);
  TypeLetter('x');
  ASSERT_EQ(TTextBoxCompo_IsEditing(Control()), 1);
  Press("VK_DOWN");
  ASSERT_FALSE(g_calls.empty());
  EXPECT_EQ(g_calls.back().code, 0x10028);
  EXPECT_NE(FocusedElement(), box);
  EXPECT_NE(FocusedElement(), 0);
}

// A drop-down opened, moved and chosen from by keys; the form sent shows the choice.
TEST_F(KeyInputTest, DropDownDrivenByKeys) {
  StartOn("/form");
  Focus(kDropDown);
  TWnd* choice = Control();
  ASSERT_EQ(TWnd_Class(choice), TWave_ChoiceCompo_ClassHandle());
  EXPECT_EQ(Press("VK_F24"), 1);
  EXPECT_EQ(TChoiceCompo_IsOpen(choice), 1);
  EXPECT_EQ(Send("keyTyped", 0, 'y'), 1);  // swallowed
  EXPECT_EQ(Press("VK_DOWN"), 1);  // an open drop-down keeps the arrows
  EXPECT_EQ(Press("VK_ENTER", '\n'), 1);
  EXPECT_EQ(TChoiceCompo_IsOpen(choice), 0);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(choice), 1);

  // Escape closes the list with the choice unchanged.
  EXPECT_EQ(Press("VK_ENTER", '\n'), 1);
  EXPECT_EQ(Press("VK_DOWN"), 1);
  EXPECT_EQ(Press("VK_ESCAPE", 27), 1);
  EXPECT_EQ(TChoiceCompo_IsOpen(choice), 0);
  EXPECT_EQ(TChoiceCompo_CurrentSelectedItemIndex(choice), 1);
  // Closed, it lets the arrows move the focus on.
  const TElement drop_down = FocusedElement();
  Press("VK_DOWN");
  EXPECT_NE(FocusedElement(), drop_down);

  Focus(kTextBox);
  server_.ClearRequests();
  Press("VK_ENTER", '\n');
  EXPECT_EQ(SentQuery(), "q=&one=y");
}

// The rows form walked by the arrow keys as Java presses them: down alone from the top and up
// alone from the bottom reach every row, a row of two at its first control, each move used and
// told to Java by a focus event. Before, down went from the text box to the second radio button
// and on to the select, passing the check box; up passed the check box too.
TEST_F(KeyInputTest, DownAloneAndUpAloneReachEveryRowOfAForm) {
  StartOn("/rows");
  ASSERT_EQ(TPageDepot_EventTargetCount(Pane()->depot), 8);
  // Target index and item type: a text box, the radio buttons' group, a check box, a select, a
  // text area, a button.
  using Item = std::pair<int, int>;
  const Item text{0, 1}, radio{1, 9}, check{3, 5}, select{4, 8}, area{5, 3}, send{6, 6};
  const struct {
    const char* key;
    std::vector<Item> visits;
  } kWalks[] = {
      {"VK_DOWN", {text, radio, check, select, area, send}},
      {"VK_UP", {send, area, select, check, radio, text}},
  };
  for (const auto& walk : kWalks) {
    SCOPED_TRACE(walk.key);
    ASSERT_EQ(TBrowserWindow_SetFocusX(gNFBridge.window, Pane(), nullptr, 0, 0, 0), NF_OK);
    Settle();
    std::vector<Item> seen;
    // From no focus the first press takes the edge's; then on until a press moves nothing.
    for (int press = 0; press < 20; ++press) {
      const Item before = JavaFocus();
      Press(walk.key);
      const std::vector<JavaEvent> events = Settle();
      const Item now = JavaFocus();
      if (now == before) break;
      seen.push_back(now);
      EXPECT_GE(IndexOf(events, kFocusEvent, gNFBridge.window), 0) << Describe(events);
    }
    EXPECT_EQ(seen, walk.visits);
  }
}

// Page down moves the view a screen with the focus handler moving by pages meanwhile, and the
// handler as it was afterwards.
TEST_F(KeyInputTest, PageDownMovesTheView) {
  StartOn("/long");
  TFocusHandler* handler = TBrowserLib_WindowFocusHandler(gNFBridge.lib, gNFBridge.window);
  ASSERT_NE(handler, nullptr);
  const int32_t kind = handler->movementKind;
  gNFBridge.viewMoved = 0;
  const int32_t top = Pane()->scrollY;
  Press("VK_PAGE_DOWN");
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].code, 0x10022);
  EXPECT_EQ(g_calls[0].movement_kind, 4);
  EXPECT_EQ(handler->movementKind, kind);
  EXPECT_EQ(gNFBridge.viewMoved, 1);
  EXPECT_GT(Pane()->scrollY, top);
}

}  // namespace
}  // namespace nfbridge::testing
