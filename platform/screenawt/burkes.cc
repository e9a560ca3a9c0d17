// The library's own dithering routine: Burkes error diffusion over the frame buffer's pixels.
#include <algorithm>
#include <array>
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

// Errors already weighted, times 32; two columns of margin on each side spare the edge tests.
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

  screenawt::UseDepth(screen.bits_per_pixel);
  // Off the screen the pixel counts as white and neither takes nor passes on errors.
  bool on_screen = x >= 0 && x < screen.width && y >= 0 && y < screen.height;
  size_t at = on_screen ? static_cast<size_t>(x) + 2 : 0;
  int64_t value = (on_screen ? int64_t{screen.Row(y)[x]} + rows.current[at] / 32 : 255) + bias;
  // Beyond the tables (a large bias, or one pixel asked for again and again) the value is clamped.
  if (value < screenawt::kWideLow || value > screenawt::kWideHigh) value = std::clamp<int64_t>(value, 0, 255);
  int32_t level = rows.levels[value - screenawt::kWideLow];
  if (!on_screen) return level;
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
