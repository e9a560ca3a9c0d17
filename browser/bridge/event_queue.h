// The queue of events for Java. Whatever the kit reports while it works (loading, page ready,
// screen updated, dialogs, errors, ...) is queued here as a small record, and Java takes all of
// them at once with getEvents(). First in, first out; it exists from NF_Initialize to NF_Finalize.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_base.h"

#ifdef __cplusplus
extern "C" {
#endif

// Event types (the `type` of an NF_JNIEvent); `a`, `b` and the text as the comments say.
enum {
  NF_EVENT_DOWNLOAD = 1,          // offer / progress / done
  NF_EVENT_JS_ALERT = 3,          // the message
  NF_EVENT_HTTP_AUTH = 4,         // the realm
  NF_EVENT_JS_CONFIRM = 5,        // the message
  NF_EVENT_JS_PROMPT = 6,         // the message
  NF_EVENT_SCREEN_UPDATED = 7,    // a = the active window
  NF_EVENT_ERROR = 8,             // a = the code, the message
  NF_EVENT_PAGE_READY = 9,
  NF_EVENT_SECURITY = 10,         // a = 1 secure, 0 not
  NF_EVENT_LOADING = 11,          // a = 1 started, 0 ended
  NF_EVENT_SERVER_CERT = 12,      // a = failure bits, b = entries, the certificates in PEM
  NF_EVENT_LOW_MEMORY = 13,
  NF_EVENT_IMAGE_LOW_MEMORY = 14,
  NF_EVENT_FOCUS = 15,            // a = the active window
  NF_EVENT_SIMPLE_VIEW_READY = 20,
  NF_EVENT_LOCATION_HELD = 21,    // a = the active window, the held address
  NF_EVENT_HTTP_STATUS = 22,      // a = the status, the status text
  NF_EVENT_PANE_TITLE = 23,       // a = 1
  NF_EVENT_WINDOW_OPENED = 24,
};

// One queued event. The text is a kit string owned by the queue until the event is taken.
typedef struct NF_JNIEvent {
  int32_t type;
  int32_t a;
  int32_t b;
  TString* text;
} NF_JNIEvent;

extern TSpecList gJNIEventQueue;
extern int32_t gJNIEventQueueInitialized;

// Creates the empty queue (NF_Initialize). NF_OK or NF_E_NOMEMORY.
int32_t NF_InitEventQueue(void);
// Releases every queued event and the queue (NF_Finalize); nothing when there is none.
void NF_FinalizeEventQueue(void);

// Queues an event with a copy of `text` (null: none; a copy that cannot be made leaves it null).
// NF_OK, NF_E_NOMEMORY, or NF_E_FAILED while no queue exists.
int32_t NF_PostEvent(int32_t type, int32_t a, int32_t b, const char* text);
// Takes the oldest event: 1 and the outs filled (the caller now owns the text and deletes it), or
// 0 when the queue is empty (outs untouched).
int32_t NF_GetEvent(int32_t* type, int32_t* a, int32_t* b, TString** text);
// The number of queued events (0 without a queue).
int32_t NF_GetNumEvents(void);

#ifdef __cplusplus
}  // extern "C"

#include <optional>
#include <string>
#include <vector>

namespace nfbridge {

// A queued event copied out without taking it, so that Java objects can be made for events that
// stay queued until every object exists.
struct QueuedEvent {
  int32_t type;
  int32_t a;
  int32_t b;
  std::optional<std::string> text;
};
// Every queued event, oldest first.
std::vector<QueuedEvent> CopyQueuedEvents();

}  // namespace nfbridge
#endif
