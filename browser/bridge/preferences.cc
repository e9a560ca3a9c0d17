/*
 * Reads and changes the active window's preferences by the keys of preferences.h. Font step and
 * zoom go through the window's font zoom, and the underline keys through the link style sheet.
 * Every other key works on a copy of the window's preference set: CurrentPrefs fetches it and
 * later releases it, one field is edited, and the set is written back with only that key marked.
 * NF_SetPreferences stores its result as the screen-update-needed flag.
 */
#include "browser/bridge/preferences.h"

#include <stdio.h>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/link_style.h"
#include "browser/bridge/page_ready.h"
#include "platform/netfront/include/app/nf_prefs.h"
#include "platform/netfront/include/port/nf_config.h"

namespace {

constexpr int32_t kFontSteps = 8;
// Used when netfront.ini has no fontsizeN key; with these values, step 3 is 100 percent.
constexpr int32_t kFontStepDefaults[kFontSteps] = {50, 75, 100, 150, 200, 250, 300, 350};
// Written to imageDisables to turn images off; when read back, any nonzero value counts as images
// off.
constexpr int32_t kNoImages = 7;

// The zoom of font step 1 to 8 (netfront.ini fontsize1 ... fontsize8, read now).
int32_t StepZoom(int32_t step) {
  // "fontsize8" and its terminator fit in 16 bytes; callers keep step within 1 to kFontSteps,
  // because it indexes the defaults table.
  char key[16];
  snprintf(key, sizeof key, "fontsize%d", static_cast<int>(step));
  return NF_IniInt(key, kFontStepDefaults[step - 1]);
}

// The window's preferences as they stand; released by its destructor.
class CurrentPrefs {
 public:
  CurrentPrefs() {
    // The set is initialized before the fetch, so the destructor can finalize it even when GetPref
    // fails.
    TBrowserPrefSet_Initialize(&set_, 0);
    ok_ = TBrowserLib_GetPref(gNFBridge.lib, gNFBridge.window, &set_) == NF_OK;
  }
  ~CurrentPrefs() { TBrowserPrefSet_Finalize(&set_); }
  CurrentPrefs(const CurrentPrefs&) = delete;
  CurrentPrefs& operator=(const CurrentPrefs&) = delete;
  bool ok() const { return ok_; }
  TBrowserPrefSet& set() { return set_; }

  // Applies the values of `key` as they now stand in the set, and only those.
  void Apply(TBrowserPrefKey key, int32_t relayout) {
    // isSet is overwritten rather than or-ed, so only the named key's fields are applied and the
    // rest of the fetched set is ignored.
    set_.isSet = TPREF_BIT(key);
    TBrowserLib_SetPref(gNFBridge.lib, gNFBridge.window, &set_, relayout);
  }
  void Apply(TBrowserPrefKey first, TBrowserPrefKey second, int32_t relayout) {
    set_.isSet = TPREF_BIT(first) | TPREF_BIT(second);
    TBrowserLib_SetPref(gNFBridge.lib, gNFBridge.window, &set_, relayout);
  }

