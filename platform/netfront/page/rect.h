// Rectangle arithmetic of the page (document and screen coordinates alike).
#pragma once

#include <algorithm>

#include "platform/netfront/netfront_types.h"

namespace nfkit::page {

inline bool Empty(const TRect& r) { return r.width <= 0 || r.height <= 0; }

// The common part of a and b; {0, 0, 0, 0} when they do not meet.
inline TRect Intersect(const TRect& a, const TRect& b) {
  const int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int32_t x1 = std::min(a.x + a.width, b.x + b.width);
  const int32_t y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return TRect{0, 0, 0, 0};
  return TRect{x0, y0, x1 - x0, y1 - y0};
}

// The smallest rectangle holding both; an empty one is ignored.
inline TRect Union(const TRect& a, const TRect& b) {
  if (Empty(a)) return b;
  if (Empty(b)) return a;
  const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int32_t x1 = std::max(a.x + a.width, b.x + b.width);
  const int32_t y1 = std::max(a.y + a.height, b.y + b.height);
  return TRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace nfkit::page
