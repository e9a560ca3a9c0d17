// The e-ink display driver functions that the device's Java process already holds. Commands run
// synchronously: a record passed by address is read during the call only.
#pragma once

#include <stdint.h>

// Commands of MarloDriver_Frambuffer_Flush and what their argument carries.
enum {
  MARLO_FULL_SCREEN_UPDATE = 0x46DB,  // the update mode itself
  MARLO_AREA_UPDATE = 0x46DD,         // the address of an AreaUpdateRecord
  MARLO_FX_UPDATE = 0x46E4,           // the address of an FXUpdateRecord
  MARLO_ROTATE = 0x46F0,              // the rotation itself
};

// Rectangle corners are (x1, y1) inclusive and (x2, y2) exclusive. Little-endian 32-bit words.
struct AreaUpdateRecord {
  int32_t x1, y1, x2, y2;
  int32_t mode;
  int32_t reserved;  // 0
};

enum { MARLO_FX_MAX_AREAS = 8 };

struct FXUpdateRecord {
  int32_t arg2;  // the caller's second value comes first
  int32_t arg1;
  int32_t count;  // 0 to MARLO_FX_MAX_AREAS
  struct {
    int32_t x1, y1, x2, y2;
  } areas[MARLO_FX_MAX_AREAS];  // beyond count: 0
};

#ifdef __cplusplus
static_assert(sizeof(AreaUpdateRecord) == 24, "the driver's area record is 24 bytes");
static_assert(sizeof(FXUpdateRecord) == 140, "the driver's effect record is 140 bytes");
extern "C" {
#endif

// The argument is pointer-sized: a value, or the address of the command's record.
int MarloDriver_Frambuffer_Flush(int command, intptr_t argument);
int MarloDriver_Set_Restore_Display_On_Flip(int restore);
int MarloDriver_Get_DisplayDPI(void);
int MarloDriver_Get_DisplayOrientation(void);

#ifdef __cplusplus
}
#endif
