// Browser windows and the window component that shows them. A window has one root pane, which
// fills the component's frame; the window is known to the application by its 32-bit id.
#pragma once

#include <stdint.h>

#include "platform/netfront/app/records.h"
#include "platform/netfront/loop/screen.h"

struct TBrowserPaneImpl;

namespace nfkit::app {

class WindowCompo : public TWnd {
 public:
  WindowCompo() : TWnd(Kind::WindowCompo) {}
  void Paint(const TRect& area) override;

  Window* window = nullptr;
  TBrowserCompo* browserCompo = nullptr;
  TWindowCompoKeyProc keyProc = nullptr;
  TWindowCompoBrowseProc browseProc = nullptr;
  void* browseData = nullptr;
  TBrowserLibNotifyProc notifyUiGuidanceProc = nullptr;
};

class Window {
 public:
  // A window shown by `compo` with an empty root pane and an id; null when memory runs out.
  static Window* Create(TBrowserLib* lib, TBrowserCompo* compo);
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The component's frame changed: the pane's visible area follows.
  void FrameChanged();

  TBrowserWindow id = 0;
  TBrowserLib* lib = nullptr;
  KitPtr<WindowCompo> compo;
  TBrowserPane paneRecord{};
  KitPtr<TBrowserPaneImpl> pane;
  // The pane that has the focus when it is a frame's; null for the root pane. Only compared
  // until it is found among the window's live panes (focus/focus_panes.cc).
  TBrowserPane* focusPane = nullptr;
  int32_t properties[4] = {0, 0, 0, 0};  // window properties 12 to 15
  int32_t imageBound = -1;
  BrowserSettings settings;  // the browser's, as the window's preference sets changed them
  TBrowserHistory history;
  int32_t fontZoom = 100;  // percent
  TBrowserWindowView view{1, TBROWSING_MODE_NORMAL, TTABLE_LAYOUT_AS_WRITTEN,
                          TRENDERING_MODE_STANDARD};
};

// Whether the window's pages run their scripts: the browser's script engine is on and the window
// does not switch scripting off.
bool ScriptsEnabled(const Window& window);

}  // namespace nfkit::app
