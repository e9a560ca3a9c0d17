// Components, windows and their root panes: making them, placing them, scrolling, and what the
// application reads of them.
#include "platform/netfront/app/window.h"

#include "platform/netfront/app/notices.h"
#include "platform/netfront/app/requests.h"
#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/test_switches.h"
#include "platform/netfront/base/id_table.h"

namespace nfkit::app {
namespace {

// Window ids of every library of the process, so that an id outlives nothing it named.
IdTable<Window>& Windows() {
  // A function-local static is built on first use, and every library of the process draws its
  // window ids from it. For that reason FindWindow still has to compare the library.
  static IdTable<Window> windows;
  return windows;
}

}  // namespace

// Copies the library's settings and sizes the history from them, then makes the component and the
// pane. It takes an id only after both exist, then links the pane record, the component and the
// screen. On any early return the KitPtr frees what was made, and FrameChanged runs last to size
// the pane to the browser component's frame.
Window* Window::Create(TBrowserLib* lib, TBrowserCompo* browserCompo) {
  TNetFrontImpl* kit = LibImpl(lib)->app->impl;
  KitPtr<Window> window(New<Window>());
  if (!window) return nullptr;
  window->lib = lib;
  window->imageBound = LibImpl(lib)->browserImpl.settings.imageBound;
  window->settings = LibImpl(lib)->browserImpl.settings;
  window->history.SetMaxLength(window->settings.historyLength);
  window->compo.reset(New<WindowCompo>());
  window->pane.reset(New<TBrowserPaneImpl>(&window->paneRecord, window.get(), lib));
  // Failing here happens before the id is taken, so no table entry is left behind.
  if (!window->compo || !window->pane) return nullptr;
  window->id = Windows().Add(window.get());
  // Id 0 means the table did not add the window, and it is also the value the destructor treats as
  // holding no table entry.
  if (window->id == 0) return nullptr;
  window->paneRecord.window = window->id;
  window->paneRecord.impl = window->pane.get();
  window->compo->window = window.get();
  window->compo->browserCompo = browserCompo;
  window->compo->frame = browserCompo->frame;
  window->compo->Attach(&kit->screen);
  window->FrameChanged();
  return window.release();
}

// Teardown order: clear the focus, drop this id's notices and requests, destroy the pane, detach
// the component, and free the id last.
Window::~Window() {
  // The control that had the keyboard focus goes with the window's pages.
  if (TBrowserLibImpl* impl = LibImpl(lib)) impl->app->focusedWindow = nullptr;
  DropNotices(lib, id);
  DropRequests(lib, id);
  pane.reset();
  if (compo) compo->Detach();
  if (id != 0) Windows().Remove(id);
}

void Window::FrameChanged() {
  // The pane takes the component's size, and the whole component is invalidated in its own
  // coordinates, from origin 0,0 rather than the frame's x and y.
  pane->Resize(compo->frame.width, compo->frame.height);
  compo->Invalidate(TRect{0, 0, compo->frame.width, compo->frame.height});
}

void WindowCompo::Paint(const TRect& area) {
  // Nothing is painted until TBrowserCompo_Activate has marked the browser component active.
  if (window == nullptr || browserCompo == nullptr || !browserCompo->active) return;
  window->pane->Paint(area, frame);
}

Window* WindowById(TBrowserWindow id) { return Windows().Find(id); }

Window* FindWindow(TBrowserLib* lib, TBrowserWindow id) {
  Window* window = Windows().Find(id);
  // A window found under this id but owned by another library is reported as null.
  return window != nullptr && window->lib == lib ? window : nullptr;
}

// Scans the library's windows for the one whose root pane record has this address. Only the
// pointer TBrowser_WindowRootPane hands out matches; any other pane, including a null one, gives
// null.
Window* WindowOfPane(TBrowserLib* lib, TBrowserPane* pane) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || pane == nullptr) return nullptr;
  for (auto& window : impl->windows) {
    if (&window->paneRecord == pane) return window.get();
  }
  return nullptr;
}

}  // namespace nfkit::app

