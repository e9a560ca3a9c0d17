// Navigation of the browser's one window: opening an address, reloading, stopping, the history,
// the current address and title, the loading progress, and the hooks on the kit's navigation
// (every set-location command of the active window passes the bridge first; meta refreshes are
// registered through it).
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_base.h"
#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// What NF_SetLocation opens when it is given no address.
#define NF_START_PAGE "about:blank"

// Opens `address` (null: the start page) in the active window: the kit's result, 0 when the
// navigation started or is held for Java, negative when the kit took none. Without a browser
// nothing is started: NF_E_FAILED.
int32_t NF_SetLocation(const char* address);
// Loads the page shown again: 1 started, 0 without a browser or a page.
int32_t NF_Reload(void);
// Stops what the window loads; the page shown stays. The kit's result; 0 without a browser.
int32_t NF_Abort(void);
// The active window's address (the caller drops its use with TFixedString_Use(s, -1)), or its
// title (the caller deletes it); null when there is none.
TFixedString* NF_GetCurrentURL(void);
TString* NF_GetCurrentTitle(void);

// The history entry at `offset` from the page shown (-1 back, 1 forward, 0 the page shown): its
// address (caller drops the use), its title (caller deletes; null when it has none), or its title
// or else its address. Null when there is no entry.
TFixedString* NF_GetHistoryURL(int32_t offset);
TString* NF_GetHistoryTitle(int32_t offset);
TString* NF_GetHistory(int32_t offset);
// Remembers the scroll position kept in the entry at `offset`, for the end of the load that
// follows; an entry without one leaves the remembered position as it was.
void NF_RememberHistoryScroll(int32_t offset);
// Moves through the history: 1 when the kit started the move, else 0.
int32_t NF_HistoryNavigate(int32_t offset);
// Forgets the history but the page shown. The kit's result; NF_E_FAILED without a browser.
int32_t NF_ClearHistory(void);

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
// The browser's client-pull registration, for a meta refresh of the page being built: the address
// as the page wrote it, resolved against the page; 1 registered, 0 no memory.
int32_t TPageMaker_RegisterClientPull(TPageMaker* maker, const char* address, int32_t length,
                                      int32_t delay);

#ifdef __cplusplus
}  // extern "C"
#endif
