// When a page is ready. A loaded page is handed to the e-ink screen once: after the kit finished
// it and went quiet (or stayed busy too long) the pump repaints and queues the page-ready events.
// In simple view a long page may be declared ready earlier, as soon as everything on its first
// screen is decoded. The kit's loading notifications and two command hooks arm this logic.
//
//   loading      loading kind becomes 1 (gReadySent cleared)       until it becomes 0
//   armed        navigation finished with the view mode unchanged, or loading ended after a
//                move of the view or an early ready                 until the pump sends page-ready
//   ready        NF_SendPageReady (focus.h)                          until the next loading start
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// 1 once page-ready was queued for the page on screen.
extern int32_t gReadySent;
// netfront.ini `opt_earlyready`: simple view may declare a long page ready early.
extern int32_t gOptEarlyReady;

// The library's notify-state-change procedure: loading, navigation and security changes.
int32_t NF_NotifyStateChange(TBrowserLib* lib, const TBrowserStateNotice* notice);
// Hook on command 25, the pane-state notification: 1 new content is to be painted, 0 settled. 2.
int32_t NF_OnPaneStateCommand(TBrowserLib* lib, TBrowserCommand* command);
// Hook on command 18, repaint. 2.
int32_t NF_OnRepaintCommand(TBrowserLib* lib, TBrowserCommand* command);

// The flag that the screen changed and Java has not been told. Set: 1 when it changed, else 0.
int32_t NF_SetScreenUpdateNeeded(TBrowserLib* lib, TBrowserWindow window, int32_t value);
int32_t NF_GetScreenUpdateNeeded(TBrowserLib* lib, TBrowserWindow window);

#ifdef __cplusplus
}  // extern "C"

namespace nfbridge {

// Busy pump passes allowed after the ready was armed (netfront.ini `pagereadyidlelimit`).
extern int32_t gIdleLimit;

// Arms the page-ready: it is sent at the next idle pump pass or after gIdleLimit busy ones, with a
// repaint first when `repaint` is set.
void ArmPageReady(bool repaint);
// Sends the armed page-ready now: a repaint first when one is due (or `forceRepaint`), then the
// events.
void SendArmedPageReady(bool forceRepaint);
// In simple view: queues page-ready when everything on the first screen of a long page is there.
void CheckEarlyPageReady();

}  // namespace nfbridge
#endif
