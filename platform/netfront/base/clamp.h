// Sums of page coordinates are taken in 64 bits; a result goes back into the kit's 32-bit
// records held within their range.
#pragma once

#include <stdint.h>

#include <algorithm>

namespace nfkit {

inline int32_t Clamp32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace nfkit
