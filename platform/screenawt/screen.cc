// The frame buffer and the plain drawing operations.
#include "platform/screenawt/screen_state.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include "platform/screenawt/screenawt.h"

namespace screenawt {
namespace {

// Defaults used when the matching environment variable is unset or invalid.
constexpr int32_t kDefaultWidth = 600;
constexpr int32_t kDefaultHeight = 800;
constexpr int32_t kDefaultBitsPerPixel = 4;
// With both sides at this limit, the 8-bit buffer takes 16384 * 16384 bytes, which is 256 MiB.
constexpr int32_t kLargestSide = 16384;

// Reads a decimal integer. An unset or empty variable, trailing text, or a value outside [lowest,
// highest] gives fallback: "12px" gives the fallback, and so does "9" for SCREENAWT_BPP, whose
// highest is 8.
int32_t EnvironmentNumber(const char* name, int32_t fallback, int32_t lowest, int32_t highest) {
  const char* text = getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  long value = strtol(text, &end, 10);
  if (*end != '\0' || value < lowest || value > highest) return fallback;
  return static_cast<int32_t>(value);
}

// The single Screen. g_screen points here once the screen is configured.
Screen gScreenStorage;

}  // namespace

// Disjoint areas give an inverted rectangle, which Empty reports, so callers test Empty before
// using the result.
Area Area::Intersect(const Area& other) const {
  return Area{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
              std::min(bottom, other.bottom)};
}

const char* CallName(Call call) {
  // Indexed by Call value, so the names must follow the enum's order. The static_assert checks
  // only the count.
  static const char* const kNames[] = {"SetColor",  "ChangeClipRect", "RemoveClip", "DrawText",
                                       "FillRect",  "DrawPixel",      "CopyArea",   "CreateFont",
                                       "DestroyFont", "GetFontInfo",  "StringWidth"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Call::kCount));
  return kNames[static_cast<int>(call)];
}

Screen* g_screen = nullptr;

void ResetScreen(int32_t width, int32_t height, int32_t bits_per_pixel) {
  Screen& screen = gScreenStorage;
  // Assigning Screen{} clears clip, colour, call counts, log and snapshot number before the new
  // size is set.
  screen = Screen{};
  screen.width = width;
  screen.height = height;
  screen.bits_per_pixel = bits_per_pixel;
  screen.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 255);
  screen.clip = screen.Whole();
  // g_screen is set last, so TheScreen only ever sees a fully built screen.
  g_screen = &screen;
}

Screen& ConfigureScreen() {
  // Each value falls back on its own, so a bad width still leaves a valid height in use.
  ResetScreen(EnvironmentNumber("SCREENAWT_WIDTH", kDefaultWidth, 1, kLargestSide),
              EnvironmentNumber("SCREENAWT_HEIGHT", kDefaultHeight, 1, kLargestSide),
              EnvironmentNumber("SCREENAWT_BPP", kDefaultBitsPerPixel, 1, 8));
  return *g_screen;
}

uint8_t GreyOfColour(uint32_t colour) {
  // The alpha byte is dropped. The weights sum to 256, so pure red 0xFF gives 77 * 255 / 256 = 76.
  uint32_t red = (colour >> 16) & 0xFF, green = (colour >> 8) & 0xFF, blue = colour & 0xFF;
  if (red == green && green == blue) return static_cast<uint8_t>(red);
  return static_cast<uint8_t>((77 * red + 150 * green + 29 * blue) / 256);
}

namespace {

template <Call kCall, auto kBody, typename... Arguments>
__attribute__((noinline)) void PerPixelCallRecorded(Arguments... arguments) {
  Screen& screen = TheScreen();
  screen.Record(kCall);
  kBody(screen, arguments...);
}

// An image makes two calls a pixel: once the screen is configured and no call log is kept, they
// reach the screen without a further call, and so without saving registers on the way.
template <Call kCall, auto kBody, typename... Arguments>
inline void PerPixelCall(Arguments... arguments) {
  Screen* screen = g_screen;
  if (__builtin_expect(screen == nullptr || screen->log_calls, false)) {
    return PerPixelCallRecorded<kCall, kBody>(arguments...);
  }
  // The fast path counts the call inline, as Record would with logging off.
  ++screen->call_counts[static_cast<int>(kCall)];
  kBody(*screen, arguments...);
}

inline void SetColorOn(Screen& screen, ScreenEngine engine, uint32_t colour) {
  // Calls for another engine are still counted, because the count comes before the body.
  if (engine != kEngine) return;
  screen.grey = GreyOfColour(colour);
}

inline void DrawPixelOn(Screen& screen, ScreenEngine engine, int32_t x, int32_t y) {
  if (engine != kEngine) return;
  const Area& clip = screen.clip;
  // The clip is only ever the whole screen or a rectangle intersected with it, so passing this
  // test keeps Row(y)[x] inside the buffer.
  if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
  screen.Row(y)[x] = screen.grey;
}

}  // namespace
}  // namespace screenawt

