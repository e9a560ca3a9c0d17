/*
 * Implements the grey surface the kit paints into: one byte per pixel, rows of exactly `width`
 * bytes, set to 255 (white) whenever the surface is built or reinitialised. BytesFor checks every
 * size against a 256 MiB cap before anything is allocated. A buffer can pass from one surface to
 * the next: takeMemory hands it out with its capacity, and the four-argument constructor reuses it
 * when it is large enough. The kit writes in place through the pointer checkOut returns, so
 * checkIn has nothing to do.
 */
#include "docview/pagora_surface.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "docview/pagora_exception.h"

namespace {

// Larger than any screen or page image the library draws (the fit-width page is capped at
// 3.5 million pixels); a document cannot make us allocate beyond it.
constexpr int64_t kMaxSurfaceBytes = int64_t{1} << 28;

// The byte count of a width × height surface, or -1 when the size is not allowed.
int64_t BytesFor(int width, int height) {
  // A zero width or height is allowed and gives 0 bytes; only negative sizes are refused here.
  if (width < 0 || height < 0) return -1;
  // The product is taken in 64 bits, so 50000 × 50000 (2.5e9) is compared with the cap of
  // 268435456 instead of first wrapping around in int.
  int64_t bytes = int64_t{width} * height;
  return bytes > kMaxSurfaceBytes ? -1 : bytes;
}

}  // namespace

PagoraSurface::PagoraSurface() = default;

PagoraSurface::PagoraSurface(int width, int height)
    : PagoraSurface(width, height, nullptr, 0) {}

PagoraSurface::PagoraSurface(int width, int height, std::unique_ptr<unsigned char[]> memory,
                             size_t capacity) {
  int64_t bytes = BytesFor(width, height);
  if (bytes < 0) throw PagoraToPDFException("Unable to allocate the Pagora Surface");
  // A buffer handed in keeps its own capacity: a 1 MB buffer reused for a 600 × 800 surface
  // (480000 bytes) still records 1 MB, so a later, larger surface can reuse it too.
  if (memory == nullptr || capacity < static_cast<uint64_t>(bytes)) {
    memory.reset(new (std::nothrow) unsigned char[bytes]);
    if (memory == nullptr) throw PagoraToPDFException("Unable to allocate the Pagora Surface");
    capacity = static_cast<size_t>(bytes);
  }
  pixels = memory.release();
  capacity_ = capacity;
  this->width = width;
  this->height = height;
  // The cap keeps `bytes` at or below 2^28, so it fits in int.
  size = static_cast<int>(bytes);
  std::memset(pixels, 255, size);
}

PagoraSurface::~PagoraSurface() { release(); }

int PagoraSurface::getSurfaceKind() { return 0; }

const char* PagoraSurface::getPixelFormat() { return "L"; }

unsigned char* PagoraSurface::checkOut(int x, int y, int width, int height, unsigned* stride) {
  // The sums are taken in 64 bits so that an x or y near INT_MAX cannot wrap around and pass the
  // test.
  bool inside = pixels != nullptr && x >= 0 && y >= 0 && width >= 0 && height >= 0 &&
                int64_t{x} + width <= this->width && int64_t{y} + height <= this->height;
  if (!inside) throw PagoraToPDFException("Bad checkOut");
  if (stride != nullptr) *stride = static_cast<unsigned>(this->width);
  // The stride equals `width`, so pixel (x, y) lies y * width + x bytes into the buffer.
  return pixels + int64_t{y} * this->width + x;
}

void PagoraSurface::checkIn(unsigned char*) {}

void PagoraSurface::_reInitializePagoraSurface(int width, int height) {
  if (width != this->width || height != this->height) {
    int64_t bytes = BytesFor(width, height);
    if (bytes < 0) throw std::bad_alloc();
    // The new buffer is allocated before the old one is released, so a throwing new leaves the
    // surface with its old buffer and size.
    if (pixels == nullptr || capacity_ < static_cast<uint64_t>(bytes)) {
      unsigned char* fresh = new unsigned char[bytes];
      release();
      pixels = fresh;
      capacity_ = static_cast<size_t>(bytes);
    }
    this->width = width;
    this->height = height;
    size = static_cast<int>(bytes);
  }
  // The surface is whitened even when its size is unchanged, so each reinitialisation starts from
  // a white page.
  if (pixels != nullptr) std::memset(pixels, 255, size);
}

void PagoraSurface::release() {
  delete[] pixels;
  pixels = nullptr;
  capacity_ = 0;
  width = height = size = 0;
}

// Ownership passes to the caller; after this the destructor's release() finds nothing to free.
std::unique_ptr<unsigned char[]> PagoraSurface::takeMemory(size_t* capacity) {
  std::unique_ptr<unsigned char[]> memory(pixels);
  *capacity = pixels != nullptr ? capacity_ : 0;
  pixels = nullptr;
  capacity_ = 0;
  width = height = size = 0;
  return memory;
}

unsigned char* PagoraSurface::getImage(long* size) {
  if (size != nullptr) *size = this->size;
  return pixels;
}
