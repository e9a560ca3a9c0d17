// Regions: the horizontal bands of the screen that hold something the user can act on, and the
// page numbers of a long document. The natives that compute them come with the active items; this
// holds the region list that shutdown releases.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_base.h"

#ifdef __cplusplus
extern "C" {
#endif

// TRect records in screen coordinates, rebuilt by each collection; and whether the list exists.
extern TSpecList gRegions;
extern int32_t gRegionsInitialized;

// Releases the region list when it exists.
void NF_FinalizeRegions(void);

#ifdef __cplusplus
}  // extern "C"
#endif
