// The browser bridge's one global state, from `initialize` to `finalize_`.
//
// The bridge is plain functions over this record. It is zero at library load; NF_Initialize fills
// it and NF_Finalize empties it again, so that after a shutdown, or a start-up that failed, no
// handle of the freed kit is left for an operation to use. Every operation checks `lib`, `window`
// or `app` before it touches the kit.
//
// The three viewport rectangles are kept by the port (browser/port/viewport_state.h), which its
// drawing peers read; the bridge writes them there and keeps no copy.
#pragma once

#include <jni.h>
#include <stddef.h>
#include <stdint.h>

#include "platform/netfront/include/app/nf_app.h"
#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NFBridgeState {
  TBrowserLib* lib;          // the one browser library; null while no browser runs
  TBrowserWindow window;     // the active window (0: none)
  int32_t underlineThickness;  // link underline thickness in pixels, never negative
  int32_t navigating;        // 1 from NF_SetLocation until the kit reports the navigation done
  int32_t quit;              // 1 from the start of NF_Finalize
  TNetFront* app;            // the kit's application record; null while no browser runs
  int32_t repaintNeeded;     // a full repaint is due at the next page-ready point
  int32_t viewMoved;         // the user moved the view since the last page-ready point
  int32_t readyPending;      // page-ready is to be sent after the idle limit
  int32_t historyScrollX;    // scroll position remembered for a move in the history
  int32_t historyScrollY;
  int32_t idleRounds;        // busy pump passes counted while readyPending is set
  TBrowserCompo* browserCompo;
  TWindowCompo* windowCompo;
  int32_t screenUpdateNeeded;  // the screen changed and Java has not been told yet
  void* heap;                // the kit's heap block, gHeapLimit bytes
  TRect lastScrollViewport;  // the scrolled viewport last reported as a screen change
  TRect focusOutline;        // the focus outline last drawn
  TRect focusRing;           // the rectangle whose outline is on the screen now (empty: none)
  int32_t drawFocus;         // 1 at library load: the focus outline may be drawn (setDrawFocus);
                             // kept from one browser to the next
  THTTPChannelCacheMaintenanceProc savedCacheMaintenanceProc;
  THTTPKeepAliveProc savedKeepAliveProc1;
  THTTPKeepAliveProc savedKeepAliveProc2;
  JavaVM* javaVM;            // saved by `initialize`, cleared by `finalize_`

  // The kit's own procedure that the bridge's replacement hands over to.
  TContentDeterminerAdoptMIMETypeProc savedAdoptMIMETypeProc;
} NFBridgeState;

extern NFBridgeState gNFBridge;

// A browser runs, with its window: what most operations need before they touch the kit.
static inline int NF_HasBrowserWindow(void) {
  return gNFBridge.lib != NULL && gNFBridge.window != 0;
}

#ifdef __cplusplus
}  // extern "C"
#endif
