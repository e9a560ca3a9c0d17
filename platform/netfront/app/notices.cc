#include "platform/netfront/app/notices.h"

#include <algorithm>

#include "platform/netfront/app/records.h"

namespace nfkit::app {
namespace {

void Queue(TBrowserLib* lib, KitPtr<PendingNotice> notice) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || !notice) return;
  try {
    impl->notices.push_back(std::move(notice));
  } catch (const std::bad_alloc&) {
    // A notice the kit has no room for is lost; the load it ends still ends.
  }
}

TBrowserLibRequestProc SlotProc(TBrowserLib* lib, int32_t slot) {
  return lib->callBacks == nullptr ? nullptr : lib->callBacks->procs[slot];
}

void* RecordOf(PendingNotice& notice) {
  if (notice.slot == TBROWSERLIB_SLOT_NOTIFY_ERROR) return &notice.error;
  return &notice.contentError;
}

// Takes the raised notice whose record is `record` off the queue: 0, or -1 when it is not the one
// the kit waits for in that slot.
int32_t Acknowledge(TBrowserLib* lib, int32_t slot, const void* record) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || record == nullptr || impl->notices.empty()) return NF_E_FAILED;
  PendingNotice& head = *impl->notices.front();
  if (!head.raised || head.slot != slot || RecordOf(head) != record) return NF_E_FAILED;
  impl->notices.pop_front();
  return NF_OK;
}

// A notice for `slot` about `url`; null when memory runs out.
KitPtr<PendingNotice> MakeNotice(int32_t slot, const std::string& url) {
  KitPtr<PendingNotice> notice(New<PendingNotice>());
  if (!notice) return notice;
  notice->slot = slot;
  try {
    notice->url = url;
  } catch (const std::bad_alloc&) {
    // Told without its address.
  }
  return notice;
}

}  // namespace

void QueueError(TBrowserLib* lib, TBrowserWindow window, int32_t code, const std::string& url) {
  KitPtr<PendingNotice> notice = MakeNotice(TBROWSERLIB_SLOT_NOTIFY_ERROR, url);
  if (!notice) return;
  notice->error.window = window;
  notice->error.code = code;
  notice->error.url = notice->url.empty() ? nullptr : notice->url.c_str();
  Queue(lib, std::move(notice));
}

void QueueContentError(TBrowserLib* lib, TBrowserWindow window, int32_t role, int32_t code,
                       const std::string& url) {
  KitPtr<PendingNotice> notice = MakeNotice(TBROWSERLIB_SLOT_NOTIFY_CONTENT_ERROR, url);
  if (!notice) return;
  notice->stream.status = code;
  notice->content.stream = &notice->stream;
  notice->content.url = notice->url.c_str();
  ContentErrorNotice& record = notice->contentError;
  record.window = window;
  record.content = &notice->content;
  record.code = code;
  record.role = role;
  record.url = notice->url.empty() ? nullptr : notice->url.c_str();
  record.streamStatus = code;
  Queue(lib, std::move(notice));
}

bool RaiseNotices(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return false;
  while (!impl->notices.empty() && !impl->notices.front()->raised) {
    PendingNotice& notice = *impl->notices.front();
    TBrowserLibRequestProc proc = SlotProc(lib, notice.slot);
    if (proc == nullptr) {
      // Nobody to tell: taken as acknowledged.
      impl->notices.pop_front();
      continue;
    }
    notice.raised = true;
    // The application may acknowledge inside the call, which frees the notice: nothing of it is
    // touched afterwards.
    proc(lib, RecordOf(notice));
    return true;
  }
  return false;
}

bool NoticesPending(TBrowserLib* lib, TBrowserWindow window) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return false;
  return std::any_of(impl->notices.begin(), impl->notices.end(), [window](const auto& notice) {
    return notice->error.window == window || notice->contentError.window == window;
  });
}

void DropNotices(TBrowserLib* lib, TBrowserWindow window) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return;
  auto& notices = impl->notices;
  notices.erase(std::remove_if(notices.begin(), notices.end(),
                               [window](const auto& notice) {
                                 return notice->error.window == window ||
                                        notice->contentError.window == window;
                               }),
                notices.end());
}

}  // namespace nfkit::app

extern "C" {

int32_t TBrowserLib_ReplyNotifyError(TBrowserLib* lib, KitErrorNotice* notice) {
  return nfkit::app::Acknowledge(lib, TBROWSERLIB_SLOT_NOTIFY_ERROR, notice);
}

int32_t TBrowserLib_ReplyNotifyContentError(TBrowserLib* lib, ContentErrorNotice* notice) {
  return nfkit::app::Acknowledge(lib, TBROWSERLIB_SLOT_NOTIFY_CONTENT_ERROR, notice);
}

}  // extern "C"
