// HTTP settings and the browser's files: the user agent, the proxy, the header lines Java adds to
// requests, the directories with the cookie file and the cache, and the bridge's wrappers around
// the kit's HTTP procedures (status lines reported to Java, the keep-alive check, the request
// headers).
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_base.h"
#include "platform/netfront/include/app/nf_net.h"

#ifdef __cplusplus
extern "C" {
#endif

// 1: requests keep the kit's Accept-Encoding header; 0: it is taken out (`httpcompression`).
extern int32_t gHTTPCompression;
// One header line added to every request ("Name: value"); owned, released at shutdown.
extern TString* gExtraHTTPHeader;
// Non-zero: an HTTPS request through a proxy carries the extra line in its CONNECT request (to
// the proxy) in place of the request itself.
extern int32_t gExtraHTTPHeaderForProxy;
// The one address (compared whole) whose HTTPS requests get gHTTPSHeader; owned.
extern TString* gHTTPSUrl;
extern TString* gHTTPSHeader;

// The user agent of the active window's requests: 1 applied, 0 without a browser, for null, or
// without memory for its copy.
int32_t NF_SetUserAgent(const char* agent);
// The proxy of the active window: `host` (null: no proxy), the port for http: and the port for
// https:. The kit takes a host and ports only when both ports are at least 1.
void NF_SetProxy(const char* host, int32_t port, int32_t secondPort);
// Replace the extra header line, or the HTTPS address and its line; null clears. A line that is
// empty or holds a line break is refused and clears too. The new line, or null.
TString* NF_SetExtraHTTPHeader(const char* line, int32_t forProxy);
TString* NF_SetHTTPSHeader(const char* address, const char* line);

// Stores directory `number` (1 downloads, 2 persistent files, 3 volatile files, 4 preferences,
// 5 cache); a path that is too long is refused and the previous one stays. On a running browser
// the cache directory goes to the kit, and a new persistent directory gets the cookies: saved to
// the old cookie file, then read from the new one (an empty directory means no cookie file).
void NF_SetDirectory(unsigned number, const char* path);
// Writes the cookie file now: non-zero when written, 0 without a browser or a cookie file.
int32_t NF_SaveCookieEntries(void);
// Empty the cookie store in memory (the file follows at the next save), and the HTTP cache. The
// kit's result; NF_E_FAILED without a browser.
int32_t NF_ClearCookies(void);
int32_t NF_ClearCache(void);

// The kit's request-header hook, called for every request it builds. 0.
int32_t NF_OnHTTPRequestHeader(THTTPRequest* request, void* data);
// Wraps the HTTP channel's cache maintenance: reports each status line (100 to 505) to Java.
void NF_THTTPChannel_CacheMaintenance_Override(THTTPChannelContent* content, void* channel,
                                               int32_t reason);
// Wrap the stream pool's keep-alive checks: "still open" reaches the pool as -3.
int32_t NF_KeepAliveSleepProc1(void* pool, int32_t socket, void* tls);
int32_t NF_KeepAliveSleepProc2(void* pool, int32_t socket, void* tls);

// Releases the header strings (shutdown).
void NF_ReleaseHTTPHeaders(void);

#ifdef __cplusplus
}  // extern "C"
#endif
