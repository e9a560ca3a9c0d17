// The focus as Java sees it: the outline drawn around the focused element in the frame buffer, the
// areas handed to the static handleLocalGraphicsUpdate (seen through the test classes' refresh
// target), the focused item (currentFocus), the focus events, the jumps to an edge
// (autoFocusEdge), and simple view's rule that only targets wholly on the screen take the focus.
// The focus is moved through the kit (TBrowser_SetFocus) as its key procedures move it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/page_ready.h"
#include "browser/bridge/tests/browser_fixture.h"
#include "common/jni/scoped_local_ref.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfbridge::testing {
namespace {

using screenawt::testing::Pixel;
using tessar::jni::ScopedLocalRef;

constexpr int kFocusEvent = 15;
constexpr char kRecorderClass[] = "com/tessar/browser/testing/LocalUpdateRecorder";
constexpr char kFocusSignature[] = "(II)Lcom/tessar/browser/NF3_ACTIVEITEM;";

// A page on a grey ground whose body holds `body`; absolutely placed elements stand where asked.
std::string GreyPage(const std::string& body) {
  return "<!DOCTYPE html><html><head><title>Focus</title></head>"
         "<body style='margin:0;background:#808080;font-size:12px;line-height:16px'>" +
         body + "</body></html>";
}
std::string Placed(const std::string& tag, int x, int y, int w, int h,
                   const std::string& rest) {
  return "<" + tag + " style='position:absolute;display:block;left:" + std::to_string(x) +
         "px;top:" + std::to_string(y) + "px;width:" + std::to_string(w) +
         "px;height:" + std::to_string(h) + "px;margin:0;padding:0;border:0' " + rest;
}
std::string Link(int x, int y, int w, int h, const std::string& text) {
  return Placed("a", x, y, w, h, "href='/next'>" + text + "</a>");
}

struct Rect {
  int x, y, width, height;
  bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x << "," << r.y << "," << r.width << "," << r.height << ")";
}

struct Focused {
  int element;
  int type;
  std::string text, value, url;
  Rect rect;
};

// One handleLocalGraphicsUpdate call.
struct Update {
  int window;
  Rect viewport, content, damaged;
};

class FocusTest : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    recorder_class_ = FindClassOrFail(kRecorderClass);
    ASSERT_NE(recorder_class_, nullptr);
    jmethodID install = env_->GetStaticMethodID(recorder_class_, "install",
                                                ("()L" + std::string(kRecorderClass) + ";").c_str());
    ScopedLocalRef<jobject> recorder(env_, env_->CallStaticObjectMethod(recorder_class_, install));
    ExpectNoException();
    recorder_ = env_->NewGlobalRef(recorder.get());
  }
  void TearDown() override {
    jmethodID uninstall = env_->GetStaticMethodID(recorder_class_, "uninstall", "()V");
    env_->CallStaticVoidMethod(recorder_class_, uninstall);
    ExpectNoException();
    env_->DeleteGlobalRef(recorder_);
    gNFBridge.drawFocus = 1;  // Java's choice outlives a browser: the next test starts with it on
    BrowserTest::TearDown();
  }

  // Starts the browser and shows `html`.
  void Show(const std::string& html, const std::map<std::string, std::string>& settings = {}) {
    ServePage("/page", html);
    ServePage("/next", GreyPage("next"));
    ASSERT_TRUE(Start(settings));
    LoadPage(server_.Url("/page"));
    Pump();
  }

  // A few passes of progress(): enough for the pump to report and draw what a move did. (The
  // outline's area is repainted and the outline drawn again on every other pass, so the browser
  // is never quite idle while a focus shows.)
  std::vector<JavaEvent> Pump(int passes = 6) {
    std::vector<JavaEvent> seen;
    for (int i = 0; i < passes; ++i) {
      Int("progress", "()I");
      if (auto events = GetEvents()) seen.insert(seen.end(), events->begin(), events->end());
    }
    return seen;
  }

  TBrowser* Browser() { return TBrowserLib_Browser(gNFBridge.lib); }
  TBrowserPane* Pane() { return TBrowser_WindowRootPane(Browser(), gNFBridge.window); }
  // The element of the page's n-th focusable target in document order, 0 when there is none.
  TElement Target(int n) {
    TBrowserPane* pane = Pane();
    if (pane == nullptr || pane->depot == nullptr) return 0;
    for (int32_t i = 0; i < TPageDepot_EventTargetCount(pane->depot); ++i) {
      const TEventTarget* t = TPageDepot_EventTargetAt(pane->depot, i);
      if (t != nullptr && (t->flags & TTARGET_FOCUSABLE_MASK) != 0 && n-- == 0) return t->element;
    }
    return 0;
  }
  void FocusOn(int n) {
    const TElement element = Target(n);
    ASSERT_NE(element, 0) << "no target " << n;
    ASSERT_EQ(TBrowser_SetFocus(Browser(), gNFBridge.window, element, 0, 0, 0), NF_OK);
  }

  std::optional<Focused> CurrentFocus(int mode) {
    ScopedLocalRef<jobject> item(env_, Object("currentFocus", kFocusSignature, gNFBridge.window,
                                              mode));
    if (item.get() == nullptr) return std::nullopt;
    jclass cls = env_->GetObjectClass(item.get());
    auto i = [&](const char* name) {
      return env_->GetIntField(item.get(), env_->GetFieldID(cls, name, "I"));
    };
    auto s = [&](const char* name) {
      ScopedLocalRef<jstring> text(env_, static_cast<jstring>(env_->GetObjectField(
                                             item.get(), env_->GetFieldID(cls, name,
                                                                          "Ljava/lang/String;"))));
      return String(text.get());
    };
    ScopedLocalRef<jobject> children(
        env_, env_->GetObjectField(item.get(), env_->GetFieldID(cls, "children",
                                                                "[Lcom/tessar/browser/NF3_ACTIVEITEM;")));
    EXPECT_EQ(children.get(), nullptr);
    Focused f{i("element"), i("type"), s("text"), s("value"), s("url"),
              {i("x"), i("y"), i("width"), i("height")}};
    env_->DeleteLocalRef(cls);
    ExpectNoException();
    return f;
  }

  int Updates() {
    jmethodID count = env_->GetMethodID(recorder_class_, "count", "()I");
    return Checked(env_->CallIntMethod(recorder_, count));
  }
  Update UpdateAt(int n) {
    jmethodID call = env_->GetMethodID(recorder_class_, "call", "(I)[I");
    ScopedLocalRef<jintArray> values(env_,
                                     static_cast<jintArray>(env_->CallObjectMethod(recorder_, call, n)));
    ExpectNoException();
    std::array<jint, 13> v{};
    env_->GetIntArrayRegion(values.get(), 0, 13, v.data());
    ExpectNoException();
    return Update{v[0], {v[1], v[2], v[3], v[4]}, {v[5], v[6], v[7], v[8]},
                  {v[9], v[10], v[11], v[12]}};
  }
  void SetThrowing(bool on) {
    jmethodID set = env_->GetMethodID(recorder_class_, "setThrowing", "(Z)V");
    env_->CallVoidMethod(recorder_, set, on ? JNI_TRUE : JNI_FALSE);
    ExpectNoException();
  }

  jclass recorder_class_ = nullptr;
  jobject recorder_ = nullptr;
};

