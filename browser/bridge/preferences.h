// Preferences Java reads and changes by number: images, scripts, the text size step, the HTTP
// cache size, the history length, cookie storage, the three time-outs, local files, and the link
// underline (thickness and switch) and the raw text zoom.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
  NF_PREF_IMAGES = 1,         // 1 images shown, 0 not
  NF_PREF_SCRIPTS = 2,        // 1 scripts run, 0 not
  NF_PREF_FONT_STEP = 3,      // 1 to 8: the zoom of netfront.ini fontsize1 ... fontsize8
  NF_PREF_CACHE_SIZE = 4,     // bytes
  NF_PREF_HISTORY = 5,        // entries
  NF_PREF_COOKIES = 6,        // largest total length of the stored cookies, bytes
  NF_PREF_CONNECT_TIMEOUT = 7,  // ms
  NF_PREF_REQUEST_TIMEOUT = 8,
  NF_PREF_RESPONSE_TIMEOUT = 9,
  NF_PREF_LOCAL_FILES_OFF = 10,  // 1: file: addresses refused
  NF_PREF_UNDERLINE_THICKNESS = 11,
  NF_PREF_UNDERLINE = 12,     // set only
  NF_PREF_ZOOM = 13,          // set only: the text zoom in percent
};

// The preference's value; 0 without a browser and window, and for keys that cannot be read.
int32_t NF_GetPreferences(unsigned key);
// Changes the preference: 1 when the screen must be painted again (images, text size and zoom
// when they changed), else 0, which is also stored as the screen-update-needed flag.
int32_t NF_SetPreferences(unsigned key, int32_t value);

#ifdef __cplusplus
}  // extern "C"
#endif
