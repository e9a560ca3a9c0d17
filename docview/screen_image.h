// Grey screen buffers: copying, centring, white margins and the page frame of the cut fit-width
// mode. Images are one byte a pixel, rows one after another, 255 white, 0 black.
#pragma once

#include <cstdint>
#include <memory>

namespace docview {

// An image that someone else owns.
struct GreyImage {
  const unsigned char* pixels = nullptr;
  int width = 0;
  int height = 0;
};

// The white border of an image, in pixels.
struct WhiteMargins {
  int left = 0;    // the fewest white pixels any row starts with (a white row counts its width)
  int right = 0;   // likewise at the row ends
  int top = 0;     // white rows from the top, up to the first row with ink
  int bottom = 0;  // white rows from the bottom
};

// An image without rows has left = right = its width and top = bottom = 0.
WhiteMargins measureWhiteMargins(const GreyImage& image);

// A block of an image on its way into a new buffer: `rows` rows of `bytes` bytes read from `from`
// (rows `fromStride` bytes apart), written from row `top`, column `left` on. No block by default.
struct Block {
  const unsigned char* from = nullptr;
  int64_t fromStride = 0;
  int64_t rows = 0;
  int64_t bytes = 0;
  int64_t top = 0;
  int64_t left = 0;
};

// A new buffer of width x height bytes holding the part of `block` that lies inside it, white
// everywhere else; each byte is written once. PagoraToPDFException(`failure`) when the size is
// negative, beyond what a screen can need, or cannot be allocated.
std::unique_ptr<unsigned char[]> newBufferAround(int width, int height, const Block& block,
                                                 const char* failure);

// A new buffer of `length` x `rows` bytes holding the top-left part of `source`; whatever the
// source does not cover stays white. "Out of memory" when it cannot be allocated.
std::unique_ptr<unsigned char[]> copyImage(int length, int rows, const GreyImage& source);

// A new white buffer of width x height with the content of `source` (the part inside the margins
// left, right, top and bottom) moved to the middle of the rows and/or columns, or to the top/left
// edge when not centred. A content narrower or shorter than nothing is logged and leaves the buffer
// white. "Out of memory" when it cannot be allocated.
std::unique_ptr<unsigned char[]> centerImage(int left, int right, int top, int bottom, int width,
                                             int height, const GreyImage& source, bool centreRows,
                                             bool centreColumns);

// The frame of a page image cut into screens: black sides two pixels wide, two black rows at the
// top, two black rows and a grey band of four rows at the bottom. Rows the image lacks are skipped.
void drawPageFrame(unsigned char* pixels, int width, int height);
inline constexpr int kFrameSideColumns = 2;
inline constexpr int kFrameBottomRows = 6;

// The grey of the band under a framed page.
inline constexpr unsigned char kFrameGrey = 143;

}  // namespace docview
