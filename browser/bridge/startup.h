// Starting and stopping the browser, and the small procedures the kit is given at start-up that do
// nothing or almost nothing.
//
// NF_Initialize builds the whole browser in one call: it reads netfront.ini, gives the kit its
// heap, starts the kit, creates the library and its window, installs every procedure and hook
// through which the kit calls the bridge, applies the preferences of the configuration, prepares
// the event queue for Java and sets the bounds to the whole frame buffer. A start-up that fails
// at any step releases everything it built, so that the browser is then simply not running.
// NF_Finalize undoes a start-up, saving the cookies first.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_app.h"
#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// Results of NF_Initialize.
enum {
  NF_INIT_OK = 0,
  NF_INIT_NO_WINDOW = -1,   // the browser window was not set up, or a browser already runs
  NF_INIT_NO_MEMORY = -6,
  NF_INIT_KIT_REFUSED = -12,
};

// The kit's heap in bytes (netfront.ini `heaplimit`, 0x800000 at load).
extern int32_t gHeapLimit;
// `opt_logtcpread`, kept for the configuration's sake; nothing reads it.
extern int32_t gOptLogTCPRead;

int32_t NF_Initialize(void);
// Shuts the browser down and releases everything that exists; harmless when nothing runs. 0.
int32_t NF_Finalize(void);

// 1 when shutdown has begun or the kit asks to quit, else 0.
int32_t NF_Quit(void);
// 1 while a navigation set by NF_SetLocation is under way.
int32_t NF_State(void);
// The kit's application record, or null while no browser runs.
TNetFront* NF_getApp(void);

// The kit asks for a stand-in of a character: a right single quotation mark in page text is shown
// as an apostrophe. 1 with the outs set, else 0 with the outs untouched.
int32_t NF_SubstituteUnicode(int32_t character, int32_t context, const char** text,
                             int32_t* length);

// Procedures the kit is given that have nothing to do on this device.
int32_t NF_HandleCommandProc(TNetFront* app, int32_t command, void* data);
void NF_NotifyUiGuidanceProc(TBrowserLib* lib, void* data);
void NF_WakeUpCallBackProc(TBrowserLib* lib, void* data);
int32_t NetFrontWindow_HandleKeyProc(TWindowCompo* compo, int32_t code, int32_t character,
                                     int32_t modifiers);
// Exported for outside callers; nothing in the library calls them.
void NF_NotifyState(TBrowserLib* lib, void* data);
void NF_GetFontInfo(int32_t font, void* info);
// No command line: 0.
const char* NF_GetCmdLine(void);
void CVMconsolePrintf(const char* format, ...);

#ifdef __cplusplus
}  // extern "C"
#endif
