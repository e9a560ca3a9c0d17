/*
 * Each error code is mapped to an optional event by the functions in nfbridge, and the notice
 * handlers post that event, if any, through Post before replying to the kit. General codes are
 * decided by a switch, and content codes by a linear search of kContentErrors. Download errors
 * always produce an event, with a text picked by their code.
 */
#include "browser/bridge/error_notices.h"

#include <strings.h>

#include "browser/bridge/event_queue.h"

namespace nfbridge {
namespace {

// The text for every code that has no entry of its own; the event still carries the original code
// as `a`.
constexpr const char kGenericError[] = "generic error";

struct ContentErrorText {
  int32_t code;
  const char* text;  // null: not reported
};
// Searched from the top, so the first entry with a matching code wins. An entry with a null text
// (-596) suppresses the event. Codes that are not listed get kGenericError with their own code.
constexpr ContentErrorText kContentErrors[] = {
    {-600, "content is too big"},
    {-599, "no content"},
    {-598, "too many redirections"},
    {-597, "too many authentications"},
    {-596, nullptr},
    {-300, "file open error"},
    {-299, "file read error"},
    {-200, "DNS invalid value is specified"},
    {-199, "DNS no server is specified"},
    {-198, "DNS timeout error"},
    {-197, "DNS host is not found"},
    {-196, "TCP open error"},
    {-195, "TCP connect error"},
    {-194, "TCP read error"},
    {-193, "TCP write error"},
    {-192, "SSL connect error"},
    {-191, "SSL handshake error"},
    {-190, "SSL read error"},
    {-189, "SSL write error"},
    {-188, "HTTP request timeout"},
    {-187, "HTTP response timeout"},
    {-186, "content does not exist in cache"},
    {-184, "unknown authentication type"},
    {-183, "no authentication header"},
    {-182, "unknown authentication format"},
    {-180, "unknown redirect format"},
    {-179, "redirection is canceled"},
    {-177, "HTTP request header is too big"},
    {-176, "HTTP request body is too big"},
    {-175, "HTTP response header is too big"},
    {-174, "HTTP too many 100 continues"},
    {-6, "no memory"},
};

constexpr int32_t kNoMemory = -6;
constexpr int32_t kUnspecific = -1;
constexpr int32_t kBadUrl = 5;

}  // namespace

std::optional<ErrorEvent> GeneralErrorEvent(int32_t code) {
  switch (code) {
    case 0: return ErrorEvent{NF_EVENT_LOW_MEMORY, 0, "low memory"};
    case 1: return ErrorEvent{NF_EVENT_IMAGE_LOW_MEMORY, 0, "image low memory"};
    // No event is posted for these general codes.
    case 4: case 7: case 8: case 9: case 11: return std::nullopt;
    case kBadUrl: return ErrorEvent{NF_EVENT_ERROR, kBadUrl, "bad url"};
    case 6: return ErrorEvent{NF_EVENT_ERROR, 6, "bad mimetype"};
    default: return ErrorEvent{NF_EVENT_ERROR, code, kGenericError};
  }
}

std::optional<ErrorEvent> ContentErrorEvent(int32_t code, std::optional<int32_t> streamStatus,
                                            const char* url) {
  // Code -1 is checked in this order: a stream status of -6 gives code -6 "no memory"; otherwise a
  // "file:" address, matched without regard to case (e.g. "FILE:/book"), gives code 5 "bad url";
  // otherwise it is a generic error with -1.
  if (code == kUnspecific) {
    if (streamStatus == kNoMemory) return ErrorEvent{NF_EVENT_ERROR, kNoMemory, "no memory"};
    if (url != nullptr && strncasecmp(url, "file:", 5) == 0) {
      return ErrorEvent{NF_EVENT_ERROR, kBadUrl, "bad url"};
    }
    return ErrorEvent{NF_EVENT_ERROR, kUnspecific, kGenericError};
  }
  for (const ContentErrorText& known : kContentErrors) {
    if (known.code != code) continue;
    if (known.text == nullptr) return std::nullopt;
    return ErrorEvent{NF_EVENT_ERROR, code, known.text};
  }
  return ErrorEvent{NF_EVENT_ERROR, code, kGenericError};
}

// Code 15, and any code other than 13 or 14, gets the plain "download error" text.
const char* DownloadErrorText(int32_t code) {
  switch (code) {
    case 13: return "download file create error";
    case 14: return "download file write error";
    default: return "download error";
  }
}

}  // namespace nfbridge

namespace {

void Post(const std::optional<nfbridge::ErrorEvent>& event) {
  // `b` is always 0 for error events.
  if (event) NF_PostEvent(event->type, event->a, 0, event->text);
}

// The status of the failed content's own stream, when the notice names a content with a stream.
std::optional<int32_t> StreamStatus(const ContentErrorNotice& notice) {
  // Without a content or a stream there is no status, so a code of -1 goes on to the address
  // check.
  if (notice.content == nullptr || notice.content->stream == nullptr) return std::nullopt;
  return notice.content->stream->status;
}

}  // namespace

int32_t NF_NotifyError(TBrowserLib* lib, void* notice) {
  auto* error = static_cast<KitErrorNotice*>(notice);
  if (error != nullptr) Post(nfbridge::GeneralErrorEvent(error->code));
  // The kit gets its reply whether or not an event was posted.
  return TBrowserLib_ReplyNotifyError(lib, error);
}

int32_t NF_NotifyContentError(TBrowserLib* lib, void* notice) {
  auto* error = static_cast<ContentErrorNotice*>(notice);
  if (error != nullptr) {
    Post(nfbridge::ContentErrorEvent(error->code, StreamStatus(*error), error->url));
  }
  return TBrowserLib_ReplyNotifyContentError(lib, error);
}

int32_t NF_PostDownloadError(int32_t code) {
  return NF_PostEvent(NF_EVENT_ERROR, code, 0, nfbridge::DownloadErrorText(code));
}
