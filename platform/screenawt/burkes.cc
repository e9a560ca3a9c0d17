// The library's own dithering routine: Burkes error diffusion over the frame buffer's pixels.
#include <algorithm>
#include <array>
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
  // The nearest level of every grey 0 to 255 at `levels_depth` bits per pixel: the routine runs
  // once per pixel of an image, and the depth only changes with the screen.
  int32_t levels_depth = -1;
  std::array<uint8_t, 256> levels{};

  void Clear(size_t columns) {
    current.assign(columns, 0);
    next.assign(columns, 0);
  }
};

BurkesRows gRows;

int32_t NearestLevel(int64_t value, int32_t bits_per_pixel) {
  int64_t steps = (int64_t{1} << bits_per_pixel) - 1;
  int64_t clamped = std::clamp<int64_t>(value, 0, 255);
  int64_t index = (clamped * steps + 127) / 255;
  return static_cast<int32_t>(index * 255 / steps);
}

const std::array<uint8_t, 256>& LevelsAt(int32_t bits_per_pixel) {
  if (gRows.levels_depth != bits_per_pixel) {
    for (int32_t grey = 0; grey < 256; ++grey) {
      gRows.levels[grey] = static_cast<uint8_t>(NearestLevel(grey, bits_per_pixel));
    }
    gRows.levels_depth = bits_per_pixel;
  }
  return gRows.levels;
}

}  // namespace
}  // namespace screenawt

extern "C" int32_t ditherBurkesGray8(int32_t x, int32_t y, int32_t bias) {
  screenawt::Screen& screen = screenawt::TheScreen();
  screenawt::BurkesRows& rows = screenawt::gRows;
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

  const std::array<uint8_t, 256>& levels = screenawt::LevelsAt(screen.bits_per_pixel);
  // Off the screen the pixel counts as white and neither takes nor passes on errors.
  if (x < 0 || x >= screen.width || y < 0 || y >= screen.height) {
    return levels[std::clamp<int64_t>(int64_t{255} + bias, 0, 255)];
  }
  size_t at = static_cast<size_t>(x) + 2;
  int32_t* current = rows.current.data() + at;
  int32_t* next = rows.next.data() + at;
  int64_t value = std::clamp<int64_t>(int64_t{screen.Row(y)[x]} + bias + current[0] / 32, 0, 255);
  int32_t level = levels[value];
  int32_t error = static_cast<int32_t>(value) - level;
  current[1] += 8 * error;
  current[2] += 4 * error;
  next[-2] += 2 * error;
  next[-1] += 4 * error;
  next[0] += 8 * error;
  next[1] += 4 * error;
  next[2] += 2 * error;
  return level;
}
