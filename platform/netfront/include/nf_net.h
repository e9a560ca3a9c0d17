// What the application sees of the kit's networking: the HTTP request being built (for the
// request-header hook), the HTTP channel's content record (for the cache-maintenance procedure),
// the keep-alive check of the stream pool, content channels, the MIME table, download helper
// registrations, the certificate database and the cookie store's file.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_app.h"
#include "platform/netfront/include/nf_base.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TBrowser TBrowser;
typedef struct TContentChannel TContentChannel;
typedef struct TMIMETable TMIMETable;
typedef struct TCertList TCertList;
typedef struct TContentSpec TContentSpec;  // nf_requests.h

// ---------------------------------------------------------------- contents and streams
// A stream: the bytes of one content on their way.
typedef struct TStream {
  int32_t status;  // 0 while it goes well; the content error it ended with (NF_E_NOMEMORY (-6)
                   // when memory ran out)
} TStream;
// One content the browser loads: a document, a style sheet, an image.
typedef struct TContent {
  TStream* stream;  // null when no stream was opened for it
  const char* url;  // its address, NUL-terminated
  TContentSpec* spec;  // a download's description; null for the contents of a page
} TContent;

// ---------------------------------------------------------------- HTTP requests
// Header tokens of the kit: the number of a header line kind.
enum {
  THTTP_HEADER_ACCEPT_ENCODING = 13,
  THTTP_HEADER_CONTENT_DISPOSITION = 45,
};

// An HTTP request while it is built, handed to the request-header hook before it is sent. The hook
// may edit `headers` and `connect`, or put a kit string of its own in the place of either (deleting
// the one it replaces): the kit sends, and then deletes, what the record holds when the hook
// returns. It adds lines with THTTPStream_AddHeaderLineSS.
typedef struct THTTPRequest {
  const char* scheme;   // "http:" or "https:"
  const char* address;  // the absolute address requested, NUL-terminated
  TString* headers;     // the header lines, each ended by CR LF, without the request line and the
                        // final empty line
  TString* connect;     // HTTPS through a proxy: the whole CONNECT request, ending in CR LF CR LF;
                        // null otherwise
  struct THTTPRequestImpl* impl;
} THTTPRequest;

// (request, data word given with the hook) → 0.
typedef int32_t (*THTTPRequestHeaderHook)(THTTPRequest* request, void* data);
// Appends one header line (without CR LF; a final CR LF is dropped) to the request's headers.
// NF_OK; NF_E_FAILED for an empty line or one with a line break inside (it would add lines of
// its own to the request); NF_E_NOMEMORY.
int32_t THTTPStream_AddHeaderLineSS(THTTPRequest* request, const TString* line);
// Finds the header line of the kit's token in `headers` (CR LF separated lines): its start, and
// through `length` its length without the CR LF; null when there is none.
const char* slim_inet_find_http_headerX(const char* headers, int32_t token, int32_t* length);
// The file name of a Content-Disposition header line (`length` bytes of `line`, with or without
// its "Content-Disposition:"): its length in bytes (> 0) with `*name` a new string (the caller
// deletes it) of the name in UTF-8, made fit for a file on the device (nfkit::SafeFileName:
// format characters replaced, no leading dot); 0, `*name` null, when the line names no usable
// file (none, empty, only dots, or with a control character in it); NF_E_NOMEMORY.
int32_t slim_inet_read_content_disposition(const char* line, int32_t length, TString** name);
// 1 when the extension of the file name of the address (`length` bytes of `url`; after the last
// "." of the last path segment, the query and fragment left out) is an entry of the blank-separated
// `list`, compared without regard to case; else 0.
int32_t slim_inet_check_suffix(const char* url, int32_t length, const char* list);

// ---------------------------------------------------------------- the HTTP channel
// States of a content of the HTTP channel.
enum {
  THTTP_CHANNEL_STATE_CONNECTING = 0,
  THTTP_CHANNEL_STATE_STATUS = 1,   // the status line and headers have arrived
  THTTP_CHANNEL_STATE_BODY = 2,
  THTTP_CHANNEL_STATE_FROM_CACHE = 3,  // the response came from the cache
  THTTP_CHANNEL_STATE_DONE = 4,
};
// The record the HTTP channel hands to its cache-maintenance procedure.
typedef struct THTTPChannelContent {
  int32_t state;         // THTTP_CHANNEL_STATE_*
  int32_t status;        // the response's HTTP status, 0 before it is known
  const char* statusText;  // its reason phrase, or null
  const char* address;
} THTTPChannelContent;
// (content record, the kit's two further arguments). Called at the cache-maintenance points of a
// response: once the status is known (state 1, or 3 from the cache) and at its end (state 4).
typedef void (*THTTPChannelCacheMaintenanceProc)(THTTPChannelContent* content, void* channel,
                                                 int32_t reason);

