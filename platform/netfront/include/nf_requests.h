// The kit's requests to its application (slots 2 to 29 of the request table) and their replies.
//
// The kit raises a request by calling the procedure of its slot with a record of the kind below;
// the record is the kit's and lives until the request's reply. The kit holds at most one pending
// request of each kind, and the command that raised it goes on only after its reply, which the
// application may give inside the procedure or later (a dialog waits for the user). Every reply
// answers the pending request of its kind: 0, or -1 (nothing changes) when no request of that
// kind is pending.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct THelperApp THelperApp;
typedef struct TContentDeterminer TContentDeterminer;

// Slots of the request table, beyond the two notices of nf_browser.h.
enum {
  TBROWSERLIB_SLOT_REQUEST_CONNECTION = 2,
  TBROWSERLIB_SLOT_REQUEST_EX_SCHEME = 3,
  TBROWSERLIB_SLOT_REQUEST_AUTH = 4,
  TBROWSERLIB_SLOT_REQUEST_REDIRECT_CONFIRM = 5,
  TBROWSERLIB_SLOT_REQUEST_COOKIE_CONFIRM = 6,
  TBROWSERLIB_SLOT_REQUEST_HISTORY_CONFIRM = 7,
  TBROWSERLIB_SLOT_REQUEST_SERVER_CERT_CONFIRM = 8,
  TBROWSERLIB_SLOT_REQUEST_CLIENT_CERT_SELECT = 9,
  TBROWSERLIB_SLOT_REQUEST_START_SCRIPT = 10,
  TBROWSERLIB_SLOT_HELPER = 11,
  TBROWSERLIB_SLOT_HELPER_DATA = 12,
  TBROWSERLIB_SLOT_HELPER_DONE = 13,
  TBROWSERLIB_SLOT_REQUEST_JS_ALERT = 14,
  TBROWSERLIB_SLOT_REQUEST_JS_CONFIRM = 15,
  TBROWSERLIB_SLOT_REQUEST_JS_PROMPT = 16,
  TBROWSERLIB_SLOT_REQUEST_OPEN_WINDOW = 17,
  TBROWSERLIB_SLOT_REQUEST_CLOSE_WINDOW = 18,
  TBROWSERLIB_SLOT_REQUEST_DELETE_WINDOW = 19,
};

// ---------------------------------------------------------------- request records
// Slots 14, 15, 16: a page script's alert, confirm or prompt.
typedef struct JSDialogRequest {
  TBrowserWindow window;
  const char* message;      // NUL-terminated UTF-8
  const char* defaultText;  // prompt: the answer offered, NUL-terminated; null otherwise
} JSDialogRequest;

// Slot 4: a server asks for a log-in.
typedef struct HTTPAuthRequest {
  TBrowserWindow window;
  const char* realm;  // NUL-terminated
  const char* url;    // the address that asked, NUL-terminated
} HTTPAuthRequest;

// Slot 8: a server's certificate did not pass the kit's check; its handshake holds until the
// reply. `certs` holds the chain the server offered, the server's own certificate first, each
// entry with its DER bytes and TCERT_ENTRY_DER.
typedef struct ServerCertConfirmRequest {
  TBrowserWindow window;
  uint32_t failures;  // TSERVER_CERT_* bits found and not accepted before
  TCertList* certs;
} ServerCertConfirmRequest;
enum {
  TSERVER_CERT_UNTRUSTED = 0x1,       // no trusted root vouches for the chain (self-signed too)
  TSERVER_CERT_EXPIRED = 0x2,         // outside its validity
  TSERVER_CERT_NAME_MISMATCH = 0x4,   // not made out for the host
  TSERVER_CERT_OTHER = 0x80000000u,   // any other failure of the verification
};

// Slot 5: a response redirects the load.
typedef struct RedirectConfirmRequest {
  TBrowserWindow window;
  const char* from;  // the address redirected, NUL-terminated
  const char* to;    // where it goes, absolute, NUL-terminated
  int32_t status;    // the HTTP status (301, 302, 303, 307, 308)
  int32_t flag;      // 1 when the request was a POST
  int32_t mode;      // handed back unchanged with the reply
} RedirectConfirmRequest;

