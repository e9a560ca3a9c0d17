// Preference sets: the browser's, the window's, and where each value goes (pages, the loader, the
// cookie jar, the cache, the history).
#include <algorithm>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/include/port/slim_clock_peers.h"
#include "platform/netfront/net/fetch.h"

namespace nfkit::app {
namespace {

// The values a window's own preference set may change.
constexpr uint64_t kWindowKeys =
    TPREF_BIT(TPREF_MEDIA) | TPREF_BIT(TPREF_USER_AGENT) | TPREF_BIT(TPREF_PROXY) |
    TPREF_BIT(TPREF_COOKIE_MODE) | TPREF_BIT(TPREF_TIMEOUTS) | TPREF_BIT(TPREF_IMAGE_DISABLES) |
    TPREF_BIT(TPREF_SCRIPT_DISABLES) | TPREF_BIT(TPREF_HISTORY_LENGTH) |
    TPREF_BIT(TPREF_DEFAULT_STYLE_SHEET);

// Only these four media values are taken: any other value in a set leaves the current media as it
// is.
bool KnownMedia(int32_t media) {
  return media == TPREF_MEDIA_HANDHELD || media == TPREF_MEDIA_PRINT ||
         media == TPREF_MEDIA_PROJECTION || media == TPREF_MEDIA_SCREEN;
}

// Copies the kit string's characters with its own length, so the copy needs no terminating zero; a
// null lock gives the empty text.
std::string TextOf(TString* string) {
  const char* chars = String_Lock(string);
  std::string copy = chars == nullptr ? std::string() : std::string(chars, String_Length(string));
  String_Unlock(string);
  return copy;
}

// Sets the values of `set` that are among `keys` in `s`. True when pages look different now.
bool Apply(BrowserSettings& s, const TBrowserPrefSet& set, uint64_t keys) {
  // A key counts only when the set marks it and it is among `keys`. Example: a set marking
  // TPREF_CACHE_LIMITS, applied to a window with kWindowKeys, changes nothing there; applied to
  // the browser with all bits, it sets the cache values.
  auto has = [&](TBrowserPrefKey key) { return (set.isSet & keys & TPREF_BIT(key)) != 0; };
  bool pagesChange = false;
  // A change is reported only when the value differs, so sending the same media again lays no page
  // out anew.
  if (has(TPREF_MEDIA) && KnownMedia(set.media) && set.media != s.media) {
    s.media = set.media;
    pagesChange = true;
  }
  // Exactly two name server addresses are copied.
  if (has(TPREF_NAME_SERVERS)) std::copy(set.nameServers, set.nameServers + 2, s.nameServers);
  if (has(TPREF_USER_AGENT)) s.userAgent = TextOf(set.userAgent);
  if (has(TPREF_PROXY)) {
    s.proxyEnabled = set.proxyEnabled;
    // The host and both ports go together, and only when both ports can be used.
    if (set.proxyPort >= 1 && set.proxySecondPort >= 1) {
      // A null host clears the host; otherwise its characters are taken with the fixed string's
      // length.
      s.proxyHost = set.proxyHost == nullptr
                        ? std::string()
                        : std::string(TFixedString_Chars(set.proxyHost),
                                      static_cast<size_t>(set.proxyHost->length));
      s.proxyPort = set.proxyPort;
      s.proxySecondPort = set.proxySecondPort;
    }
  }
  // Both sizes and all three limits are taken as given; only the number of entries needs a
  // positive value.
  if (has(TPREF_CACHE_LIMITS)) {
    s.cacheSize = set.cacheSize;
    s.cacheSize2 = set.cacheSize2;
    // A set that gives only the sizes leaves the number of responses as it is.
    if (set.cacheEntries > 0) s.cacheEntries = set.cacheEntries;
    std::copy(set.cacheLimits, set.cacheLimits + 3, s.cacheLimits);
  }
  if (has(TPREF_COOKIE_MODE)) s.cookieMode = set.cookieMode;
  if (has(TPREF_COOKIE_TOTAL)) s.cookieTotal = set.cookieTotal;
  if (has(TPREF_DISPLAY_SIZE)) {
    s.displayWidth = set.displayWidth;
    s.displayHeight = set.displayHeight;
  }
  // Each timeout needs a positive value to replace the old one. Example: connect 0, request 5000,
  // response 0 changes only the request timeout to 5000.
  if (has(TPREF_TIMEOUTS)) {
    if (set.connectTimeout > 0) s.connectTimeout = set.connectTimeout;
    if (set.requestTimeout > 0) s.requestTimeout = set.requestTimeout;
    if (set.responseTimeout > 0) s.responseTimeout = set.responseTimeout;
  }
  // Each of the six values replaces its own entry only when positive, so a set may change one and
  // leave the rest 0.
  if (has(TPREF_STAYS)) {
    for (int32_t i = 0; i < 6; ++i) {
      if (set.stays[i] > 0) s.stays[i] = set.stays[i];
    }
  }
  // A value outside 1 to 3 leaves the number of streams as it is.
  if (has(TPREF_MAX_STREAMS) && set.maxStreams >= 1 && set.maxStreams <= 3)
    s.maxStreams = set.maxStreams;
  if (has(TPREF_IMAGE_BOUND)) s.imageBound = set.imageBound;
  // Like the media, the image switches count as a change only when they differ.
  if (has(TPREF_IMAGE_DISABLES) && set.imageDisables != s.imageDisables) {
    s.imageDisables = set.imageDisables;
    pagesChange = true;
  }
  if (has(TPREF_SCRIPT_ENGINE)) s.scriptEngine = set.scriptEngine;
  if (has(TPREF_SCRIPT_DISABLES)) s.scriptDisables = set.scriptDisables;
  if (has(TPREF_HISTORY_LENGTH)) s.historyLength = set.historyLength;
  if (has(TPREF_LOCAL_FILES_OFF)) s.localFilesOff = set.localFilesOff;
  // The new sheet is compared before it is moved in, so only a sheet with other text makes pages
  // look different.
  if (has(TPREF_DEFAULT_STYLE_SHEET)) {
    std::string sheet = TextOf(set.defaultStyleSheet);
    pagesChange = pagesChange || sheet != s.defaultStyleSheet;
    s.defaultStyleSheet = std::move(sheet);
  }
  return pagesChange;
}

// The window's new settings reach its history and, when they look different, its pages.
void WindowSettingsChanged(Window& window, bool pagesChange, int32_t relayout) {
  // The history length is handed on at every change of the window, whether or not this set touched
  // it.
  window.history.SetMaxLength(window.settings.historyLength);
  // With `relayout` 0 the pages keep their layout even when they would now look different.
  if (pagesChange && relayout != 0) window.pane->SettingsChanged();
}

// Fills `set` with every value: the window's own from `window`, the others from `browser`.
int32_t Fill(TBrowserPrefSet* set, const BrowserSettings& browser, const BrowserSettings& window) {
  // A window key reads from the window's copy, any other from the browser's.
  auto of = [&](TBrowserPrefKey key) -> const BrowserSettings& {
    return (kWindowKeys & TPREF_BIT(key)) != 0 ? window : browser;
  };
  TBrowserPrefSet_Initialize(set, 0);
  // TPREF_BIT(count) - 1 sets every bit below the count, marking each key as set.
  set->isSet = TPREF_BIT(TPREF_KEY_COUNT) - 1;
  set->media = of(TPREF_MEDIA).media;
  std::copy(browser.nameServers, browser.nameServers + 2, set->nameServers);
  const std::string& userAgent = of(TPREF_USER_AGENT).userAgent;
  // The texts made here belong to the set; TBrowserPrefSet_Finalize frees them.
  set->userAgent = String_NewCSLength(userAgent.data(), static_cast<int32_t>(userAgent.size()));
  const BrowserSettings& proxy = of(TPREF_PROXY);
  set->proxyEnabled = proxy.proxyEnabled;
  // An empty host is given as null, so the check below tells a null host from a failed allocation
  // by the host's text.
  set->proxyHost = proxy.proxyHost.empty()
                       ? nullptr
                       : TFixedString_New(proxy.proxyHost.data(),
                                          static_cast<int32_t>(proxy.proxyHost.size()));
  set->proxyPort = proxy.proxyPort;
  set->proxySecondPort = proxy.proxySecondPort;
  set->cacheSize = browser.cacheSize;
  set->cacheSize2 = browser.cacheSize2;
  set->cacheEntries = browser.cacheEntries;
  std::copy(browser.cacheLimits, browser.cacheLimits + 3, set->cacheLimits);
  set->cookieMode = of(TPREF_COOKIE_MODE).cookieMode;
  set->cookieTotal = browser.cookieTotal;
  set->displayWidth = browser.displayWidth;
  set->displayHeight = browser.displayHeight;
  const BrowserSettings& timeouts = of(TPREF_TIMEOUTS);
  set->connectTimeout = timeouts.connectTimeout;
  set->requestTimeout = timeouts.requestTimeout;
  set->responseTimeout = timeouts.responseTimeout;
  std::copy(browser.stays, browser.stays + 6, set->stays);
  set->maxStreams = browser.maxStreams;
  set->imageBound = browser.imageBound;
  set->imageDisables = of(TPREF_IMAGE_DISABLES).imageDisables;
  set->scriptEngine = browser.scriptEngine;
  set->scriptDisables = of(TPREF_SCRIPT_DISABLES).scriptDisables;
  set->historyLength = of(TPREF_HISTORY_LENGTH).historyLength;
  set->localFilesOff = browser.localFilesOff;
  const std::string& sheet = of(TPREF_DEFAULT_STYLE_SHEET).defaultStyleSheet;
  set->defaultStyleSheet = String_NewCSLength(sheet.data(), static_cast<int32_t>(sheet.size()));
  // On a failed allocation the set frees what was made and is left empty.
  if (set->userAgent == nullptr || set->defaultStyleSheet == nullptr ||
      (set->proxyHost == nullptr && !proxy.proxyHost.empty())) {
    TBrowserPrefSet_Finalize(set);
    return NF_E_NOMEMORY;
  }
  return NF_OK;
}

}  // namespace

// Does nothing without a library record; the cookie and cache limits are set even when no loader
// exists yet.
void ApplyNetSettings(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return;
  const BrowserSettings& browser = impl->browserImpl.settings;
  impl->cookies.SetTotalLimit(browser.cookieTotal);
  impl->cache.SetLimits(browser.cacheSize, browser.cacheEntries);
  // Without a loader the network values are not handed on here; a later call after the loader
  // exists is needed for them to reach it.
  if (!impl->loader) return;
  // One loader serves the library: it takes the settings of its (first) window.
  const BrowserSettings& s = impl->windows.empty() ? browser : impl->windows.front()->settings;
  nfkit::net::NetSettings net;
  net.userAgent = s.userAgent;
  // The proxy is used only when it is switched on and a host is known: switched on with an empty
  // host means no proxy.
  net.proxy.enabled = s.proxyEnabled != 0 && !s.proxyHost.empty();
  net.proxy.host = s.proxyHost;
  net.proxy.httpPort = s.proxyPort;
  net.proxy.httpsPort = s.proxySecondPort;
  net.connectTimeout = s.connectTimeout;
  net.requestTimeout = s.requestTimeout;
  net.responseTimeout = s.responseTimeout;
  net.cookieMode = s.cookieMode;
  // Streams, cache and local files come from the browser's settings, never a window's.
  net.maxStreams = browser.maxStreams;
  net.cacheSize = browser.cacheSize;
  net.cacheEntries = browser.cacheEntries;
  net.localFilesOff = browser.localFilesOff != 0;
  impl->loader->SetSettings(net);
}

int64_t StoreNow() { return slimGetUTCTimePeer(); }

}  // namespace nfkit::app

