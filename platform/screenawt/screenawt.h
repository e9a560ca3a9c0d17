// libscreenawt: the device's drawing library, as this machine provides it.
//
// One 8-bit grey frame buffer (255 = white, white at start), one graphics engine that draws into
// it, outline fonts through FreeType, and a snapshot of the frame buffer as a PNG file so that a
// person can look at what was drawn.
//
// The frame buffer's size and depth come from the environment, read on the first call:
//   SCREENAWT_WIDTH, SCREENAWT_HEIGHT   pixels (default 600 x 800, at most 16384 each)
//   SCREENAWT_BPP                       bits per pixel the screen claims (default 4; 1 to 8)
//   SCREENAWT_SNAPSHOT_DIR              folder that frameBufferFullUpdate writes PNG files into
// Pixels are always stored as 8-bit grey; the bit depth only decides what the library reports and
// how many levels its own dithering routine produces.
//
// Handles are small positive integers that travel as 32-bit values; 0 is never a valid handle.
// Coordinates and sizes are signed 32-bit screen pixels. Every drawing operation is clipped to the
// clip rectangle and to the screen, so callers may pass areas that reach beyond either.
// The library is not thread-safe: one thread draws.
#pragma once

#include <stdint.h>

extern "C" {
#pragma GCC visibility push(default)

typedef int32_t ScreenEngine;
typedef int32_t ScreenFont;

// What GetFontInfo fills. Callers rely on the first two fields staying first.
struct ScreenFontInfo {
  int32_t ascent;       // baseline to the top of the tallest glyph, pixels
  int32_t descent;      // baseline to the bottom, pixels, positive
  int32_t height;       // ascent + descent
  int32_t max_advance;  // widest advance of the face at this size
};

// The engine that every drawing operation takes first.
ScreenEngine getScreenGraphicsEngine(void);

// Opens the outline font file at `size` pixels. Returns 0 when the file cannot be loaded or the
// size is not between 1 and 4096. The caller gives the handle back with DestroyFont.
ScreenFont CreateFont(const char* path, int32_t size);
void DestroyFont(ScreenFont font);
// Fills `info`; returns 0, or -1 (and zeros) for an unknown handle or a null record.
int32_t GetFontInfo(ScreenFont font, ScreenFontInfo* info);
// The pen advance that DrawText gives the same characters, in pixels (no kerning).
int32_t StringWidth(ScreenFont font, const uint16_t* text, int32_t count);

// Colour of the following drawing, 0xAARRGGBB; the alpha byte is ignored and the colour is turned
// into grey.
void SetColor(ScreenEngine engine, uint32_t colour);
// The clip becomes the given rectangle's intersection with the screen.
void ChangeClipRect(ScreenEngine engine, int32_t x, int32_t y, int32_t width, int32_t height);
// The clip becomes the whole screen.
void RemoveClip(ScreenEngine engine);
// Draws UCS-2 text with its pen starting at (x, baseline_y), antialiased in the current colour.
void DrawText(ScreenEngine engine, ScreenFont font, const uint16_t* text, int32_t count, int32_t x,
              int32_t baseline_y);
void FillRect(ScreenEngine engine, int32_t x, int32_t y, int32_t width, int32_t height);
void DrawPixel(ScreenEngine engine, int32_t x, int32_t y);
// Copies the area's pixels to (x + dx, y + dy); the areas may overlap in any direction. Only
// pixels whose source lies on the screen and whose destination lies in the clip are copied.
void CopyArea(ScreenEngine engine, int32_t x, int32_t y, int32_t width, int32_t height, int32_t dx,
              int32_t dy);

int32_t getFrameBufferWidth(void);
int32_t getFrameBufferHeight(void);
int32_t getFrameBufferBitPerPixel(void);

// Burkes error diffusion of an image, one pixel a call: the pixel at column x of row y of the
// image has the current colour's grey (set with SetColor just before). Adds `bias` and returns the
// nearest level (0 to 255) of the screen's bit depth; the frame buffer is neither read nor
// written. Errors are carried between calls made in raster order and forgotten at (0, 0). A pixel
// at a negative column or row neither takes nor passes on errors.
int32_t ditherBurkesGray8(int32_t x, int32_t y, int32_t bias);

// Sets up the frame buffer (idempotent). Returns 0.
int32_t initFrameBufferDriver(void);
// Writes the whole frame buffer as "screen-NNNN.png" (numbered from 1) into SCREENAWT_SNAPSHOT_DIR.
// Returns 0, also when no folder is set; -1 when the file could not be written.
int32_t frameBufferFullUpdate(void);

#pragma GCC visibility pop
}  // extern "C"