// Calls `visit` (x, y, grey expected) for every pixel of the outline's two rings around `r` that
// lies on the 600 x 800 screen: black right around it, white outside that. Returns how many.
template <typename Visit>
int ForEachRingPixel(const Rect& r, Visit visit) {
  int count = 0;
  auto at = [&](int x, int y, uint8_t grey) {
    if (x < 0 || y < 0 || x >= 600 || y >= 800) return;
    ++count;
    visit(x, y, grey);
  };
  for (int ring = 1; ring <= 2; ++ring) {
    const uint8_t grey = ring == 1 ? kBlack : kWhite;
    for (int x = r.x - ring; x < r.x + r.width + ring; ++x) {
      at(x, r.y - ring, grey);
      at(x, r.y + r.height + ring - 1, grey);
    }
    for (int y = r.y - ring; y < r.y + r.height + ring; ++y) {
      at(r.x - ring, y, grey);
      at(r.x + r.width + ring - 1, y, grey);
    }
  }
  return count;
}
// What differs from the two rings in the frame buffer; empty when both rings are there.
std::string RingMismatches(const Rect& r) {
  std::string wrong;
  const int count = ForEachRingPixel(r, [&](int x, int y, uint8_t grey) {
    if (Pixel(x, y) != grey && wrong.size() < 200) {
      wrong += "(" + std::to_string(x) + "," + std::to_string(y) + ")=" +
               std::to_string(Pixel(x, y)) + " ";
    }
  });
  return count > 0 ? wrong : "no ring pixel on the screen";
}
// No pixel of either ring is black or white: the ground shows there.
bool NoRing(const Rect& r) {
  bool none = true;
  const int count = ForEachRingPixel(r, [&](int x, int y, uint8_t) {
    none = none && Pixel(x, y) != kBlack && Pixel(x, y) != kWhite;
  });
  return count > 0 && none;
}

