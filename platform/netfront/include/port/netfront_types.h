// The NetFront kit's own types and codes that the platform port exchanges with the kit: the
// rectangle, the network address record and the result codes of the peer interface.
//
// The kit is C, so everything here is plain C and every peer is declared with C linkage.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A rectangle in screen pixels.
typedef struct TRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
} TRect;

// Address kinds of TSlimIPAddress.
enum { SLIM_IP_V4 = 4, SLIM_IP_V6 = 6 };

// One network address. An IPv4 address uses the first 4 bytes of `address`, in network byte
// order. The kit hands these over in arrays, one record after another.
typedef struct TSlimIPAddress {
  int32_t kind;
  uint8_t address[16];
} TSlimIPAddress;

// Results of the peers. Zero or a positive value is success.
enum {
  SLIM_E_FAILED = -1,
  SLIM_E_WOULDBLOCK = -2,  // the kit tries again in a later pass of its loop
  SLIM_E_NOSLOT = -3,
  SLIM_E_NOTFOUND = -5,
};

#ifdef __cplusplus
}  // extern "C"
#endif
