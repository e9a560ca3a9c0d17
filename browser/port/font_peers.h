// The port's side of the font peers (wave_font_peers.h): the font files and tables.
//
// Fonts come from four outline files (normal, bold, italic, bold-italic) named in netfront.ini and
// are made through the drawing library once per size and style, when first asked for, and kept
// until graphics shutdown. Font handle 0 from the kit means the default font.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/port/wave_font_peers.h"
#include "platform/screenawt/screenawt.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { WAVE_FONT_PATH_MAX = 127 };

// Paths of the four font files, from normalfont, boldfont, italicfont and italicboldfont.
extern char gNormalFontFile[WAVE_FONT_PATH_MAX + 1];
extern char gBoldFontFile[WAVE_FONT_PATH_MAX + 1];
extern char gItalicFontFile[WAVE_FONT_PATH_MAX + 1];
extern char gItalicBoldFontFile[WAVE_FONT_PATH_MAX + 1];

// One size of one style; the handle is -1 until the font is made.
typedef struct FontTableEntry {
  const char* file;
  int32_t size;
  int32_t handle;
} FontTableEntry;

#ifdef __cplusplus
}  // extern "C"

namespace netfront_port {

// The engine taken at graphics start-up.
ScreenEngine GraphicsEngine();
// The drawing library's handle for the kit's font: the default font for 0.
ScreenFont LibraryFont(int32_t font);

}  // namespace netfront_port
#endif
