/*
 * Holds the browser's three viewport rectangles, five directory paths and a few drawing settings
 * in file-scope globals, with C functions to store and read them. NF_StoreBounds derives all three
 * rectangles from one position and size, while each single-rectangle store replaces one rectangle
 * alone. Directory numbers map to fixed buffers through DirectoryText, which both NF_GetDirectory
 * and NF_StoreDirectory use.
 */
#include "platform/netfront/include/port/nf_viewport.h"

#include <cstring>

#include "common/log/log.h"

namespace {

constexpr tessar::Logger kLog{0};

TRect gViewPort;
TRect gViewPortFrame;
TRect gViewPortBounds;

// Each buffer holds NF_DIRECTORY_MAX bytes plus a terminating zero.
char gDirDownloads[NF_DIRECTORY_MAX + 1];
char gDirPersistantFiles[NF_DIRECTORY_MAX + 1];
char gDirVolatileFiles[NF_DIRECTORY_MAX + 1];
char gDirPrefs[NF_DIRECTORY_MAX + 1];
char gDirCacheFiles[NF_DIRECTORY_MAX + 1];

char* DirectoryText(unsigned number) {
  switch (number) {
    case NF_DIR_DOWNLOADS: return gDirDownloads;
    case NF_DIR_PERSISTENT_FILES: return gDirPersistantFiles;
    case NF_DIR_VOLATILE_FILES: return gDirVolatileFiles;
    case NF_DIR_PREFS: return gDirPrefs;
    case NF_DIR_CACHE_FILES: return gDirCacheFiles;
    default: return nullptr;
  }
}

// x + w as the device's 32-bit arithmetic gives it, without signed overflow.
int32_t WrappingSum(int32_t a, int32_t b) {
  // Adding as unsigned and converting back gives modular wraparound, so INT32_MAX + 1 gives
  // INT32_MIN, where signed addition would be undefined.
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

extern "C" {

int32_t gDrawEnable = 0;
int32_t gBlackText = 0;
int32_t gMinFontSize = 8;
int32_t gMaxFontSize = 48;

const TRect* NF_ViewPort(void) { return &gViewPort; }
const TRect* NF_ViewPortFrame(void) { return &gViewPortFrame; }
const TRect* NF_ViewPortBounds(void) { return &gViewPortBounds; }

// Returns the buffer itself, so a later store changes the text a caller already holds; null for
// numbers outside the five.
const char* NF_GetDirectory(unsigned number) { return DirectoryText(number); }

void NF_StoreViewPort(const TRect* rect) {
  if (rect != nullptr) gViewPort = *rect;
}
void NF_StoreViewPortFrame(const TRect* rect) {
  if (rect != nullptr) gViewPortFrame = *rect;
}
void NF_StoreViewPortBounds(const TRect* rect) {
  if (rect != nullptr) gViewPortBounds = *rect;
}

void NF_StoreBounds(int32_t x, int32_t y, int32_t w, int32_t h) {
  // The viewport runs from the origin to the frame's far corner, x+w by y+h.
  gViewPort = TRect{0, 0, WrappingSum(x, w), WrappingSum(y, h)};
  gViewPortFrame = TRect{x, y, w, h};
  gViewPortBounds = TRect{0, 0, w, h};
}

int32_t NF_StoreDirectory(unsigned number, const char* path) {
  char* text = DirectoryText(number);
  if (text == nullptr) return -1;
  if (path == nullptr) path = "";
  // strnlen stops at NF_DIRECTORY_MAX+1, so an overlong path is detected without scanning it to
  // its end.
  const size_t length = strnlen(path, NF_DIRECTORY_MAX + 1);
  if (length > NF_DIRECTORY_MAX) {
    // The log names the text that stays stored.
    kLog.Error("nf:NF_StoreDirectory:dir=%u:path longer than %d bytes, kept \"%s\"", number,
               NF_DIRECTORY_MAX, text);
    return -1;
  }
  // Zeroing the whole buffer before the copy leaves the text terminated and clears the bytes of
  // any longer earlier path.
  memset(text, 0, NF_DIRECTORY_MAX + 1);
  memcpy(text, path, length);
  return 0;
}

}  // extern "C"
