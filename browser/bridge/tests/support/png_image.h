// PNG images for the pages the tests serve: one grey level over the whole image.
#pragma once

#include <stdint.h>

#include <string>

namespace nfbridge::testing {

// The bytes of a PNG file, `width` x `height` pixels of grey `level` (0 black, 255 white).
std::string GreyPng(int width, int height, uint8_t level);

}  // namespace nfbridge::testing
