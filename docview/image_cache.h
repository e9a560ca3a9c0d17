// Slots of the screen and page-image cache of one open document.
#pragma once

#include <cstdint>

inline constexpr int kCacheSlots = 50;

// One cached screen. screenId 0 marks a free slot.
struct PagoraScreenSlot {
  int32_t screenId;
  int imageIndex;     // into imageSlots; -1 when none
  int scrollOffset;   // first page-image row shown (screen type 4); -1: the last screen of the page
  int width;          // row length of the page image
  int visibleHeight;  // page-image rows the screen shows
  int leftMargin;     // where the crop pass placed the content; -1 without that pass
  int topMargin;
};

// One cached page image, owned by the cache. pixels null marks a free slot.
struct PagoraImageSlot {
  int uniqueId;
  int page;
  int width;
  int height;
  int screenType;
  int missingImage;
  bool searchHit;
  unsigned char* pixels;  // allocated with new[]
  bool framed;            // the page frame of the cut fit-width mode is drawn on it
  bool oldLayout;         // drawn under a layout of the kit that has since been replaced
};

// Blank-row gaps of `rows` rows (255 = white), each row read from byte `firstColumn` for
// `columns` bytes, rows `rowLength` bytes apart: runs of at least two white rows that ink ends.
// Gap k is written as out[1 + 2k] = first white row, out[2 + 2k] = the ink row; out[0] holds the
// count, which is also returned. `out` must hold 1 + 2 * (rows / 3) integers.
int findBlankRowGaps(const unsigned char* pixels, int rowLength, int firstColumn, int columns,
                     int rows, int* out);
