// Per-site view modes: how the kit fits a page into the pane and lays it out (1 fit with table
// layout, 2 fit, 3 simple view, 4 as laid out), chosen by Java as a default and per domain
// (a domain's mode applies to every host that holds the domain's text; the entry added last
// wins), kept in viewmode.dat in the persistent-file directory.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_base.h"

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

// Sets the default mode (domain null, empty or one blank) or one domain's mode (0 removes the
// domain's entry); re-applies the mode for the page shown and saves the list when changes are
// saved at once. Returns the domain's previous mode when it had one, else the default mode as it
// was. A domain holding a control character is refused: the default mode, nothing changes.
int32_t NF_SetViewMode(int32_t mode, const char* domain);
// The mode of the entry whose domain equals `domain` exactly, else the default mode.
int32_t NF_GetViewMode(const char* domain);
// A new string (the caller deletes it) with the domain of the entry at `index`, oldest first
// (a negative index counts from the newest, -1 the newest); null when there is none.
TString* NF_EnumViewModeDomain(int32_t index);
// Applies `mode` (1 to 4) to the window, and makes it the default when `makeDefault` is set;
// `relayout` lays the page out again. 1 when the window's mode changed, else 0. The bounds are
// set again in every case.
int32_t NF_ApplyViewMode(int32_t mode, int32_t makeDefault, int32_t relayout);
// Applies the mode the URL's site calls for: 1 when the window's mode changed, else 0.
int32_t NF_ApplyViewModeForURL(const char* url, int32_t relayout);
// Reading and writing viewmode.dat. Saving writes a new file beside it and puts it in place
// only once every byte is written and closed, so a failure leaves the old file whole. Reading
// replaces the list only when the whole file was read. 0, or -1 when the file could not be
// used (no persistent directory, not there, not readable or writable).
int32_t NF_LoadViewModes(void);
int32_t NF_SaveViewModes(void);

#ifdef __cplusplus
}  // extern "C"
#endif
