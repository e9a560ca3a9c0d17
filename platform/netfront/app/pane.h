// A pane and the loading of documents into it.
//
// A navigation runs in passes of the library's progress procedure: the document is fetched
// through the loader, fed to a new page (the "incoming" page), which replaces the shown page as
// soon as it has a layout; its style sheets and images are fetched as the page asks for them.
// Around it the library hears, in this order: navigation 1, loading 1 (command 25 with pane state
// 0: the old content no longer counts), secure 1 or 0 once the document answers, command 25 with
// pane state 1 when the new page shows, command 18 whenever part of the pane must be painted
// again, the title through the application's pane-title hook, the error notices of what failed,
// and at the end, once every notice was acknowledged, loading 0 and then navigation 0. Loader and
// page callbacks only record what happened; the pass acts on it, so that no procedure of the
// application runs inside the loader or the page.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/netfront/app/fetch_questions.h"
#include "platform/netfront/app/history.h"
#include "platform/netfront/app/page_scripts.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/page/page.h"

struct TBrowserPaneImpl;

namespace nfkit::app {
class LoadedPage;
}

// What the kit keeps of a page maker beside its public fields.
struct TPageMakerImpl {
  nfkit::app::LoadedPage* page = nullptr;
};

namespace nfkit::app {

class Window;
class LoadedPage;

// A frame of a page and the pane that shows its document (frame_panes.cc).
struct FrameChild {
  LoadedPage* owner = nullptr;  // the page the frame is part of
  TElement element = 0;
  std::string url;
  TRect rect{};                 // where it shows: the owner page's document coordinates
  TRect shown{};                // the part of it the page does not clip away
  TBrowserPane record{};
  KitPtr<TBrowserPaneImpl> pane;
};

// A content of a page that could not be loaded, to be reported.
struct ContentFailure {
  int32_t role;  // TCONTENT_ROLE_*
  int32_t code;  // TCONTENT_ERROR_*
  std::string url;
};

// One subresource of a page on its way.
class ResourceFetch : public AskingFetchClient {
 public:
  ResourceFetch(LoadedPage* owner, page::ResourceId resource, page::ResourceKind kind,
                std::string url);
  void OnResponse(const net::FetchResponse& response) override;
  void OnBody(const char* data, size_t length) override;
  void OnComplete() override;
  void OnFailed(int32_t contentError) override;
  // Tells the page how the resource ended, once.
  void Answer(bool ok);
  // Notes the content error of the resource for the page's next report.
  void Report(int32_t contentError);

  LoadedPage* owner;
  page::ResourceId resource;
  page::ResourceKind kind;
  std::string url;
  net::FetchId id = 0;
  bool finished = false;  // the loader is done with it
  bool refused = false;   // it is not wanted after all: cancel it
  bool answered = false;
};

// A page of a pane, shown or coming, and the host of its page.
class LoadedPage : public page::PageHost {
 public:
  LoadedPage(TBrowserPaneImpl* pane, std::string url, net::CacheUse cache)
      : pane(pane), url(std::move(url)), cache(cache) {
    makerImpl.page = this;
    maker.impl = &makerImpl;
  }
  ~LoadedPage() override;

  // Makes the page; false when memory runs out.
  bool Create(const page::PageSettings& settings);
  // Answers refused resources and lets the page work: true when it has more to do at once.
  bool Update(int32_t budgetMs);
  // The document and everything it asked for are in and decoded.
  bool Complete() const;
  // Ends the fetches whose answers have come.
  void ReapFetches();
  // Gives up every fetch still under way: the page goes on without what did not come.
  void StopFetches();
  // The document ends with what came of it.
  void EndDocument();
  // Document bytes: to the page, through its scripts when it runs them.
  void AppendDocument(const char* data, size_t length);
  // The title shown: the one a script set, else the document's.
  const std::string& TitleText() const;
  // Runs a javascript: address in the page (when it runs scripts).
  void RunAddress(const std::string& address);
  // Runs the handler text of an element's event (onclick, onsubmit) before the element acts:
  // `then(cancelled)` comes at a later pass (never once the page went). False when the page runs
  // no scripts or memory ran out: the element acts at once.
  bool RunEventHandler(TElement element, const std::string& body,
                       std::function<void(bool cancelled)> then) override;
  // Fills the maker's fields a client-pull procedure reads; false when memory runs out.
  bool PrepareMaker();
  // Arms the pull the maker holds (none: nothing).
  void SchedulePull();
  void CancelPull();

