// The small library procedures: state questions and the procedures that have nothing to do.
#include <stdio.h>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/startup.h"

int32_t NF_Quit(void) {
  // Quitting is reported when either the bridge's own flag or the application's flag is set; with
  // no application, only the bridge flag counts.
  return (gNFBridge.quit != 0 || (gNFBridge.app != nullptr && gNFBridge.app->quit != 0)) ? 1 : 0;
}

int32_t NF_State(void) { return gNFBridge.navigating; }

TNetFront* NF_getApp(void) { return gNFBridge.app; }

int32_t NF_SubstituteUnicode(int32_t character, int32_t context, const char** text,
                             int32_t* length) {
  constexpr int32_t kRightSingleQuotationMark = 0x2019;
  // Only U+2019 in page text is replaced, by a one-byte ASCII apostrophe; any other character or
  // context, or a null output pointer, returns 0 and leaves the outputs untouched.
  if (context != TBROWSER_SUBSTITUTE_PAGE_TEXT || character != kRightSingleQuotationMark) return 0;
  if (text == nullptr || length == nullptr) return 0;
  *text = "'";
  *length = 1;
  return 1;
}

// Each of these procedures does nothing and, where it returns a value, returns 0 or null.
int32_t NF_HandleCommandProc(TNetFront*, int32_t, void*) { return 0; }
void NF_NotifyUiGuidanceProc(TBrowserLib*, void*) {}
void NF_WakeUpCallBackProc(TBrowserLib*, void*) {}
int32_t NetFrontWindow_HandleKeyProc(TWindowCompo*, int32_t, int32_t, int32_t) { return 0; }
void NF_NotifyState(TBrowserLib*, void*) {}
void NF_GetFontInfo(int32_t, void*) {}
const char* NF_GetCmdLine(void) { return nullptr; }

void CVMconsolePrintf(const char*, ...) {
  fputs("WARNING: this is a stub for CVMconsolePrintf()\n", stdout);
}
