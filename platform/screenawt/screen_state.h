// The library's one screen: frame buffer, clip, colour and the call record kept for tests.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace screenawt {

constexpr int32_t kEngine = 1;

// Half-open rectangle in 64-bit, so that x + width never overflows.
struct Area {
  int64_t left = 0, top = 0, right = 0, bottom = 0;

  static Area FromSize(int64_t x, int64_t y, int64_t width, int64_t height) {
    return Area{x, y, x + width, y + height};
  }
  bool Empty() const { return right <= left || bottom <= top; }
  Area Intersect(const Area& other) const;
  Area Moved(int64_t dx, int64_t dy) const { return Area{left + dx, top + dy, right + dx, bottom + dy}; }
};

enum class Call { kSetColor, kChangeClipRect, kRemoveClip, kDrawText, kFillRect, kDrawPixel,
                  kCopyArea, kCreateFont, kDestroyFont, kGetFontInfo, kStringWidth, kCount };
const char* CallName(Call call);

struct Screen {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits_per_pixel = 0;
  std::vector<uint8_t> pixels;  // width * height, row after row
  Area clip;
  uint8_t grey = 0;             // current drawing colour
  int32_t snapshot_number = 0;

  int64_t call_counts[static_cast<int>(Call::kCount)] = {};
  bool log_calls = false;
  std::vector<std::string> call_log;

  Area Whole() const { return Area{0, 0, width, height}; }
  uint8_t* Row(int64_t y) { return pixels.data() + y * width; }
  void Record(Call call) {
    ++call_counts[static_cast<int>(call)];
    if (log_calls) call_log.emplace_back(CallName(call));
  }
};

// Null until the screen is first configured. Every drawing call goes through TheScreen, so it
// stays an inline test of one pointer.
extern Screen* g_screen;
Screen& ConfigureScreen();

// The screen, configured from the environment on first use.
inline Screen& TheScreen() { return g_screen != nullptr ? *g_screen : ConfigureScreen(); }
// Rebuilds the screen white, with this size and depth, forgetting clip, colour and calls.
void ResetScreen(int32_t width, int32_t height, int32_t bits_per_pixel);
// Forgets every font (tests start from none).
void ResetFonts();
int32_t LiveFontCount();

// Grey of a 0xRRGGBB colour, by the usual luminance weights.
uint8_t GreyOfColour(uint32_t colour);

}  // namespace screenawt
