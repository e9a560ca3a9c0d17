// The grey surface the kit paints into: one 8-bit image in memory, rows of `width` bytes, 255 is
// white.
//
//   PagoraSurface surface(600, 800);            // white; throws when it cannot allocate
//   renderer->paint(0, 0, 600, 800, &surface);  // the kit checks out what it paints
//   long size = 0;
//   unsigned char* pixels = surface.getImage(&size);  // valid until release() or deletion
#pragma once

#include <cstddef>
#include <memory>

#include "platform/dockit/embed/surface.h"

class PagoraSurface : public embed::Surface {
 public:
  // No pixels: every check-out fails.
  PagoraSurface();
  // width × height white pixels; PagoraToPDFException "Unable to allocate the Pagora Surface" when
  // the size is negative, too large or cannot be allocated.
  PagoraSurface(int width, int height);
  // The same in `memory`, a buffer of `capacity` bytes taken over from an earlier surface; a new
  // buffer is allocated only when it is too small.
  PagoraSurface(int width, int height, std::unique_ptr<unsigned char[]> memory, size_t capacity);
  ~PagoraSurface() override;
  PagoraSurface(const PagoraSurface&) = delete;
  PagoraSurface& operator=(const PagoraSurface&) = delete;

  int getSurfaceKind() override;
  const char* getPixelFormat() override;
  // Pixel (x, y), the row length through `stride`; PagoraToPDFException "Bad checkOut" unless the
  // rectangle lies inside the pixels.
  unsigned char* checkOut(int x, int y, int width, int height, unsigned* stride) override;
  void checkIn(unsigned char* data) override;

  // Whitens the surface, first reallocating when the new size needs more bytes than its buffer
  // holds (std::bad_alloc on failure, or for a size beyond the cap).
  void _reInitializePagoraSurface(int width, int height);
  // Frees the pixels; the surface is then empty.
  void release();
  // Hands the pixel buffer over (null when there is none) with its byte count in `capacity`; the
  // surface is then empty.
  std::unique_ptr<unsigned char[]> takeMemory(size_t* capacity);
  // The pixels (owned by the surface) and their byte count.
  unsigned char* getImage(long* size);

  int width = 0;
  int height = 0;
  int size = 0;
  unsigned char* pixels = nullptr;

 private:
  size_t capacity_ = 0;  // bytes of the buffer at `pixels`, at least `size`
};
