// Java's answers to the requests that became events: script dialogs, log-ins and server
// certificates. The kit checks that a request of the answer's kind is pending.
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/kit_requests.h"
#include "platform/netfront/include/app/nf_requests.h"

int32_t NF_RespondDlgMessage(void) {
  TBrowserLib* lib = gNFBridge.lib;
  return lib != nullptr ? TBrowserLib_ReplyRequestJSAlert(lib) : 0;
}

int32_t NF_RespondDlgConfirm(int32_t result) {
  TBrowserLib* lib = gNFBridge.lib;
  return lib != nullptr ? TBrowserLib_ReplyRequestJSConfirm(lib, result) : 0;
}

int32_t NF_RespondDlgPrompt(const char* text, int32_t result) {
  TBrowserLib* lib = gNFBridge.lib;
  return lib != nullptr ? TBrowserLib_ReplyRequestJSPrompt(lib, result, text) : 0;
}

int32_t NF_RespondDlgHTTPAuth(const char* user, const char* password, int32_t ok) {
  TBrowserLib* lib = gNFBridge.lib;
  return lib != nullptr ? TBrowserLib_ReplyRequestAuth(lib, ok, user, password, 1, 1) : 0;
}

int32_t NF_RespondDlgServerCertConfirm(int32_t accept) {
  TBrowserLib* lib = gNFBridge.lib;
  return lib != nullptr ? TBrowserLib_ReplyRequestServerCertConfirm(lib, accept, 0) : 0;
}
