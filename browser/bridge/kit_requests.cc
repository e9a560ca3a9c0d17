// The procedures of the kit's request table that are not about errors or downloads.
//
// Most requests are answered here at once (a connection may be opened, a redirect followed, a
// cookie kept, ...). Script dialogs, log-ins the kit holds no credentials for, and server
// certificates that failed the kit's check become events for Java; the kit keeps them pending
// until Java answers through a respond native.
#include "browser/bridge/kit_requests.h"

#include <new>
#include <string>
#include <string_view>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/downloads.h"
#include "browser/bridge/error_notices.h"
#include "browser/bridge/event_queue.h"
#include "browser/bridge/pem.h"
#include "platform/netfront/include/app/nf_requests.h"
#include "platform/netfront/include/port/nf_config.h"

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
// The enum must end exactly at the kit's callback count, and two indices are pinned to the kit's
// own slot constants, so a reordered or missing entry fails to compile rather than installing
// procedures in the wrong slots.
static_assert(kNotifyChangeBrowsingMode + 1 == TBROWSERLIB_CALLBACK_COUNT);
static_assert(int{kRequestServerCertConfirm} == int{TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM});
static_assert(int{kRequestJSPrompt} == int{TBROWSERLIB_SLOT_REQUEST_JS_PROMPT});

// The dialog of a script: its event carries the message alone (a prompt's offered answer stays
// in the kit).
int32_t PostScriptDialog(int32_t event, void* request) {
  // A null request still posts the event, with a null message, so Java's dialog opens anyway.
  const auto* dialog = static_cast<const JSDialogRequest*>(request);
  NF_PostEvent(event, 0, 0, dialog != nullptr ? dialog->message : nullptr);
  // NF_OK only accepts the request; the user's answer goes back later through the matching respond
  // native (NF_RespondDlgMessage, NF_RespondDlgConfirm or NF_RespondDlgPrompt).
  return NF_OK;
}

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
  // The start-script slot keeps the kit's default procedure; the bridge adds nothing of its own
  // there.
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

// ---------------------------------------------------------------- answered at once
int32_t NF_RequestConnection(TBrowserLib* lib, void*) {
  // Every connection is allowed at once with 1; nothing reaches Java.
  return TBrowserLib_ReplyRequestConnection(lib, 1);
}

int32_t NF_RequestRedirectConfirm(TBrowserLib* lib, void* request) {
  const auto* redirect = static_cast<const RedirectConfirmRequest*>(request);
  // Redirects are confirmed at once, passing the request's own mode back; a null request is
  // answered with mode 0.
  return TBrowserLib_ReplyRequestRedirectConfirm(lib, 1, redirect != nullptr ? redirect->mode : 0);
}

int32_t NF_RequestCookieConfirmProc(TBrowserLib* lib, void*) {
  // Cookies are accepted at once without asking Java.
  return TBrowserLib_ReplyRequestCookieConfirm(lib, 1);
}

int32_t NF_RequestHistoryBackForwConfirm(TBrowserLib* lib, void* request) {
  const auto* move = static_cast<const HistoryConfirmRequest*>(request);
  // Back and forward moves are confirmed for the request's window, or window 0 for a null request.
  return TBrowserLib_ReplyRequestHistoryBackForwConfirm(lib, move != nullptr ? move->window : 0,
                                                        1);
}

int32_t NF_RequestClientCertSelect(TBrowserLib* lib, void*) {
  // Client certificate selection is answered at once with -1; Java is never offered a choice.
  return TBrowserLib_ReplyRequestClientCertSelect(lib, -1);
}

// Form posts are allowed at once.
int32_t NF_RequestPostProc(TBrowserLib* lib, void*) { return TBrowserLib_ReplyRequestPost(lib, 1); }

int32_t NF_RequestSendHTTPRequest(TBrowserLib* lib, void*) {
  return TBrowserLib_ReplyRequestSendHTTPRequest(lib, 1);
}

