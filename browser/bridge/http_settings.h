// HTTP settings and the browser's files: the directories, the cookie file, and the bridge's
// wrappers around the kit's HTTP procedures (status lines reported to Java, the keep-alive check,
// the request headers).
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_base.h"
#include "platform/netfront/include/nf_net.h"

#ifdef __cplusplus
extern "C" {
#endif

// 1: requests keep the kit's Accept-Encoding header; 0: it is taken out (`httpcompression`).
extern int32_t gHTTPCompression;
// Header lines the bridge adds to requests; owned, released at shutdown.
extern TString* gExtraHTTPHeader;
extern int32_t gExtraHTTPHeaderForProxy;
extern TString* gHTTPSUrl;
extern TString* gHTTPSHeader;

// Stores directory `number` (1 downloads, 2 persistent files, 3 volatile files, 4 preferences,
// 5 cache). On a running browser the cache directory goes to the kit, and a new persistent
// directory gets the cookies: saved to the old cookie file, then read from the new one.
void NF_SetDirectory(unsigned number, const char* path);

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
