// Porting interface, implemented by the platform port: the grey of a colour, and the marker of a
// transparent pixel in the grey images the kit hands waveBitBltGreyPeer.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A grey image's pixel is one byte, 0 black to 255 white. NF_GREY_TRANSPARENT marks a pixel that
// is not drawn; a visible pixel of that grey is stored as 0.
enum { NF_GREY_TRANSPARENT = 1 };

// R when red, green and blue are equal, else (77 R + 150 G + 29 B) / 256.
int32_t RGBToGray(uint32_t colour);

#ifdef __cplusplus
}  // extern "C"
#endif