using nfkit::app::FindWindow;
using nfkit::app::LibImpl;
using nfkit::app::LibOf;
using nfkit::app::Window;
using nfkit::app::WindowCompo;
using nfkit::app::WindowOfPane;

namespace {

WindowCompo* AsWindowCompo(TWnd* wnd) {
  // The kind tag is checked before the static_cast, so calls given any other kind of TWnd become
  // no-ops or return 0.
  return wnd != nullptr && wnd->kind == TWnd::Kind::WindowCompo ? static_cast<WindowCompo*>(wnd)
                                                                : nullptr;
}

Window* WindowOf(TBrowser* browser, TBrowserWindow id) { return FindWindow(LibOf(browser), id); }

}  // namespace

extern "C" {

TWindowCompo* TBrowserLib_NewWindowCompo(TBrowserLib* lib, TBrowserCompo* browserCompo,
                                         TBrowserWindow* window) {
  // The out id is zeroed first, so every failing return leaves it at 0.
  if (window != nullptr) *window = 0;
  TBrowserLibImpl* impl = LibImpl(lib);
  // Only the library's own browser component is accepted, and a second window component for it is
  // refused.
  if (impl == nullptr || browserCompo == nullptr || browserCompo != impl->compo.get())
    return nullptr;
  // One window component shows the browser component.
  if (browserCompo->windowCompo != nullptr) return nullptr;
  if (nfkit::app::TakeTestFailure(NETFRONT_FAIL_NEW_WINDOW_COMPO)) return nullptr;
  nfkit::KitPtr<Window> made(Window::Create(lib, browserCompo));
  if (!made) return nullptr;
  // Growing the list can throw bad_alloc; catching it returns null to the C caller instead of
  // letting the exception cross the extern "C" boundary.
  try {
    impl->windows.push_back(std::move(made));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  Window* w = impl->windows.back().get();
  // The browser component is linked only after the window is stored, so a failure above leaves
  // windowCompo null and a later call can try again.
  browserCompo->windowCompo = w->compo.get();
  if (window != nullptr) *window = w->id;
  return w->compo.get();
}

TBrowserWindow TWindowCompo_BrowserWindow(TWindowCompo* compo) {
  WindowCompo* c = AsWindowCompo(compo);
  return c == nullptr || c->window == nullptr ? 0 : c->window->id;
}

void TWindowCompo_SetHandleKeyProc(TWindowCompo* compo, TWindowCompoKeyProc proc) {
  if (WindowCompo* c = AsWindowCompo(compo)) c->keyProc = proc;
}

void TWindowCompo_SetFileControlBrowseProc(TWindowCompo* compo, TWindowCompoBrowseProc proc,
                                           void* data) {
  if (WindowCompo* c = AsWindowCompo(compo)) {
    c->browseProc = proc;
    c->browseData = data;
  }
}

void TWindowCompo_SetNotifyUiGuidanceProc(TWindowCompo* compo, TBrowserLibNotifyProc proc) {
  if (WindowCompo* c = AsWindowCompo(compo)) c->notifyUiGuidanceProc = proc;
}

int32_t TBrowserCompo_Activate(TBrowserCompo* compo) {
  if (compo == nullptr || nfkit::app::TakeTestFailure(NETFRONT_FAIL_COMPO_ACTIVATE))
    return NF_E_FAILED;
  // Marking the component active and then invalidating its whole frame makes a window that Paint
  // was skipping draw itself.
  compo->active = true;
  if (compo->windowCompo != nullptr)
    compo->windowCompo->Invalidate(TRect{0, 0, compo->frame.width, compo->frame.height});
  return NF_OK;
}

void TBrowserCompo_Reshape(TBrowserCompo* compo, const TRect* frame) {
  if (compo == nullptr || frame == nullptr) return;
  // Negative sizes become 0 while x and y are kept; for example, {10, 20, -5, 40} becomes {10, 20,
  // 0, 40}.
  TRect place{frame->x, frame->y, std::max(frame->width, 0), std::max(frame->height, 0)};
  compo->frame = place;
  if (WindowCompo* c = compo->windowCompo) {
    c->frame = place;
    // The window component takes the same place, and FrameChanged resizes the pane and repaints
    // it.
    c->window->FrameChanged();
  }
}

TBrowserPane* TBrowser_WindowRootPane(TBrowser* browser, TBrowserWindow window) {
  Window* w = WindowOf(browser, window);
  return w == nullptr ? nullptr : &w->paneRecord;
}

void TBrowserLib_PaneScrollBy(TBrowserLib* lib, TBrowserPane* pane, int32_t dx, int32_t dy) {
  if (Window* w = WindowOfPane(lib, pane)) {
    // The offset is added in 64 bits and clamped to the int32 range; for example, scrollX
    // INT32_MAX-1 plus dx 10 gives INT32_MAX instead of wrapping.
    w->pane->UserScrollTo(static_cast<int32_t>(
                          std::clamp<int64_t>(int64_t{pane->scrollX} + dx, INT32_MIN, INT32_MAX)),
                      static_cast<int32_t>(
                          std::clamp<int64_t>(int64_t{pane->scrollY} + dy, INT32_MIN, INT32_MAX)));
  }
}

void TBrowserLib_PaneScrollTo(TBrowserLib* lib, TBrowserPane* pane, int32_t x, int32_t y) {
  if (Window* w = WindowOfPane(lib, pane)) w->pane->UserScrollTo(x, y);
}

void TBrowser_PaneScrollBy(TBrowser* browser, TBrowserPane* pane, int32_t dx, int32_t dy) {
  // The TBrowser forms find the library from the browser and then behave exactly like the
  // TBrowserLib calls.
  TBrowserLib_PaneScrollBy(LibOf(browser), pane, dx, dy);
}

void TBrowser_PaneScrollTo(TBrowser* browser, TBrowserPane* pane, int32_t x, int32_t y) {
  TBrowserLib_PaneScrollTo(LibOf(browser), pane, x, y);
}

TFixedString* TBrowser_WindowMakeRootPaneURL(TBrowser* browser, TBrowserWindow window) {
  Window* w = WindowOf(browser, window);
  // Null while the root pane has no current page.
  if (w == nullptr || !w->pane->current) return nullptr;
  const std::string& url = w->pane->current->url;
  return TFixedString_New(url.data(), static_cast<int32_t>(url.size()));
}

TString* TBrowser_WindowMakeRootPaneTitle(TBrowser* browser, TBrowserWindow window) {
  Window* w = WindowOf(browser, window);
  // An empty title gives null, just as an unknown window does.
  if (w == nullptr || w->pane->title.empty()) return nullptr;
  return String_NewCSLength(w->pane->title.data(), static_cast<int32_t>(w->pane->title.size()));
}

// A pane record carries no library here, so each library of the running kit is searched. The first
// window owning the pane takes the title, a null title is stored as empty, and a pane no window
// owns is ignored.
void TPaneCompo_SetTitle(TBrowserPane* pane, const char* title, int32_t) {
  TNetFrontImpl* kit = nfkit::app::RunningKit();
  if (kit == nullptr) return;
  for (TBrowserLib* lib = kit->record->libraries; lib != nullptr; lib = lib->next) {
    if (Window* w = WindowOfPane(lib, pane)) {
      w->pane->title = title == nullptr ? std::string() : std::string(title);
      return;
    }
  }
}

int32_t TBrowser_WindowAutoLoadImageBound(TBrowser* browser, TBrowserWindow window) {
  Window* w = WindowOf(browser, window);
  // An unknown window reads as -1, the same value a new window starts with.
  return w == nullptr ? -1 : w->imageBound;
}

void TBrowser_WindowSetAutoLoadImageBound(TBrowser* browser, TBrowserWindow window, int32_t bound) {
  // Any negative bound is stored as -1; for example, -7 becomes -1.
  if (Window* w = WindowOf(browser, window)) w->imageBound = bound < 0 ? -1 : bound;
}

}  // extern "C"
