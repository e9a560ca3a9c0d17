// A pane: the navigations of its window, the page it shows and the one coming, and what the
// library hears of them.
#include "platform/netfront/app/pane.h"

#include <algorithm>

#include "platform/netfront/app/connection.h"
#include "platform/netfront/app/downloads.h"
#include "platform/netfront/app/focus_procs.h"
#include "platform/netfront/app/notices.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/base/url.h"
#include "platform/netfront/include/wave_drawing_peers.h"

namespace nfkit::app {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The file name extension of an address's path, in lower case, or empty.
std::string ExtensionOf(const std::string& address) {
  std::optional<url::Parts> parts = url::Split(address);
  if (!parts) return {};
  const std::string& path = parts->path;
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

net::FetchRequest RequestFor(const std::string& url, net::CacheUse cache,
                             const std::string& pageUrl, const PostData* post) {
  net::FetchRequest request;
  request.url = url;
  request.cache = cache;
  request.pageUrl = pageUrl;
  if (post != nullptr) {
    request.method = "POST";
    request.body = post->body;
    request.headers.push_back(net::Header{"Content-Type", post->contentType});
  }
  return request;
}

void CancelFetch(TBrowserLib* lib, net::FetchId id) {
  if (net::Loader* loader = LibImpl(lib)->loader.get(); loader != nullptr && id != 0)
    loader->Cancel(id);
}

}  // namespace nfkit::app

using nfkit::app::LibImpl;
using nfkit::app::LoadedPage;
using nfkit::app::Navigation;

TBrowserPaneImpl::~TBrowserPaneImpl() {
  CancelDocument();
  incoming.reset();
  current.reset();
}

void TBrowserPaneImpl::Navigate(Navigation navigation) {
  pending_ = std::move(navigation);
  nfkit::app::MarkWorkPending(lib);
}

void TBrowserPaneImpl::DropNavigationIf(bool (*drop)(const std::string& url)) {
  if (pending_ && drop(pending_->url)) pending_.reset();
  nfkit::app::MarkWorkPending(lib);
}

void TBrowserPaneImpl::Abort() {
  pending_.reset();
  CancelDocument();
  incoming.reset();
  restore_.reset();
  if (current) {
    current->StopFetches();
    current->CancelPull();
  }
  nfkit::app::MarkWorkPending(lib);
}

bool TBrowserPaneImpl::Busy() const {
  if (pending_ || renovating_ || loading_ || document || incoming || secure_ ||
      !TRect_IsEmpty(&repaint_)) {
    return true;
  }
  return current && (current->wantsUpdate || !current->refused.empty() ||
                     (current->scripts && current->scripts->Busy()) ||
                     !current->fetches.empty() || !current->failures.empty() ||
                     current->FramesBusy());
}

void TBrowserPaneImpl::CancelDocument() {
  if (!document) return;
  if (!document->finished) nfkit::app::CancelFetch(lib, document->id);
  // A page the document fed shows what came of it.
  if (document->target != nullptr && !document->refused) document->target->EndDocument();
  document.reset();
}

bool TBrowserPaneImpl::Work() {
  bool more = false;
  // A window's navigation over the network waits for the connection first.
  if (pending_ && (frameChild != nullptr ||
                   nfkit::app::ConnectionReady(lib, window->id, pending_->url))) {
    Navigation navigation = std::move(*pending_);
    pending_.reset();
    StartNavigation(navigation);
    more = true;
  }
  if (renovating_) {
    renovating_ = false;
    if (!loading_ && current) {
      loading_ = true;
      nfkit::app::NotifyState(lib, window->id, TBROWSER_STATE_NAVIGATING, 1);
      nfkit::app::NotifyState(lib, window->id, TBROWSER_STATE_LOADING, 1);
    }
  }
  if (document && document->refused && !document->finished) {
    nfkit::app::CancelFetch(lib, document->id);
    document->finished = true;
  }
  if (document && document->finished) {
    if (document->error != 0) {
      nfkit::app::QueueContentError(lib, window->id, DocumentRole(), document->error,
                                    navigation_.url);
    }
    document.reset();
  }
  if (secure_) {
    int32_t secure = *secure_;
    secure_.reset();
    // Only the root document's security is the window's.
    if (frameChild == nullptr) {
      nfkit::app::NotifyState(lib, window->id, TBROWSER_STATE_SECURE, secure);
    }
  }
  EndCutDocuments();
  int32_t budget = LibImpl(lib)->browserImpl.settings.stays[2];
  if (incoming) {
    incoming->ReapFetches();
    more |= incoming->Update(budget);
    ReportFailures(*incoming);
    if (incoming->noMemory) NoteIncomingShortage();
    if (incoming->needsRoom && incoming->documentDone) {
      GiveWayToIncoming(budget);
      more = true;
    } else if (!incoming->needsRoom &&
               (incoming->laidOut || (incoming->documentDone && !incoming->wantsUpdate &&
                                      !incoming->page->AwaitsStyleSheets()))) {
      Show();
    }
  }
  if (current) {
    current->ReapFetches();
    more |= current->Update(budget);
    more |= current->WorkFrames();
    ReportFailures(*current);
    if (current->noMemory) ReportShortage(*current);
    RefreshMetrics();
    ActOnReports(*current);
  }
  // The paint it asks for comes at the next pass.
  more |= FlushRepaint();
  if (loading_ && !pending_ && !document && !incoming && (!current || current->Complete()) &&
      !nfkit::app::NoticesPending(lib, window->id)) {
    EndLoad();
    more = true;
  }
  return more;
}

void TBrowserPaneImpl::StartNavigation(const Navigation& navigation) {
  CancelDocument();
  incoming.reset();
  restore_.reset();
  left_.reset();
  if (current) current->CancelPull();
  navigation_ = navigation;
  // The page shown is going: nothing on it counts as the coming page's content.
  if (current) current->page->SetLeaving(true);
  record->incomingDocumentFlags = navigation.flags;
  // The page shown keeps its history marks only until the end of the load that brought it: a
  // later load that brings no page of its own (it fails, or is stopped) must not restore its
  // position again.
  record->currentDocumentFlags = 0;
  if (!loading_ && frameChild != nullptr) {
    loading_ = true;  // a frame's load is part of its page's
  } else if (!loading_) {
    loading_ = true;
    nfkit::app::NotifyState(lib, window->id, TBROWSER_STATE_NAVIGATING, 1);
    nfkit::app::NotifyState(lib, window->id, TBROWSER_STATE_LOADING, 1);
    // The pane's old content no longer counts.
    nfkit::app::IssuePaneCommand(lib, window, TBROWSER_COMMAND_PANE_STATE, 0);
  }
  if (navigation.unreadable) {
    nfkit::app::QueueError(lib, window->id, TKIT_ERROR_BAD_URL, navigation.url);
    return;
  }
  if (!nfkit::app::SchemeAvailable(lib, nfkit::url::Scheme(navigation.url))) {
    nfkit::app::QueueContentError(lib, window->id, DocumentRole(), TCONTENT_ERROR_GENERIC,
                                  navigation.url);
    return;
  }
  nfkit::net::Loader* loader = nfkit::app::LoaderOf(lib);
  document.reset(loader == nullptr ? nullptr : nfkit::New<nfkit::app::DocumentFetch>(this));
  if (document) {
    document->id = loader->Start(
        nfkit::app::RequestFor(navigation.url, navigation.cache, {},
                               navigation.post ? &*navigation.post : nullptr),
        document.get());
  }
  if (!document || document->id == 0) {
    document.reset();
    nfkit::app::QueueContentError(lib, window->id, DocumentRole(),
                                  TCONTENT_ERROR_NO_MEMORY, navigation.url);
  }
}

void TBrowserPaneImpl::ShowDocument(const std::string& url, const std::string& html) {
  Navigation navigation;
  navigation.url = url;
  navigation.kind = TBROWSER_SETLOCATION_PLAIN;
  pending_.reset();
  CancelDocument();
  incoming.reset();
  restore_.reset();
  if (current) current->CancelPull();
  navigation_ = navigation;
  if (current) current->page->SetLeaving(true);
  record->incomingDocumentFlags = 0;
  if (!loading_) {
    loading_ = true;
    nfkit::app::NotifyState(lib, window->id, TBROWSER_STATE_NAVIGATING, 1);
    nfkit::app::NotifyState(lib, window->id, TBROWSER_STATE_LOADING, 1);
    nfkit::app::IssuePaneCommand(lib, window, TBROWSER_COMMAND_PANE_STATE, 0);
  }
  documentHasLength_ = true;
  if (!MakeIncoming(url, nfkit::net::CacheUse::kNormal)) {
    nfkit::app::QueueError(lib, window->id, TKIT_ERROR_LOW_MEMORY, url);
    return;
  }
  incoming->page->SetContentType("text/html", "utf-8");
  incoming->AppendDocument(html.data(), html.size());
  incoming->EndDocument();
  nfkit::app::MarkWorkPending(lib);
}

bool TBrowserPaneImpl::ShowsType(const nfkit::net::FetchResponse& response) const {
  const TBrowserImpl& browser = LibImpl(lib)->browserImpl;
  int32_t type = nfkit::app::FindMimeType(browser.mime, response.mimeType);
  // What the download helper takes is not shown.
  if (type >= 0 && browser.helper.types.count(type) != 0) return false;
  std::string extension = nfkit::app::ExtensionOf(response.url);
  if (!extension.empty() && browser.helper.extensions.count(extension) != 0) return false;
  if (type == TCONTENT_KIND_TEXT) return browser.removedContentKinds.count(TCONTENT_KIND_TEXT) == 0;
  return response.mimeType == "text/html" || response.mimeType == "application/xhtml+xml" ||
         nfkit::page::IsImageDocumentType(response.mimeType);
}

void TBrowserPaneImpl::DocumentResponse(nfkit::app::DocumentFetch& fetch,
                                        const nfkit::net::FetchResponse& response) {
  secure_ = response.secure ? 1 : 0;
  if (!ShowsType(response)) {
    if (nfkit::app::HelperTakes(lib, response)) {
      // The page shown stays; the content goes to the download helper, which takes its fetch.
      nfkit::app::OfferDownload(lib, window->id, std::move(document), response);
    } else {
      // A type the browser cannot show ends the load with its error, never silently.
      fetch.refused = true;
      nfkit::app::QueueError(lib, window->id, TKIT_ERROR_BAD_MIMETYPE, response.url);
    }
    return;
  }
  // Only a length the document has once decoded says where it ends: chunked, read until close,
  // or with a content encoding (its Content-Length counts the encoded bytes), it was never told.
  documentHasLength_ = response.contentLength >= 0;
  if (!MakeIncoming(response.url, navigation_.cache)) {
    fetch.refused = true;
    nfkit::app::QueueError(lib, window->id, TKIT_ERROR_LOW_MEMORY, response.url);
    return;
  }
  incoming->page->SetContentType(response.mimeType, response.charset);
  fetch.target = incoming.get();
}

bool TBrowserPaneImpl::MakeIncoming(const std::string& url, nfkit::net::CacheUse cache) {
  incoming.reset(nfkit::New<LoadedPage>(this, url, cache));
  if (!incoming || !incoming->Create(CurrentPageSettings())) {
    incoming.reset();
    return false;
  }
  incoming->besideShownPage = current != nullptr;
  incoming->page->SetBesideShownPage(incoming->besideShownPage);
  return true;
}

void TBrowserPaneImpl::ReportShortage(LoadedPage& page) {
  page.noMemory = false;
  if (page.lowMemoryReported) return;
  page.lowMemoryReported = true;
  nfkit::app::QueueError(lib, window->id, TKIT_ERROR_LOW_MEMORY, page.url);
}

void TBrowserPaneImpl::NoteIncomingShortage() {
  if (!current || !incoming->besideShownPage) {
    // Alone, it shows as much as it could keep; the application hears of it.
    ReportShortage(*incoming);
    return;
  }
  // The two do not fit together: the new page is built alone once its document is whole.
  incoming->noMemory = false;
  incoming->needsRoom = true;
}

void TBrowserPaneImpl::GiveWayToIncoming(int32_t budget) {
  // The page shown stayed until now; in this same pass the new page is built alone and shown in
  // its place. Its position goes to the history when the new page shows.
  left_ = CurrentPosition();
  current.reset();
  incoming->needsRoom = false;
  incoming->besideShownPage = false;
  incoming->page->SetBesideShownPage(false);
  incoming->page->BuildNextWhole();
  incoming->page->Retry();
  incoming->wantsUpdate = true;
  incoming->Update(budget);
  ReportFailures(*incoming);
  if (incoming->noMemory) ReportShortage(*incoming);
  Show();
}

void TBrowserPaneImpl::EndCutDocuments() {
  for (LoadedPage* page : {incoming.get(), current.get()}) {
    if (page == nullptr || !page->documentCut || page->cutHandled) continue;
    page->cutHandled = true;
    ReportShortage(*page);
    if (!document || document->target != page) continue;
    // Nothing more of it is read: its connection is closed.
    if (!document->finished) {
      nfkit::app::CancelFetch(lib, document->id);
      document->finished = true;
    }
    // Where its end was not in sight, the application hears that the page is not all of it.
    if (!documentHasLength_) document->error = TCONTENT_ERROR_NO_MEMORY;
    page->EndDocument();
  }
}

void TBrowserPaneImpl::Show() {
  std::optional<Position> leaving = current ? std::optional<Position>(CurrentPosition()) : left_;
  left_.reset();
  TBrowserHistory& history = window->history;
  if (leaving && frameChild == nullptr) {
    history.SaveState(TBrowserHistorySavedState{-1, leaving->y, leaving->x});
  }
  std::optional<TBrowserHistorySavedState> kept =
      frameChild != nullptr ? std::nullopt
                       : history.Commit(navigation_.kind, incoming->url, navigation_.target);
  if (navigation_.kind == TBROWSER_SETLOCATION_HISTORY && kept) {
    restore_ = Position{kept->scrollX, kept->scrollY};
  } else if (navigation_.kind == TBROWSER_SETLOCATION_RELOAD && leaving) {
    restore_ = leaving;
  }

  nfkit::KitPtr<LoadedPage> old = std::move(current);
  current = std::move(incoming);
  old.reset();
  // It has the heap to itself now.
  current->besideShownPage = false;
  current->page->SetBesideShownPage(false);
  record->currentDocumentFlags = record->incomingDocumentFlags;
  record->scrollX = 0;
  record->scrollY = 0;
  title.clear();
  current->titleChanged = !current->TitleText().empty();
  current->invalid = TRect{0, 0, 0, 0};
  RefreshMetrics();
  // The focus was a target of the page that went.
  nfkit::app::ClearPaneFocus(record);
  nfkit::app::SyncWindowFocus(window);
  if (frameChild == nullptr) {
    nfkit::app::IssuePaneCommand(lib, window, TBROWSER_COMMAND_PANE_STATE, 1);
  }
  RepaintPane();
  ActOnReports(*current);
}

void TBrowserPaneImpl::EndLoad() {
  loading_ = false;
  RefreshMetrics();
  restore_.reset();
  // A navigation that brought no page of its own leaves the page it started from in force.
  if (current) current->page->SetLeaving(false);
  record->incomingDocumentFlags = 0;
  if (frameChild != nullptr) return;
  LibImpl(lib)->cache.Flush();
  TBrowserWindow id = window->id;
  nfkit::app::NotifyState(lib, id, TBROWSER_STATE_LOADING, 0);
  nfkit::app::NotifyState(lib, id, TBROWSER_STATE_NAVIGATING, 0);
}

void TBrowserPaneImpl::ReportFailures(LoadedPage& page) {
  for (const nfkit::app::ContentFailure& failure : page.failures)
    nfkit::app::QueueContentError(lib, window->id, failure.role, failure.code, failure.url);
  page.failures.clear();
}

void TBrowserPaneImpl::ActOnReports(LoadedPage& page) {
  if (page.layoutChanged) {
    page.layoutChanged = false;
    page.SyncFrames();
    RefreshMetrics();
    RepaintPane();
    // The new layout may have dropped the focused target, or the frame that held it.
    nfkit::app::SyncWindowFocus(window);
  }
  if (!TRect_IsEmpty(&page.invalid)) {
    TRect area{page.invalid.x - record->scrollX, page.invalid.y - record->scrollY,
               page.invalid.width, page.invalid.height};
    TRect visible{0, 0, record->visibleWidth, record->visibleHeight};
    area = TRect_Intersect(&area, &visible);
    repaint_ = TRect_Union(&repaint_, &area);
    page.invalid = TRect{0, 0, 0, 0};
  }
  if (page.titleChanged) {
    page.titleChanged = false;
    SetTitle(page.TitleText());
  }
  if (page.refresh) {
    auto [address, delay] = std::move(*page.refresh);
    page.refresh.reset();
    TPageMakerClientPullProc pull = LibImpl(lib)->browser.clientPullProc;
    if (pull != nullptr && page.PrepareMaker() &&
        pull(&page.maker, address.data(), static_cast<int32_t>(address.size()), delay) == 1) {
      page.SchedulePull();
    }
  }
}

void TBrowserPaneImpl::SetTitle(const std::string& text) {
  title = text;
  if (frameChild != nullptr) return;
  window->history.SetTitle(text);
  TNetFront* app = LibImpl(lib)->app;
  if (!text.empty() && app->paneTitleHook != nullptr)
    app->paneTitleHook(record, title.c_str(), TCHARSET_UTF8);
}

void TBrowserPaneImpl::RefreshMetrics() {
  nfkit::page::Page* page = current ? current->page.get() : nullptr;
  record->contentWidth = page == nullptr ? 0 : page->ContentWidth();
  record->contentHeight = page == nullptr ? 0 : page->ContentHeight();
  record->displayItems =
      page == nullptr || page->DisplayItems().empty() ? nullptr : page->DisplayItems().data();
  record->displayItemCount =
      page == nullptr ? 0 : static_cast<int32_t>(page->DisplayItems().size());
  record->editor = page == nullptr ? nullptr : page->Editor();
  record->depot = page == nullptr ? nullptr : page->Depot();
  int32_t maxX = std::max(record->contentWidth - record->visibleWidth, 0);
  int32_t maxY = std::max(record->contentHeight - record->visibleHeight, 0);
  record->scrollX = std::clamp(record->scrollX, 0, maxX);
  record->scrollY = std::clamp(record->scrollY, 0, maxY);
  // A position to restore is reached as far as the layout allows, and again as it grows.
  if (restore_) ScrollTo(restore_->x, restore_->y);
}

void TBrowserPaneImpl::RepaintPane() {
  repaint_ = TRect{0, 0, record->visibleWidth, record->visibleHeight};
}

bool TBrowserPaneImpl::FlushRepaint() {
  if (TRect_IsEmpty(&repaint_)) return false;
  TRect area = repaint_;
  repaint_ = TRect{0, 0, 0, 0};
  if (frameChild != nullptr) {
    // The page the frame is part of repaints it.
    TRect onOwner{frameChild->rect.x + area.x, frameChild->rect.y + area.y, area.width,
                  area.height};
    frameChild->owner->InvalidateDocument(onOwner);
    nfkit::app::MarkWorkPending(lib);
    return true;
  }
  nfkit::app::IssuePaneCommand(lib, window, TBROWSER_COMMAND_REPAINT, 0);
  window->compo->Invalidate(area);
  return true;
}

void TBrowserPaneImpl::Paint(const TRect& area, const TRect& frame) {
  if (current) {
    current->page->Paint(area, frame.x, frame.y, record->scrollX, record->scrollY);
    current->PaintFrames(area, frame.x - record->scrollX, frame.y - record->scrollY);
  } else {
    waveFillRectPeer(window->compo->screen->number, &area, nfkit::app::kWhite);
  }
}

nfkit::page::PageSettings TBrowserPaneImpl::CurrentPageSettings() const {
  TBrowserLibImpl* impl = LibImpl(lib);
  const BrowserSettings& s = window->settings;
  nfkit::page::PageSettings settings;
  settings.viewportWidth = std::max(record->visibleWidth, 1);
  settings.viewportHeight = std::max(record->visibleHeight, 1);
  settings.media = s.media;
  if (impl->app->impl != nullptr) std::copy_n(impl->app->impl->fontSizes, 9, settings.fontSizes);
  settings.imagesEnabled = s.imageDisables == 0;
  settings.fontZoom = window->fontZoom;
  settings.fitIntoPane = window->view.fitIntoPane != 0;
  settings.tableLayout = window->view.tableLayout == TTABLE_LAYOUT_FITTED
                             ? nfkit::page::kTableLayoutFitted
                             : nfkit::page::kTableLayoutAsWritten;
  settings.simpleView = window->view.browsingMode == TBROWSING_MODE_SIMPLE;
  settings.userStyleSheet = s.defaultStyleSheet;
  settings.imageDecodeStay = impl->browserImpl.settings.stays[5];
  return settings;
}

void TBrowserPaneImpl::SettingsChanged() {
  for (LoadedPage* page : {current.get(), incoming.get()}) {
    if (page == nullptr) continue;
    page->page->SetSettings(CurrentPageSettings());
    page->wantsUpdate = true;
    page->FramesSettingsChanged();
  }
  nfkit::app::MarkWorkPending(lib);
}

void TBrowserPaneImpl::Renovate() {
  SettingsChanged();
  if (!current) return;
  // Laid out again even when nothing changed.
  current->page->Retry();
  current->wantsUpdate = true;
  // Heard at the next pass, never inside the application's call.
  if (!loading_ && !pending_) renovating_ = true;
}

void TBrowserPaneImpl::Resize(int32_t width, int32_t height) {
  if (record->visibleWidth == width && record->visibleHeight == height) return;
  record->visibleWidth = width;
  record->visibleHeight = height;
  RefreshMetrics();
  SettingsChanged();
}

bool TBrowserPaneImpl::ScrollTo(int32_t x, int32_t y) {
  int32_t maxX = std::max(record->contentWidth - record->visibleWidth, 0);
  int32_t maxY = std::max(record->contentHeight - record->visibleHeight, 0);
  x = std::clamp(x, 0, maxX);
  y = std::clamp(y, 0, maxY);
  if (x == record->scrollX && y == record->scrollY) return false;
  record->scrollX = x;
  record->scrollY = y;
  if (frameChild != nullptr) {
    RepaintPane();
    FlushRepaint();
    return true;
  }
  window->compo->Invalidate(TRect{0, 0, record->visibleWidth, record->visibleHeight});
  return true;
}

bool TBrowserPaneImpl::UserScrollTo(int32_t x, int32_t y) {
  // The reader's place wins over the one the history kept, also at the end of the load.
  restore_.reset();
  record->currentDocumentFlags &= ~TDOCUMENT_HISTORY_MASK;
  return ScrollTo(x, y);
}

void TBrowserPaneImpl::PullDue(LoadedPage* page, const std::string& url) {
  page->pullTimer = 0;
  if (current.get() != page) return;
  nfkit::app::RequestNavigation(lib, window, url, TBROWSER_SETLOCATION_PULL);
}

extern "C" void TBrowserWindow_CalcProgressInfo(TBrowserWindow window,
                                                TBrowserWindowProgressInfo* info) {
  if (info == nullptr) return;
  int64_t known = 0, knownReceived = 0, knownTotal = 0, unknown = 0, unknownReceived = 0;
  nfkit::app::Window* w = nfkit::app::WindowById(window);
  nfkit::net::Loader* loader = w == nullptr ? nullptr : LibImpl(w->lib)->loader.get();
  auto count = [&](nfkit::net::FetchId id) {
    nfkit::net::FetchProgress progress = loader->Progress(id);
    if (progress.total >= 0) {
      ++known;
      knownReceived += progress.received;
      knownTotal += progress.total;
    } else {
      ++unknown;
      unknownReceived += progress.received;
    }
  };
  // The window's pane and, within its page, the panes of its frames.
  std::vector<const TBrowserPaneImpl*> panes;
  try {
    if (loader != nullptr) panes.push_back(w->pane.get());
  } catch (const std::bad_alloc&) {
  }
  for (size_t i = 0; i < panes.size(); ++i) {
    const TBrowserPaneImpl& pane = *panes[i];
    if (pane.document && !pane.document->finished) count(pane.document->id);
    for (LoadedPage* page : {pane.incoming.get(), pane.current.get()}) {
      if (page == nullptr) continue;
      for (const auto& fetch : page->fetches) {
        if (!fetch->finished) count(fetch->id);
      }
    }
    if (pane.current) {
      try {
        for (const auto& frame : pane.current->frames) panes.push_back(frame->pane.get());
      } catch (const std::bad_alloc&) {  // the frames' contents go uncounted
      }
    }
  }
  auto word = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
  info->knownContents = word(known);
  info->knownReceived = word(knownReceived);
  info->knownTotal = word(knownTotal);
  info->unknownContents = word(unknown);
  info->unknownReceived = word(unknownReceived);
}
