// The kit's requests and notifications: the procedures of its request table, which the kit calls
// to ask the application for a decision or to tell it something, and the pane-title hook.
//
// Every request is answered with the kit's reply function of its kind, at once or later from one
// of Java's respond natives below; the kit keeps the command that raised it waiting until then.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// Fills the table as the kit expects it (slot 10 keeps the kit's own start-script procedure).
void NF_FillRequestTable(TBrowserLibCallBacks* table);

int32_t NF_RequestConnection(TBrowserLib* lib, void* request);
int32_t NF_RequestExSchemeRequest(TBrowserLib* lib, void* request);
int32_t NF_RequestAuth(TBrowserLib* lib, void* request);
int32_t NF_RequestRedirectConfirm(TBrowserLib* lib, void* request);
int32_t NF_RequestCookieConfirmProc(TBrowserLib* lib, void* request);
int32_t NF_RequestHistoryBackForwConfirm(TBrowserLib* lib, void* request);
int32_t NF_RequestServerCertConfirm(TBrowserLib* lib, void* request);
int32_t NF_RequestClientCertSelect(TBrowserLib* lib, void* request);
int32_t NF_RequestJSAlert(TBrowserLib* lib, void* request);
int32_t NF_RequestJSConfirm(TBrowserLib* lib, void* request);
int32_t NF_RequestJSPrompt(TBrowserLib* lib, void* request);
int32_t NF_RequestOpenWindow(TBrowserLib* lib, void* request);
int32_t NF_RequestCloseWindow(TBrowserLib* lib, void* request);
int32_t NF_RequestDeleteWindow(TBrowserLib* lib, void* request);
int32_t NF_NotifyInputFormatError(TBrowserLib* lib, void* request);
int32_t NF_NotifyXMLSAXError(TBrowserLib* lib, void* request);
int32_t NF_RequestPostProc(TBrowserLib* lib, void* request);
int32_t NF_NotifyPaneState(TBrowserLib* lib, void* request);
int32_t NF_NotifyWindowState(TBrowserLib* lib, void* request);
int32_t NF_NotifyFrameSetState(TBrowserLib* lib, void* request);
int32_t NF_RequestSendHTTPRequest(TBrowserLib* lib, void* request);
int32_t NF_NotifyContentState(TBrowserLib* lib, void* request);
int32_t NF_NotifyStreamState(TBrowserLib* lib, void* request);
int32_t NF_NotifyChangeBrowsingMode(TBrowserLib* lib, void* request);

// The application record's pane-title hook: a pane got its title. Queues event 23.
void NF_OnPaneTitle(TBrowserPane* pane, const char* title, int32_t charset);

// Java's answers to the dialogs. Each returns what the kit's reply returned (-1 when no request
// of its kind was pending: nothing changes), or 0 without a browser. Texts are UTF-8 and may be
// null.
int32_t NF_RespondDlgMessage(void);
int32_t NF_RespondDlgConfirm(int32_t result);
int32_t NF_RespondDlgPrompt(const char* text, int32_t result);
int32_t NF_RespondDlgHTTPAuth(const char* user, const char* password, int32_t ok);
int32_t NF_RespondDlgServerCertConfirm(int32_t accept);

#ifdef __cplusplus
}  // extern "C"

#include <string_view>

namespace nfbridge {

// True when `address` is of the javascript: scheme, in any case and after leading blanks.
bool IsJavaScriptAddress(std::string_view address);

}  // namespace nfbridge
#endif
