// Navigation of the browser's one window: opening an address, the current address and title, the
// loading progress, and the hooks on the kit's navigation (every set-location command of the
// active window passes the bridge first; meta refreshes are registered through it).
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_base.h"
#include "platform/netfront/include/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// What NF_SetLocation opens when it is given no address.
#define NF_START_PAGE "about:blank"

// Opens `address` (null: the start page) in the active window; the kit's result (0 when started
// or held, negative on failure; NF_E_FAILED while no browser runs).
int32_t NF_SetLocation(const char* address);
// The active window's address (the caller drops its use with TFixedString_Use(s, -1)), or its
// title (the caller deletes it); null when there is none.
TFixedString* NF_GetCurrentURL(void);
TString* NF_GetCurrentTitle(void);

// The loading progress of the active window's contents not yet done: contents of known length,
// their bytes received and in all, contents of unknown length and their bytes received, each
// written by the kit by name. All five are 0 without a browser.
void NF_GetPageLoadingInfo(int32_t* knownContents, int32_t* knownReceived, int32_t* knownTotal,
                           int32_t* unknownContents, int32_t* unknownReceived);

// Hook on command 0, set location: 2 lets the kit go on; 3 holds the command until Java answers
// (netfront.ini `urlintercept` 1), after queueing event 21 with the address.
int32_t NF_OnSetLocationCommand(TBrowserLib* lib, TBrowserCommand* command);
// Java's answer to a held set-location: 0 drops it (the page stays), otherwise it goes on.
void NF_RespondSetLocation(int32_t ok);
// The kit's client-pull registration, for a meta refresh of the page being built: 1 registered,
// 0 no memory.
int32_t TPageMaker_RegisterClientPull(TPageMaker* maker, const char* address, int32_t length,
                                      int32_t delay);

#ifdef __cplusplus
}  // extern "C"
#endif
