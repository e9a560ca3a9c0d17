// Pixel work on screen buffers. Every read stays inside the source and every write inside the new
// buffer, whatever sizes the caller hands over.
#include "docview/screen_image.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "docview/pagora_exception.h"
#include "docview/pdf_log.h"

namespace docview {
namespace {

// The largest screen buffer made: far beyond any screen or page image the renderer draws.
constexpr int64_t kMaxBufferBytes = int64_t{1} << 28;

constexpr unsigned char kWhite = 255;

const unsigned char* rowOf(const GreyImage& image, int row) {
  return image.pixels + static_cast<int64_t>(row) * image.width;
}

constexpr uint64_t kWhiteWord = ~uint64_t{0};

// True when the 32 bytes at `pixels` are all white.
bool whiteBlock(const unsigned char* pixels) {
  uint64_t words[4];
  std::memcpy(words, pixels, sizeof words);
  return (words[0] & words[1] & words[2] & words[3]) == kWhiteWord;
}

// White bytes at the start of `pixels`, counted no further than `limit`; a run of white is
// read 32 bytes at a time, then eight, then one.
int leadingWhite(const unsigned char* pixels, int limit) {
  int n = 0;
  while (n + 32 <= limit && whiteBlock(pixels + n)) n += 32;
  for (uint64_t word = 0; n + 8 <= limit; n += 8) {
    std::memcpy(&word, pixels + n, sizeof word);
    if (word != kWhiteWord) break;
  }
  while (n < limit && pixels[n] == kWhite) ++n;
  return n;
}

// White bytes at the end of the `width` bytes at `pixels`, counted no further than `limit`
// (at most `width`).
int trailingWhite(const unsigned char* pixels, int width, int limit) {
  int n = 0;
  while (n + 32 <= limit && whiteBlock(pixels + width - n - 32)) n += 32;
  for (uint64_t word = 0; n + 8 <= limit; n += 8) {
    std::memcpy(&word, pixels + width - n - 8, sizeof word);
    if (word != kWhiteWord) break;
  }
  while (n < limit && pixels[width - 1 - n] == kWhite) ++n;
  return n;
}

bool rowIsWhite(const GreyImage& image, int row, int width) {
  return leadingWhite(rowOf(image, row), width) == width;
}

}  // namespace

WhiteMargins measureWhiteMargins(const GreyImage& image) {
  const int w = std::max(image.width, 0);
  const int h = image.pixels != nullptr ? std::max(image.height, 0) : 0;
  WhiteMargins margins{w, w, 0, 0};
  if (h == 0) return margins;
  while (margins.top < h && rowIsWhite(image, margins.top, w)) ++margins.top;
  if (margins.top == h) {
    margins.bottom = h;  // no ink at all
    return margins;
  }
  while (rowIsWhite(image, h - 1 - margins.bottom, w)) ++margins.bottom;
  // The white rows above and below leave the side margins at w. A row between them can only
  // narrow the margins found so far: it is read no further than they reach.
  for (int row = margins.top; row < h - margins.bottom; ++row) {
    const unsigned char* pixels = rowOf(image, row);
    margins.left = leadingWhite(pixels, margins.left);
    margins.right = trailingWhite(pixels, w, margins.right);
  }
  return margins;
}

std::unique_ptr<unsigned char[]> newBufferAround(int width, int height, const Block& block,
                                                 const char* failure) {
  const int64_t bytes = static_cast<int64_t>(width) * height;
  if (width < 0 || height < 0 || bytes > kMaxBufferBytes) throw PagoraToPDFException(failure);
  // At least one byte, so that an empty screen still has a buffer of its own.
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[bytes > 0 ? bytes : 1]);
  if (!buffer) throw PagoraToPDFException(failure);
  unsigned char* const out = buffer.get();
  // The part of the block that lies inside the buffer.
  const int64_t top = std::clamp<int64_t>(block.top, 0, height);
  const int64_t left = std::clamp<int64_t>(block.left, 0, width);
  int64_t rows = std::min<int64_t>(block.rows, height - top);
  const int64_t copied = std::min<int64_t>(block.bytes, width - left);
  if (block.from == nullptr || block.top < 0 || block.left < 0 || copied <= 0) rows = 0;
  rows = std::max<int64_t>(rows, 0);
  // Each byte is written once: white above and below the block, white beside it on its rows.
  std::memset(out, kWhite, static_cast<size_t>(top * width));
  for (int64_t row = 0; row < rows; ++row) {
    unsigned char* line = out + (top + row) * width;
    std::memset(line, kWhite, static_cast<size_t>(left));
    std::memcpy(line + left, block.from + row * block.fromStride, static_cast<size_t>(copied));
    std::memset(line + left + copied, kWhite, static_cast<size_t>(width - left - copied));
  }
  const int64_t below = (top + rows) * width;
  std::memset(out + below, kWhite, static_cast<size_t>((bytes > 0 ? bytes : 1) - below));
  return buffer;
}

