/*
 * Events are kept as fixed-size NF_JNIEvent records in a kit list. NF_PostEvent adds a record and
 * NF_GetEvent takes the head. The queue owns each record's TString until NF_GetEvent hands it to
 * the caller. The initialized flag guards every entry point, so posting, taking and counting
 * before NF_InitEventQueue or after NF_FinalizeEventQueue do nothing.
 */
#include "browser/bridge/event_queue.h"

extern "C" {
TSpecList gJNIEventQueue;
int32_t gJNIEventQueueInitialized = 0;
}

int32_t NF_InitEventQueue(void) {
  if (TSpecList_Initialize(&gJNIEventQueue, sizeof(NF_JNIEvent)) != NF_OK) return NF_E_NOMEMORY;
  gJNIEventQueueInitialized = 1;
  return NF_OK;
}

void NF_FinalizeEventQueue(void) {
  if (!gJNIEventQueueInitialized) return;
  for (TListNode* node = TSpecList_Head(&gJNIEventQueue); node != nullptr;
       node = TSpecList_Next(&gJNIEventQueue, node)) {
    // Texts of events still queued are deleted here; taken events' texts belong to whoever took
    // them.
    String_Delete(static_cast<NF_JNIEvent*>(TBag_Spec(node))->text);
  }
  TSpecList_Finalize(&gJNIEventQueue);
  gJNIEventQueueInitialized = 0;
}

int32_t NF_PostEvent(int32_t type, int32_t a, int32_t b, const char* text) {
  // Events may be raised from the kit while it shuts down, after the queue is gone.
  if (!gJNIEventQueueInitialized) return NF_E_FAILED;
  NF_JNIEvent event{type, a, b, text != nullptr ? String_NewCS(text) : nullptr};
  int32_t result = TSpecList_InsertBefore(&gJNIEventQueue, &event, nullptr);
  // When the record cannot be queued, its text copy is deleted here. A copy that String_NewCS
  // could not make simply queues the event without text.
  if (result != NF_OK) String_Delete(event.text);
  return result;
}

int32_t NF_GetEvent(int32_t* type, int32_t* a, int32_t* b, TString** text) {
  if (!gJNIEventQueueInitialized) return 0;
  TListNode* head = TSpecList_Head(&gJNIEventQueue);
  if (head == nullptr) return 0;
  NF_JNIEvent event;
  // The record is copied out before its node is removed, and the fields are read from that copy.
  TBag_GetSpec(head, &event);
  TList_Remove(&gJNIEventQueue, head);
  *type = event.type;
  *a = event.a;
  *b = event.b;
  *text = event.text;
  return 1;
}

int32_t NF_GetNumEvents(void) {
  return gJNIEventQueueInitialized ? TSpecList_Count(&gJNIEventQueue) : 0;
}

namespace nfbridge {

std::vector<QueuedEvent> CopyQueuedEvents() {
  std::vector<QueuedEvent> events;
  if (!gJNIEventQueueInitialized) return events;
  events.reserve(static_cast<size_t>(TSpecList_Count(&gJNIEventQueue)));
  for (TListNode* node = TSpecList_Head(&gJNIEventQueue); node != nullptr;
       node = TSpecList_Next(&gJNIEventQueue, node)) {
    auto* event = static_cast<NF_JNIEvent*>(TBag_Spec(node));
    QueuedEvent copy{event->type, event->a, event->b, std::nullopt};
    if (event->text != nullptr) {
      // The text is copied by pointer and length while locked, then unlocked; the queue itself is
      // left unchanged.
      copy.text.emplace(String_Lock(event->text), static_cast<size_t>(String_Length(event->text)));
      String_Unlock(event->text);
    }
    events.push_back(std::move(copy));
  }
  return events;
}

}  // namespace nfbridge
