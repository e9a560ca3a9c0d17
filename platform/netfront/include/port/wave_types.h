// The kit's records that the drawing and font peers of its porting interface exchange with it,
// beside the kit types of platform/netfront/include/port/netfront_types.h.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/port/netfront_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// The only screen the device has; the peers ignore every other screen number.
enum { WAVE_DEVICE_SCREEN = 1 };

// Longest text, in bytes and in characters, that the peers measure or draw.
enum { WAVE_TEXT_MAX = 4096 };

// A point in screen pixels.
typedef struct TPoint {
  int32_t x;
  int32_t y;
} TPoint;

// What the kit asks of a font. Other slant and weight values mean upright and regular.
enum { WAVE_SLANT_ITALIC = 1, WAVE_WEIGHT_BOLD = 6 };
typedef struct TFontRequest {
  int32_t size;  // pixels
  int32_t slant;
  int32_t weight;
} TFontRequest;

// A font's metrics as the kit reads them.
typedef struct TFontMetrics {
  int32_t ascent;
  int32_t descent;
  int32_t height;  // ascent + descent
  int32_t screen;
  int32_t size;    // pixels
} TFontMetrics;

// The screen as the kit sees it, 32-bit words in this order.
typedef struct TGraphicsCaps {
  uint32_t flags;  // bit 0x10 must stay clear
  int32_t width;
  int32_t height;
  int32_t bits_per_pixel;
  int32_t alignment;
  int32_t row_size;  // width times bits per pixel, rounded up to the alignment
  int32_t reserved;  // left as the kit set it
  int32_t word8;
  int32_t word9;
} TGraphicsCaps;

#ifdef __cplusplus
}  // extern "C"
#endif
