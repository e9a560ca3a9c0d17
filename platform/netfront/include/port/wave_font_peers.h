// Porting interface, implemented by the platform port: graphics start-up and shutdown, fonts by
// size and style, their metrics and the width of text. Font handle 0 from the kit means the
// default font.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/port/wave_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Screen 1: takes the drawing engine, sets the font-size range from minfont and maxfont, makes the
// default font, sets up the four font tables and reads the dither settings; returns 1. Other
// screens: 0, nothing done.
int32_t waveGraphicsInitializePeer(int32_t screen);
// Screen 1: destroys the fonts when finalize.destroyfonts is 1, and frees the tables in any case.
void waveGraphicsFinalizePeer(int32_t screen);
// The font for the request, made when first needed; 0 when none can be found or for other screens.
int32_t waveFindFontPeer(int32_t screen, void* unused, const TFontRequest* request);
// Fills the metrics of a font (0: the default font) for screen 1; nothing for other screens.
void waveGetFontInfoPeer(int32_t screen, int32_t font, TFontMetrics* metrics);
// Width in pixels of the text's first 4096 bytes; 0 for other screens and empty text.
int32_t waveGetTextWidthPeer(int32_t screen, const char* text, int32_t length, int32_t font);

#ifdef __cplusplus
}  // extern "C"
#endif