  void RequestResource(page::ResourceId id, const std::string& url,
                       page::ResourceKind kind) override;
  void InvalidateDocument(const TRect& area) override;
  void LayoutChanged() override;
  void TitleChanged(const std::string& title) override;
  void MetaRefresh(const std::string& address, int32_t delaySeconds) override;
  std::string SubstituteCharacter(uint32_t character) override;
  std::string ElementStyle(TElement element, const char* tag) override;
  void NoMemory() override { noMemory = true; }
  void DropResource(page::ResourceId id, bool tooBig) override;
  // Reported as a resource the page took too much of: the content error "too big".
  void ResourceRefused(const std::string& url, page::ResourceKind kind) override;
  // Notes the content error of a resource for the next report.
  void NoteFailure(page::ResourceKind kind, int32_t contentError, const std::string& url);
  // Tells the application once a page: it learns that pictures are missing, not how many.
  void ImageNoMemory() override;
  void DocumentUnreadable() override;
  void DocumentCut() override { documentCut = true; }
  void AnswersKept() override;
  TBrowserPane* FramePane(TElement frame) override;
  TBrowser* Browser() override;

  // The frames of the page (frame_panes.cc), each shown in a pane of its own: made or moved
  // after each layout, their loads worked with the page's, painted over it.
  void SyncFrames();
  bool WorkFrames();
  bool FramesBusy() const;
  void FramesSettingsChanged();
  // Paints the frames that meet `area` (screen coordinates); the page's document origin lies at
  // screen (originX, originY).
  void PaintFrames(const TRect& area, int32_t originX, int32_t originY);
  // A link followed or a form sent on the page of a frame: true when the frame it names (its
  // own, its parent, a frame by name) took the navigation; false when it is the window's.
  bool NavigatesFrame(const page::NavigationRequest& request);
  // A link followed or a form sent on the page shown: a set-location of its window.
  void NavigationRequested(const page::NavigationRequest& request) override;

  TBrowserPaneImpl* pane;
  std::string url;
  net::CacheUse cache;  // how its contents may come from the HTTP cache
  KitPtr<page::Page> page;
  KitPtr<PageScripts> scripts;  // null when the window runs no scripts
  std::vector<KitPtr<ResourceFetch>> fetches;
  std::vector<page::ResourceId> refused;  // answered as failed at the next pass
  std::vector<ContentFailure> failures;   // reported at the next pass
  bool wantsUpdate = false;
  bool answersKept = false;  // the page lets go of its answers at the next pass
  bool documentDone = false;
  bool laidOut = false;
  // What the page reported since the pane last looked.
  bool layoutChanged = false;
  bool titleChanged = false;
  bool noMemory = false;      // something of the page did not fit the kit heap
  bool imageNoMemoryTold = false;
  bool documentCut = false;   // the page keeps no more of its document
  bool cutHandled = false;    // ... and its pane acted on it
  bool lowMemoryReported = false;
  bool besideShownPage = false;  // made while another page was shown in its pane
  bool needsRoom = false;        // it did not fit beside the page shown
  TRect invalid{0, 0, 0, 0};  // document coordinates
  std::optional<std::pair<std::string, int32_t>> refresh;
  TPageMaker maker{};
  TPageMakerImpl makerImpl;
  int32_t pullTimer = 0;
  std::vector<KitPtr<FrameChild>> frames;
};

// The main document of a navigation on its way.
class DocumentFetch : public AskingFetchClient {
 public:
  explicit DocumentFetch(TBrowserPaneImpl* pane);
  void OnResponse(const net::FetchResponse& response) override;
  size_t OnBodyData(const char* data, size_t length) override;
  void OnBody(const char* data, size_t length) override;
  void OnComplete() override;
  void OnFailed(int32_t contentError) override;
  // A page within the kit heap, a download within the free space where it goes.
  int64_t MaxBodyBytes() const override;

  TBrowserPaneImpl* pane;
  LoadedPage* target = nullptr;  // the page it feeds, once the response came
  struct Download* download = nullptr;  // the download it brings instead (which owns it)
  net::FetchId id = 0;
  bool finished = false;
  bool refused = false;  // its content is not shown: cancel it
  int32_t error = 0;     // the content error it failed with
};

// The kit's own client-pull registration (the browser's slot holds it until the application
// puts its own there): the text resolved against the page's base, or the document's own address
// when it makes none, is stored with the delay in the maker.
int32_t KitRegisterClientPull(TPageMaker* maker, const char* address, int32_t length,
                              int32_t delay);

// The request for `url` made for the window: a document (`pageUrl` empty) or a content of the
// page at `pageUrl`; a document a form sends by POST with its `post` data.
net::FetchRequest RequestFor(const std::string& url, net::CacheUse cache,
                             const std::string& pageUrl, const PostData* post = nullptr);
void CancelFetch(TBrowserLib* lib, net::FetchId id);

// A navigation of a pane, as its set-location command asked for it.
struct Navigation {
  std::string url;  // absolute; as written when it cannot be read
  int32_t kind = TBROWSER_SETLOCATION_PLAIN;
  int32_t flags = 0;                // TDOCUMENT_* of the document it loads
  TBrowserHistory::Target target;   // a move in the history: the entry it goes to
  bool unreadable = false;          // the address cannot be read as one
  net::CacheUse cache = net::CacheUse::kNormal;  // for the document and everything of its page
  std::optional<PostData> post;                  // a form sent by POST
};

}  // namespace nfkit::app