const std::string kOneLink = GreyPage(Link(10, 20, 100, 16, "Next"));

TEST_F(FocusTest, LinkOutlinedAndItsAreaHandedToJava) {
  Show(kOneLink);
  const uint8_t ground = Pixel(9, 19);
  ASSERT_TRUE(ground != kBlack && ground != kWhite);
  FocusOn(0);
  Pump();
  const std::optional<Focused> focus = CurrentFocus(1);
  ASSERT_TRUE(focus);
  ASSERT_EQ(focus->rect, (Rect{10, 20, 100, 16}));
  EXPECT_EQ(RingMismatches(focus->rect), "");
  EXPECT_EQ(Pixel(10, 20), Pixel(60, 30)) << "the outline stays outside the link";
  ASSERT_EQ(Updates(), 1);
  const Update update = UpdateAt(0);
  EXPECT_EQ(update.window, gNFBridge.window);
  EXPECT_EQ(update.damaged, (Rect{8, 18, 104, 20}));
  EXPECT_EQ(update.viewport, (Rect{0, 0, 600, 800}));
  EXPECT_EQ(update.content.x, 0);
  EXPECT_EQ(update.content.y, 0);

  // Drawn again at the same place: the ring is back, Java is not told again.
  for (int x = 0; x < 200; ++x) {
    for (int y = 0; y < 60; ++y) screenawt::testing::SetPixel(x, y, ground);
  }
  EXPECT_EQ(NF_DrawCurrentFocus(gNFBridge.lib, gNFBridge.window), 1);
  EXPECT_EQ(NF_DrawCurrentFocus(gNFBridge.lib, gNFBridge.window), 1);
  EXPECT_EQ(RingMismatches(focus->rect), "");
  EXPECT_EQ(Updates(), 1);
}

// The outline follows the focus: the one left behind is taken away, and a browser showing a focus
// goes quiet.
TEST_F(FocusTest, OutlineFollowsTheFocus) {
  Show(GreyPage(Link(10, 20, 100, 16, "One") + Link(10, 60, 100, 16, "Two")));
  FocusOn(0);
  Settle();
  ASSERT_EQ(RingMismatches(Rect{10, 20, 100, 16}), "");
  FocusOn(1);
  Settle();
  EXPECT_EQ(RingMismatches(Rect{10, 60, 100, 16}), "");
  EXPECT_TRUE(NoRing(Rect{10, 20, 100, 16}));
  EXPECT_EQ(Updates(), 2);
  // The outline goes with the focus, and with the outline switched off.
  TBrowserWindow_SetFocusX(gNFBridge.window, Pane(), nullptr, 0, 0, 0);
  Settle();
  EXPECT_TRUE(NoRing(Rect{10, 60, 100, 16}));
  FocusOn(0);
  Settle();
  ASSERT_EQ(RingMismatches(Rect{10, 20, 100, 16}), "");
  EXPECT_TRUE(Bool("setDrawFocus", "(Z)Z", JNI_FALSE));
  EXPECT_TRUE(NoRing(Rect{10, 20, 100, 16}));
}

