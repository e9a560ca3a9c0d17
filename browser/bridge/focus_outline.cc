// The focus outline the bridge draws straight onto the screen, and the small areas it then hands
// Java (the static NF3_BROWSER.handleLocalGraphicsUpdate) so that the e-ink screen refreshes only
// them. Nothing is handed over while the whole screen waits for a refresh anyway.
#include <jni.h>
#include <stdint.h>

#include <initializer_list>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/focus_common.h"
#include "browser/bridge/jni_support.h"
#include "browser/bridge/message_pump.h"
#include "browser/bridge/page_ready.h"
#include "browser/bridge/painting.h"
#include "common/jni/scoped_local_ref.h"
#include "platform/netfront/include/app/nf_widgets.h"
#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/netfront/include/port/wave_drawing_peers.h"

namespace {

using tessar::jni::ScopedLocalRef;

constexpr int32_t kScreen = 1;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xffffff;
// The outline is two pixels wide: what it covers around a rectangle.
constexpr int32_t kOutline = 2;

using nfbridge::HeldRect;

// The rectangle grown by `by` on every side.
TRect Widened(const TRect& r, int32_t by) {
  return HeldRect(int64_t{r.x} - by, int64_t{r.y} - by, int64_t{r.width} + 2 * by,
              int64_t{r.height} + 2 * by);
}

bool SameRect(const TRect& a, const TRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TRect FrameOf(TWnd* wnd, bool widen) {
  TRect frame{};
  TWnd_FrameRectX(wnd, &frame);
  return widen ? Widened(frame, kOutline) : frame;
}

bool IsRadioButton(TWnd* wnd) {
  return TWnd_Class(wnd) == TWave_ButtonCompo_ClassHandle() &&
         TButtonCompo_Kind(wnd) == TBUTTONCOMPO_RADIO;
}

// The frames of a radio button and of the radio buttons beside it among the toggles next to it.
TRect RadioGroupFrame(TWnd* focused, bool widen) {
  TRect area = FrameOf(focused, widen);
  for (TWnd* (*step)(TWnd*) : {TWnd_PreviousSibling, TWnd_NextSibling}) {
    for (TWnd* w = step(focused); w != nullptr && (TWnd_Flags(w) & TWND_FLAG_TOGGLE) != 0;
         w = step(w)) {
      if (!IsRadioButton(w)) continue;
      const TRect frame = FrameOf(w, widen);
      area = TRect_Union(&area, &frame);
    }
  }
  return area;
}

// A new java.awt.Rectangle, or null (exception cleared).
jobject NewRectangle(JNIEnv* env, jclass cls, jmethodID init, const TRect* r) {
  jobject rect = env->NewObject(cls, init, r->x, r->y, r->width, r->height);
  return nfbridge::ClearException(env) ? nullptr : rect;
}

// Takes the outline on the screen away: the kit repaints its area now. Drawing the outline again
// where it stands leaves the page's paint alone, so that a browser showing a focus goes quiet.
void WipeOutline() {
  TRect& ring = gNFBridge.focusRing;
  TWindowCompo* compo = gNFBridge.windowCompo;
  if (!TRect_IsEmpty(&ring) && compo != nullptr) {
    const TRect outlined = Widened(ring, kOutline);
    const TRect* viewport = NF_ViewPort();
    const TRect invalid = HeldRect(int64_t{outlined.x} - viewport->x,
                               int64_t{outlined.y} - viewport->y, outlined.width, outlined.height);
    TWnd_InvalRectX(compo, &invalid);
    TWave_Event_FlushPaintEventX(TWnd_ScreenX(compo), 1);
  }
  ring = TRect{0, 0, 0, 0};
}

}  // namespace

int32_t NF_IsDrawFocusEnabled(void) {
  return gNFBridge.drawFocus != 0 && NF_IniInt("drawfocushighlight", 1) != 0 ? 1 : 0;
}

void Vantor_DrawFocusOutline(const TRect* rect) {
  if (rect == nullptr) return;
  if (!NF_IsDrawFocusEnabled()) {
    WipeOutline();
    return;
  }
  if (!SameRect(*rect, gNFBridge.focusRing)) WipeOutline();
  const int64_t x = rect->x, y = rect->y, w = rect->width, h = rect->height;
  // Top, left, right and bottom sides, each black inside and white outside.
  const struct {
    TRect area;
    uint32_t colour;
  } fills[] = {
      {HeldRect(x - 1, y - 1, w + 2, 1), kBlack}, {HeldRect(x - 2, y - 2, w + 4, 1), kWhite},
      {HeldRect(x - 1, y, 1, h), kBlack},         {HeldRect(x - 2, y - 1, 1, h + 2), kWhite},
      {HeldRect(x + w, y, 1, h), kBlack},         {HeldRect(x + w + 1, y - 1, 1, h + 2), kWhite},
      {HeldRect(x - 1, y + h, w + 2, 1), kBlack}, {HeldRect(x - 2, y + h + 1, w + 4, 1), kWhite},
  };
  for (const auto& fill : fills) waveFillRectPeer(kScreen, &fill.area, fill.colour);
  const TRect outlined = Widened(*rect, kOutline);
  waveRefreshScreenPeer(kScreen, &outlined);
  gNFBridge.focusRing = *rect;
}

void NF_DrawFocusOutline(NF_ActiveItem* focus, TBrowserWindow window, int32_t send) {
  if (focus == nullptr) return;
  const TRect rect{focus->x, focus->y, focus->width, focus->height};
  if (NF_IsSimpleViewMode(nullptr)) {
    // Simple view shows whole things only: a target cut by the screen's edge gets no outline.
    const TRect inside = TRect_Intersect(&rect, NF_ViewPort());
    if (!SameRect(inside, rect)) {
      WipeOutline();
      return;
    }
  }
  Vantor_DrawFocusOutline(&rect);
  if (SameRect(rect, gNFBridge.focusOutline)) return;
  gNFBridge.focusOutline = rect;
  if (send != 0 && window != 0) NF_SendDamagedGraphicsRectangles(gNFBridge.lib, gNFBridge.window);
}

int32_t NF_DrawCurrentFocus(TBrowserLib*, TBrowserWindow window) {
  NF_ActiveItem* focus = NF_GetCurrentFocus(gNFBridge.window, 1);
  if (focus == nullptr) {
    WipeOutline();  // the focus went: so does its outline
    return 0;
  }
  NF_DrawFocusOutline(focus, window, 1);
  NF_ActiveItem_Delete(focus);
  return 1;
}

int32_t NF_GetDamagedGraphicsRectangle(TBrowserLib*, TBrowserWindow, TRect* out) {
  if (out == nullptr) return 0;
  TWnd* focused = nfbridge::KeyboardFocusWindow();
  if (focused == nullptr) return 0;
  NF_ActiveItem* focus = NF_GetCurrentFocus(gNFBridge.window, 1);
  if (focus == nullptr) return 0;
  TRect rect{focus->x, focus->y, focus->width, focus->height};
  const int32_t type = focus->type;
  NF_ActiveItem_Delete(focus);
  if (TRect_IsEmpty(&rect)) return 0;
  const bool widen = NF_IsDrawFocusEnabled() != 0;
  if (widen) rect = Widened(rect, kOutline);
  TRect area{0, 0, 0, 0};
  if (type >= NF_ITEM_LINK && type <= NF_ITEM_BUTTON) {
    area = rect;
  } else if (type == NF_ITEM_OPTION || type == NF_ITEM_SELECT) {
    const TRect frame = FrameOf(focused, widen);
    area = TRect_Union(&rect, &frame);
  } else if (type == NF_ITEM_RADIO_GROUP) {
    // A focused radio button whose keyboard focus lies with another kind of control has no group
    // to show: its own rectangle is what changed.
    area = IsRadioButton(focused) ? RadioGroupFrame(focused, widen) : rect;
  }
  *out = TRect_Intersect(&area, NF_ViewPort());
  return 1;
}

int32_t NF_GetContentViewPortRect(TBrowserWindow, TRect* out) {
  if (out == nullptr) return 0;
  TBrowserPane* pane = nfbridge::RootPane();
  if (pane == nullptr) return 0;
  *out = TRect{pane->scrollX, pane->scrollY, pane->visibleWidth, pane->visibleHeight};
  return 1;
}

int32_t NF_SendDamagedGraphicsRectangles(TBrowserLib* lib, TBrowserWindow) {
  // Java refreshes the whole screen on the screen-updated event anyway.
  if (NF_GetScreenUpdateNeeded(lib, gNFBridge.window)) return 0;
  TRect damaged;
  if (!NF_GetDamagedGraphicsRectangle(lib, gNFBridge.window, &damaged)) return 0;
  TRect viewport{0, 0, 0, 0};
  TRect content{0, 0, 0, 0};
  NF_GetContentViewPortRect(gNFBridge.window, &viewport);
  NF_GetContentRect(gNFBridge.window, &content);
  NF_SendDirtyRectangle(gNFBridge.window, &viewport, &content, &damaged);
  return 1;
}

int32_t NF_SendDirtyRectangle(TBrowserWindow window, const TRect* viewport, const TRect* content,
                              const TRect* damaged) {
  JavaVM* vm = gNFBridge.javaVM;
  if (vm == nullptr || viewport == nullptr || content == nullptr || damaged == nullptr) return 0;
  JNIEnv* env = nullptr;
  // The natives run on the Java thread: this only fetches its environment. An exception that a
  // caller left pending is the caller's: nothing is sent under it.
  if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK ||
      env == nullptr || env->ExceptionCheck()) {
    return 0;
  }
  ScopedLocalRef<jclass> rect_class(env, env->FindClass("java/awt/Rectangle"));
  if (nfbridge::ClearException(env) || rect_class.get() == nullptr) return 0;
  jmethodID init = env->GetMethodID(rect_class.get(), "<init>", "(IIII)V");
  if (nfbridge::ClearException(env) || init == nullptr) return 0;
  ScopedLocalRef<jobject> view(env, NewRectangle(env, rect_class.get(), init, viewport));
  if (view.get() == nullptr) return 0;
  ScopedLocalRef<jobject> page(env, NewRectangle(env, rect_class.get(), init, content));
  ScopedLocalRef<jobject> area(env, NewRectangle(env, rect_class.get(), init, damaged));
  if (page.get() == nullptr || area.get() == nullptr) return 0;
  ScopedLocalRef<jclass> browser(env, env->FindClass("com/tessar/browser/NF3_BROWSER"));
  if (nfbridge::ClearException(env) || browser.get() == nullptr) return 0;
  jmethodID handler = env->GetStaticMethodID(
      browser.get(), "handleLocalGraphicsUpdate",
      "(ILjava/awt/Rectangle;Ljava/awt/Rectangle;Ljava/awt/Rectangle;)Z");
  if (nfbridge::ClearException(env) || handler == nullptr) return 0;
  const jboolean refreshed = env->CallStaticBooleanMethod(browser.get(), handler, window,
                                                          view.get(), page.get(), area.get());
  if (env->ExceptionCheck()) {
    // The framework failed to refresh: said on its console, and the browser goes on.
    env->ExceptionDescribe();
    env->ExceptionClear();
    return 0;
  }
  return refreshed == JNI_TRUE ? 1 : 0;
}

int32_t NF_ProgressAndSendDamaged(TBrowserLib* lib, TBrowserWindow window, int32_t draw) {
  NF_Progress();
  if (gNFBridge.windowCompo != nullptr) {
    TWave_Event_FlushPaintEventX(TWnd_ScreenX(gNFBridge.windowCompo), 1);
  }
  if (draw != 0) NF_DrawCurrentFocus(lib, window);
  return NF_SendDamagedGraphicsRectangles(lib, gNFBridge.window);
}

int32_t NF_SetDrawFocus(int32_t flag) {
  gNFBridge.drawFocus = flag;
  if (!NF_IsDrawFocusEnabled()) WipeOutline();
  if (NF_HasBrowserWindow()) NF_ProgressAndSendDamaged(gNFBridge.lib, gNFBridge.window, flag);
  return 1;
}