struct TBrowserPaneImpl {
  TBrowserPaneImpl(TBrowserPane* record, nfkit::app::Window* window, TBrowserLib* lib)
      : record(record), window(window), lib(lib) {}
  ~TBrowserPaneImpl();

  // Queues a navigation; the next pass starts it.
  void Navigate(nfkit::app::Navigation navigation);
  // Forgets the queued navigation when `drop` picks its address.
  void DropNavigationIf(bool (*drop)(const std::string& url));
  // Stops what is under way; the load ends at the next pass.
  void Abort();
  // One pass: true when there is more to do at once.
  bool Work();
  // Something is under way: a navigation, a load, a page with work.
  bool Busy() const;
  // Draws `area` (screen coordinates) of the pane whose frame on the screen is `frame`.
  void Paint(const TRect& area, const TRect& frame);
  // The visible area's size changed.
  void Resize(int32_t width, int32_t height);
  // Clamped to the content; true when the position moved.
  bool ScrollTo(int32_t x, int32_t y);
  // A scroll the application asked for: a position still to be restored is given up.
  bool UserScrollTo(int32_t x, int32_t y);
  nfkit::page::PageSettings CurrentPageSettings() const;
  // The settings of the browser or the application changed: pages lay themselves out again.
  void SettingsChanged();
  // Lays the page shown out again as a load of its own, unless a load is under way already.
  void Renovate();

  // Called by the document's fetch with its response.
  void DocumentResponse(nfkit::app::DocumentFetch& fetch,
                        const nfkit::net::FetchResponse& response);
  // Shows `html` (UTF-8) as a new document of the address `url`, as a navigation whose document
  // came without a fetch (a javascript: address whose value is text).
  void ShowDocument(const std::string& url, const std::string& html);
  // Called by a page's timer: a client pull is due.
  void PullDue(nfkit::app::LoadedPage* page, const std::string& url);

  TBrowserPane* record;
  nfkit::app::Window* window;
  TBrowserLib* lib;
  // The frame whose document the pane shows, or null for the window's root pane. A frame's pane
  // tells the application nothing of its loads (no notices, history or title): its repaints go to
  // the page it is part of.
  nfkit::app::FrameChild* frameChild = nullptr;
  nfkit::KitPtr<nfkit::app::LoadedPage> current;
  nfkit::KitPtr<nfkit::app::LoadedPage> incoming;
  nfkit::KitPtr<nfkit::app::DocumentFetch> document;
  std::string title;

  // The role of a failure of the document: a frame's when the pane shows one.
  int32_t DocumentRole() const {
    return frameChild != nullptr ? TCONTENT_ROLE_FRAME : TCONTENT_ROLE_DOCUMENT;
  }

 private:
  struct Position {
    int32_t x;
    int32_t y;
  };
  void StartNavigation(const nfkit::app::Navigation& navigation);
  bool ShowsType(const nfkit::net::FetchResponse& response) const;
  // The page coming for `url`, beside the page shown when there is one; false when memory runs
  // out.
  bool MakeIncoming(const std::string& url, nfkit::net::CacheUse cache);
  // The incoming page ran short of kit heap: alone, the application hears of it; beside the
  // page shown, it waits for the page shown to give way once its document is whole.
  void NoteIncomingShortage();
  // The page shown gives way: the incoming page is built alone and shown in the same pass, so
  // that no pass shows neither.
  void GiveWayToIncoming(int32_t budget);
  // A page that keeps no more of its document: its fetch is closed and the document ends there,
  // to be shown from its beginning once built (the page shown stays until then). One whose
  // decoded length was never told (it may never have ended) also ends the load with the content
  // error "no memory".
  void EndCutDocuments();
  // Event 13 for a shortage of `page`, once per page.
  void ReportShortage(nfkit::app::LoadedPage& page);
  void Show();
  void EndLoad();
  void ReportFailures(nfkit::app::LoadedPage& page);
  void ActOnReports(nfkit::app::LoadedPage& page);
  void SetTitle(const std::string& text);
  void RefreshMetrics();
  void CancelDocument();
  void RepaintPane();
  // Asks for the paint of what must be shown again; true when there was something.
  bool FlushRepaint();
  Position CurrentPosition() const { return Position{record->scrollX, record->scrollY}; }

  std::optional<nfkit::app::Navigation> pending_;
  nfkit::app::Navigation navigation_;  // the one under way, or the last
  bool loading_ = false;               // between loading 1 and loading 0
  bool renovating_ = false;            // a new layout of the page shown is to be heard as a load
  std::optional<int32_t> secure_;      // the secure state to report
  TRect repaint_{0, 0, 0, 0};          // pane coordinates
  std::optional<Position> restore_;    // where the page shown is to be scrolled once it can
  std::optional<Position> left_;       // where the page freed for the incoming one stood
  bool documentHasLength_ = false;     // the document's decoded length was told
};