TEST_F(FocusTest, OutlineSwitchedOff) {
  struct Case {
    const char* name;
    std::string highlight;
    bool javaSwitch;
  };
  for (const Case& c : {Case{"drawfocushighlight 0", "0", true},
                        Case{"setDrawFocus(false)", "1", false}}) {
    SCOPED_TRACE(c.name);
    Show(kOneLink, {{"drawfocushighlight", c.highlight}});
    if (!c.javaSwitch) {
      EXPECT_TRUE(Bool("setDrawFocus", "(Z)Z", JNI_FALSE));
    }
    const int before = Updates();
    FocusOn(0);
    Pump();
    EXPECT_TRUE(NoRing(Rect{10, 20, 100, 16}));
    ASSERT_GT(Updates(), before);
    // Without the outline the area is the link's own.
    EXPECT_EQ(UpdateAt(Updates() - 1).damaged, (Rect{10, 20, 100, 16}));
    Int("finalize_", "()I");
  }
}

TEST_F(FocusTest, SetDrawFocusDrawsAtOnceAndHandsTheAreaOver) {
  Show(kOneLink);
  EXPECT_TRUE(Bool("setDrawFocus", "(Z)Z", JNI_FALSE));
  FocusOn(0);
  Pump();
  ASSERT_TRUE(NoRing(Rect{10, 20, 100, 16}));
  const int before = Updates();
  EXPECT_TRUE(Bool("setDrawFocus", "(Z)Z", JNI_TRUE));
  EXPECT_EQ(RingMismatches(Rect{10, 20, 100, 16}), "");
  ASSERT_EQ(Updates(), before + 1);
  EXPECT_EQ(UpdateAt(before).damaged, (Rect{8, 18, 104, 20}));
}

// The area handed over for each kind of control: its outlined rectangle, with a list's or a
// drop-down's frame, or the frames of the radio buttons beside a focused one, cut to the screen.
TEST_F(FocusTest, DamagedAreaByKind) {
  const std::string page = GreyPage(
      Link(10, 20, 100, 16, "Next") +
      Placed("input", 10, 60, 120, 20, "name=t>") +
      Placed("select", 10, 100, 120, 60, "name=l size=3><option>A<option>B<option>C</select>") +
      Placed("select", 10, 180, 120, 20, "name=d><option>One<option selected>Two</select>") +
      Placed("input", 10, 220, 13, 13, "type=radio name=r value=1>") +
      Placed("input", 40, 220, 13, 13, "type=radio name=r value=2>") +
      Placed("input", 70, 220, 13, 13, "type=checkbox name=c>") +
      Placed("input", 100, 220, 13, 13, "type=radio name=r value=3>") +
      Placed("input", 130, 220, 60, 20, "name=after>") +
      Placed("input", 200, 220, 13, 13, "type=radio name=r value=4>") +
      Link(560, 780, 100, 40, "Cut"));
  Show(page);
  struct Case {
    int target;
    int type;
    Rect damaged;  // empty: the outlined focus rectangle cut to the screen
  };
  const Case cases[] = {
      {0, 0, {8, 18, 104, 20}},   // link
      {1, 1, {8, 58, 124, 24}},   // text box
      {2, 8, {8, 98, 124, 64}},   // list box, with its frame
      {3, 8, {8, 178, 124, 24}},  // drop-down, with its frame
      {5, 9, {8, 218, 107, 17}},  // radio: the three beside it, past the check box
      {10, 0, {0, 0, 0, 0}},      // larger than the screen's corner leaves for it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("target " + std::to_string(c.target));
    const int before = Updates();
    FocusOn(c.target);
    Pump();
    std::optional<Focused> focus = CurrentFocus(1);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->type, c.type);
    ASSERT_GT(Updates(), before);
    Rect expected = c.damaged;
    if (expected.width == 0) {
      const Rect r = focus->rect;
      ASSERT_TRUE(r.x + r.width + 2 > 600 || r.y + r.height + 2 > 800) << r;
      expected = Rect{r.x - 2, r.y - 2, std::min(r.width + 4, 600 - (r.x - 2)),
                      std::min(r.height + 4, 800 - (r.y - 2))};
    }
    EXPECT_EQ(UpdateAt(Updates() - 1).damaged, expected);
  }
}

