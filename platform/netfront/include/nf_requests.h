// The kit's requests to the application and the application's replies, beside the two error
// notices of nf_browser.h; and the download helper's view of a content.
//
// The kit raises a request by calling the procedure of its slot in the library's request table
// with the request's record, always nested inside a call the application made into the kit. The
// record belongs to the kit and lives until the reply. The kit holds one request of each kind at
// a time: another of the same kind waits behind it. Whatever raised the request (a script, a
// fetch, a history move, a download) does not go on until the reply of its kind comes, inside
// the procedure or later. A reply when no request of its kind waits returns NF_E_FAILED (-1) and
// changes nothing. A slot without a procedure gets the kit's own answer at once (the same answer
// the replies below call "the default"), and so does a request whose procedure returns non-zero
// without having replied: it could not take the request.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_app.h"
#include "platform/netfront/include/nf_base.h"
#include "platform/netfront/include/nf_net.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t TBrowserWindow;
typedef struct TBrowser TBrowser;
typedef struct THelperApp THelperApp;
typedef struct TBrowserCommand TBrowserCommand;

// Slots of the request table (TBrowserLibCallBacks.procs).
enum {
  TBROWSERLIB_SLOT_REQUEST_CONNECTION = 2,           // ConnectionRequest
  TBROWSERLIB_SLOT_REQUEST_EX_SCHEME = 3,            // ExSchemeRequest
  TBROWSERLIB_SLOT_REQUEST_AUTH = 4,                 // HTTPAuthRequest
  TBROWSERLIB_SLOT_REQUEST_REDIRECT_CONFIRM = 5,     // RedirectConfirmRequest
  TBROWSERLIB_SLOT_REQUEST_COOKIE_CONFIRM = 6,
  TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM = 7,      // HistoryConfirmRequest
  TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM = 8,  // ServerCertConfirmRequest
  TBROWSERLIB_SLOT_REQUEST_CLIENT_CERT_SELECT = 9,
  TBROWSERLIB_SLOT_REQUEST_START_SCRIPT = 10,
  TBROWSERLIB_SLOT_HELPER = 11,                      // HelperRequest
  TBROWSERLIB_SLOT_HELPER_DATA = 12,                 // HelperDataRequest
  TBROWSERLIB_SLOT_HELPER_DONE = 13,                 // HelperDoneRequest
  TBROWSERLIB_SLOT_REQUEST_JS_ALERT = 14,            // JSDialogRequest
  TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM = 15,          // JSDialogRequest
  TBROWSERLIB_SLOT_REQUEST_JS_PROMPT = 16,           // JSDialogRequest
  TBROWSERLIB_SLOT_REQUEST_OPEN_WINDOW = 17,         // WindowRequest
  TBROWSERLIB_SLOT_REQUEST_CLOSE_WINDOW = 18,        // WindowRequest
  TBROWSERLIB_SLOT_REQUEST_DELETE_WINDOW = 19,       // WindowRequest
};

// A connection is about to be opened for the address (the default: it is).
typedef struct ConnectionRequest {
  TBrowserWindow window;
  const char* url;
} ConnectionRequest;

// An address of a scheme the kit hands to the application first: javascript: (written in any
// case, after leading blanks). Reply 1: the application took it, the kit drops it; 0 (the
// default): the kit handles it (runs the script).
typedef struct ExSchemeRequest {
  TBrowserWindow window;
  const char* url;
} ExSchemeRequest;

// A server asks for a log-in (HTTP Basic). The default: no log-in (the server's page shows).
typedef struct HTTPAuthRequest {
  TBrowserWindow window;
  const char* realm;  // UTF-8
  const char* url;
} HTTPAuthRequest;

// A redirect to be confirmed. The default: it is followed.
typedef struct RedirectConfirmRequest {
  TBrowserWindow window;
  const char* from;
  const char* to;
  int32_t status;  // the redirect's HTTP status
  int32_t flag;    // 1 when the redirect leaves the site (another scheme, host or port)
  int32_t mode;    // handed back unchanged with the reply
} RedirectConfirmRequest;

// A move in the window's history. The default: it goes ahead.
typedef struct HistoryConfirmRequest {
  TBrowserWindow window;
  int32_t offset;  // entries from the current one
} HistoryConfirmRequest;

