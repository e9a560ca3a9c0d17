// How a window lays its pages out: text size, fitting into the pane, the browsing mode, tables,
// and laying the page out again.
#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/window.h"

namespace nfkit::app {
namespace {

// Resolves the id through the library that owns `browser`, so an id belonging to another library
// gives null, as FindWindow does.
Window* WindowOf(TBrowser* browser, TBrowserWindow window) {
  return FindWindow(LibOf(browser), window);
}

// Sets `field` to `value`; a change lays the window's page out again.
int32_t SetViewField(Window* window, int32_t TBrowserWindowView::*field, int32_t value) {
  // An unchanged value returns NF_OK without a new layout, so repeated calls with the same value
  // do no work.
  if (window->view.*field == value) return NF_OK;
  window->view.*field = value;
  // The field is stored before the pane is told, so the new layout already sees the new value.
  window->pane->SettingsChanged();
  return NF_OK;
}

}  // namespace

bool ScriptsEnabled(const Window& window) {
  // A window with no library, or a library with no impl, counts as scripts off. Otherwise both the
  // library's script engine setting and the window's TPREF_SCRIPTS_OFF bit must allow scripts; for
  // example, engine 1 with that bit set in scriptDisables gives false.
  const TBrowserLibImpl* impl = window.lib == nullptr ? nullptr : window.lib->impl;
  return impl != nullptr && impl->browserImpl.settings.scriptEngine != 0 &&
         (window.settings.scriptDisables & TPREF_SCRIPTS_OFF) == 0;
}

}  // namespace nfkit::app

using nfkit::app::Window;

extern "C" {

int32_t TBrowserLib_WindowFontZoom(TBrowserLib* lib, TBrowserWindow window) {
  Window* w = nfkit::app::FindWindow(lib, window);
  // An unknown window, or one from another library, reads as zoom 0, a value the setter refuses to
  // store.
  return w == nullptr ? 0 : w->fontZoom;
}

int32_t TBrowserLib_WindowSetFontZoom(TBrowserLib* lib, TBrowserWindow window, int32_t zoom,
                                      int32_t relayout) {
  Window* w = nfkit::app::FindWindow(lib, window);
  // A zero or negative zoom fails, while a zoom equal to the current one succeeds without touching
  // the layout.
  if (w == nullptr || zoom <= 0) return NF_E_FAILED;
  if (w->fontZoom == zoom) return NF_OK;
  w->fontZoom = zoom;
  // Without a new layout now, the page takes the zoom when it is laid out next.
  if (relayout != 0) w->pane->SettingsChanged();
  return NF_OK;
}

TBrowserWindowView* TBrowser_WindowView(TBrowser* browser, TBrowserWindow window) {
  Window* w = nfkit::app::WindowOf(browser, window);
  // Returns a pointer to the window's own view record, so writes made through it skip SetViewField
  // and do not lay the page out again.
  return w == nullptr ? nullptr : &w->view;
}

int32_t TBrowser_WindowSetFitIntoPane(TBrowser* browser, TBrowserWindow window, int32_t fit) {
  Window* w = nfkit::app::WindowOf(browser, window);
  // Only 0 and 1 are accepted; for example, fit 2 fails and leaves the view unchanged.
  if (w == nullptr || (fit != 0 && fit != 1)) return NF_E_FAILED;
  return nfkit::app::SetViewField(w, &TBrowserWindowView::fitIntoPane, fit);
}

int32_t TBrowser_WindowSetBrowsingMode(TBrowser* browser, TBrowserWindow window, int32_t mode) {
  Window* w = nfkit::app::WindowOf(browser, window);
  if (w == nullptr || (mode != TBROWSING_MODE_NORMAL && mode != TBROWSING_MODE_SIMPLE))
    return NF_E_FAILED;
  return nfkit::app::SetViewField(w, &TBrowserWindowView::browsingMode, mode);
}

int32_t TBrowser_WindowSetTableLayout(TBrowser* browser, TBrowserWindow window, int32_t layout) {
  Window* w = nfkit::app::WindowOf(browser, window);
  if (w == nullptr || (layout != TTABLE_LAYOUT_AS_WRITTEN && layout != TTABLE_LAYOUT_FITTED))
    return NF_E_FAILED;
  return nfkit::app::SetViewField(w, &TBrowserWindowView::tableLayout, layout);
}

// Only TRENDERING_MODE_STANDARD passes the check, so this call can only set the mode the view
// starts with.
int32_t TBrowserLib_WindowSetRenderingMode(TBrowserLib* lib, TBrowserWindow window, int32_t mode) {
  Window* w = nfkit::app::FindWindow(lib, window);
  if (w == nullptr || mode != TRENDERING_MODE_STANDARD) return NF_E_FAILED;
  return nfkit::app::SetViewField(w, &TBrowserWindowView::renderingMode, mode);
}

// The two trailing arguments are ignored; only an unknown window fails, and any other call
// renovates the root pane.
int32_t TBrowser_WindowRenovate(TBrowser* browser, TBrowserWindow window, int32_t, int32_t) {
  Window* w = nfkit::app::WindowOf(browser, window);
  if (w == nullptr) return NF_E_FAILED;
  w->pane->Renovate();
  return NF_OK;
}

}  // extern "C"
