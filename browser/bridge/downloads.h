// Downloads: content the browser does not show (e-books, generic binary files, text files when
// text downloads are on) is offered to Java under its file name, and once Java agrees written into
// the download directory, one download at a time (always download 1 of the kit), with progress
// events. The bytes go to "<name>.part", which becomes "<name>" only when every byte came; a book
// already in the directory is never replaced.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_browser.h"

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

// The open download file (a file peer descriptor), or -1.
extern int32_t gDownloadFile;
// The download's total length as the kit knows it, -1 while unknown.
extern int32_t gDownloadLength;
// 0, or why the download failed: 13 the file could not be made, 14 a short write, 15 the kit
// refused a piece.
extern int32_t gDownloadError;

// Java's answer to an offer: 1 when the file is open and the download runs, else -1 (the kit has
// dropped the content, or the download stops at its first piece and ends with error 13). No name,
// or one that is a path, declines the offer waiting; a plain file name other than the one of that
// offer answers nothing: -1, and the offer still waits. An offer the kit drops before its answer
// is told as event 8 with 15.
int32_t NF_SaveFile(const char* name);
// 1 when `id` is 1, a browser runs and the kit still has download 1; else -1.
int32_t NF_SaveFileProgress(int32_t id);
// Shutdown: closes a download still running and removes its part file; forgets the offer.
void NF_AbandonDownload(void);

// The helper procedures of the kit's request table (slots 11 to 13).
int32_t NF_Helper(TBrowserLib* lib, void* request);
int32_t NF_HelperData(TBrowserLib* lib, void* request);
int32_t NF_HelperDone(TBrowserLib* lib, void* request);
// The content determiner's procedure that decides a content's type.
int32_t NF_AdoptMIMEType(TContentDeterminer* determiner, int32_t value, int32_t final);

#ifdef __cplusplus
}  // extern "C"

#include <string_view>

namespace nfbridge {

// True when `name` is longer than one of the blank-separated `extensions` and ends in it,
// compared without regard to case ("BOOK.PRC" and "bookprc" end in "prc"; "prc" does not).
bool IsDownloadName(std::string_view name, std::string_view extensions);

}  // namespace nfbridge
#endif