using screenawt::Area;
using screenawt::Call;
using screenawt::Screen;
using screenawt::TheScreen;

extern "C" {

ScreenEngine getScreenGraphicsEngine(void) {
  // Configures the screen from the environment before the engine is handed out.
  TheScreen();
  return screenawt::kEngine;
}

void SetColor(ScreenEngine engine, uint32_t colour) {
  screenawt::PerPixelCall<Call::kSetColor, screenawt::SetColorOn>(engine, colour);
}

void ChangeClipRect(ScreenEngine engine, int32_t x, int32_t y, int32_t width, int32_t height) {
  Screen& screen = TheScreen();
  screen.Record(Call::kChangeClipRect);
  if (engine != screenawt::kEngine) return;
  // A negative width or height gives an empty clip, and nothing draws until the clip is changed.
  screen.clip = Area::FromSize(x, y, width, height).Intersect(screen.Whole());
}

void RemoveClip(ScreenEngine engine) {
  Screen& screen = TheScreen();
  screen.Record(Call::kRemoveClip);
  if (engine != screenawt::kEngine) return;
  screen.clip = screen.Whole();
}

void FillRect(ScreenEngine engine, int32_t x, int32_t y, int32_t width, int32_t height) {
  Screen& screen = TheScreen();
  screen.Record(Call::kFillRect);
  if (engine != screenawt::kEngine) return;
  // The clipped area lies inside the screen, so every memset stays within its row.
  Area area = Area::FromSize(x, y, width, height).Intersect(screen.clip);
  if (area.Empty()) return;
  for (int64_t row = area.top; row < area.bottom; ++row) {
    memset(screen.Row(row) + area.left, screen.grey, static_cast<size_t>(area.right - area.left));
  }
}

void DrawPixel(ScreenEngine engine, int32_t x, int32_t y) {
  screenawt::PerPixelCall<Call::kDrawPixel, screenawt::DrawPixelOn>(engine, x, y);
}

void CopyArea(ScreenEngine engine, int32_t x, int32_t y, int32_t width, int32_t height, int32_t dx,
              int32_t dy) {
  Screen& screen = TheScreen();
  screen.Record(Call::kCopyArea);
  if (engine != screenawt::kEngine) return;
  // target is the destination clipped to the clip, and source is the set of screen pixels that
  // land on it. Each source pixel (sx, sy) goes to (sx + dx, sy + dy), which is inside target.
  Area target = Area::FromSize(x, y, width, height).Moved(dx, dy).Intersect(screen.clip);
  Area source = target.Moved(-int64_t{dx}, -int64_t{dy}).Intersect(screen.Whole());
  if (source.Empty()) return;
  size_t row_bytes = static_cast<size_t>(source.right - source.left);
  // Walk the rows away from the destination so that no source row is overwritten before it is
  // read; memmove takes care of the overlap within a row.
  int64_t rows = source.bottom - source.top;
  for (int64_t i = 0; i < rows; ++i) {
    // When dy > 0 the destination lies below, so the bottom row goes first: source rows 5 to 19
    // with dy = 3 start by copying row 19 to row 22.
    int64_t row = dy > 0 ? source.bottom - 1 - i : source.top + i;
    memmove(screen.Row(row + dy) + source.left + dx, screen.Row(row) + source.left, row_bytes);
  }
}

int32_t getFrameBufferWidth(void) { return TheScreen().width; }
int32_t getFrameBufferHeight(void) { return TheScreen().height; }
int32_t getFrameBufferBitPerPixel(void) { return TheScreen().bits_per_pixel; }

int32_t initFrameBufferDriver(void) {
  // Always returns 0. The call only makes sure the screen is configured.
  TheScreen();
  return 0;
}

}  // extern "C"
