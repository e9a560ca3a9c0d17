// What tests of libscreenawt and of its callers need: a fresh screen of a chosen size, its pixels,
// and a record of the calls made. Product code never includes this.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace screenawt::testing {
#pragma GCC visibility push(default)

// A white screen of this size and depth, the clip removed, colour black, every font destroyed,
// the call counts and log emptied.
void Reset(int32_t width, int32_t height, int32_t bits_per_pixel);

uint8_t Pixel(int32_t x, int32_t y);
void SetPixel(int32_t x, int32_t y, uint8_t grey);
// The whole frame buffer, row after row.
const std::vector<uint8_t>& Pixels();

// How often the named operation ("FillRect", "DrawPixel", "CreateFont", ...) was called since Reset.
int64_t CallCount(const std::string& operation);
// Names of the drawing and font calls in the order made, kept only while logging is on (an image
// makes millions of calls).
void LogCalls(bool on);
const std::vector<std::string>& CallLog();

// Fonts made and not yet destroyed.
int32_t LiveFonts();

#pragma GCC visibility pop
}  // namespace screenawt::testing