// Verification failures of a server certificate (ServerCertConfirmRequest.failures).
enum {
  TCERT_FAILURE_UNTRUSTED = 0x01,      // its chain does not end in a trusted root
  TCERT_FAILURE_EXPIRED = 0x02,
  TCERT_FAILURE_NOT_YET_VALID = 0x04,
  TCERT_FAILURE_HOST = 0x08,           // made out for another host
  TCERT_FAILURE_OTHER = 0x10,          // anything else the check refused
};
// The server's certificate was not accepted by the kit's check. The default: refused (the
// connection fails).
typedef struct ServerCertConfirmRequest {
  TBrowserWindow window;
  uint32_t failures;  // TCERT_FAILURE_* not accepted before
  TCertList* certs;   // the chain the server offered, its own first; DER entries (0x100)
  const char* url;
} ServerCertConfirmRequest;

// A script dialog (alert, confirm, prompt). The defaults: alert returns, confirm gives false and
// prompt null.
typedef struct JSDialogRequest {
  TBrowserWindow window;
  const char* message;      // UTF-8
  const char* defaultText;  // prompt: the default answer, UTF-8; else null
} JSDialogRequest;

// A window to open (17), to close (18) or to delete (19). Handed to the kit's default procedures.
typedef struct WindowRequest {
  TBrowserWindow window;  // 17: the window whose page asked; 18, 19: the window concerned
  const char* url;        // 17: the address to show (absolute), or empty
  const char* name;       // 17: the name the page gave it, or empty
  TBrowserWindow opened;  // 17: set by the default procedure: the window that shows the address
} WindowRequest;

// Replies. 0, or NF_E_FAILED when no request of the kind waits.
int32_t TBrowserLib_ReplyRequestConnection(TBrowserLib* lib, int32_t allow);
int32_t TBrowserLib_ReplyRequestExScheme(TBrowserLib* lib, int32_t taken);
// Ends the command of an address the application took (after ReplyRequestExScheme(lib, 1)):
// nothing more happens for it. 0, or NF_E_FAILED when there is none.
int32_t TBrowserLib_ReplyToCommandWithStateCheck(TBrowserLib* lib, int32_t state);
// `ok` non-zero: the request is tried again with the user name and password (UTF-8, null as
// empty), which the kit keeps in memory for the realm on that scheme, host and port once the
// server took them. The flags say where they came from (1 the user, 0 the kit's store).
int32_t TBrowserLib_ReplyRequestAuth(TBrowserLib* lib, int32_t ok, const char* user,
                                     const char* password, int32_t userFlag, int32_t passwordFlag);
// The credentials the kit keeps for the realm of the address's scheme, host and port: 1 and three
// new strings (user, password, and an empty extra; the caller deletes them), or 0 and nulls.
int32_t TBrowserLib_MakeHTTPAuthInfo(TBrowserLib* lib, const char* url, const char* realm,
                                     TString** user, TString** password, TString** extra);
int32_t TBrowserLib_ReplyRequestRedirectConfirm(TBrowserLib* lib, int32_t follow, int32_t mode);
int32_t TBrowserLib_ReplyRequestCookieConfirm(TBrowserLib* lib, int32_t accept);
int32_t TBrowserLib_ReplyRequestHistoryBackForwConfirm(TBrowserLib* lib, TBrowserWindow window,
                                                       int32_t go);
// `accept` 1: the connection goes on (and the certificate is taken for its host and port for the
// rest of the session); 0: it fails. `acceptedFailures`: kept for future checks (the kit keeps
// none beyond the certificate itself).
int32_t TBrowserLib_ReplyRequestServerCertConfirm(TBrowserLib* lib, int32_t accept,
                                                  uint32_t acceptedFailures);
