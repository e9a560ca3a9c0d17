#include "platform/netfront/app/pane.h"

#include <algorithm>

#include "browser/port/clock_peers.h"
#include "browser/port/drawing_peers.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/base/url.h"

namespace nfkit::app {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

const BrowserSettings& SettingsOf(TBrowserLib* lib) { return LibImpl(lib)->browserImpl.settings; }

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

net::FetchRequest Get(const std::string& address) {
  net::FetchRequest request;
  request.url = address;
  return request;
}

void CancelFetch(TBrowserLib* lib, net::FetchId id) {
  if (net::Loader* loader = LibImpl(lib)->loader.get(); loader != nullptr && id != 0)
    loader->Cancel(id);
}

}  // namespace

// ---------------------------------------------------------------- subresources

void ResourceFetch::OnResponse(const net::FetchResponse& response) {
  if (kind != page::ResourceKind::Image) return;
  // An image larger than the window loads by itself is left out.
  int32_t bound = owner->pane->window->imageBound;
  if (bound >= 0 && response.contentLength > bound) refused = true;
}

void ResourceFetch::OnBody(const char* data, size_t length) {
  if (refused) return;
  owner->page->OnResourceData(resource, data, length);
  owner->wantsUpdate = true;
}

void ResourceFetch::OnComplete() {
  finished = true;
  Answer(!refused);
}

void ResourceFetch::OnFailed(int32_t) {
  finished = true;
  Answer(false);
}

void ResourceFetch::Answer(bool ok) {
  if (answered) return;
  answered = true;
  owner->page->OnResourceDone(resource, ok);
  owner->wantsUpdate = true;
}

// ---------------------------------------------------------------- a page of a pane

LoadedPage::~LoadedPage() {
  for (auto& fetch : fetches) {
    if (!fetch->finished) CancelFetch(pane->lib, fetch->id);
  }
  if (maker.pullTimer != 0) {
    if (TNetFrontImpl* kit = RunningKit()) kit->timers.Cancel(maker.pullTimer);
  }
}

bool LoadedPage::Create(const page::PageSettings& settings) {
  try {
    page.reset(New<page::Page>(this, url, settings));
  } catch (const std::bad_alloc&) {
    page.reset();
  }
  return page != nullptr;
}

bool LoadedPage::Update(int32_t budgetMs) {
  if (!refused.empty()) {
    std::vector<page::ResourceId> answers;
    answers.swap(refused);
    for (page::ResourceId id : answers) page->OnResourceDone(id, false);
    wantsUpdate = true;
  }
  if (!wantsUpdate) return false;
  wantsUpdate = page->Update(budgetMs);
  return wantsUpdate;
}

bool LoadedPage::Complete() const {
  if (!documentDone || wantsUpdate || !refused.empty()) return false;
  for (const auto& fetch : fetches) {
    if (!fetch->finished) return false;
  }
  return page->Complete();
}

void LoadedPage::ReapFetches() {
  for (auto& fetch : fetches) {
    if (fetch->refused && !fetch->finished) {
      CancelFetch(pane->lib, fetch->id);
      fetch->finished = true;
      fetch->Answer(false);
    }
  }
  fetches.erase(
      std::remove_if(fetches.begin(), fetches.end(), [](const auto& f) { return f->finished; }),
      fetches.end());
}

void LoadedPage::RequestResource(page::ResourceId id, const std::string& address,
                                 page::ResourceKind kind) {
  TBrowserLib* lib = pane->lib;
  MarkWorkPending(lib);
  bool wanted = kind != page::ResourceKind::Image || SettingsOf(lib).imageDisables == 0;
  net::Loader* loader =
      wanted && SchemeAvailable(lib, url::Scheme(address)) ? LoaderOf(lib) : nullptr;
  KitPtr<ResourceFetch> fetch(loader == nullptr ? nullptr : New<ResourceFetch>(this, id, kind));
  if (fetch) {
    fetch->id = loader->Start(Get(address), fetch.get());
    if (fetch->id != 0) {
      try {
        fetches.push_back(std::move(fetch));
        return;
      } catch (const std::bad_alloc&) {
        loader->Cancel(fetch->id);
      }
    }
  }
  // The page hears of a refusal at the next pass, never inside its own call.
  refused.push_back(id);
}

