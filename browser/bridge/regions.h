// Regions: the horizontal bands of the screen that hold something the user can act on, and the
// page numbers of a long document.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_base.h"
#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// TRect records in screen coordinates, rebuilt by each collection; and whether the list exists.
extern TSpecList gRegions;
extern int32_t gRegionsInitialized;

// Cuts the shown part of the page into bands of `regionheight` (a tenth of the viewport when 0 or
// less; the first band `regionoffset` high when that is set) and keeps those that show an active
// item (all of them with `regionempty`). The list, empty without a page.
TSpecList* NF_GetRegions(void);
// 1 when the region (screen coordinates) shows a usable active item of the pane or of a frame
// inside it, else 0.
int32_t NF_RegionHasActiveItem(TBrowserPane* pane, const TRect* region);
// The page shown and the page count, a page being a viewport high; both 0 without a page or for a
// viewport of no height.
void NF_GetPage(int32_t* current, int32_t* count);
// Releases the region list when it exists.
void NF_FinalizeRegions(void);

#ifdef __cplusplus
}  // extern "C"
#endif