int32_t TBrowserLib_ReplyRequestClientCertSelect(TBrowserLib* lib, int32_t index);
int32_t TBrowserLib_ReplyRequestJSAlert(TBrowserLib* lib);
// 1 OK (confirm returns true), 0 cancel.
int32_t TBrowserLib_ReplyRequestJSConfirm(TBrowserLib* lib, int32_t result);
// `result` non-zero: prompt returns `text` (UTF-8; null as empty); 0: prompt returns null.
int32_t TBrowserLib_ReplyRequestJSPrompt(TBrowserLib* lib, int32_t result, const char* text);
int32_t TBrowserLib_ReplyRequestPost(TBrowserLib* lib, int32_t allow);
int32_t TBrowserLib_ReplyRequestSendHTTPRequest(TBrowserLib* lib, int32_t allow);
// Acknowledgements of notifications the kit does not raise; NF_E_FAILED.
int32_t TBrowserLib_ReplyNotifyInputFormatError(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyXMLSAXError(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyPaneState(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyWindowState(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyFrameSetState(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyContentState(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyStreamState(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyChangeBrowsingMode(TBrowserLib* lib, void* request);

// The kit's own handling of window requests. Open: the kit has one window on its screen, so the
// address opens in the window whose page asked (`opened` is that window). Close and delete: the
// window's loads stop and its page stays until the application deletes the window. 0, or
// NF_E_FAILED when the request is not the one the kit raised.
int32_t TBrowserLib_DefaultRequestOpenWindow(TBrowserLib* lib, void* request);
int32_t TBrowserLib_DefaultRequestCloseWindow(TBrowserLib* lib, void* request);
int32_t TBrowserLib_DefaultRequestDeleteWindow(TBrowserLib* lib, void* request);

// ---------------------------------------------------------------- the download helper
// A content's description.
typedef struct TContentSpec {
  const char* url;      // NUL-terminated
  const char* mimeType; // as the response declared it, lower case; empty when none
  int64_t length;       // the whole content's length in bytes, -1 while unknown
  int32_t doNotCache;   // 1: the content is not kept in the HTTP cache
} TContentSpec;

// A content the browser does not show was received: the helper is offered it. Reply with
// TBrowserLib_ReplyHelper.
typedef struct HelperRequest {
  const char* header;  // the response's header lines (CR LF separated), or null
  const char* url;
  int32_t key;                // the content offered (THelperApp_StreamContent)
  TBrowserCommand* command;   // the helper command: the library's current command meanwhile
} HelperRequest;
// A piece of an accepted download. Reply with TBrowserLib_ReplyHelperData; the next piece comes
// only after it.
typedef struct HelperDataRequest {
  int32_t id;
  int32_t length;
  const uint8_t* data;
} HelperDataRequest;
// The end of a download; `success` 1 when it came whole, 0 when it failed or was aborted. An
// offer the application was asked about and the kit dropped before its answer (a navigation
// replaced it) ends the same way, with id THELPER_OFFER_ID and success 0. Reply with
// TBrowserLib_ReplyHelperDone.
typedef struct HelperDoneRequest {
  int32_t id;
  int32_t success;
} HelperDoneRequest;
typedef struct DownloadInfo {
  int32_t key;       // the download's content (THelperApp_StreamContent)
  int64_t received;  // bytes received so far
} DownloadInfo;

// The one download id the kit gives, and the id of an offer not accepted.
enum { THELPER_DOWNLOAD_ID = 1, THELPER_OFFER_ID = 0 };

// 1: the offered content becomes download THELPER_DOWNLOAD_ID, its pieces follow; -1 (any other
// value): declined, the content is dropped. 0, or non-zero when no offer waits or a download is
// already open (the offer is then dropped).
int32_t TBrowserLib_ReplyHelper(TBrowserLib* lib, int32_t accept);
// The piece was consumed (the whole piece counts, whatever `length` says; the next piece follows).
// 0, or non-zero when no piece of `id` waits.
int32_t TBrowserLib_ReplyHelperData(TBrowserLib* lib, int32_t id, int32_t length);
int32_t TBrowserLib_ReplyHelperDone(TBrowserLib* lib, int32_t id);
// Stops the download: its end (success 0) follows. 0, or NF_E_FAILED for an unknown id.
int32_t TBrowserLib_AbortHelper(TBrowserLib* lib, int32_t id);
// The download of `id`, or null. Kit-owned, valid until the download's end was acknowledged.
DownloadInfo* TBrowserLib_FindDownloadInfo(TBrowserLib* lib, int32_t id);
// The content of a download's key, or null. `helperApp` is the browser's helperApp.
TContent* THelperApp_StreamContent(THelperApp* helperApp, int32_t key);
// A file name for the content: the last segment of its address's path, %-decoded, without "/",
// "\" and control characters, and made fit for a file on the device (nfkit::SafeFileName: format
// characters replaced, no leading dot); "download" when that leaves nothing. NF_OK and a new
// string (the caller deletes it), or non-zero and null.
int32_t TContentSpec_SuffixMIMETypeOrMakeFileNameX(TContentSpec* spec, TString** name,
                                                   int32_t reserved, int32_t mode);
void TContentSpec_DoNotCache(TContentSpec* spec);

// What the kit decides a content's type from.
typedef struct TContentDeterminer {
  TContent* content;
  int32_t declaredType;  // MIME id from the response header, else from the address's suffix
  int32_t guessedType;   // MIME id from the first bytes; 0 when they tell nothing
  int32_t adoptedType;   // the decision
} TContentDeterminer;
// The kit's own decision: the guessed type when there is one, else the declared one; written to
// `adoptedType` and returned. The browser's adoptMIMETypeProc starts as this; the kit calls the
// slot with `final` 1 for a navigation's response it does not show (guessedType 0: the kit
// guesses nothing from the bytes).
int32_t TContentDeterminer_Default_AdoptMIMEType(TContentDeterminer* determiner, int32_t value,
                                                 int32_t final);

#ifdef __cplusplus
}  // extern "C"
#endif
