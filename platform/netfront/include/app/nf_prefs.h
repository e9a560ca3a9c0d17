// Preference sets: values the application applies to the whole browser or to one window. Each
// value has a bit in `isSet`; only values whose bit is on are applied. A set owns the strings put
// into it and releases them in TBrowserPrefSet_Finalize.
//
//   TBrowserPrefSet set;
//   TBrowserPrefSet_Initialize(&set, 0);
//   set.userAgent = String_NewCS("Mozilla/4.0 ...");
//   set.isSet |= TPREF_BIT(TPREF_USER_AGENT);
//   TBrowser_SetPref(browser, &set, 1);
//   TBrowserPrefSet_Finalize(&set);
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_base.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TBrowser TBrowser;
typedef struct TBrowserLib TBrowserLib;
typedef int32_t TBrowserWindow;
typedef int32_t TElement;
typedef struct TPageMaker TPageMaker;
typedef struct TElementStyle TElementStyle;

enum TBrowserPrefKey {
  TPREF_MEDIA,              // CSS media of the style sheets applied: 16, 32, 64 or 128
  TPREF_NAME_SERVERS,
  TPREF_USER_AGENT,
  TPREF_PROXY,              // proxyEnabled (0 off), proxyHost, proxyPort (for http:),
                            // proxySecondPort (for https:, through CONNECT); the host and ports
                            // are taken only when both ports are at least 1 (defaults 8080)
  TPREF_CACHE_LIMITS,       // cacheSize (bytes the HTTP cache keeps), cacheEntries (responses it
                            // keeps; 0 or less: as it is); cacheSize2 and cacheLimits[3] mean
                            // nothing to this kit
  TPREF_COOKIE_MODE,
  TPREF_COOKIE_TOTAL,       // largest total length of the stored cookies, bytes
  TPREF_DISPLAY_SIZE,       // displayWidth, displayHeight
  TPREF_TIMEOUTS,           // connectTimeout, requestTimeout, responseTimeout (ms; each 0 or
                            // less: as it is)
  TPREF_STAYS,              // stays[6]: how long (ms) each of the kit's tasks may run at a time
  TPREF_MAX_STREAMS,
  TPREF_IMAGE_BOUND,        // largest image loaded by itself, bytes; -1 no limit
  TPREF_IMAGE_DISABLES,     // 0 images shown, 7 none
  TPREF_SCRIPT_ENGINE,      // 1 scripts run, 0 not
  TPREF_SCRIPT_DISABLES,    // 0, or 0x1800: scripts off in the window
  TPREF_HISTORY_LENGTH,
  TPREF_LOCAL_FILES_OFF,    // non-zero: file: addresses are refused
  TPREF_DEFAULT_STYLE_SHEET,
  TPREF_KEY_COUNT
};
#define TPREF_BIT(key) (UINT64_C(1) << (key))

enum {
  TPREF_MEDIA_HANDHELD = 16,
  TPREF_MEDIA_PRINT = 32,
  TPREF_MEDIA_PROJECTION = 64,
  TPREF_MEDIA_SCREEN = 128,
};
enum { TPREF_SCRIPTS_OFF = 0x1800 };  // script disables that switch scripting off
enum {
  TPREF_COOKIE_MODE_REFUSE = 0,  // no cookie is taken or sent
  TPREF_COOKIE_MODE_ACCEPT = 1,  // cookies are taken without asking
};

typedef struct TBrowserPrefSet {
  uint64_t isSet;
  int32_t media;
  TSlimIPAddress nameServers[2];
  TString* userAgent;
  int32_t proxyEnabled;
  TFixedString* proxyHost;  // one use, owned by the set
  int32_t proxyPort;        // for http:
  int32_t proxySecondPort;  // for https:
  int32_t cacheSize;
  int32_t cacheSize2;
  int32_t cacheEntries;
  int32_t cacheLimits[3];
  int32_t cookieMode;
  int32_t cookieTotal;
  int32_t displayWidth;
  int32_t displayHeight;
  int32_t connectTimeout;
  int32_t requestTimeout;
  int32_t responseTimeout;
  int32_t stays[6];  // event background, event foreground, page maker, content, script, image
  int32_t maxStreams;
  int32_t imageBound;
  int32_t imageDisables;
  int32_t scriptEngine;
  int32_t scriptDisables;
  int32_t historyLength;
  int32_t localFilesOff;
  TString* defaultStyleSheet;
} TBrowserPrefSet;