// These notifications go straight back to the kit's reply of their kind with the request
// unchanged; none of them reaches Java.
int32_t NF_NotifyInputFormatError(TBrowserLib* lib, void* request) {
  return TBrowserLib_ReplyNotifyInputFormatError(lib, request);
}
int32_t NF_NotifyXMLSAXError(TBrowserLib* lib, void* request) {
  return TBrowserLib_ReplyNotifyXMLSAXError(lib, request);
}
int32_t NF_NotifyPaneState(TBrowserLib* lib, void* request) {
  return TBrowserLib_ReplyNotifyPaneState(lib, request);
}
int32_t NF_NotifyWindowState(TBrowserLib* lib, void* request) {
  return TBrowserLib_ReplyNotifyWindowState(lib, request);
}
int32_t NF_NotifyFrameSetState(TBrowserLib* lib, void* request) {
  return TBrowserLib_ReplyNotifyFrameSetState(lib, request);
}
int32_t NF_NotifyContentState(TBrowserLib* lib, void* request) {
  return TBrowserLib_ReplyNotifyContentState(lib, request);
}
int32_t NF_NotifyStreamState(TBrowserLib* lib, void* request) {
  return TBrowserLib_ReplyNotifyStreamState(lib, request);
}
int32_t NF_NotifyChangeBrowsingMode(TBrowserLib* lib, void* request) {
  return TBrowserLib_ReplyNotifyChangeBrowsingMode(lib, request);
}

// ---------------------------------------------------------------- windows
int32_t NF_RequestOpenWindow(TBrowserLib* lib, void* request) {
  // The kit's default opens the window first; the event is queued afterwards whatever the result,
  // and carries no data, so Java learns only that a window was opened.
  const int32_t result = TBrowserLib_DefaultRequestOpenWindow(lib, request);
  NF_PostEvent(NF_EVENT_WINDOW_OPENED, 0, 0, nullptr);
  return result;
}
int32_t NF_RequestCloseWindow(TBrowserLib* lib, void* request) {
  // Closing and deleting windows are left wholly to the kit's default procedures.
  return TBrowserLib_DefaultRequestCloseWindow(lib, request);
}
int32_t NF_RequestDeleteWindow(TBrowserLib* lib, void* request) {
  return TBrowserLib_DefaultRequestDeleteWindow(lib, request);
}

// ---------------------------------------------------------------- javascript: addresses
bool nfbridge::IsJavaScriptAddress(std::string_view address) {
  constexpr std::string_view kScheme = "javascript:";
  size_t at = 0;
  // Browsers skip control characters and spaces before an address.
  while (at < address.size() && static_cast<unsigned char>(address[at]) <= 0x20) ++at;
  // The subtraction cannot wrap because `at` never passes the size; an all-blank or too short
  // remainder returns false before any character past the end is read.
  if (address.size() - at < kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i) {
    char c = address[at + i];
    // Only ASCII letters are folded, so "  JavaScript:void(0)" skips two spaces and matches, while
    // "java script:" fails at its fifth character.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kScheme[i]) return false;
  }
  return true;
}

int32_t NF_RequestExSchemeRequest(TBrowserLib* lib, void* request) {
  const auto* address = static_cast<const ExSchemeRequest*>(request);
  // The setting "javascripturls" defaults to 0, so unless it is set non-zero a javascript: address
  // is taken and dropped; with it set, or for another scheme or a null address, the reply is 0 and
  // the kit is left to handle it.
  if (NF_IniInt("javascripturls", 0) == 0 && address != nullptr && address->url != nullptr &&
      nfbridge::IsJavaScriptAddress(address->url)) {
    // Taken, so that the kit drops it: scripts of addresses are off.
    const int32_t result = TBrowserLib_ReplyRequestExScheme(lib, 1);
    // The command that raised the request is answered too, through the kit's state-checking reply;
    // its result is not returned.
    TBrowserLib_ReplyToCommandWithStateCheck(lib, 2);
    return result;
  }
  return TBrowserLib_ReplyRequestExScheme(lib, 0);
}

