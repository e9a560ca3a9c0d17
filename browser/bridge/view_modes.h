// Per-site view modes: how the kit fits a page into the pane and lays it out (1 and 2 fit the
// page, 3 simple view, 4 as laid out), chosen by Java as a default and per domain, kept in
// viewmode.dat. Choosing, applying and storing modes per site come with the view-mode natives;
// what the start-up, the page-ready logic and the shutdown need of them is here.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_base.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { NF_VIEW_MODE_SIMPLE = 3 };

// The mode applied to the window now, and the mode of sites without an entry (2 at load).
extern int32_t gCurrentViewMode;
extern int32_t gDefaultViewMode;
// netfront.ini `viewmodeflush`: 1 saves each change of the list at once, 0 only at shutdown.
extern int32_t gDomainViewModeImmediate;

typedef struct ViewModeDomain {
  TString* domain;  // owned
  int32_t mode;
} ViewModeDomain;
// The per-site entries, oldest first, and whether the list exists.
extern TSpecList gDomainViewModes;
extern int32_t gDomainViewModesInitialized;

// Creates the empty list (start-up). NF_OK or NF_E_NOMEMORY.
int32_t NF_InitViewModes(void);
// Saves the list when changes are not saved at once, then releases it (shutdown).
void NF_FinalizeViewModes(void);

// Applies the mode the URL's site calls for: 1 when the window's mode changed, else 0.
int32_t NF_ApplyViewModeForURL(const char* url, int32_t relayout);
// Reading and writing viewmode.dat: -1 when the file could not be used, else the result of
// closing it.
int32_t NF_LoadViewModes(void);
int32_t NF_SaveViewModes(void);

#ifdef __cplusplus
}  // extern "C"
#endif