// A focused radio button while the keyboard focus is with another window: its own outlined
// rectangle is what changed.
TEST_F(FocusTest, RadioWithoutItsWindowGivesItsOwnArea) {
  Show(GreyPage(Placed("input", 40, 220, 13, 13, "type=radio name=r value=1>") +
                Placed("input", 70, 220, 13, 13, "type=radio name=r value=2>")));
  FocusOn(0);
  Pump();
  gNFBridge.app->focusedWindow = nullptr;
  const int before = Updates();
  EXPECT_EQ(NF_SendDamagedGraphicsRectangles(gNFBridge.lib, gNFBridge.window), 1);
  ASSERT_EQ(Updates(), before + 1);
  EXPECT_EQ(UpdateAt(before).damaged, (Rect{38, 218, 17, 17}));
}

TEST_F(FocusTest, NothingHandedOverWhileTheWholeScreenWaits) {
  Show(GreyPage(Link(10, 20, 100, 16, "One") + Link(10, 60, 100, 16, "Two")));
  FocusOn(0);
  Pump();
  const int before = Updates();
  NF_SetScreenUpdateNeeded(gNFBridge.lib, gNFBridge.window, 1);
  EXPECT_EQ(NF_SendDamagedGraphicsRectangles(gNFBridge.lib, gNFBridge.window), 0);
  FocusOn(1);
  EXPECT_EQ(NF_DrawCurrentFocus(gNFBridge.lib, gNFBridge.window), 1);
  EXPECT_EQ(RingMismatches(Rect{10, 60, 100, 16}), "");
  EXPECT_EQ(NF_ProgressAndSendDamaged(gNFBridge.lib, gNFBridge.window, 1), 0);
  EXPECT_EQ(Updates(), before);
}

TEST_F(FocusTest, ThrowingRefreshIsClearedAndTheBrowserGoesOn) {
  Show(GreyPage(Link(10, 20, 100, 16, "One") + Link(10, 60, 100, 16, "Two")));
  SetThrowing(true);
  FocusOn(0);
  Pump();  // a pending exception here fails the test (-Xcheck:jni and the fixture)
  ASSERT_EQ(Updates(), 1);
  const TRect r{0, 0, 1, 1};
  EXPECT_EQ(NF_SendDirtyRectangle(gNFBridge.window, &r, &r, &r), 0);
  ExpectNoException();
  SetThrowing(false);
  EXPECT_EQ(NF_SendDirtyRectangle(gNFBridge.window, &r, &r, &r), 1);
  FocusOn(1);
  Pump();
  ASSERT_EQ(Updates(), 4);
  EXPECT_EQ(UpdateAt(3).damaged, (Rect{8, 58, 104, 20}));
}

// Many areas handed over within one Java frame leave no local reference behind (-Xcheck:jni
// warns once a frame holds more than it planned for).
TEST_F(FocusTest, SendingKeepsNoLocalReference) {
  Show(kOneLink);
  ASSERT_EQ(env_->PushLocalFrame(16), JNI_OK);
  const TRect r{1, 2, 3, 4};
  for (int i = 0; i < 64; ++i) ASSERT_EQ(NF_SendDirtyRectangle(gNFBridge.window, &r, &r, &r), 1);
  env_->PopLocalFrame(nullptr);
  EXPECT_EQ(Updates(), 64);
}