// Slot 3: an address of a scheme the kit hands to the application first (javascript:).
typedef struct ExSchemeRequest {
  TBrowserWindow window;
  const char* url;  // NUL-terminated, as the page wrote it
} ExSchemeRequest;

// Slot 7: a move in a window's history is about to happen.
typedef struct HistoryConfirmRequest {
  TBrowserWindow window;
  int32_t offset;
} HistoryConfirmRequest;

// Slots 2, 6, 9, 17 to 29: records the application passes back to the reply or to the kit's
// default handling without reading them.
typedef struct TBrowserRequest {
  TBrowserWindow window;
  int32_t kind;
} TBrowserRequest;

// ---------------------------------------------------------------- replies
int32_t TBrowserLib_ReplyRequestConnection(TBrowserLib* lib, int32_t ok);
// 1: the application took the address (the kit drops it), 0: the kit handles it itself.
int32_t TBrowserLib_ReplyRequestExScheme(TBrowserLib* lib, int32_t taken);
// Ends the command whose address the application took. `state` 2: nothing further to show.
int32_t TBrowserLib_ReplyToCommandWithStateCheck(TBrowserLib* lib, int32_t state);
// ok non-zero: the request is sent again with the user name and password (UTF-8, null as empty)
// and, when it succeeds, they are kept for the realm and the server, in memory only. The flags
// are 1 for an answer the user gave, 0 for one taken from the kept credentials: those are not
// sent a second time after they failed. ok 0: the 401 page is shown.
int32_t TBrowserLib_ReplyRequestAuth(TBrowserLib* lib, int32_t ok, const char* user,
                                     const char* password, int32_t userFlag, int32_t passwordFlag);
// Kept credentials for the realm of the server of `url`: 1 and three new strings (user, password,
// a kit value; the caller deletes them), or 0 and the outs null when none are kept or they failed
// once already.
int32_t TBrowserLib_MakeHTTPAuthInfo(TBrowserLib* lib, const char* url, const char* realm,
                                     TString** user, TString** password, TString** extra);
// follow 1: the redirect is followed with `mode` as the request gave it; 0: the load ends.
int32_t TBrowserLib_ReplyRequestRedirectConfirm(TBrowserLib* lib, int32_t follow, int32_t mode);
int32_t TBrowserLib_ReplyRequestCookieConfirm(TBrowserLib* lib, int32_t accept);
int32_t TBrowserLib_ReplyRequestHistoryBackForwConfirm(TBrowserLib* lib, TBrowserWindow window,
                                                       int32_t go);
// accept 1: the handshake goes on, and the certificate is taken for its host and port for the
// rest of the session; 0: the connection fails (content error -191). `acceptedBits` are failures
// to accept without asking from now on (0: none).
int32_t TBrowserLib_ReplyRequestServerCertConfirm(TBrowserLib* lib, int32_t accept,
                                                  uint32_t acceptedBits);
