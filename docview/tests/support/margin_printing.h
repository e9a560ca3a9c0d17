// Lets tests compare whole margin records and print them readably when they differ:
//
//   EXPECT_EQ(quickCropMargin(doc, 0), (PagoraPageMargin{0, 153, 198, 20, 13, 10, 17}));
#pragma once

#include <ostream>

#include "docview/page_margin.h"

inline bool operator==(const PagoraPageMargin& a, const PagoraPageMargin& b) {
  return a.page == b.page && a.renderWidth == b.renderWidth && a.renderHeight == b.renderHeight &&
         a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

inline void PrintTo(const PagoraPageMargin& m, std::ostream* out) {
  *out << "{page " << m.page << ", " << m.renderWidth << " x " << m.renderHeight << ", left "
       << m.left << ", right " << m.right << ", top " << m.top << ", bottom " << m.bottom << "}";
}