void LoadedPage::InvalidateDocument(const TRect& area) { invalid = TRect_Union(&invalid, &area); }

void LoadedPage::LayoutChanged() {
  laidOut = true;
  layoutChanged = true;
}

void LoadedPage::TitleChanged(const std::string&) { titleChanged = true; }

void LoadedPage::MetaRefresh(const std::string& address, int32_t delaySeconds) {
  refresh = std::make_pair(address, delaySeconds);
}

std::string LoadedPage::SubstituteCharacter(uint32_t character) {
  TBrowserLibImpl* impl = LibImpl(pane->lib);
  if (impl == nullptr || impl->substituteProc == nullptr) return {};
  const char* text = nullptr;
  int32_t length = 0;
  if (impl->substituteProc(static_cast<int32_t>(character), TBROWSER_SUBSTITUTE_PAGE_TEXT, &text,
                           &length) != 1 ||
      text == nullptr || length < 0) {
    return {};
  }
  return std::string(text, static_cast<size_t>(length));
}

// ---------------------------------------------------------------- the document

void DocumentFetch::OnResponse(const net::FetchResponse& response) {
  pane->DocumentResponse(*this, response);
}

void DocumentFetch::OnBody(const char* data, size_t length) {
  if (refused || target == nullptr) return;
  target->page->AppendDocument(data, length);
  target->wantsUpdate = true;
}

void DocumentFetch::OnComplete() {
  finished = true;
  if (refused || target == nullptr) return;
  target->page->FinishDocument();
  target->documentDone = true;
  target->wantsUpdate = true;
}

void DocumentFetch::OnFailed(int32_t contentError) {
  finished = true;
  pane->lastError = contentError;
  if (refused || target == nullptr) return;
  // What came before the failure is shown.
  target->page->FinishDocument();
  target->documentDone = true;
  target->wantsUpdate = true;
}

int32_t KitRegisterClientPull(TPageMaker* maker, const char* address, int32_t length,
                              int32_t delay) {
  TNetFrontImpl* kit = RunningKit();
  if (maker == nullptr || maker->page == nullptr || kit == nullptr) return 0;
  LoadedPage* page = maker->page;
  std::string reference =
      address == nullptr || length <= 0 ? std::string() : std::string(address, length);
  std::optional<std::string> target;
  if (!reference.empty()) target = url::Resolve(page->page->BaseUrl(), reference);
  std::string url = target.value_or(page->url);
  if (maker->pullTimer != 0) kit->timers.Cancel(maker->pullTimer);
  int32_t delayMs = std::clamp(delay, 0, INT32_MAX / 1000) * 1000;
  TBrowserPaneImpl* pane = page->pane;
  maker->pullTimer = kit->timers.Add(slimGetTickCountPeer(), delayMs,
                                     [pane, page, url] { pane->PullDue(page, url); });
  return maker->pullTimer == 0 ? 0 : 1;
}

}  // namespace nfkit::app

using nfkit::app::LibImpl;
using nfkit::app::LoadedPage;

// ---------------------------------------------------------------- the pane

TBrowserPaneImpl::~TBrowserPaneImpl() {
  CancelDocument();
  incoming.reset();
  current.reset();
}

void TBrowserPaneImpl::Navigate(std::string url, int32_t kind, int32_t documentFlags) {
  pending_ = Navigation{std::move(url), kind, documentFlags};
  nfkit::app::MarkWorkPending(lib);
}

bool TBrowserPaneImpl::Busy() const {
  if (pending_ || loading_ || document || incoming || secure_ || !TRect_IsEmpty(&repaint_))
    return true;
  return current &&
         (current->wantsUpdate || !current->refused.empty() || !current->fetches.empty());
}

void TBrowserPaneImpl::CancelDocument() {
  if (!document) return;
  if (!document->finished) nfkit::app::CancelFetch(lib, document->id);
  document.reset();
}

