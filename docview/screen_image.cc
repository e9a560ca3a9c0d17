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

}  // namespace

WhiteMargins measureWhiteMargins(const GreyImage& image) {
  const int w = std::max(image.width, 0);
  const int h = image.pixels != nullptr ? std::max(image.height, 0) : 0;
  WhiteMargins margins{w, w, 0, 0};
  if (h == 0) return margins;
  int firstInkRow = -1;
  int lastInkRow = -1;
  for (int row = 0; row < h; ++row) {
    const unsigned char* pixels = image.pixels + static_cast<int64_t>(row) * w;
    int leading = 0;
    while (leading < w && pixels[leading] == kWhite) ++leading;
    margins.left = std::min(margins.left, leading);
    if (leading == w) continue;  // white throughout: it counts w at both ends
    int trailing = 0;
    while (trailing < w - leading && pixels[w - 1 - trailing] == kWhite) ++trailing;
    margins.right = std::min(margins.right, trailing);
    if (firstInkRow < 0) firstInkRow = row;
    lastInkRow = row;
  }
  margins.top = firstInkRow < 0 ? h : firstInkRow;
  margins.bottom = h - 1 - lastInkRow;  // every row when there is no ink
  return margins;
}

std::unique_ptr<unsigned char[]> newWhiteBuffer(int width, int height, const char* failure) {
  const int64_t bytes = static_cast<int64_t>(width) * height;
  if (width < 0 || height < 0 || bytes > kMaxBufferBytes) throw PagoraToPDFException(failure);
  // At least one byte, so that an empty screen still has a buffer of its own.
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[bytes > 0 ? bytes : 1]);
  if (!buffer) throw PagoraToPDFException(failure);
  std::memset(buffer.get(), kWhite, bytes > 0 ? bytes : 1);
  return buffer;
}

std::unique_ptr<unsigned char[]> copyImage(int length, int rows, const GreyImage& source) {
  std::unique_ptr<unsigned char[]> buffer = newWhiteBuffer(length, rows, "Out of memory");
  if (source.pixels == nullptr) return buffer;
  const int copiedRows = std::min(rows, source.height);
  const int copiedBytes = std::min(length, source.width);
  for (int row = 0; row < copiedRows && copiedBytes > 0; ++row) {
    std::memcpy(buffer.get() + static_cast<int64_t>(row) * length, rowOf(source, row), copiedBytes);
  }
  return buffer;
}

std::unique_ptr<unsigned char[]> centerImage(int left, int right, int top, int bottom, int width,
                                             int height, const GreyImage& source, bool centreRows,
                                             bool centreColumns) {
  std::unique_ptr<unsigned char[]> buffer = newWhiteBuffer(width, height, "Out of memory");
  const int64_t contentWidth = static_cast<int64_t>(width) - (static_cast<int64_t>(left) + right);
  const int64_t contentHeight = static_cast<int64_t>(height) - (static_cast<int64_t>(top) + bottom);
  const int64_t rowOffset = centreRows ? (static_cast<int64_t>(top) + bottom) / 2 : 0;
  const int64_t columnOffset = centreColumns ? (static_cast<int64_t>(left) + right) / 2 : 0;
  if (contentWidth < 0 || contentHeight < 0) {
    kPdfLog.Error("pdf:centering:offsetL=%d offsetT=%d hb=%d vb= %d width=%d height=%d:center",
                  static_cast<int>(columnOffset), static_cast<int>(rowOffset),
                  static_cast<int>(contentWidth), static_cast<int>(contentHeight), width, height);
    return buffer;
  }
  if (source.pixels == nullptr || left < 0 || top < 0) return buffer;
  // The source is read with its own row length; what lies outside it stays white.
  const int64_t rows = std::min({contentHeight, int64_t{source.height} - top, height - rowOffset});
  const int64_t bytes =
      std::min({contentWidth, int64_t{source.width} - left, width - columnOffset});
  if (rows <= 0 || bytes <= 0) return buffer;
  for (int64_t row = 0; row < rows; ++row) {
    std::memcpy(buffer.get() + (rowOffset + row) * width + columnOffset,
                rowOf(source, static_cast<int>(top + row)) + left, static_cast<size_t>(bytes));
  }
  return buffer;
}

void drawPageFrame(unsigned char* pixels, int width, int height) {
  if (pixels == nullptr || width <= 0 || height <= 0) return;
  auto row = [&](int r) { return pixels + static_cast<int64_t>(r) * width; };
  auto fillRow = [&](int r, unsigned char value) {
    if (r >= 0 && r < height) std::memset(row(r), value, static_cast<size_t>(width));
  };
  for (int r = 0; r <= height - 7; ++r) {
    for (int column : {0, 1, width - 2, width - 1}) {
      if (column >= 0 && column < width) row(r)[column] = 0;
    }
  }
  fillRow(0, 0);
  fillRow(1, 0);
  fillRow(height - 6, 0);
  fillRow(height - 5, 0);
  for (int r = height - 4; r < height; ++r) fillRow(r, kFrameGrey);
}

}  // namespace docview