std::unique_ptr<unsigned char[]> copyImage(int length, int rows, const GreyImage& source) {
  return newBufferAround(length, rows,
                         Block{source.pixels, source.width, source.height, source.width, 0, 0},
                         "Out of memory");
}

std::unique_ptr<unsigned char[]> centerImage(int left, int right, int top, int bottom, int width,
                                             int height, const GreyImage& source, bool centreRows,
                                             bool centreColumns) {
  const int64_t contentWidth = static_cast<int64_t>(width) - (static_cast<int64_t>(left) + right);
  const int64_t contentHeight = static_cast<int64_t>(height) - (static_cast<int64_t>(top) + bottom);
  const int64_t rowOffset = centreRows ? (static_cast<int64_t>(top) + bottom) / 2 : 0;
  const int64_t columnOffset = centreColumns ? (static_cast<int64_t>(left) + right) / 2 : 0;
  if (contentWidth < 0 || contentHeight < 0) {
    std::unique_ptr<unsigned char[]> white =
        newBufferAround(width, height, Block{}, "Out of memory");
    kPdfLog.Error("pdf:centering:offsetL=%d offsetT=%d hb=%d vb= %d width=%d height=%d:center",
                  static_cast<int>(columnOffset), static_cast<int>(rowOffset),
                  static_cast<int>(contentWidth), static_cast<int>(contentHeight), width, height);
    return white;
  }
  Block content;
  if (source.pixels != nullptr && left >= 0 && top >= 0 && contentWidth > 0 && contentHeight > 0) {
    // The source is read with its own row length; what lies outside it stays white.
    content.from = source.pixels + static_cast<int64_t>(top) * source.width + left;
    content.fromStride = source.width;
    content.rows = std::min(contentHeight, int64_t{source.height} - top);
    content.bytes = std::min(contentWidth, int64_t{source.width} - left);
    content.top = rowOffset;
    content.left = columnOffset;
  }
  return newBufferAround(width, height, content, "Out of memory");
}

void drawPageFrame(unsigned char* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  auto row = [&](int r) { return pixels + static_cast<int64_t>(r) * width; };
  auto fillRow = [&](int r, unsigned char value) {
    if (r >= 0 && r < height) std::memset(row(r), value, static_cast<size_t>(width));
  };
  for (int r = 0; r < height - kFrameBottomRows; ++r) {
    for (int column : {0, 1, width - 2, width - 1}) {
      if (column >= 0 && column < width) row(r)[column] = 0;
    }
  }
  fillRow(0, 0);
  fillRow(1, 0);
  fillRow(height - kFrameBottomRows, 0);
  fillRow(height - kFrameBottomRows + 1, 0);
  for (int r = height - 4; r < height; ++r) fillRow(r, kFrameGrey);
}

}  // namespace docview