// The stream pool's check of an idle kept-alive connection before it is used again: (pool,
// socket, TLS connection or null) → 0 the peer closed it, -2 it is still open (nothing to read),
// -1 it failed; the pool also takes -3 as still open.
typedef int32_t (*THTTPKeepAliveProc)(void* pool, int32_t socket, void* tls);
typedef struct THTTPStreamPool {
  THTTPKeepAliveProc keepAliveProc[2];  // [0] plain connections, [1] TLS connections
} THTTPStreamPool;

// ---------------------------------------------------------------- content channels and types
enum {
  TCONTENT_CHANNEL_ABOUT = 6,
};
enum {
  TCONTENT_KIND_TEXT = 12,         // text/plain
  TCONTENT_KIND_OCTET_STREAM = 64, // application/octet-stream
};
int32_t TBrowser_RegisterChannel(TBrowser* browser, int32_t number, TContentChannel* channel);
// Stops showing contents of a kind (they then reach the download helper).
void TBrowser_RemoveContentHandler(TBrowser* browser, int32_t kind);

// The identifier of a MIME type name, or -1 when the table does not know it.
int32_t MIMEInfo_IDFindByX(TMIMETable* table, const char* name);
// Adds a type; its identifier, or -1.
int32_t MIMEInfo_RegisterX(TMIMETable* table, const char* name, int32_t a, int32_t b, int32_t c,
                           int32_t d);
// Hands contents to the download helper: of the MIME type `type`, or, with type -2, of the file
// name extensions in `extensions` (separated by blanks).
int32_t TBrowser_HelperAppRegisterCommandTypeAvail(TBrowser* browser, int32_t type,
                                                   const char* extensions);

// ---------------------------------------------------------------- certificates
// One certificate of the kit's built-in list of roots, in DER.
typedef struct TSlimX509CertificateInfo {
  const uint8_t* der;
  int32_t length;
} TSlimX509CertificateInfo;
// The built-in roots, ended by a null entry.
extern const TSlimX509CertificateInfo* const cSlim_X509CertificateInfos[];

enum { TCERT_ENTRY_DER = 0x100 };  // the entry carries the certificate's bytes itself
typedef struct TCertEntry {
  int32_t flags;
  const uint8_t* data;
  int32_t length;
} TCertEntry;
TCertList* TBrowserLib_OpenCertDB(TBrowserLib* lib);  // null: the database cannot be opened
void TBrowserLib_CloseCertDB(TBrowserLib* lib, TCertList* list);
int32_t TCertList_Length(const TCertList* list);
const TCertEntry* TCertList_Entry(const TCertList* list, int32_t index);
int32_t TCertList_ImportCert(TCertList* list, const TSlimX509CertificateInfo* certificate,
                             int32_t flags);

// ---------------------------------------------------------------- cookies and cache
// The cookie file, library property 7, holds the cookies that have an expiry still to come, one a
// line: domain, path, flags, expiry, name and value separated by TAB (a value may hold a TAB:
// it runs to the end of the line), the expiry as "%d %b %Y %H:%M:%S GMT" in UTC. Flags:
enum {
  TCOOKIE_PERSISTENT = 0x1,     // it has an expiry
  TCOOKIE_SECURE = 0x2,         // only for https:
  TCOOKIE_DOMAIN_GIVEN = 0x4,   // the server named its domain
  TCOOKIE_PATH_GIVEN = 0x8,     // the server named its path
  TCOOKIE_VERSIONED = 0x10,     // sent back with its path and domain attributes
};
// Writes the cookie file as a new file readable by its owner only, which replaces the old one
// whole: 1 written; 0 when no file is set or it could not be written (the old file then stays).
int32_t TBrowserLib_SaveCookieEntries(TBrowserLib* lib);
// Reads the cookie file into the store, keeping the cookies it holds; a line that cannot be read
// is skipped. Nothing when no file is set or it cannot be opened.
void TBrowserLib_LoadCookieEntries(TBrowserLib* lib);
// Forgets every cookie in memory (the file follows at the next save). 0.
int32_t TBrowserLib_ClearCookie(TBrowserLib* lib);
// Empties the HTTP cache and removes its files from the cache folder (library property 2). 0.
int32_t TBrowserLib_ClearCache(TBrowserLib* lib);

#ifdef __cplusplus
}  // extern "C"
#endif