bool TBrowserPaneImpl::Work() {
  bool more = false;
  if (pending_) {
    Navigation navigation = std::move(*pending_);
    pending_.reset();
    StartNavigation(navigation);
    more = true;
  }
  if (document && document->refused && !document->finished) {
    nfkit::app::CancelFetch(lib, document->id);
    document->finished = true;
  }
  if (document && document->finished) document.reset();
  if (secure_) {
    int32_t secure = *secure_;
    secure_.reset();
    nfkit::app::NotifyState(lib, window->id, TBROWSER_STATE_SECURE, secure);
  }
  int32_t budget = nfkit::app::SettingsOf(lib).stays[2];
  if (incoming) {
    incoming->ReapFetches();
    more |= incoming->Update(budget);
    if (incoming->noMemory) more |= MakeRoomForIncoming();
    if (incoming->laidOut || (incoming->documentDone && !incoming->wantsUpdate)) Show();
  }
  if (current) {
    current->ReapFetches();
    more |= current->Update(budget);
    RefreshMetrics();
    ActOnReports(*current);
  }
  FlushRepaint();
  if (loading_ && !pending_ && !document && !incoming && (!current || current->Complete())) {
    EndLoad();
    more = true;
  }
  return more;
}

void TBrowserPaneImpl::StartNavigation(const Navigation& navigation) {
  CancelDocument();
  incoming.reset();
  // The page shown is going: nothing on it counts as the coming page's content.
  if (current) current->page->SetLeaving(true);
  record->incomingDocumentFlags = navigation.flags;
  lastError = 0;
  if (!loading_) {
    loading_ = true;
    nfkit::app::NotifyState(lib, window->id, TBROWSER_STATE_NAVIGATING, 1);
    nfkit::app::NotifyState(lib, window->id, TBROWSER_STATE_LOADING, 1);
    // The pane's old content no longer counts.
    nfkit::app::IssuePaneCommand(lib, window, TBROWSER_COMMAND_PANE_STATE, 0);
  }
  if (!nfkit::app::SchemeAvailable(lib, nfkit::url::Scheme(navigation.url))) {
    lastError = NF_E_FAILED;
    return;
  }
  nfkit::net::Loader* loader = nfkit::app::LoaderOf(lib);
  document.reset(loader == nullptr ? nullptr : nfkit::New<nfkit::app::DocumentFetch>(this));
  if (document) document->id = loader->Start(nfkit::app::Get(navigation.url), document.get());
  if (!document || document->id == 0) {
    document.reset();
    lastError = NF_E_NOMEMORY;
  }
}

bool TBrowserPaneImpl::ShowsType(const nfkit::net::FetchResponse& response) const {
  const TBrowserImpl& browser = LibImpl(lib)->browserImpl;
  int32_t type = nfkit::app::FindMimeType(browser.mime, response.mimeType);
  // What the download helper takes is not shown.
  if (type >= 0 && browser.helper.types.count(type) != 0) return false;
  std::string extension = nfkit::app::ExtensionOf(response.url);
  if (!extension.empty() && browser.helper.extensions.count(extension) != 0) return false;
  if (type == TCONTENT_KIND_TEXT) return browser.removedContentKinds.count(TCONTENT_KIND_TEXT) == 0;
  return response.mimeType == "text/html" || response.mimeType == "application/xhtml+xml";
}

void TBrowserPaneImpl::DocumentResponse(nfkit::app::DocumentFetch& fetch,
                                        const nfkit::net::FetchResponse& response) {
  secure_ = nfkit::url::Scheme(response.url) == "https" ? 1 : 0;
  if (!ShowsType(response)) {
    fetch.refused = true;
    return;
  }
  incoming.reset(nfkit::New<LoadedPage>(this, response.url));
  if (!incoming || !incoming->Create(CurrentPageSettings())) {
    incoming.reset();
    lastError = NF_E_NOMEMORY;
    fetch.refused = true;
    return;
  }
  incoming->page->SetContentType(response.mimeType, response.charset);
  fetch.target = incoming.get();
}

bool TBrowserPaneImpl::MakeRoomForIncoming() {
  incoming->noMemory = false;
  if (!current) {
    lastError = NF_E_NOMEMORY;
    return false;
  }
  // The kit heap holds one large page: the page shown gives way to the one coming, which then
  // tries again.
  current.reset();
  RefreshMetrics();
  incoming->page->Retry();
  incoming->wantsUpdate = true;
  return true;
}

