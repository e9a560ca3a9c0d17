// The library's own dithering routine: Burkes error diffusion of an image whose pixels are handed
// over one at a time, each as the current colour.
#include <algorithm>
#include <array>
#include <new>
#include <utility>
#include <vector>

#include "platform/screenawt/screen_state.h"
#include "platform/screenawt/screenawt.h"

namespace screenawt {
namespace {

// A pixel's grey plus the errors it receives: its own row's and the row above's weights add up
// to 32, so the errors of whole pixels keep it within 255 either way of 0 to 255.
constexpr int64_t kWideLow = -256;
constexpr int64_t kWideHigh = 511;

// Columns of margin on each side of the error rows, which spare the edge tests.
constexpr size_t kMargin = 2;

// Errors already weighted, times 32, for the image's current row and the next. The rows grow to
// the widest image dithered.
struct BurkesRows {
  int64_t row = -1;
  std::vector<int32_t> current;
  std::vector<int32_t> next;
  // The nearest level of every value from kWideLow to kWideHigh at `levels_depth` bits per pixel,
  // and what is left of the value (clamped to 0 to 255) once the level is taken: the routine runs
  // once per pixel of an image, and the depth only changes with the screen.
  int32_t levels_depth = -1;
  std::array<uint8_t, kWideHigh - kWideLow + 1> levels{};
  std::array<int16_t, kWideHigh - kWideLow + 1> errors{};

  void Clear() {
    std::fill(current.begin(), current.end(), 0);
    std::fill(next.begin(), next.end(), 0);
  }
  // Whether both rows hold column x with its margins, growing them when needed.
  bool Hold(int32_t x) {
    const size_t columns = static_cast<size_t>(x) + 2 * kMargin + 1;
    const size_t held = current.size();
    if (columns <= held) return true;
    try {
      current.resize(columns, 0);
      next.resize(columns, 0);
      return true;
    } catch (const std::bad_alloc&) {
      current.resize(held);
      next.resize(held);
      return false;
    }
  }
};

BurkesRows gRows;

int32_t NearestLevel(int64_t value, int32_t bits_per_pixel) {
  int64_t steps = (int64_t{1} << bits_per_pixel) - 1;
  int64_t clamped = std::clamp<int64_t>(value, 0, 255);
  int64_t index = (clamped * steps + 127) / 255;
  return static_cast<int32_t>(index * 255 / steps);
}

void UseDepth(int32_t bits_per_pixel) {
  if (gRows.levels_depth == bits_per_pixel) return;
  for (int64_t value = kWideLow; value <= kWideHigh; ++value) {
    int32_t level = NearestLevel(value, bits_per_pixel);
    gRows.levels[value - kWideLow] = static_cast<uint8_t>(level);
    gRows.errors[value - kWideLow] = static_cast<int16_t>(std::clamp<int64_t>(value, 0, 255) - level);
  }
  gRows.levels_depth = bits_per_pixel;
}

}  // namespace
}  // namespace screenawt

extern "C" int32_t ditherBurkesGray8(int32_t x, int32_t y, int32_t bias) {
  screenawt::Screen& screen = screenawt::TheScreen();
  screenawt::BurkesRows& rows = screenawt::gRows;
  if ((x == 0 && y == 0) || (y != rows.row && y != rows.row + 1)) {
    rows.Clear();
    rows.row = y;
  } else if (y == rows.row + 1) {
    std::swap(rows.current, rows.next);
    std::fill(rows.next.begin(), rows.next.end(), 0);
    rows.row = y;
  }

  screenawt::UseDepth(screen.bits_per_pixel);
  // Left of or above the image the pixel neither takes nor passes on errors; nor where the rows
  // cannot grow to.
  bool diffused = x >= 0 && y >= 0 && rows.Hold(x);
  size_t at = diffused ? static_cast<size_t>(x) + screenawt::kMargin : 0;
  int64_t value = int64_t{screen.grey} + (diffused ? rows.current[at] / 32 : 0) + bias;
  // Beyond the tables (a large bias, or one pixel asked for again and again) the value is clamped.
  if (value < screenawt::kWideLow || value > screenawt::kWideHigh) value = std::clamp<int64_t>(value, 0, 255);
  int32_t level = rows.levels[value - screenawt::kWideLow];
  if (!diffused) return level;
  int32_t error = rows.errors[value - screenawt::kWideLow];
  int32_t* current = rows.current.data() + at;
  int32_t* next = rows.next.data() + at;
  current[1] += 8 * error;
  current[2] += 4 * error;
  next[-2] += 2 * error;
  next[-1] += 4 * error;
  next[0] += 8 * error;
  next[1] += 4 * error;
  next[2] += 2 * error;
  return level;
}