 private:
  TBrowserPrefSet set_;
  bool ok_ = false;
};

int32_t SetZoom(int32_t zoom) {
  // A zoom of 0 or less, or the zoom already in place, returns 0, so no repaint is asked for; 1
  // comes only when the kit accepts the new zoom.
  if (zoom <= 0 || zoom == TBrowserLib_WindowFontZoom(gNFBridge.lib, gNFBridge.window)) return 0;
  return TBrowserLib_WindowSetFontZoom(gNFBridge.lib, gNFBridge.window, zoom, 1) == NF_OK ? 1 : 0;
}

int32_t SetPreference(unsigned key, int32_t value) {
  switch (key) {
    case NF_PREF_FONT_STEP:
      // With no ini setting, step 3 asks for zoom 100; steps outside 1 to 8 change nothing.
      return value >= 1 && value <= kFontSteps ? SetZoom(StepZoom(value)) : 0;
    case NF_PREF_ZOOM:
      return SetZoom(value);
    case NF_PREF_UNDERLINE_THICKNESS:
      NF_SetUnderlineLinkThickness(value);
      NF_ApplyLinkStyleSheet(NF_GetUnderlineLinkEnable(), NF_GetUnderlineLinkThickness());
      // The underline keys return 0 and never fetch the preference set.
      return 0;
    case NF_PREF_UNDERLINE:
      NF_ApplyLinkStyleSheet(value != 0 ? 1 : 0, NF_GetUnderlineLinkThickness());
      return 0;
    default:
      break;
  }
  CurrentPrefs prefs;
  if (!prefs.ok()) return 0;
  TBrowserPrefSet& set = prefs.set();
  switch (key) {
    case NF_PREF_IMAGES: {
      if (value != 0 && value != 1) return 0;
      // An unchanged setting returns 0 and applies nothing.
      const int32_t disables = value == 1 ? 0 : kNoImages;
      if (set.imageDisables == disables) return 0;
      set.imageDisables = disables;
      prefs.Apply(TPREF_IMAGE_DISABLES, 1);
      return 1;
    }
    case NF_PREF_SCRIPTS:
      if ((value != 0 && value != 1) || set.scriptEngine == value) return 0;
      set.scriptEngine = value;
      set.scriptDisables = value == 1 ? 0 : TPREF_SCRIPTS_OFF;
      // The relayout argument is the new value, so turning scripts off applies without a relayout;
      // the result stays 0 either way.
      prefs.Apply(TPREF_SCRIPT_ENGINE, TPREF_SCRIPT_DISABLES, value);
      return 0;
    case NF_PREF_CACHE_SIZE:
      // Both cache size fields get the same value.
      set.cacheSize = set.cacheSize2 = value;
      prefs.Apply(TPREF_CACHE_LIMITS, 1);
      return 0;
    case NF_PREF_HISTORY:
      set.historyLength = value;
      prefs.Apply(TPREF_HISTORY_LENGTH, 1);
      return 0;
    case NF_PREF_COOKIES:
      set.cookieTotal = value;
      prefs.Apply(TPREF_COOKIE_TOTAL, 1);
      return 0;
    case NF_PREF_CONNECT_TIMEOUT:
    case NF_PREF_REQUEST_TIMEOUT:
    case NF_PREF_RESPONSE_TIMEOUT:
      (key == NF_PREF_CONNECT_TIMEOUT   ? set.connectTimeout
       : key == NF_PREF_REQUEST_TIMEOUT ? set.requestTimeout
                                        : set.responseTimeout) = value;
      prefs.Apply(TPREF_TIMEOUTS, 1);
      return 0;
    case NF_PREF_LOCAL_FILES_OFF:
      if (value != 0 && value != 1) return 0;
      set.localFilesOff = value;
      prefs.Apply(TPREF_LOCAL_FILES_OFF, 1);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int32_t NF_GetPreferences(unsigned key) {
  if (!NF_HasBrowserWindow()) return 0;
  if (key == NF_PREF_FONT_STEP) {
    const int32_t zoom = TBrowserLib_WindowFontZoom(gNFBridge.lib, gNFBridge.window);
    int32_t step = 1;
    // The step is 1 plus the number of steps whose zoom lies below the current zoom; with the
    // defaults, zoom 150 has 50, 75 and 100 below it and gives step 4.
    for (int32_t i = 1; i <= kFontSteps; ++i) step += StepZoom(i) < zoom ? 1 : 0;
    return step;
  }
  if (key == NF_PREF_UNDERLINE_THICKNESS) return NF_GetUnderlineLinkThickness();
  CurrentPrefs prefs;
  if (!prefs.ok()) return 0;
  const TBrowserPrefSet& set = prefs.set();
  switch (key) {
    case NF_PREF_IMAGES: return set.imageDisables == 0 ? 1 : 0;
    case NF_PREF_SCRIPTS: return set.scriptEngine != 0 ? 1 : 0;
    case NF_PREF_CACHE_SIZE: return set.cacheSize;
    case NF_PREF_HISTORY: return set.historyLength;
    case NF_PREF_COOKIES: return set.cookieTotal;
    case NF_PREF_CONNECT_TIMEOUT: return set.connectTimeout;
    case NF_PREF_REQUEST_TIMEOUT: return set.requestTimeout;
    case NF_PREF_RESPONSE_TIMEOUT: return set.responseTimeout;
    case NF_PREF_LOCAL_FILES_OFF: return set.localFilesOff != 0 ? 1 : 0;
    default: return 0;
  }
}

int32_t NF_SetPreferences(unsigned key, int32_t value) {
  // Without a window nothing is changed, and the flag is still written with 0.
  const int32_t result = NF_HasBrowserWindow() ? SetPreference(key, value) : 0;
  NF_SetScreenUpdateNeeded(gNFBridge.lib, gNFBridge.window, result);
  return result;
}
