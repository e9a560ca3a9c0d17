// What start-up reads from netfront.ini for the kit: the font sizes and the browser's preference
// set.
#pragma once

#include <stdint.h>

#include <array>

#include "platform/netfront/include/app/nf_browser.h"

namespace nfbridge {

// Nine font sizes in pixels, largest first: fontmap7 (48), fontmap6 (32), fontmap5 (24),
// fontmap4 (18), fontmap3 (16), fontmap2 (14), the mean of fontmap1 and fontmap2 truncated,
// fontmap1 (12), and 12.
using FontSizeTable = std::array<int32_t, 9>;
FontSizeTable ConfiguredFontSizes();

// The preferences of the configuration (media, user agent, cache, cookies, time-outs, stay times,
// streams, image bound) applied to the whole browser, for a display of the viewport's size.
void ApplyStartPreferences(TBrowser* browser, const TRect& viewport);

}  // namespace nfbridge
