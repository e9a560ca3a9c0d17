// The port's millisecond tick (slimGetTickCountPeer) wraps: it is a signed 32-bit value that
// passes from its largest to its smallest after 2^31 ms. Ticks are therefore moved and compared
// by differences taken modulo 2^32, never by signed arithmetic, which would overflow at the wrap.
//
//   const int32_t deadline = nfkit::TickAfter(now, 150);
//   if (nfkit::TicksBetween(deadline, slimGetTickCountPeer()) > 0) ...   // the deadline passed
#pragma once

#include <stdint.h>

namespace nfkit {

// `tick` moved on by `ms` (which may be negative), wrapping as the tick does.
inline int32_t TickAfter(int32_t tick, int32_t ms) {
  return static_cast<int32_t>(static_cast<uint32_t>(tick) + static_cast<uint32_t>(ms));
}

// How many ms `later` lies after `earlier`; negative when it lies before.
inline int32_t TicksBetween(int32_t earlier, int32_t later) {
  return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

}  // namespace nfkit
