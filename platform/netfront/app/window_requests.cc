// Requests about windows: a page's request to open one, the kit's own handling of the open, close
// and delete window requests, and the end of an address the application took.
#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/requests.h"
#include "platform/netfront/app/window.h"

namespace nfkit::app {
namespace {

// The raised window request of `slot` whose record is `record`, or null.
PendingRequest* WindowRequestOf(TBrowserLib* lib, int32_t slot, void* record) {
  PendingRequest* request = RaisedRequest(lib, slot);
  return request != nullptr && request->Record() == record ? request : nullptr;
}

// The kit's handling of a close or delete request: the window's loads stop; the window itself is
// the application's to delete.
int32_t StopWindow(TBrowserLib* lib, int32_t slot, void* record) {
  PendingRequest* request = WindowRequestOf(lib, slot, record);
  if (request == nullptr) return NF_E_FAILED;
  if (Window* w = FindWindow(lib, static_cast<WindowRequest*>(request->Record())->window))
    w->pane->Abort();
  return Reply(lib, slot, {});
}

}  // namespace

void RequestWindowOpen(TBrowserLib* lib, TBrowserWindow opener, const std::string& url,
                       const std::string& name) {
  KitPtr<PendingRequest> request =
      MakeRequest(TBROWSERLIB_SLOT_REQUEST_OPEN_WINDOW, opener, [](const RequestAnswer&) {});
  if (!request) return;
  try {
    request->url = url;
    request->text = name;
  } catch (const std::bad_alloc&) {
    return;
  }
  request->FillRecord();
  RaiseRequest(lib, std::move(request));
}

}  // namespace nfkit::app

using nfkit::app::FindWindow;


extern "C" {

int32_t TBrowserLib_DefaultRequestOpenWindow(TBrowserLib* lib, void* record) {
  PendingRequest* request =
      nfkit::app::WindowRequestOf(lib, TBROWSERLIB_SLOT_REQUEST_OPEN_WINDOW, record);
  if (request == nullptr) return NF_E_FAILED;
  // The kit shows one window: the address opens where the page asked for it, at the next pass.
  auto* fields = static_cast<WindowRequest*>(request->Record());
  fields->opened = fields->window;
  TBrowserWindow window = fields->window;
  std::string url = fields->url == nullptr ? "" : fields->url;
  if (!url.empty()) {
    nfkit::app::Defer(lib, [lib, window, url] {
      if (nfkit::app::Window* w = FindWindow(lib, window))
        nfkit::app::RequestNavigation(lib, w, url, TBROWSER_SETLOCATION_PLAIN);
    });
  }
  return nfkit::app::Reply(lib, TBROWSERLIB_SLOT_REQUEST_OPEN_WINDOW, {});
}

int32_t TBrowserLib_DefaultRequestCloseWindow(TBrowserLib* lib, void* record) {
  return nfkit::app::StopWindow(lib, TBROWSERLIB_SLOT_REQUEST_CLOSE_WINDOW, record);
}

int32_t TBrowserLib_DefaultRequestDeleteWindow(TBrowserLib* lib, void* record) {
  return nfkit::app::StopWindow(lib, TBROWSERLIB_SLOT_REQUEST_DELETE_WINDOW, record);
}

int32_t TBrowserLib_ReplyToCommandWithStateCheck(TBrowserLib* lib, int32_t) {
  TBrowserLibImpl* impl = nfkit::app::LibImpl(lib);
  if (impl == nullptr || !impl->addressTaken) return NF_E_FAILED;
  impl->addressTaken = false;
  return NF_OK;
}

}  // extern "C"
