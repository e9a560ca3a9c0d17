// The procedures of the kit's request table that are not about errors or downloads.
//
// A request is answered with the kit's reply function of its kind (a connection may be opened, a
// redirect followed, a dialog answered by Java, ...). Those reply functions come with the dialog
// and navigation natives; until then the kit raises none of these requests, and should it raise
// one, the procedure answers NF_E_FAILED: not taken.
#include "browser/bridge/kit_requests.h"

#include "browser/bridge/downloads.h"
#include "browser/bridge/error_notices.h"
#include "browser/bridge/event_queue.h"

namespace {

enum Slot {
  kNotifyError = 0,
  kNotifyContentError,
  kRequestConnection,
  kRequestExScheme,
  kRequestAuth,
  kRequestRedirectConfirm,
  kRequestCookieConfirm,
  kRequestHistoryBackForwConfirm,
  kRequestServerCertConfirm,
  kRequestClientCertSelect,
  kRequestStartScript,
  kHelper,
  kHelperData,
  kHelperDone,
  kRequestJSAlert,
  kRequestJSConfirm,
  kRequestJSPrompt,
  kRequestOpenWindow,
  kRequestCloseWindow,
  kRequestDeleteWindow,
  kNotifyInputFormatError,
  kNotifyXMLSAXError,
  kRequestPost,
  kNotifyPaneState,
  kNotifyWindowState,
  kNotifyFrameSetState,
  kRequestSendHTTPRequest,
  kNotifyContentState,
  kNotifyStreamState,
  kNotifyChangeBrowsingMode,
};
static_assert(kNotifyChangeBrowsingMode + 1 == TBROWSERLIB_CALLBACK_COUNT);

}  // namespace

void NF_FillRequestTable(TBrowserLibCallBacks* table) {
  *table = TBrowserLibCallBacks{};
  TBrowserLibRequestProc* slot = table->procs;
  slot[kNotifyError] = NF_NotifyError;
  slot[kNotifyContentError] = NF_NotifyContentError;
  slot[kRequestConnection] = NF_RequestConnection;
  slot[kRequestExScheme] = NF_RequestExSchemeRequest;
  slot[kRequestAuth] = NF_RequestAuth;
  slot[kRequestRedirectConfirm] = NF_RequestRedirectConfirm;
  slot[kRequestCookieConfirm] = NF_RequestCookieConfirmProc;
  slot[kRequestHistoryBackForwConfirm] = NF_RequestHistoryBackForwConfirm;
  slot[kRequestServerCertConfirm] = NF_RequestServerCertConfirm;
  slot[kRequestClientCertSelect] = NF_RequestClientCertSelect;
  slot[kRequestStartScript] = TBrowserLib_DefaultRequestStartScript;
  slot[kHelper] = NF_Helper;
  slot[kHelperData] = NF_HelperData;
  slot[kHelperDone] = NF_HelperDone;
  slot[kRequestJSAlert] = NF_RequestJSAlert;
  slot[kRequestJSConfirm] = NF_RequestJSConfirm;
  slot[kRequestJSPrompt] = NF_RequestJSPrompt;
  slot[kRequestOpenWindow] = NF_RequestOpenWindow;
  slot[kRequestCloseWindow] = NF_RequestCloseWindow;
  slot[kRequestDeleteWindow] = NF_RequestDeleteWindow;
  slot[kNotifyInputFormatError] = NF_NotifyInputFormatError;
  slot[kNotifyXMLSAXError] = NF_NotifyXMLSAXError;
  slot[kRequestPost] = NF_RequestPostProc;
  slot[kNotifyPaneState] = NF_NotifyPaneState;
  slot[kNotifyWindowState] = NF_NotifyWindowState;
  slot[kNotifyFrameSetState] = NF_NotifyFrameSetState;
  slot[kRequestSendHTTPRequest] = NF_RequestSendHTTPRequest;
  slot[kNotifyContentState] = NF_NotifyContentState;
  slot[kNotifyStreamState] = NF_NotifyStreamState;
  slot[kNotifyChangeBrowsingMode] = NF_NotifyChangeBrowsingMode;
}

int32_t NF_RequestConnection(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestExSchemeRequest(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestAuth(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestRedirectConfirm(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestCookieConfirmProc(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestHistoryBackForwConfirm(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestServerCertConfirm(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestClientCertSelect(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestJSAlert(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestJSConfirm(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestJSPrompt(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestOpenWindow(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestCloseWindow(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestDeleteWindow(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_NotifyInputFormatError(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_NotifyXMLSAXError(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestPostProc(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_NotifyPaneState(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_NotifyWindowState(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_NotifyFrameSetState(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_RequestSendHTTPRequest(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_NotifyContentState(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_NotifyStreamState(TBrowserLib*, void*) { return NF_E_FAILED; }
int32_t NF_NotifyChangeBrowsingMode(TBrowserLib*, void*) { return NF_E_FAILED; }

void NF_OnPaneTitle(TBrowserPane* pane, const char* title, int32_t charset) {
  if (title == nullptr) return;
  TPaneCompo_SetTitle(pane, title, charset);
  NF_PostEvent(NF_EVENT_PANE_TITLE, 1, 0, nullptr);
}
