/*
 * Exercises PagoraSurface, a one-byte-per-pixel grey buffer ("L") stored row by row with a stride
 * equal to its width. checkOut returns a pointer to a rectangle's first pixel, or throws
 * PagoraToPDFException "Bad checkOut" unless the rectangle lies wholly inside a surface that has
 * pixels. Construction and reinitialisation whiten the buffer, and both refuse sizes over a cap
 * before allocating. Through PagoraToPDF, makeSurface and freeSurfaceBuffer hand a freed buffer to
 * the next surface that fits in it.
 */
#include "docview/pagora_surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <string>

#include "docview/pagora_exception.h"
#include "docview/pagora_to_pdf.h"

namespace {

// Returns the exception text, or "" when checkOut does not throw. The stride pointer is null
// because only a refusal is looked at here.
std::string CheckOutError(PagoraSurface& surface, int x, int y, int width, int height) {
  try {
    surface.checkOut(x, y, width, height, nullptr);
  } catch (const PagoraToPDFException& e) {
    return e.what();
  }
  return "";
}

struct CheckOutCase {
  int x, y, width, height;
  bool ok;
};

class SurfaceCheckOut : public ::testing::TestWithParam<CheckOutCase> {};

TEST_P(SurfaceCheckOut, GivesThePixelOrRefuses) {
  const CheckOutCase& c = GetParam();
  PagoraSurface surface(100, 50);
  if (!c.ok) {
    EXPECT_EQ(CheckOutError(surface, c.x, c.y, c.width, c.height), "Bad checkOut");
    return;
  }
  unsigned stride = 0;
  unsigned char* at = surface.checkOut(c.x, c.y, c.width, c.height, &stride);
  // For {10, 5}, the pointer is pixels + 5 × 100 + 10 = pixels + 510.
  EXPECT_EQ(at, surface.pixels + c.y * 100 + c.x);
  EXPECT_EQ(stride, 100u);
}

// Refused rectangles include one that runs 10 columns past the right edge, one a row too low,
// negative corners or sizes, and INT_MAX + INT_MAX, which overflows int.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, SurfaceCheckOut,
    ::testing::Values(CheckOutCase{0, 0, 100, 50, true}, CheckOutCase{10, 5, 90, 45, true},
                      CheckOutCase{99, 49, 1, 1, true}, CheckOutCase{10, 0, 100, 50, false},
                      CheckOutCase{0, -1, 10, 10, false}, CheckOutCase{-1, 0, 10, 10, false},
                      CheckOutCase{0, 0, -5, 10, false}, CheckOutCase{0, 0, 10, -5, false},
                      CheckOutCase{INT_MAX, 0, INT_MAX, 1, false},
                      CheckOutCase{0, 1, 100, 50, false}));

// A surface without pixels refuses even a 0 x 0 rectangle.
TEST(PagoraSurface, EmptySurfacesRefuseEveryCheckOut) {
  PagoraSurface empty;
  EXPECT_EQ(CheckOutError(empty, 0, 0, 0, 0), "Bad checkOut");
  PagoraSurface released(10, 10);
  released.release();
  EXPECT_EQ(released.pixels, nullptr);
  EXPECT_EQ(released.width + released.height + released.size, 0);
  EXPECT_EQ(CheckOutError(released, 0, 0, 1, 1), "Bad checkOut");
}

TEST(PagoraSurface, StartsWhiteAndReportsItsSize) {
  PagoraSurface surface(7, 3);
  long size = 0;
  unsigned char* pixels = surface.getImage(&size);
  // The size is 7 × 3 = 21 bytes, each one white (255).
  ASSERT_EQ(size, 21);
  for (long i = 0; i < size; ++i) EXPECT_EQ(pixels[i], 255);
  EXPECT_EQ(surface.getSurfaceKind(), 0);
  EXPECT_STREQ(surface.getPixelFormat(), "L");
}

TEST(PagoraSurface, ReinitialisingAtTheSameSizeOnlyWhitens) {
  PagoraSurface surface(8, 4);
  unsigned char* before = surface.pixels;
  before[5] = 0;
  surface._reInitializePagoraSurface(8, 4);
  EXPECT_EQ(surface.pixels, before);
  EXPECT_EQ(surface.pixels[5], 255);
  // The new size 4 × 9 = 36 bytes is white up to its last byte.
  surface._reInitializePagoraSurface(4, 8 + 1);
  EXPECT_EQ(surface.size, 36);
  EXPECT_EQ(surface.width, 4);
  EXPECT_EQ(surface.pixels[35], 255);
}

// The constructor reports an oversized request as PagoraToPDFException. Reinitialising throws
// std::bad_alloc instead and keeps the old 2 x 2 buffer.
TEST(PagoraSurface, SizesBeyondTheCapAreRefusedBeforeAllocating) {
  for (auto [width, height] : {std::pair{-1, 10}, {10, -1}, {INT_MAX, INT_MAX}, {1 << 16, 1 << 16}}) {
    try {
      PagoraSurface surface(width, height);
      ADD_FAILURE() << width << "x" << height;
    } catch (const PagoraToPDFException& e) {
      EXPECT_STREQ(e.what(), "Unable to allocate the Pagora Surface");
    }
    PagoraSurface surface(2, 2);
    EXPECT_THROW(surface._reInitializePagoraSurface(width, height), std::bad_alloc);
    EXPECT_EQ(surface.size, 4);  // the old pixels stay
  }
}

// A surface given back leaves its buffer to the next one that fits in it, whitened; a larger one
// gets a buffer of its own. Whitening at another size that fits keeps the buffer too.
TEST(PagoraSurface, TheBufferOfASurfaceGivenBackServesTheNextOne) {
  PagoraToPDF doc("file:///none.pdf", 600, 800, 167, 0);
  doc.surface = doc.makeSurface(60, 80);
  unsigned char* const first = doc.surface->pixels;
  first[0] = 0;
  doc.freeSurfaceBuffer();
  // 30 × 40 = 1200 bytes fit in the freed 4800, so the same buffer comes back, whitened.
  doc.surface = doc.makeSurface(30, 40);
  EXPECT_EQ(doc.surface->pixels, first);
  EXPECT_EQ(doc.surface->size, 30 * 40);
  EXPECT_EQ(doc.surface->pixels[0], 255);
  doc.surface->_reInitializePagoraSurface(60, 80);
  EXPECT_EQ(doc.surface->pixels, first);
  EXPECT_EQ(doc.surface->size, 60 * 80);
  doc.freeSurfaceBuffer();
  // 100 × 100 = 10000 bytes exceed the 4800 kept, so the surface gets a new buffer.
  doc.surface = doc.makeSurface(100, 100);
  EXPECT_NE(doc.surface->pixels, first);
  EXPECT_EQ(doc.surface->width, 100);
  doc.freeSurfaceBuffer();
}

}  // namespace
