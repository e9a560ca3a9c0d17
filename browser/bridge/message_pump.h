// The message pump: the kit works only while it is given control, and Java gives it control by
// calling progress() in a loop. Each call runs one pass: the kit delivers one of its events, or,
// when it has none, its libraries progress once. Around that pass the pump decides when a loaded
// page is ready for the e-ink screen (page_ready.h) and tells Java that the screen changed.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// One pass. `wait` is how long the kit may wait for its next event (progress() passes 0). Returns
// the milliseconds Java may wait before the next call; 0 when it should call again at once (also
// whenever events for Java are queued).
int32_t NF_WaveMessagePump(int32_t wait);
// Lets every library of the kit progress once: the shortest wait any of them asked for, -1 when
// none asked; 0 while no browser runs.
int32_t NF_Progress(void);
// Hands the kit an empty event; its result. Exported; nothing in the library calls it.
int32_t NF_NilEvent(void);

#ifdef __cplusplus
}  // extern "C"
#endif
