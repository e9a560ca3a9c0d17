// Porting interface, implemented by the platform port: where the browser sits on the screen, where
// its files live and how it may draw: process-wide values kept by the port from library load to
// process end (a browser shutdown resets nothing).
//
// The bridge writes them through the NF_Store* operations and the switches below; the peers and
// the bridge read them. Rectangles and directory texts are handed out as pointers into the port's
// own storage, which stays valid for the life of the process.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/port/netfront_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Directory numbers of NF_GetDirectory and NF_StoreDirectory.
enum {
  NF_DIR_DOWNLOADS = 1,
  NF_DIR_PERSISTENT_FILES = 2,  // viewmode.dat, cookie.dat; the HTTP cache while 5 is empty
  NF_DIR_VOLATILE_FILES = 3,
  NF_DIR_PREFS = 4,             // netfront.ini
  NF_DIR_CACHE_FILES = 5,
};

// Longest directory text, in bytes.
enum { NF_DIRECTORY_MAX = 100 };

// The screen area from the screen origin to the far corner of the browser's frame.
const TRect* NF_ViewPort(void);
// Where the browser's frame lies on the screen; drawing is clipped to it.
const TRect* NF_ViewPortFrame(void);
// The frame's own area, with its origin at its corner.
const TRect* NF_ViewPortBounds(void);

// The directory text of `number` (1 to 5), empty until set; null for any other number.
const char* NF_GetDirectory(unsigned number);

void NF_StoreViewPort(const TRect* rect);
void NF_StoreViewPortFrame(const TRect* rect);
void NF_StoreViewPortBounds(const TRect* rect);

// Stores the three rectangles as they stand once the browser's frame is at x, y with size w, h:
// viewport {0, 0, x + w, y + h}, frame {x, y, w, h}, bounds {0, 0, w, h}.
void NF_StoreBounds(int32_t x, int32_t y, int32_t w, int32_t h);

// Replaces the text of directory `number` (1 to 5) with `path` (null: the empty text). Returns 0,
// or -1 for another number or a path longer than NF_DIRECTORY_MAX bytes; a refused path leaves
// the previous text in force and is logged, since a cut path would name another directory.
int32_t NF_StoreDirectory(unsigned number, const char* path);

// While 0 the drawing peers draw nothing. 0 at load.
extern int32_t gDrawEnable;
// Non-zero: all text is drawn black whatever its colour. 0 at load.
extern int32_t gBlackText;
// The range of font sizes in pixels. 8 and 48 at load.
extern int32_t gMinFontSize;
extern int32_t gMaxFontSize;

#ifdef __cplusplus
}  // extern "C"
#endif
