// The library's own dithering routine: Burkes error diffusion over the frame buffer's pixels.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/screenawt/screen_state.h"
#include "platform/screenawt/screenawt.h"

namespace screenawt {
namespace {

// Errors already weighted, times 32; two columns of margin on each side spare the edge tests.
struct BurkesRows {
  int64_t row = -1;
  std::vector<int32_t> current;
  std::vector<int32_t> next;

  void Clear(size_t columns) {
    current.assign(columns, 0);
    next.assign(columns, 0);
  }
};

BurkesRows& Rows() {
  static BurkesRows rows;
  return rows;
}

int32_t NearestLevel(int64_t value, int32_t bits_per_pixel) {
  int64_t steps = (int64_t{1} << bits_per_pixel) - 1;
  int64_t clamped = std::clamp<int64_t>(value, 0, 255);
  int64_t index = (clamped * steps + 127) / 255;
  return static_cast<int32_t>(index * 255 / steps);
}

}  // namespace
}  // namespace screenawt

extern "C" int32_t ditherBurkesGray8(int32_t x, int32_t y, int32_t bias) {
  screenawt::Screen& screen = screenawt::TheScreen();
  screenawt::BurkesRows& rows = screenawt::Rows();
  size_t columns = static_cast<size_t>(screen.width) + 4;
  if ((x == 0 && y == 0) || rows.current.size() != columns) {
    rows.Clear(columns);
    rows.row = y;
  } else if (y != rows.row) {
    if (y == rows.row + 1) {
      std::swap(rows.current, rows.next);
      std::fill(rows.next.begin(), rows.next.end(), 0);
    } else {
      rows.Clear(columns);
    }
    rows.row = y;
  }

  bool on_screen = x >= 0 && x < screen.width && y >= 0 && y < screen.height;
  int64_t grey = on_screen ? screen.Row(y)[x] : 255;
  size_t at = on_screen ? static_cast<size_t>(x) + 2 : 0;
  int64_t value = grey + bias + (on_screen ? rows.current[at] / 32 : 0);
  int32_t level = screenawt::NearestLevel(value, screen.bits_per_pixel);
  if (on_screen) {
    int32_t error = static_cast<int32_t>(std::clamp<int64_t>(value, 0, 255) - level);
    rows.current[at + 1] += 8 * error;
    rows.current[at + 2] += 4 * error;
    rows.next[at - 2] += 2 * error;
    rows.next[at - 1] += 4 * error;
    rows.next[at] += 8 * error;
    rows.next[at + 1] += 4 * error;
    rows.next[at + 2] += 2 * error;
  }
  return level;
}
