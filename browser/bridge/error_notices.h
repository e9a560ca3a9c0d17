// The kit's error notices turned into events for Java: general errors (slot 0 of the kit's
// request table), errors of one content that could not be loaded (slot 1), and the errors of
// downloads. Event 8 carries a code and a short English text; the two memory shortages have
// events of their own (13 and 14); a few codes are not reported at all.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// Slot 0: posts the event of the notice's code, then acknowledges the notice to the kit; the
// reply's result.
int32_t NF_NotifyError(TBrowserLib* lib, void* notice);
// Slot 1: the same for a content error.
int32_t NF_NotifyContentError(TBrowserLib* lib, void* notice);
// Posts event 8 for a download that failed with `code` (13 to 15); NF_PostEvent's result.
int32_t NF_PostDownloadError(int32_t code);

#ifdef __cplusplus
}  // extern "C"

#include <optional>

namespace nfbridge {

// What Java is told of an error: the event, its `a` and its text.
struct ErrorEvent {
  int32_t type;
  int32_t a;
  const char* text;
};
// The event of a general error of the kit, or nothing for the codes that are not reported.
std::optional<ErrorEvent> GeneralErrorEvent(int32_t code);
// The event of a content error, or nothing for the codes that are not reported. Code -1, an
// unspecific failure, is told apart by what the notice holds: the status of the content's stream
// (-6: no memory) and the content's address (a "file:" address: a bad url).
std::optional<ErrorEvent> ContentErrorEvent(int32_t code, std::optional<int32_t> streamStatus,
                                            const char* url);
// The text of a download error.
const char* DownloadErrorText(int32_t code);

}  // namespace nfbridge
#endif