int32_t TBrowserLib_ReplyRequestClientCertSelect(TBrowserLib* lib, int32_t index);
int32_t TBrowserLib_ReplyRequestJSAlert(TBrowserLib* lib);
int32_t TBrowserLib_ReplyRequestJSConfirm(TBrowserLib* lib, int32_t result);
// result 1: prompt() returns `text` (null as empty); 0: it returns null.
int32_t TBrowserLib_ReplyRequestJSPrompt(TBrowserLib* lib, int32_t result, const char* text);
int32_t TBrowserLib_ReplyNotifyInputFormatError(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyXMLSAXError(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyRequestPost(TBrowserLib* lib, int32_t ok);
int32_t TBrowserLib_ReplyNotifyPaneState(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyWindowState(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyFrameSetState(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyRequestSendHTTPRequest(TBrowserLib* lib, int32_t ok);
int32_t TBrowserLib_ReplyNotifyContentState(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyStreamState(TBrowserLib* lib, void* request);
int32_t TBrowserLib_ReplyNotifyChangeBrowsingMode(TBrowserLib* lib, void* request);
// The kit's own handling of the window requests (slots 17 to 19); the request counts as answered.
int32_t TBrowserLib_DefaultRequestOpenWindow(TBrowserLib* lib, void* request);
int32_t TBrowserLib_DefaultRequestCloseWindow(TBrowserLib* lib, void* request);
int32_t TBrowserLib_DefaultRequestDeleteWindow(TBrowserLib* lib, void* request);

// ---------------------------------------------------------------- downloads
// What the kit knows of a content: its address and its length (-1 while unknown).
typedef struct TContentSpec {
  const char* url;        // NUL-terminated
  int32_t contentLength;  // bytes, -1 unknown
} TContentSpec;

// Slot 11: a content the browser does not show. The kit holds `command` as the library's current
// command (commandHeld 1) until TBrowserLib_ReplyHelper, or until the application drops it.
typedef struct HelperRequest {
  const char* headers;       // the response's header lines (CR LF ended), or null
  const char* url;           // the content's address, or null
  int32_t contentKey;        // for THelperApp_StreamContent
  TBrowserCommand* command;  // the helper command that raised the request
} HelperRequest;
// Slot 12: a piece of an accepted download. The kit sends the next piece once this one was
// answered with TBrowserLib_ReplyHelperData.
typedef struct HelperDataRequest {
  int32_t id;
  int32_t length;
  const uint8_t* data;
} HelperDataRequest;
// Slot 13: the end of a download, whole or not (also after TBrowserLib_AbortHelper).
typedef struct HelperDoneRequest {
  int32_t id;
  int32_t success;  // non-zero: every byte came
} HelperDoneRequest;
typedef struct DownloadInfo {
  int32_t contentKey;
  int64_t received;  // bytes handed over so far
} DownloadInfo;

// 1 accept: the pending helper request's content becomes download 1 and its bytes come through
// slot 12; -1 decline: the kit drops the content. 0, or non-zero (no helper request pending, no
// memory) with nothing changed.
int32_t TBrowserLib_ReplyHelper(TBrowserLib* lib, int32_t answer);
// `length` bytes of the piece were used. 0, or non-zero when no piece of `id` waits.
int32_t TBrowserLib_ReplyHelperData(TBrowserLib* lib, int32_t id, int32_t length);
int32_t TBrowserLib_ReplyHelperDone(TBrowserLib* lib, int32_t id);
// Stops download `id`; slot 13 follows with success 0 at a later pass.
int32_t TBrowserLib_AbortHelper(TBrowserLib* lib, int32_t id);
// The kit's record of download `id`, or null. Valid until the next call into the kit.
DownloadInfo* TBrowserLib_FindDownloadInfo(TBrowserLib* lib, int32_t id);
// The content behind `key`, or null; its spec through TContent_Spec.
TContent* THelperApp_StreamContent(THelperApp* helper, int32_t key);
TContentSpec* TContent_Spec(TContent* content);
// A file name for the content (from its address, else from its type): 0 and a new string for
// the caller in `name`, or non-zero and null.
int32_t TContentSpec_SuffixMIMETypeOrMakeFileNameX(TContentSpec* spec, TString** name,
                                                   int32_t a, int32_t b);
void TContentSpec_DoNotCache(TContentSpec* spec);

// The file name of a Content-Disposition header line (as slim_inet_find_http_headerX found it,
// `length` bytes): its length and a new string in `name`, or 0 and null when it names none.
int32_t slim_inet_read_content_disposition(const char* line, int32_t length, TString** name);
// 1 when the text after the last "." of the address's path (the first `length` bytes of `url`)
// equals an entry of the blank-separated `list`, compared without regard to case; else 0.
int32_t slim_inet_check_suffix(const char* url, int32_t length, const char* list);

// The content determiner deciding a content's type: the type the response declared (or its
// address's suffix gave) and the type its first bytes suggest, as TCONTENT_KIND_* numbers.
struct TContentDeterminer {
  TContent* content;
  TContentSpec* spec;
  int32_t declaredType;
  int32_t guessedType;  // 0 or below: no guess
};
// The kit's own decision, which an adopt-MIME procedure finishes with.
int32_t TContentDeterminer_Default_AdoptMIMEType(TContentDeterminer* determiner, int32_t value,
                                                 int32_t final);

#ifdef __cplusplus
}  // extern "C"
#endif
