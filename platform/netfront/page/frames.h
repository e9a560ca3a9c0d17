// Frames of a page: the rectangles a frameset gives its frames, split from its `rows` and `cols`
// as HTML lays them out (pixels first, then percentages, then the `*` shares of what is left).
#pragma once

#include <litehtml.h>

#include <string_view>
#include <utility>
#include <vector>

#include "platform/netfront/include/app/nf_base.h"

namespace nfkit::page {

// The sizes `spec` (a `rows` or `cols` value) gives within `total` pixels; they add up to `total`
// unless every one of them is 0. An empty or unreadable value gives one size, the whole. At most
// kMostFrameLengths entries are read.
inline constexpr size_t kMostFrameLengths = 100;
std::vector<int32_t> SplitFrameLengths(std::string_view spec, int32_t total);

// The frames of the frameset `frameset` laid into `area`, row by row, nested framesets included
// (to a bounded depth), in document order. Children beyond the cells are left out.
std::vector<std::pair<litehtml::element*, TRect>> LayFrameset(litehtml::element* frameset,
                                                             const TRect& area);

// The frameset that stands for the document's body, or null.
litehtml::element* DocumentFrameset(litehtml::element* root);

}  // namespace nfkit::page
