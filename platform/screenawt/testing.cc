/*
 * Test access to the shared Screen and font table. Every call goes through TheScreen, so the
 * screen is configured from the environment if no Reset came first. Reset rebuilds the screen and
 * then empties the font table.
 */
#include "platform/screenawt/screenawt_testing.h"

#include "platform/screenawt/screen_state.h"

namespace screenawt::testing {

void Reset(int32_t width, int32_t height, int32_t bits_per_pixel) {
  ResetScreen(width, height, bits_per_pixel);
  ResetFonts();
}

uint8_t Pixel(int32_t x, int32_t y) {
  Screen& screen = TheScreen();
  // at() throws std::out_of_range for an index past the end of the buffer.
  return screen.pixels.at(static_cast<size_t>(y) * screen.width + x);
}

void SetPixel(int32_t x, int32_t y, uint8_t grey) {
  Screen& screen = TheScreen();
  screen.pixels.at(static_cast<size_t>(y) * screen.width + x) = grey;
}

const std::vector<uint8_t>& Pixels() { return TheScreen().pixels; }

int64_t CallCount(const std::string& operation) {
  for (int i = 0; i < static_cast<int>(Call::kCount); ++i) {
    if (operation == CallName(static_cast<Call>(i))) return TheScreen().call_counts[i];
  }
  // Names that match no Call give -1.
  return -1;
}

void LogCalls(bool on) { TheScreen().log_calls = on; }
const std::vector<std::string>& CallLog() { return TheScreen().call_log; }
int32_t LiveFonts() { return LiveFontCount(); }

}  // namespace screenawt::testing
