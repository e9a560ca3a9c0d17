// A page of a pane: its fetches, its reports, its client pull; and the document of a navigation.
#include <algorithm>

#include "platform/netfront/app/downloads.h"
#include "platform/netfront/app/notices.h"
#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/base/charsets.h"
#include "platform/netfront/base/url.h"
#include "platform/netfront/include/slim_clock_peers.h"
#include "platform/netfront/page/document_budget.h"

namespace nfkit::app {
namespace {

// What a page does beyond taking its document's text runs under the ceiling that keeps room for
// the next page to arrive (page/document_budget.h).
HeapCeiling PageCeiling() { return HeapCeiling(page::ShownPageCeiling(Heap::Kit().Limit())); }

}  // namespace

// ---------------------------------------------------------------- subresources

ResourceFetch::ResourceFetch(LoadedPage* owner, page::ResourceId resource, page::ResourceKind kind,
                             std::string url)
    : AskingFetchClient(owner->pane->lib, owner->pane->window->id),
      owner(owner),
      resource(resource),
      kind(kind),
      url(std::move(url)) {}

// Only images are checked, by their announced length. With imageBound 1000, a response of 1200
// bytes is marked refused, so its body is dropped and it completes as failed. A negative bound, or
// a length that does not exceed the bound, lets the image through.
void ResourceFetch::OnResponse(const net::FetchResponse& response) {
  if (kind != page::ResourceKind::Image) return;
  // An image larger than the window loads by itself is left out.
  int32_t bound = owner->pane->window->imageBound;
  if (bound >= 0 && response.contentLength > bound) refused = true;
}

// A refused fetch drops its bytes. Others feed the page while the ceiling object is held for this
// call.
void ResourceFetch::OnBody(const char* data, size_t length) {
  if (refused) return;
  HeapCeiling ceiling = PageCeiling();
  owner->page->OnResourceData(resource, data, length);
  owner->wantsUpdate = true;
}

// Completion answers failure when the fetch was refused on the way.
void ResourceFetch::OnComplete() {
  finished = true;
  Answer(!refused);
}

// A failure both answers the page and records a content failure for the application.
void ResourceFetch::OnFailed(int32_t contentError) {
  finished = true;
  Answer(false);
  Report(contentError);
}

void ResourceFetch::Report(int32_t contentError) { owner->NoteFailure(kind, contentError, url); }

// Answers at most once, so a fetch that is cancelled and answered in ReapFetches never tells the
// page twice.
void ResourceFetch::Answer(bool ok) {
  if (answered) return;
  answered = true;
  owner->page->OnResourceDone(resource, ok);
  owner->wantsUpdate = true;
}

// ---------------------------------------------------------------- a page of a pane

LoadedPage::~LoadedPage() {
  // Cancels the fetches still running and any pending pull timer, then drops the maker's
  // references to its three fixed strings.
  for (auto& fetch : fetches) {
    if (!fetch->finished) CancelFetch(pane->lib, fetch->id);
  }
  CancelPull();
  TFixedString_Use(maker.base, -1);
  TFixedString_Use(maker.documentAddress, -1);
  TFixedString_Use(maker.pullAddress, -1);
}

namespace {

// Puts a new fixed string of `text` in `slot` when it differs; false when memory runs out.
bool SetFixed(TFixedString** slot, const std::string& text) {
  // Equal text keeps the old string. Otherwise the new one is made before the old one is released,
  // so a failure leaves the slot as it was.
  if (*slot != nullptr && std::string_view(TFixedString_Chars(*slot),
                                           static_cast<size_t>((*slot)->length)) == text) {
    return true;
  }
  TFixedString* made = TFixedString_New(text.data(), static_cast<int32_t>(text.size()));
  if (made == nullptr) return false;
  TFixedString_Use(*slot, -1);
  *slot = made;
  return true;
}

}  // namespace

// Charset number 0 falls back to UTF-8. The base is kept only when it differs from the page's
// address; otherwise it is released and set to null, and KitRegisterClientPull then resolves
// against documentAddress.
bool LoadedPage::PrepareMaker() {
  maker.charset = charsets::NumberOf(page->Charset());
  if (maker.charset == 0) maker.charset = TCHARSET_UTF8;
  if (!SetFixed(&maker.documentAddress, url)) return false;
  if (page->BaseUrl() == url) {
    TFixedString_Use(maker.base, -1);
    maker.base = nullptr;
    return true;
  }
  return SetFixed(&maker.base, page->BaseUrl());
}

// Replaces any pending pull. The delay in seconds is clamped before multiplying so it cannot
// overflow: pullDelay 5 gives 5000 ms and a negative delay gives 0. PULL_NOW gives 0 regardless of
// the delay.
void LoadedPage::SchedulePull() {
  CancelPull();
  TNetFrontImpl* kit = RunningKit();
  if (kit == nullptr || maker.pullAddress == nullptr) return;
  std::string target(TFixedString_Chars(maker.pullAddress),
                     static_cast<size_t>(maker.pullAddress->length));
  int32_t delayMs = (maker.flags & TPAGEMAKER_FLAG_PULL_NOW) != 0
                        ? 0
                        : std::clamp(maker.pullDelay, 0, INT32_MAX / 1000) * 1000;
  TBrowserPaneImpl* owner = pane;
  // The callback holds `this` as a raw pointer; CancelPull in the destructor keeps it from firing
  // once the page is gone.
  pullTimer = kit->timers.Add(slimGetTickCountPeer(), delayMs,
                              [owner, this, target] { owner->PullDue(this, target); });
}

void LoadedPage::CancelPull() {
  if (pullTimer == 0) return;
  if (TNetFrontImpl* kit = RunningKit()) kit->timers.Cancel(pullTimer);
  pullTimer = 0;
}

// Succeeds only with a page and, when the window's settings enable scripts, a script runner too.
// If the runner cannot be made, page stays set but the call returns false.
bool LoadedPage::Create(const page::PageSettings& settings) {
  try {
    page.reset(New<page::Page>(this, url, settings));
    if (page && ScriptsEnabled(pane->window->settings)) scripts.reset(New<PageScripts>(this));
  } catch (const std::bad_alloc&) {
    page.reset();
  }
  return page != nullptr && (scripts || !ScriptsEnabled(pane->window->settings));
}

// The low-memory error for images is queued once per page.
void LoadedPage::ImageNoMemory() {
  if (imageNoMemoryTold) return;
  imageNoMemoryTold = true;
  QueueError(pane->lib, pane->window->id, TKIT_ERROR_IMAGE_LOW_MEMORY, url);
}

void LoadedPage::DocumentUnreadable() {
  try {
    failures.push_back(ContentFailure{pane->DocumentRole(), TCONTENT_ERROR_GENERIC, url});
  } catch (const std::bad_alloc&) {
  }
}

void LoadedPage::AppendDocument(const char* data, size_t length) {
  // An image's file has no scripts to run.
  if (scripts && !page->IsImageDocument()) {
    // With scripts, the document's bytes go only to scripts->Append, never straight to the page.
    scripts->Append(data, length);
  } else {
    page->AppendDocument(data, length);
  }
  wantsUpdate = true;
}

const std::string& LoadedPage::TitleText() const {
  // A title the scripts set wins over the page's own.
  return scripts && scripts->HasTitle() ? scripts->TitleText() : page->Title();
}

void LoadedPage::RunAddress(const std::string& address) {
  if (scripts) scripts->RunAddress(address);
}

bool LoadedPage::RunEventHandler(TElement element, const std::string& body,
                                 std::function<void(bool)> then) {
  return scripts && scripts->RunHandler(element, body, url, std::move(then));
}

void LoadedPage::AnswersKept() {
  answersKept = true;
  MarkWorkPending(pane->lib);
}

// Returns whether more work remains. Refusals from RequestResource are answered here, outside the
// page's own call. The page is updated only when something is owed or the scripts did work, and
// script work alone keeps wantsUpdate true.
bool LoadedPage::Update(int32_t budgetMs) {
  // What the application was answered was good within its call: the room goes back to the page.
  if (answersKept) {
    answersKept = false;
    page->ForgetAnswers();
  }
  // The ceiling is held across the whole pass, script work included.
  HeapCeiling ceiling = PageCeiling();
  if (!refused.empty()) {
    std::vector<page::ResourceId> answers;
    answers.swap(refused);
    for (page::ResourceId id : answers) page->OnResourceDone(id, false);
    wantsUpdate = true;
  }
  bool scriptWork = scripts && scripts->Work();
  if (!wantsUpdate && !scriptWork) return false;
  wantsUpdate = page->Update(budgetMs) || scriptWork;
  return wantsUpdate;
}

// Complete only when the document has ended, no pass is owed, no refusal is pending, every frame
// and script is idle and every fetch has finished, and then only if the page itself agrees.
bool LoadedPage::Complete() const {
  if (!documentDone || wantsUpdate || !refused.empty() || FramesBusy()) return false;
  if (scripts && scripts->Busy()) return false;
  for (const auto& fetch : fetches) {
    if (!fetch->finished) return false;
  }
  return page->Complete();
}

// Every fetch is marked refused and reaped, which cancels the unfinished ones and answers them as
// failed. Pending refusals are answered at once as well.
void LoadedPage::StopFetches() {
  for (auto& fetch : fetches) fetch->refused = true;
  ReapFetches();
  std::vector<page::ResourceId> answers;
  answers.swap(refused);
  for (page::ResourceId id : answers) page->OnResourceDone(id, false);
  wantsUpdate = true;
}

void LoadedPage::EndDocument() {
  // Ends the document once; later calls do nothing.
  if (documentDone) return;
  if (scripts && !page->IsImageDocument()) {
    // The page hears of the end once its scripts let the parser reach it.
    scripts->Finish();
    return;
  }
  page->FinishDocument();
  documentDone = true;
  wantsUpdate = true;
}

// Unfinished refused fetches are cancelled and answered false, then every finished fetch is
// removed from the list.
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

// Images are wanted only when the window's imageDisables is 0. An unwanted image, a scheme the
// library lacks, a loader that cannot be made, a fetch that cannot be allocated, or a Start that
// returns id 0 all end as a refusal.
void LoadedPage::RequestResource(page::ResourceId id, const std::string& address,
                                 page::ResourceKind kind) {
  TBrowserLib* lib = pane->lib;
  MarkWorkPending(lib);
  bool wanted =
      kind != page::ResourceKind::Image || pane->window->settings.imageDisables == 0;
  net::Loader* loader =
      wanted && SchemeAvailable(lib, url::Scheme(address)) ? LoaderOf(lib) : nullptr;
  KitPtr<ResourceFetch> fetch;
  if (loader != nullptr) {
    try {
      fetch.reset(New<ResourceFetch>(this, id, kind, address));
    } catch (const std::bad_alloc&) {
    }
  }
  if (fetch) {
    fetch->id = loader->Start(RequestFor(address, cache, url), fetch.get());
    if (fetch->id != 0) {
      try {
        fetches.push_back(std::move(fetch));
        return;
      } catch (const std::bad_alloc&) {
        // If the list cannot take the fetch, its transfer is cancelled and it becomes a refusal
        // below.
        loader->Cancel(fetch->id);
      }
    }
  }
  // The page hears of a refusal at the next pass, never inside its own call.
  refused.push_back(id);
}

// Images map to the image role, and every other kind of resource maps to the style-sheet role.
void LoadedPage::NoteFailure(page::ResourceKind kind, int32_t contentError,
                             const std::string& address) {
  try {
    failures.push_back(ContentFailure{
        kind == page::ResourceKind::Image ? TCONTENT_ROLE_IMAGE : TCONTENT_ROLE_STYLE_SHEET,
        contentError, address});
  } catch (const std::bad_alloc&) {
  }
}

void LoadedPage::ResourceRefused(const std::string& address, page::ResourceKind kind) {
  NoteFailure(kind, net::kErrorContentTooBig, address);
  MarkWorkPending(pane->lib);
}

void LoadedPage::DropResource(page::ResourceId id, bool tooBig) {
  // Each live fetch of the resource is refused and cancelled; tooBig also records a too-big
  // failure for the application.
  for (auto& fetch : fetches) {
    if (fetch->resource != id || fetch->refused || fetch->finished) continue;
    // Its transfer ends now, inside the loader's call; the page hears at the next pass.
    fetch->refused = true;
    CancelFetch(pane->lib, fetch->id);
    if (tooBig) fetch->Report(net::kErrorContentTooBig);
    MarkWorkPending(pane->lib);
  }
}

void LoadedPage::NavigationRequested(const page::NavigationRequest& request) {
  // Only the page shown acts on the user's clicks.
  if (pane->current.get() != this) return;
  try {
    // A frame's click whose target NavigatesFrame resolves loads in that frame; anything else
    // navigates the whole window.
    if (pane->frameChild != nullptr && NavigatesFrame(request)) return;
    const bool byPost = request.method == "POST";
    // The body is sent only for POST; contentType is copied either way but is passed on only with
    // a POST.
    const PostData post{byPost ? request.body : std::string(), request.contentType};
    RequestNavigation(pane->lib, pane->window, request.url, request.kind, {},
                      net::CacheUse::kNormal, byPost ? &post : nullptr);
  } catch (const std::bad_alloc&) {
    // The click is lost, as a navigation that could not be asked for.
  }
}

TBrowser* LoadedPage::Browser() {
  TBrowserLibImpl* lib = LibImpl(pane->lib);
  return lib != nullptr ? &lib->browser : nullptr;
}

void LoadedPage::InvalidateDocument(const TRect& area) {
  // Damage accumulates as one bounding rectangle until it is painted.
  invalid = TRect_Union(&invalid, &area);
  // A control the user changed between passes is repainted at the next one.
  MarkWorkPending(pane->lib);
}

void LoadedPage::LayoutChanged() {
  laidOut = true;
  layoutChanged = true;
}

void LoadedPage::TitleChanged(const std::string&) { titleChanged = true; }

void LoadedPage::MetaRefresh(const std::string& address, int32_t delaySeconds) {
  // Only the latest refresh is kept; a later one replaces an earlier one.
  refresh = std::make_pair(address, delaySeconds);
}

// Asks the application's substitute procedure. A result other than 1, a null text or a negative
// length gives an empty string.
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

DocumentFetch::DocumentFetch(TBrowserPaneImpl* pane)
    : AskingFetchClient(pane->lib, pane->window->id), pane(pane) {}

void DocumentFetch::OnResponse(const net::FetchResponse& response) {
  pane->DocumentResponse(*this, response);
}

// While the fetch is a download, the body goes to it and the count it took is returned, which may
// be less than offered; otherwise every byte is taken.
size_t DocumentFetch::OnBodyData(const char* data, size_t length) {
  if (download != nullptr) return download->TakeBody(data, length);
  OnBody(data, length);
  return length;
}

// A download is bounded by its own room rather than by the kit heap.
int64_t DocumentFetch::MaxBodyBytes() const {
  if (download != nullptr) return download->room;
  return AskingFetchClient::MaxBodyBytes();
}

void DocumentFetch::OnBody(const char* data, size_t length) {
  // Bytes arriving after a refusal, or with no page to take them, are dropped.
  if (refused || target == nullptr) return;
  target->AppendDocument(data, length);
}

void DocumentFetch::OnComplete() {
  finished = true;
  if (download != nullptr) {
    download->End(true);
    return;
  }
  // A download ends as a success and never reaches the page.
  if (!refused && target != nullptr) target->EndDocument();
}

void DocumentFetch::OnFailed(int32_t contentError) {
  finished = true;
  error = contentError;
  if (download != nullptr) {
    // The download's own end says only that it failed: a body past the free space says more.
    if (contentError == net::kErrorContentTooBig) {
      QueueContentError(download->lib, download->window, TCONTENT_ROLE_DOCUMENT, contentError,
                        download->url);
    }
    download->End(false);
    return;
  }
  // What came before the failure is shown.
  if (!refused && target != nullptr) target->EndDocument();
}

// Records a client pull in the maker, resolving the address against the base or, when there is
// none, the document address. Out of memory returns 0 and keeps the previous pull. Any other
// failure to resolve leaves target null, and the page then pulls itself. The delay is kept at zero
// or more, and a delay of 0 sets PULL_NOW.
int32_t KitRegisterClientPull(TPageMaker* maker, const char* address, int32_t length,
                              int32_t delay) {
  if (maker == nullptr || maker->documentAddress == nullptr) return 0;
  TFixedString* target = nullptr;
  if (address != nullptr && length > 0) {
    const TFixedString* base = maker->base != nullptr ? maker->base : maker->documentAddress;
    if (slim_www_make_html_url(address, length, base, maker->charset, &target) == NF_E_NOMEMORY)
      return 0;
  }
  if (target == nullptr) {
    // No address of its own: the page pulls itself again.
    target = maker->documentAddress;
    // Counts the maker's second reference to the same string; it is released with -1 when the pull
    // is replaced or the page goes.
    TFixedString_Use(target, 1);
  }
  TFixedString_Use(maker->pullAddress, -1);
  maker->pullAddress = target;
  maker->pullDelay = std::max(delay, 0);
  if (maker->pullDelay == 0) {
    maker->flags |= TPAGEMAKER_FLAG_PULL_NOW;
  } else {
    maker->flags &= ~TPAGEMAKER_FLAG_PULL_NOW;
  }
  return 1;
}

}  // namespace nfkit::app