void TBrowserPrefSet_Initialize(TBrowserPrefSet* set, int32_t flags);
void TBrowserPrefSet_Finalize(TBrowserPrefSet* set);

// Applies the set's values to the browser (and every window). `relayout` 1 lays pages out again
// where a value changes their look.
int32_t TBrowser_SetPref(TBrowser* browser, const TBrowserPrefSet* set, int32_t relayout);
// The current values: every bit set, strings copied into the set.
int32_t TBrowser_GetPref(TBrowser* browser, TBrowserPrefSet* set);

// Applies the set's values to one window only: the user agent, the proxy, the time-outs and the
// cookie mode of the requests made for it, the history length, and how its pages look (images,
// scripts, media, style sheet). Values for the whole browser (cache limits, cookie total, name
// servers, streams, stays, local files off, display size) apply to the browser, as with
// TBrowser_SetPref. A later TBrowser_SetPref sets its values in every window. 0, or
// NF_E_FAILED for an unknown window.
int32_t TBrowserLib_SetPref(TBrowserLib* lib, TBrowserWindow window, const TBrowserPrefSet* set,
                            int32_t relayout);

// Every value as the window sees it: its own values, and the browser's for the rest. Every bit
// set, strings new in the set (TBrowserPrefSet_Finalize releases them). NF_E_FAILED for an
// unknown window, NF_E_NOMEMORY.
int32_t TBrowserLib_GetPref(TBrowserLib* lib, TBrowserWindow window, TBrowserPrefSet* set);

// ---------------------------------------------------------------- text size
// The window's font zoom in percent (100 at first): every font size of its pages is multiplied by
// it (the kit keeps the result between 10% and 1000% of the size). 0 for an unknown window.
int32_t TBrowserLib_WindowFontZoom(TBrowserLib* lib, TBrowserWindow window);
// Sets the zoom; the window's page is laid out again with it. With `relayout` 0 the page shown
// keeps its sizes until the window is laid out again (TBrowser_WindowRenovate, a view or
// preference that changes its look) or shows another page. NF_E_FAILED for an unknown window or a
// zoom of 0 or less.
int32_t TBrowserLib_WindowSetFontZoom(TBrowserLib* lib, TBrowserWindow window, int32_t zoom,
                                      int32_t relayout);

// ---------------------------------------------------------------- the browser's style of elements
// Each time a document is built, the kit calls the browser's default-style procedure
// (TBrowser.defaultStyleProc) once for every element, in document order: (page maker, 0, the
// element, its style). What the procedure adds to the style is applied over the element's style
// from the style sheets (its !important rules aside). The element and the style are good during
// the call only.

// HTML element numbers (the low 16 bits of TOutlineItem_GetHTMLElementInfoX), and its flags.
enum {
  THTML_ELEMENT_A = 0,
  THTML_ELEMENT_UNKNOWN = 0xffff,  // a tag this kit has no number for, or no element
  // The element is a link: an `a` or `area` with an `href`. An `a` without one only marks a
  // place (`<a name>`, `<a id>`) and is no link.
  THTML_ELEMENT_INFO_LINK = 0x10000,
};
// The element's information: its HTML element number in the low 16 bits, and the flags above.
// Answers for the element being styled, while the default-style procedure runs;
// THTML_ELEMENT_UNKNOWN otherwise.
int32_t TOutlineItem_GetHTMLElementInfoX(TElement element, int32_t reserved);
// The kit's own default style for an element: its default style sheet already gave it, so nothing
// is added. 0.
int32_t THTMLPageMaker_CallDefaultStyleProc(TPageMaker* maker, int32_t value, TElement element,
                                            TElementStyle* style);

