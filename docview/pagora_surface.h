// The grey surface the kit paints into: one 8-bit image in memory, rows of `width` bytes, 255 is
// white.
//
//   PagoraSurface surface(600, 800);            // white; throws when it cannot allocate
//   renderer->paint(0, 0, 600, 800, &surface);  // the kit checks out what it paints
//   long size = 0;
//   unsigned char* pixels = surface.getImage(&size);  // valid until release() or deletion
#pragma once

#include "platform/dockit/embed/surface.h"

class PagoraSurface : public embed::Surface {
 public:
  // No pixels: every check-out fails.
  PagoraSurface();
  // width × height white pixels; PagoraToPDFException "Unable to allocate the Pagora Surface" when
  // the size is negative, too large or cannot be allocated.
  PagoraSurface(int width, int height);
  ~PagoraSurface() override;
  PagoraSurface(const PagoraSurface&) = delete;
  PagoraSurface& operator=(const PagoraSurface&) = delete;

  int getSurfaceKind() override;
  const char* getPixelFormat() override;
  // Pixel (x, y), the row length through `stride`; PagoraToPDFException "Bad checkOut" unless the
  // rectangle lies inside the pixels.
  unsigned char* checkOut(int x, int y, int width, int height, unsigned* stride) override;
  void checkIn(unsigned char* data) override;

  // Whitens the surface, first reallocating when the size changes (std::bad_alloc on failure,
  // or for a size beyond the cap).
  void _reInitializePagoraSurface(int width, int height);
  // Frees the pixels; the surface is then empty.
  void release();
  // The pixels (owned by the surface) and their byte count.
  unsigned char* getImage(long* size);

  int width = 0;
  int height = 0;
  int size = 0;
  unsigned char* pixels = nullptr;
};
