// Colours to greys: the four fixed screen greys for text and fills, and error diffusion of image
// pixels to four or sixteen levels with one of five kernels chosen in netfront.ini.
//
// Colours are 0xRRGGBB (higher bits ignored); greys run from 0 (black) to 255 (white). Results that
// go to the drawing library carry 0xFF in the top byte.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/port/nf_grey.h"

#ifdef __cplusplus
extern "C" {
#endif

// Kernel numbers of dither_filter_type_algorithm; any other value acts as NF_DITHER_STUCKI.
enum {
  NF_DITHER_STUCKI = 0,
  NF_DITHER_JARVIS_JUDICE_NINKE = 1,
  NF_DITHER_FLOYD_STEINBERG = 2,
  NF_DITHER_LIBRARY_BURKES = 3,  // the drawing library's own routine
  NF_DITHER_SIERRA = 4,
};

// NetFront's image pixel (blue, green, red, then a fourth byte) as 0xRRGGBB.
static inline uint32_t NF_ImagePixelColour(const uint8_t* pixel) {
  return ((uint32_t)pixel[2] << 16) | ((uint32_t)pixel[1] << 8) | pixel[0];
}

// A grey image's pixel (one byte, 0 black to 255 white) as 0xRRGGBB. NF_GREY_TRANSPARENT has no
// grey of its own and dithers as white, so that its neighbours take (almost) no error from it.
static inline uint32_t NF_GreyImagePixelColour(uint8_t grey) {
  return grey == NF_GREY_TRANSPARENT ? 0xFFFFFFu : (uint32_t)grey * 0x010101u;
}

// One of the four screen greys: 0xFFFFFFFF, 0xFFAAAAAA, 0xFF555555 or 0xFF000000.
uint32_t GrayToScreenColor(int32_t grey);
// The level for `value` (which may lie outside 0 to 255) under the current settings.
int32_t QuantizeGray(int32_t value);

// Reads dither_filter_type_algorithm, quantization_type and grayscale_bit_depth (the frame
// buffer's depth by default) from the configuration. Until then: Stucki, plain thresholds,
// sixteen levels.
void DitherReadSettings(void);

// Forgets every error; called before each image.
void DitherReset(void);
// Moves the error window to column x of row y and returns the error row that receives row y's
// errors. Calls follow raster order, as DitherPixel's do.
int8_t* DitherAdvanceErrorWindow(int32_t x, int32_t y);
// The grey chosen for the pixel at column x of row y, as 0xFFqqqqqq. Called once for every pixel
// of an image in raster order, after DitherReset. The error rows are as wide as the image. With the
// drawing library's kernel the pixel's grey goes to the library as the current colour, which then
// stays set to it.
uint32_t DitherPixel(int32_t x, int32_t y, uint32_t colour);
// The same as `count` calls of DitherPixel for columns x onwards of row y, from NetFront's image
// pixels (blue, green, red, a fourth byte; 4 bytes each), into `greys`. With the drawing library's
// kernel the colour is left set to the last pixel's grey.
void DitherPixels(int32_t x, int32_t y, const uint8_t* pixels, int32_t count, uint32_t* greys);
// The same for a grey image (one byte a pixel), whose grey is dithered as the colour of that grey.
void DitherGreyPixels(int32_t x, int32_t y, const uint8_t* pixels, int32_t count, uint32_t* greys);

#ifdef __cplusplus
}  // extern "C"
#endif