TEST_F(FocusTest, CurrentFocusInBothCoordinateModes) {
  const std::string page =
      GreyPage(Placed("div", 0, 0, 10, 2000, "></div>") + Link(10, 300, 100, 16, "Far link") +
               Placed("input", 10, 340, 120, 20, "name=t value='typed \xF0\x9D\x84\x9E'>") +
               Placed("input", 10, 380, 13, 13, "type=checkbox name=c checked>") +
               "<span style='position:absolute;left:30px;top:380px'>Agree</span>" +
               Placed("select", 10, 420, 120, 20, "name=d><option>One<option selected>Two</select>") +
               Placed("input", 10, 460, 13, 13, "type=radio name=r checked>"));
  Show(page);
  Void("scrollTo", "(III)V", gNFBridge.window, 0, 200);
  Pump();
  struct Case {
    int target;
    int type;
    const char* text;
    const char* value;
    Rect content;
  };
  const Case cases[] = {
      {0, 0, "Far link", "", {10, 300, 100, 16}},
      {1, 1, "", "typed \xF0\x9D\x84\x9E", {10, 340, 120, 20}},
      {2, 5, "Agree", "1", {10, 380, 13, 13}},
      {3, 8, "Two", "", {10, 420, 120, 20}},
      {4, 9, "", "", {10, 460, 13, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("target " + std::to_string(c.target));
    FocusOn(c.target);
    Pump();
    std::optional<Focused> content = CurrentFocus(0);
    std::optional<Focused> screen = CurrentFocus(1);
    ASSERT_TRUE(content && screen);
    EXPECT_EQ(content->element, Target(c.target));
    EXPECT_EQ(content->type, c.type);
    EXPECT_EQ(content->text, c.text);
    EXPECT_EQ(content->value, c.value);
    EXPECT_EQ(content->url, c.type == 0 ? server_.Url("/next") : "");
    EXPECT_EQ(content->rect, c.content);
    const int scroll = Pane()->scrollY;
    EXPECT_EQ(screen->rect, (Rect{c.content.x, c.content.y - scroll, c.content.width,
                                  c.content.height}));
  }
}

TEST_F(FocusTest, WrappedLinkOutlinedOnItsFirstLine) {
  // A link that starts in mid-line and wraps onto the next.
  const std::string page = GreyPage(
      "<div style='position:absolute;left:0;top:0;width:200px'>Some words before "
      "<a href='/next'>a link that runs over two lines</a></div>");
  for (const char* full : {"0", "1"}) {
    SCOPED_TRACE(std::string("textlinks_usefullfocus ") + full);
    Show(page, {{"textlinks_usefullfocus", full}});
    FocusOn(0);
    Pump();
    TFocusMoveInfo info{};
    ASSERT_EQ(TBrowser_FocusMoveInfo(Browser(), gNFBridge.window, &info, 0, 0), 1);
    ASSERT_NE(info.target, nullptr);
    const TEventTarget target = *info.target;
    const TRect whole = info.rect;
    ASSERT_NE(target.exLeft, whole.x) << "the link does not start in mid-line";
    std::optional<Focused> focus = CurrentFocus(0);
    ASSERT_TRUE(focus);
    if (std::string(full) == "1") {
      EXPECT_EQ(focus->rect, (Rect{whole.x, whole.y, whole.width, whole.height}));
    } else {
      EXPECT_EQ(focus->rect,
                (Rect{target.exLeft, whole.y, whole.x + whole.width - target.exLeft,
                      target.exBottom + NF_GetHighlightLinkSize(&info) - whole.y}));
    }
    Int("finalize_", "()I");
  }
}

TEST_F(FocusTest, FocusEvents) {
  Show(GreyPage(Placed("div", 0, 0, 10, 3000, "></div>") + Link(10, 20, 100, 16, "One") +
                Link(10, 60, 100, 16, "Two")));
  FocusOn(0);
  Pump();
  // A move that does not scroll the page: the focus event at once.
  FocusOn(1);
  std::optional<std::vector<JavaEvent>> events = GetEvents();
  ASSERT_TRUE(events);
  EXPECT_EQ(IndexOf(*events, kFocusEvent, gNFBridge.window), 0) << Describe(*events);
  // A page-ready reports the focus after itself.
  Void("scrollBy", "(III)V", gNFBridge.window, 0, 100);
  std::vector<JavaEvent> seen = Pump();
  const int ready = IndexOf(seen, kPageReady);
  ASSERT_GE(ready, 0) << Describe(seen);
  EXPECT_GE(IndexOf(seen, kFocusEvent, gNFBridge.window, static_cast<size_t>(ready)), 0)
      << Describe(seen);
}

TEST_F(FocusTest, AutoFocusEdge) {
  Show(GreyPage(Link(250, 10, 100, 16, "Top") + Link(10, 300, 100, 16, "Left") +
                Link(490, 300, 100, 16, "Right") + Link(250, 700, 100, 16, "Bottom")));
  struct Case {
    int edge;
    const char* text;
  };
  for (const Case& c : {Case{0, "Top"}, Case{1, "Bottom"}, Case{2, "Left"}, Case{3, "Right"}}) {
    SCOPED_TRACE(c.edge);
    const int before = Updates();
    const bool focused = CurrentFocus(0).has_value();
    EXPECT_TRUE(Bool("autoFocusEdge", "(I)Z", c.edge));
    std::optional<Focused> focus = CurrentFocus(0);
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->text, c.text);
    // The area of the focus it left is handed to Java first.
    EXPECT_EQ(Updates(), before + (focused ? 1 : 0));
    Pump();
  }
  for (int bad : {4, -1}) EXPECT_FALSE(Bool("autoFocusEdge", "(I)Z", bad));
  EXPECT_EQ(CurrentFocus(0)->text, "Right");
}

TEST_F(FocusTest, SimpleViewTakesOnlyWholeTargets) {
  // The first link in document order is taller than the screen; the second shows whole.
  const std::string page = GreyPage(Placed("div", 0, 0, 10, 2000, "></div>") +
                                    Link(10, 100, 100, 900, "Tall") + Link(200, 50, 100, 16, "Whole"));
  Show(page);
  int32_t viewable = 0;
  TRect rect{};
  const TEventTarget* found = TPageDepot_FindNeighborEventTarget_Vantor(
      Pane()->depot, nullptr, TFOCUS_DIRECTION_RIGHT, 0, 0, &viewable, &rect);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->element, Target(1));
  EXPECT_EQ(viewable, 1);
  EXPECT_EQ(rect.y, 50);
  TPageDepot_AutoSetFocus_Vantor(Pane()->depot);
  EXPECT_EQ(CurrentFocus(0)->text, "Whole");
  // Where nothing shows whole, simple view's choice takes nothing; the kit's own takes what
  // overlaps, where it stands.
  TBrowserLib_PaneScrollTo(gNFBridge.lib, Pane(), 0, 200);
  TPageDepot_AutoSetFocus_Vantor(Pane()->depot);
  EXPECT_EQ(CurrentFocus(0)->text, "Whole");
  TPageDepot_AutoSetFocus(Pane()->depot);
  EXPECT_EQ(CurrentFocus(0)->text, "Tall") << "the kit's own choice takes what overlaps";
  EXPECT_EQ(Pane()->scrollY, 200);

  // In simple view a link taller than the screen gets no outline, a whole one does.
  Int("finalize_", "()I");
  std::string words;
  for (int i = 0; i < 1500; ++i) words += "word ";
  Show(GreyPage("<p>Before</p><a href='/next'>" + words + "</a><p><a href='/next'>Whole</a></p>"),
       {{"textlinks_usefullfocus", "1"}});
  Int("setViewMode", "(ILjava/lang/String;)I", 3, nullptr);
  Pump(20);
  FocusOn(0);
  Pump();
  std::optional<Focused> tall = CurrentFocus(1);
  ASSERT_TRUE(tall);
  ASSERT_GT(tall->rect.height, 800);
  EXPECT_TRUE(NoRing(tall->rect)) << tall->rect << RingMismatches(tall->rect);
  FocusOn(1);
  Pump();
  std::optional<Focused> whole = CurrentFocus(1);
  ASSERT_TRUE(whole);
  EXPECT_EQ(RingMismatches(whole->rect), "");
}

}  // namespace
}  // namespace nfbridge::testing
