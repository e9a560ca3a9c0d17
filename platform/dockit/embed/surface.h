// What the kit paints into. The host owns the memory; the kit checks out exactly the rectangle it
// paints, writes 8-bit grey values honouring the stride, and checks it in again.
#pragma once

namespace embed {

class Surface {
 public:
  virtual ~Surface() = default;
  virtual int getSurfaceKind() = 0;          // kSurfaceKindMemory
  virtual const char* getPixelFormat() = 0;  // kPixelFormatGrey
  // The address of pixel (x, y); `stride` (when not null) receives the row length in bytes.
  // A host may throw when the rectangle does not lie inside the surface: the kit does not catch
  // it, so it leaves Renderer::paint before anything was drawn.
  virtual unsigned char* checkOut(int x, int y, int width, int height, unsigned* stride) = 0;
  virtual void checkIn(unsigned char* data) = 0;
};

}  // namespace embed