void TBrowserPaneImpl::Show() {
  nfkit::KitPtr<LoadedPage> old = std::move(current);
  current = std::move(incoming);
  old.reset();
  record->currentDocumentFlags = record->incomingDocumentFlags;
  record->scrollX = 0;
  record->scrollY = 0;
  title.clear();
  current->titleChanged = !current->page->Title().empty();
  current->invalid = TRect{0, 0, 0, 0};
  RefreshMetrics();
  nfkit::app::IssuePaneCommand(lib, window, TBROWSER_COMMAND_PANE_STATE, 1);
  RepaintPane();
  ActOnReports(*current);
}

void TBrowserPaneImpl::EndLoad() {
  loading_ = false;
  // A navigation that brought no page of its own leaves the page it started from in force.
  if (current) current->page->SetLeaving(false);
  record->incomingDocumentFlags = 0;
  TBrowserWindow id = window->id;
  nfkit::app::NotifyState(lib, id, TBROWSER_STATE_LOADING, 0);
  nfkit::app::NotifyState(lib, id, TBROWSER_STATE_NAVIGATING, 0);
}

void TBrowserPaneImpl::ActOnReports(LoadedPage& page) {
  if (page.layoutChanged) {
    page.layoutChanged = false;
    RefreshMetrics();
    RepaintPane();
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
    SetTitle(page.page->Title());
  }
  if (page.refresh) {
    auto [address, delay] = std::move(*page.refresh);
    page.refresh.reset();
    TPageMakerClientPullProc pull = LibImpl(lib)->browser.clientPullProc;
    if (pull != nullptr)
      pull(&page.maker, address.data(), static_cast<int32_t>(address.size()), delay);
  }
}

void TBrowserPaneImpl::SetTitle(const std::string& text) {
  title = text;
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
}

void TBrowserPaneImpl::RepaintPane() {
  repaint_ = TRect{0, 0, record->visibleWidth, record->visibleHeight};
}

void TBrowserPaneImpl::FlushRepaint() {
  if (TRect_IsEmpty(&repaint_)) return;
  TRect area = repaint_;
  repaint_ = TRect{0, 0, 0, 0};
  nfkit::app::IssuePaneCommand(lib, window, TBROWSER_COMMAND_REPAINT, 0);
  window->compo->Invalidate(area);
}

void TBrowserPaneImpl::Paint(const TRect& area, const TRect& frame) {
  if (current) {
    current->page->Paint(area, frame.x, frame.y, record->scrollX, record->scrollY);
  } else {
    waveFillRectPeer(window->compo->screen->number, &area, nfkit::app::kWhite);
  }
}

nfkit::page::PageSettings TBrowserPaneImpl::CurrentPageSettings() const {
  TBrowserLibImpl* impl = LibImpl(lib);
  const BrowserSettings& s = impl->browserImpl.settings;
  nfkit::page::PageSettings settings;
  settings.viewportWidth = std::max(record->visibleWidth, 1);
  settings.viewportHeight = std::max(record->visibleHeight, 1);
  settings.media = s.media;
  if (impl->app->impl != nullptr) std::copy_n(impl->app->impl->fontSizes, 9, settings.fontSizes);
  settings.imagesEnabled = s.imageDisables == 0;
  settings.userStyleSheet = s.defaultStyleSheet;
  settings.imageDecodeStay = s.stays[5];
  return settings;
}

void TBrowserPaneImpl::SettingsChanged() {
  for (LoadedPage* page : {current.get(), incoming.get()}) {
    if (page == nullptr) continue;
    page->page->SetSettings(CurrentPageSettings());
    page->wantsUpdate = true;
  }
  nfkit::app::MarkWorkPending(lib);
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
  window->compo->Invalidate(TRect{0, 0, record->visibleWidth, record->visibleHeight});
  return true;
}

void TBrowserPaneImpl::PullDue(LoadedPage* page, const std::string& url) {
  page->maker.pullTimer = 0;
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
  if (loader != nullptr) {
    TBrowserPaneImpl& pane = *w->pane;
    if (pane.document && !pane.document->finished) count(pane.document->id);
    for (LoadedPage* page : {pane.incoming.get(), pane.current.get()}) {
      if (page == nullptr) continue;
      for (const auto& fetch : page->fetches) {
        if (!fetch->finished) count(fetch->id);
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