// ---------------------------------------------------------------- dialogs for Java
int32_t NF_RequestJSAlert(TBrowserLib*, void* request) {
  return PostScriptDialog(NF_EVENT_JS_ALERT, request);
}
int32_t NF_RequestJSConfirm(TBrowserLib*, void* request) {
  return PostScriptDialog(NF_EVENT_JS_CONFIRM, request);
}
int32_t NF_RequestJSPrompt(TBrowserLib*, void* request) {
  return PostScriptDialog(NF_EVENT_JS_PROMPT, request);
}

int32_t NF_RequestAuth(TBrowserLib* lib, void* request) {
  const auto* login = static_cast<const HTTPAuthRequest*>(request);
  // A null request fails without posting an event, so Java is never asked.
  if (login == nullptr) return NF_E_FAILED;
  TString* user = nullptr;
  TString* password = nullptr;
  TString* extra = nullptr;
  // A zero result means the kit holds no kept credentials for this address and realm; Java is then
  // asked with the realm, and the request stays pending until NF_RespondDlgHTTPAuth answers it.
  if (TBrowserLib_MakeHTTPAuthInfo(lib, login->url, login->realm, &user, &password, &extra) == 0) {
    NF_PostEvent(NF_EVENT_HTTP_AUTH, 0, 0, login->realm);
    return NF_OK;
  }
  // Kept credentials go back at once; they are the kit's, and never logged.
  const char* user_text = user != nullptr ? String_Lock(user) : nullptr;
  const char* password_text = password != nullptr ? String_Lock(password) : nullptr;
  const int32_t result = TBrowserLib_ReplyRequestAuth(lib, 1, user_text, password_text, 0, 0);
  if (user != nullptr) String_Unlock(user);
  if (password != nullptr) String_Unlock(password);
  String_Delete(user);
  String_Delete(password);
  // The extra value is never used but is still deleted with the other two strings.
  String_Delete(extra);
  return result;
}

int32_t NF_RequestServerCertConfirm(TBrowserLib* lib, void* request) {
  const auto* check = static_cast<const ServerCertConfirmRequest*>(request);
  if (check == nullptr) return NF_E_FAILED;
  // With "servercertconfirm" set to 0, the kit is answered at once with 0, 0 and Java is not
  // asked; the default of 1 asks Java.
  if (NF_IniInt("servercertconfirm", 1) == 0) {
    return TBrowserLib_ReplyRequestServerCertConfirm(lib, 0, 0);
  }
  const int32_t failures = static_cast<int32_t>(check->failures);
  // A null list counts as zero entries, so the event then carries an empty text.
  const int32_t entries = check->certs != nullptr ? TCertList_Length(check->certs) : 0;
  std::string pem;
  bool text_made = true;
  try {
    for (int32_t i = 0; i < entries; ++i) {
      const TCertEntry* entry = TCertList_Entry(check->certs, i);
      // Only DER entries with data and a positive length become PEM text, yet every entry is
      // counted, so three entries with one not in DER post a count of 3 with two PEM blocks.
      if (entry == nullptr || (entry->flags & TCERT_ENTRY_DER) == 0 || entry->data == nullptr ||
          entry->length <= 0) {
        continue;
      }
      nfbridge::AppendPemCertificate(pem, entry->data, static_cast<size_t>(entry->length));
    }
  } catch (const std::bad_alloc&) {
    text_made = false;  // Java is still asked, without the certificates
  }
  // The kit's failure flags and the entry count go out as the event's two numbers with the PEM
  // text as data; the request stays pending until NF_RespondDlgServerCertConfirm.
  NF_PostEvent(NF_EVENT_SERVER_CERT, failures, entries, text_made ? pem.c_str() : nullptr);
  return NF_OK;
}

// ---------------------------------------------------------------- the pane title
void NF_OnPaneTitle(TBrowserPane* pane, const char* title, int32_t charset) {
  // A null title changes nothing and queues no event.
  if (title == nullptr) return;
  TPaneCompo_SetTitle(pane, title, charset);
  // The event carries 1 and no text, so Java learns that the title changed but not what it is.
  NF_PostEvent(NF_EVENT_PANE_TITLE, 1, 0, nullptr);
}
