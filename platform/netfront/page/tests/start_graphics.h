// For tests, the fuzz target and the benchmark of the page: a fresh screen (8 bits a pixel unless
// told otherwise), the port's configuration with the DejaVu fonts, graphics started and drawing
// on, the browser's frame the whole screen — as the browser sets things up before it shows a page.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/netfront/include/port/wave_font_peers.h"
#include "platform/screenawt/screenawt_testing.h"

namespace nfkit::page::testing {

inline bool StartGraphics(int32_t width, int32_t height, int32_t bitsPerPixel = 8) {
  screenawt::testing::Reset(width, height, bitsPerPixel);
  std::string config =
      "normalfont=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf\n"
      "boldfont=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf\n"
      "italicfont=/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf\n"
      "italicboldfont=/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf\n"
      "dither_filter_type_algorithm=0\n"
      "grayscale_bit_depth=8\n";
  // The table keeps lines of earlier readings: filler lines take every other entry.
  for (int i = 6; i < NF_CFG_ENTRIES; ++i) config += "_unused" + std::to_string(i) + "=_\n";
  FILE* file = fmemopen(config.data(), config.size(), "r");
  if (file == nullptr) return false;
  NF_ReadConfigLines(file);
  fclose(file);
  if (waveGraphicsInitializePeer(WAVE_DEVICE_SCREEN) != 1) return false;
  gMinFontSize = 8;
  gMaxFontSize = 48;
  gDrawEnable = 1;
  gBlackText = 0;
  NF_StoreBounds(0, 0, width, height);
  return true;
}

}  // namespace nfkit::page::testing
