// Downloads: content the browser does not show (e-books, generic binary files, text files when
// text downloads are on) is offered to Java and written to the download directory. What start-up
// registers for it and what shutdown releases are here; the offer and the writing come with the
// download natives.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// netfront.ini `dltext`: plain text files are downloaded rather than shown.
extern int32_t gDownloadText;
// The file name extensions downloaded (`dlexts`, blank separated); owned, or null.
extern char* gDownloadExts;
// The MIME type names of `dlmimes` the kit did not know, each ended by NUL; owned, or null.
extern char* gDownloadMimeTypes;

// Start-up: the content kinds and extensions that go to the download helper.
void NF_RegisterDownloads(TBrowser* browser);
// Shutdown: releases the two lists.
void NF_ReleaseDownloadSettings(void);

// The helper procedures of the kit's request table (slots 11 to 13).
int32_t NF_Helper(TBrowserLib* lib, void* request);
int32_t NF_HelperData(TBrowserLib* lib, void* request);
int32_t NF_HelperDone(TBrowserLib* lib, void* request);
// The content determiner's procedure that decides a content's type.
int32_t NF_AdoptMIMEType(TContentDeterminer* determiner, int32_t value, int32_t final);

#ifdef __cplusplus
}  // extern "C"
#endif