using nfkit::app::LibImpl;
using nfkit::app::LibOf;

extern "C" {

// The second argument is ignored; every field starts at its zero value.
void TBrowserPrefSet_Initialize(TBrowserPrefSet* set, int32_t) {
  if (set != nullptr) *set = TBrowserPrefSet{};
}

// Frees the two texts, drops a use of the fixed host string, and empties the set.
void TBrowserPrefSet_Finalize(TBrowserPrefSet* set) {
  if (set == nullptr) return;
  String_Delete(set->userAgent);
  TFixedString_Use(set->proxyHost, -1);
  String_Delete(set->defaultStyleSheet);
  *set = TBrowserPrefSet{};
}

// The browser's settings take every key of the set; each window's copy takes only the window keys,
// so a window's own values follow a browser preference set too.
int32_t TBrowser_SetPref(TBrowser* browser, const TBrowserPrefSet* set, int32_t relayout) {
  TBrowserLib* lib = LibOf(browser);
  if (lib == nullptr || set == nullptr) return NF_E_FAILED;
  // A std::bad_alloc from copying a text ends the call with NF_E_NOMEMORY; the network settings
  // are then not handed on.
  try {
    nfkit::app::Apply(browser->impl->settings, *set, ~uint64_t{0});
    for (auto& window : lib->impl->windows) {
      bool pagesChange = nfkit::app::Apply(window->settings, *set, nfkit::app::kWindowKeys);
      // The image bound is not a window key, yet each window keeps its own copy, set here from the
      // set.
      if ((set->isSet & TPREF_BIT(TPREF_IMAGE_BOUND)) != 0) window->imageBound = set->imageBound;
      nfkit::app::WindowSettingsChanged(*window, pagesChange, relayout);
    }
  } catch (const std::bad_alloc&) {
    return NF_E_NOMEMORY;
  }
  nfkit::app::ApplyNetSettings(lib);
  return NF_OK;
}

// Non-window keys go to the browser's settings and window keys only to the window `window` names;
// other windows keep their own values.
int32_t TBrowserLib_SetPref(TBrowserLib* lib, TBrowserWindow window, const TBrowserPrefSet* set,
                            int32_t relayout) {
  nfkit::app::Window* w = nfkit::app::FindWindow(lib, window);
  if (w == nullptr || set == nullptr) return NF_E_FAILED;
  try {
    nfkit::app::Apply(lib->impl->browserImpl.settings, *set, ~nfkit::app::kWindowKeys);
    bool pagesChange = nfkit::app::Apply(w->settings, *set, nfkit::app::kWindowKeys);
    // The image bound reaches every window of the library, not only `window`.
    if ((set->isSet & TPREF_BIT(TPREF_IMAGE_BOUND)) != 0) {
      for (auto& each : lib->impl->windows) each->imageBound = set->imageBound;
    }
    nfkit::app::WindowSettingsChanged(*w, pagesChange, relayout);
  } catch (const std::bad_alloc&) {
    return NF_E_NOMEMORY;
  }
  nfkit::app::ApplyNetSettings(lib);
  return NF_OK;
}

// Every value, window keys included, comes from the browser's own settings.
int32_t TBrowser_GetPref(TBrowser* browser, TBrowserPrefSet* set) {
  if (LibOf(browser) == nullptr || set == nullptr) return NF_E_FAILED;
  const BrowserSettings& s = browser->impl->settings;
  return nfkit::app::Fill(set, s, s);
}

// Window keys come from the window's copy, the others from the browser's settings.
int32_t TBrowserLib_GetPref(TBrowserLib* lib, TBrowserWindow window, TBrowserPrefSet* set) {
  nfkit::app::Window* w = nfkit::app::FindWindow(lib, window);
  if (w == nullptr || set == nullptr) return NF_E_FAILED;
  return nfkit::app::Fill(set, lib->impl->browserImpl.settings, w->settings);
}

}  // extern "C"
