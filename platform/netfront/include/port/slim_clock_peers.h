// Porting interface, implemented by the platform port: the kit's system start and stop peers, its
// millisecond tick, the time-zone offset and the local date. The tick follows the wall clock to the
// millisecond while the clock is steady and keeps counting forward, by the uptime, when the clock
// is set.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Starts a new tick base at tick 0 from the current time and uptime. Returns 0.
int32_t slimSystemInitializePeer(void);
// Does nothing; the tick state lives on.
void slimSystemFinalizePeer(void* ignored);

// Seconds since system start; 0 when the system cannot tell.
int32_t uptimesecs(void);
// The tick in milliseconds. It wraps as a signed 32-bit value after about 24.8 days.
int32_t slimGetTickCountPeer(void);
// The current time as seconds since 1970-01-01 00:00:00 UTC (the wall clock, whatever the time
// zone and daylight saving time); -1 when the system cannot tell.
int64_t slimGetUTCTimePeer(void);
// The local time zone's offset from UTC in minutes, positive west of UTC.
int32_t slimGetTZOffsetPeer(void);
// The local date and time: year in full, month 0 to 11, day 1 to 31, hour, minute, second and
// milliseconds. Null outputs are skipped. Returns 0, or -1 when the time cannot be converted.
int32_t slimGetCurrentDatePeer(int32_t* year, int32_t* month, int32_t* day, int32_t* hour,
                               int32_t* minute, int32_t* second, int32_t* millisecond);

#ifdef __cplusplus
}  // extern "C"
#endif