// Style properties and keywords of an element's style.
enum {
  TSTYLE_COLOR = 1,                // keyword TSTYLE_VALUE with a colour
  TSTYLE_BORDER_TOP_STYLE = 11,    // keywords TSTYLE_NONE, TSTYLE_SOLID
  TSTYLE_BORDER_RIGHT_STYLE = 12,
  TSTYLE_BORDER_BOTTOM_STYLE = 13,
  TSTYLE_BORDER_LEFT_STYLE = 14,
  TSTYLE_BORDER_TOP_WIDTH = 15,    // keyword TSTYLE_VALUE with pixels
  TSTYLE_BORDER_RIGHT_WIDTH = 16,
  TSTYLE_BORDER_BOTTOM_WIDTH = 17,
  TSTYLE_BORDER_LEFT_WIDTH = 18,
  TSTYLE_BORDER_BOTTOM_COLOR = 58, // keyword TSTYLE_VALUE with a colour
};
enum {
  TSTYLE_NONE = 95,
  TSTYLE_SOLID = 131,
  TSTYLE_VALUE = 207,  // the value given with the keyword
};
// Add an entry to the style. Colours are 0xAARRGGBB, AA 0xff opaque and 0 transparent; pixels 0
// or more. NF_OK, or NF_E_FAILED (nothing added) for a property, keyword or value that does not
// go together, or a style that is not being filled.
int32_t ElementStyle_Init_AddEnumOrColor(TElementStyle* style, int32_t property, int32_t reserved,
                                         int32_t keyword, uint32_t colour);
int32_t ElementStyle_Init_AddEnum(TElementStyle* style, int32_t property, int32_t reserved,
                                  int32_t keyword);
int32_t ElementStyle_Init_AddEnumOrInteger(TElementStyle* style, int32_t property,
                                           int32_t reserved, int32_t keyword, int32_t value);

// ---------------------------------------------------------------- view
// How a window lays its pages out. The window starts fitted into its pane, in browsing mode 0,
// with table layout 0 and rendering mode 0.
enum {
  TBROWSING_MODE_NORMAL = 0,
  TBROWSING_MODE_SIMPLE = 3,  // one narrow column: tables, floats and positioned boxes one after
                              // the other, nothing wider than the pane
};
enum {
  TTABLE_LAYOUT_AS_WRITTEN = 0,  // tables as wide as the page makes them
  TTABLE_LAYOUT_FITTED = 2,      // (fitted into the pane) tables at most as wide as the pane
};
enum { TRENDERING_MODE_STANDARD = 0 };
typedef struct TBrowserWindowView {
  int32_t fitIntoPane;    // 1: nothing wider than the pane (images, boxes of a set width and
                          // preformatted text give way); 0: the page's own widths, scrolled across
  int32_t browsingMode;   // TBROWSING_MODE_*
  int32_t tableLayout;    // TTABLE_LAYOUT_*; may be written directly: it takes effect at the
                          // window's next layout (TBrowser_WindowRenovate)
  int32_t renderingMode;  // TRENDERING_MODE_*
} TBrowserWindowView;
// The window's view record, kit-owned while the window lives; null for an unknown window. Read
// only but for `tableLayout`.
TBrowserWindowView* TBrowser_WindowView(TBrowser* browser, TBrowserWindow window);
// Each setter lays the window's page out again when the value changes. NF_OK, or NF_E_FAILED for
// an unknown window or a value the kit does not know (nothing changes).
int32_t TBrowser_WindowSetFitIntoPane(TBrowser* browser, TBrowserWindow window, int32_t fit);
int32_t TBrowser_WindowSetBrowsingMode(TBrowser* browser, TBrowserWindow window, int32_t mode);
int32_t TBrowser_WindowSetTableLayout(TBrowser* browser, TBrowserWindow window, int32_t layout);
int32_t TBrowserLib_WindowSetRenderingMode(TBrowserLib* lib, TBrowserWindow window, int32_t mode);
// Lays the window's page out again with the window's current settings, as a load of its own: at
// the next pass the library hears navigating 1 and loading 1, the new layout is shown (command
// 18), then loading 0 and navigating 0. During a load under way the load's own notifications are
// all it hears. `a` and `b` (1 and 0) are ignored. NF_OK (nothing is heard while the window shows
// no page), NF_E_FAILED for an unknown window.
int32_t TBrowser_WindowRenovate(TBrowser* browser, TBrowserWindow window, int32_t a, int32_t b);

#ifdef __cplusplus
}  // extern "C"
#endif
