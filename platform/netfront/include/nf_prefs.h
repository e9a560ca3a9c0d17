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

#include "platform/netfront/include/nf_base.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TBrowser TBrowser;
typedef struct TBrowserLib TBrowserLib;
typedef int32_t TBrowserWindow;

enum TBrowserPrefKey {
  TPREF_MEDIA,              // CSS media of the style sheets applied: 16, 32, 64 or 128
  TPREF_NAME_SERVERS,
  TPREF_USER_AGENT,
  TPREF_PROXY,              // proxyEnabled (0 off), proxyHost, proxyPort (for http:),
                            // proxySecondPort (for https:, through CONNECT); the host and ports
                            // are taken only when both ports are at least 1 (defaults 8080)
  TPREF_CACHE_LIMITS,       // cacheSize (bytes the HTTP cache keeps), cacheEntries (responses it
                            // keeps); cacheSize2 and cacheLimits[3] mean nothing to this kit
  TPREF_COOKIE_MODE,
  TPREF_COOKIE_TOTAL,       // largest total length of the stored cookies, bytes
  TPREF_DISPLAY_SIZE,       // displayWidth, displayHeight
  TPREF_TIMEOUTS,           // connectTimeout, requestTimeout, responseTimeout (ms)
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

#ifdef __cplusplus
}  // extern "C"
#endif
