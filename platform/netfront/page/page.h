// A loaded page: its document parsed and laid out by litehtml, its style sheets and images, what
// it paints (a display list recorded after each layout and replayed for any area), its display
// items and its event targets, its forms and their controls. The page does no I/O: it asks its
// host for every subresource and is handed the bytes, and asks it for the navigation when the
// user follows a link or sends a form.
//
//   nfkit::page::Page page(&host, "http://example.org/", settings);
//   page.SetContentType("text/html", "utf-8");
//   page.AppendDocument(bytes, n);  ...  page.FinishDocument();
//   while (page.Update(budgetMs)) { ... }       // parse, lay out, decode image rows
//   page.Paint(area, originX, originY, scrollX, scrollY);
//
// Drawing goes only through the port's font and drawing peers, on screen 1.
#pragma once

#include <stdint.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/netfront/include/nf_page.h"

namespace nfkit::page {

enum class ResourceKind { StyleSheet, Image };
using ResourceId = int32_t;  // > 0

// A document the page asks to be shown in its place: a link followed, a form sent.
struct NavigationRequest {
  int32_t kind = TBROWSER_SETLOCATION_PLAIN;  // TBROWSER_SETLOCATION_FORM for a form
  std::string method = "GET";                 // "GET" or "POST"
  std::string url;                            // absolute; a GET form's data is its query
  std::string body;                           // POST: the form's data
  std::string contentType;                    // POST: "application/x-www-form-urlencoded"
  std::string target;                         // the frame or window the link or form names
};

class PageHost {
 public:
  virtual ~PageHost() = default;
  // The page needs `url` (absolute). The host fetches it and answers through
  // Page::OnResourceData and Page::OnResourceDone, later (never from inside this call).
  virtual void RequestResource(ResourceId id, const std::string& url, ResourceKind kind) = 0;
  // Part of the document (document coordinates) must be painted again.
  virtual void InvalidateDocument(const TRect& area) = 0;
  // The layout changed (size, positions): the host repaints and re-reads sizes and items.
  virtual void LayoutChanged() = 0;
  virtual void TitleChanged(const std::string& title) = 0;
  // <meta http-equiv="refresh">: the address text as written (may be empty) and the delay.
  virtual void MetaRefresh(const std::string& address, int32_t delaySeconds) = 0;
  // A substitute text for a character the page shows (empty: none).
  virtual std::string SubstituteCharacter(uint32_t character) = 0;
  // The page could not keep something within the kit's heap limit (its document, an image):
  // what it shows is incomplete.
  virtual void NoMemory() {}
  // The page takes no more of a resource whose bytes still come: an image whose file outgrew
  // what the page can hold of one (`tooBig`: the host reports the content as too big), or that
  // the kit heap could not hold (told as ImageNoMemory instead). The host ends its transfer at
  // once; the page hears OnResourceDone later, as of any resource. Called from inside
  // OnResourceData.
  virtual void DropResource(ResourceId /*id*/, bool /*tooBig*/) {}
  // The page leaves out a resource that its document or its style sheets name (`url`), past what
  // one page may have (a style sheet imported too deep, or one more than a page may hold), and
  // goes on without it. Told of the first only.
  virtual void ResourceRefused(const std::string& /*url*/, ResourceKind /*kind*/) {}
  // The page keeps what it answered the application (layout boxes, outline text, name-map
  // entries): the host calls ForgetAnswers at its next pass, so that they never pile up (a page
  // cut for the heap is never laid out again, and they would stay until it goes).
  virtual void AnswersKept() {}
  // An image of the page did not fit the kit's heap: it is left out, its box kept.
  virtual void ImageNoMemory() {}
  // The document cannot be shown as what it came as (an image address whose file does not
  // decode): the page stays empty. Told once.
  virtual void DocumentUnreadable() {}
  // The page keeps no more of its document: the heap holds no more (document_budget.h). What
  // came is cut at a tag and the document ends there; the host need feed it nothing more.
  virtual void DocumentCut() {}
  // Declarations of the browser's own style for an element of a document just built (its tag in
  // lower case), applied after what the sheets and its style attribute gave it (`!important`
  // declarations hold against the page's own); empty for none. `element` is the element's id in
  // the page. Only the element's own properties count: what its descendants inherit from it
  // (colour) they take as they draw.
  virtual std::string ElementStyle(TElement /*element*/, const char* /*tag*/) { return {}; }
  // The user followed a link or sent a form of the page: called inside the call that made the
  // page act (a fired click, a pressed button), or in the `then` of the handler that ran first
  // (RunEventHandler); never from a pass of the page's own work.
  virtual void NavigationRequested(const NavigationRequest&) {}
  // The page is about to act on an event whose element has a handler (`body`: the text of its
  // `onclick`, or of its form's `onsubmit`). A host that runs scripts runs it and calls
  // `then(cancelled)` later, never from inside this call and never once the page is gone
  // (`cancelled`: the handler returned false), and answers true; the page acts then, unless
  // cancelled. False: the page acts at once.
  virtual bool RunEventHandler(TElement /*element*/, const std::string& /*body*/,
                               std::function<void(bool cancelled)> /*then*/) {
    return false;
  }
  // The pane that shows the document of the page's frame `frame` (Page::Frames), or null when
  // the host shows none there (yet).
  virtual TBrowserPane* FramePane(TElement /*frame*/) { return nullptr; }
  // The browser whose window shows the page (its page-event default action sees the key events of
  // the page's controls first), or null.
  virtual TBrowser* Browser() { return nullptr; }
};

// Table layouts of a fitted page.
// What one pass of Update parses of a page's text, or makes elements of, at most: a page is built
// over as many passes as its text takes, each about as long whatever the page holds.
constexpr size_t kBuildSliceBytes = 64 * 1024;

constexpr int32_t kTableLayoutAsWritten = 0;  // tables as wide as the page makes them
constexpr int32_t kTableLayoutFitted = 2;     // tables at most as wide as the pane

struct PageSettings {
  int32_t viewportWidth = 600;
  int32_t viewportHeight = 800;
  int32_t media = TPREF_MEDIA_SCREEN;
  int32_t fontSizes[9] = {48, 32, 24, 18, 16, 14, 13, 12, 12};  // largest first
  int32_t fontZoom = 100;        // percent
  bool imagesEnabled = true;
  std::string userStyleSheet;    // the browser's default style sheet, applied after the kit's
  // The view: the page fitted into the pane's width (else it keeps its own widths), its tables
  // too (kTableLayout*), or the simple view's single column.
  bool fitIntoPane = false;
  int32_t tableLayout = kTableLayoutAsWritten;
  bool simpleView = false;
  int32_t imageDecodeStay = 150; // ms a pass may spend decoding image rows
};

// One event target (a link, an image-map area, a form control, an inline frame, a label) in
// document order: the record the application reads (TEventTarget, nf_page.h), with the page's
// own notes. Its rectangle is in document coordinates.
struct Target : TEventTarget {
  std::vector<TRect> fragments;     // a link's line fragments
  std::string href;                 // absolute address of a link or area, else empty
  TElement image = 0;               // an area's image
  int32_t listener = -1;            // a label's binding, in the page's list of them
};

// An inline frame, or a frame of the frameset that stands for the page's body: a document of its
// own, shown by the host in a pane of its own over the page's rectangle for it.
struct Frame {
  TElement element = 0;
  std::string url;   // absolute; "about:blank" when it names none
  std::string name;  // what links and forms name it by (`target`)
  TRect rect{};      // document coordinates of the page: where the frame's document shows
  TRect shown{};     // the part of `rect` that the boxes around it do not clip away
};

// Content types the page shows as an image of its own (an image as the page's address).
bool IsImageDocumentType(const std::string& mimeType);

class Page {
 public:
  Page(PageHost* host, std::string url, const PageSettings& settings);
  ~Page();
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

  // The main document. The charset is the Content-Type's; the page also honours <meta charset>.
  // An image type (IsImageDocumentType) makes the page that image alone, no wider than the
  // viewport; the document's bytes are then the image's file.
  void SetContentType(const std::string& mimeType, const std::string& charset);
  bool IsImageDocument() const;
  void AppendDocument(const char* data, size_t length);
  void FinishDocument();
  void OnResourceData(ResourceId id, const char* data, size_t length);
  void OnResourceDone(ResourceId id, bool ok);

  void SetSettings(const PageSettings& settings);  // a new size or zoom lays the page out again
  // Does the work that is due (parse, lay out, record, decode image rows) within about
  // `budgetMs`. True when there is more to do at once.
  bool Update(int32_t budgetMs);
  // Loaded: the document and every subresource have arrived and every image is decoded.
  bool Complete() const;
  // The most text one pass parsed or made elements of (at most about kBuildSliceBytes), and the
  // passes that parsed or made any, since the page began.
  size_t LargestBuildSlice() const;
  size_t BuildSlices() const;
  // The host freed memory after the page reported NoMemory: the document that did not fit is
  // built, or laid out, again at the next Update, and the style sheets refused meanwhile are asked
  // for again.
  void Retry();
  // Another page is shown beside this one (true), or this page has the kit heap to itself (false,
  // the default). Alone, a page whose document does not fit is built from as much of its
  // beginning as fits; beside another, a shortage only stops the build, until the host makes room
  // and calls Retry.
  void SetBesideShownPage(bool beside);
  // The next build is made whole in the pass that starts it, not in slices: the page shown gave
  // way for this one, which must have a document once shown.
  void BuildNextWhole();
  // The document was cut to what the heap holds.
  bool Cut() const;
  // Style sheets are still on their way: the page is not laid out before they come.
  bool AwaitsStyleSheets() const;
  // Lets go of what the page keeps for the application's questions (PageHost::AnswersKept): the
  // records handed out before are no longer good, as after a layout.
  void ForgetAnswers();
  // A navigation away from the page is under way (true) or ended without replacing it (false).
  // Meanwhile its root display item is pending: what the pane shows is about to go, and nothing
  // on it may be taken as the content of the page that comes.
  void SetLeaving(bool leaving);

  int32_t ContentWidth() const;
  int32_t ContentHeight() const;
  // Paints `screenArea` (screen coordinates) of the document scrolled to (scrollX, scrollY),
  // where the document's visible origin lies at screen (originX, originY): white first, then what
  // the layout recorded, clipped to the area. The page's controls take their frames on the
  // screen from here.
  // A drop-down's open list of entries is painted over the document, below its control. In
  // simple view only whole lines of text are painted: a line the frame's bounds (the device's
  // viewport bounds) cut stays blank.
  void Paint(const TRect& screenArea, int32_t originX, int32_t originY, int32_t scrollX,
             int32_t scrollY);
  // False when the last Paint left a line of text out (it lay outside what could be painted).
  bool PaintedWhole() const;

  const std::string& Url() const;
  const std::string& BaseUrl() const;  // <base href>, else the document's address
  const std::string& Title() const;
  // The character set the document is decoded from, as iconv names it; empty until it is chosen.
  const std::string& Charset() const;

  const std::vector<TDisplayItem>& DisplayItems() const;
  const std::vector<Target>& Targets() const;
  // The page's frames in document order, as the last layout placed them. A frameset page lays
  // out nothing else: its content is its viewport.
  const std::vector<Frame>& Frames() const;
  // Element queries behind TPageEditor_* (0 / null / false for a stale or unknown element).
  int32_t ElementBindType(TElement element) const;
  int32_t ElementFlags(TElement element) const;
  bool ElementRect(TElement element, TRect* rect) const;  // an image: the box its pixels fill
  TWWWImage* ElementImage(TElement element) const;
  // The link or control at a document point, or 0.
  TElement TargetAt(int32_t x, int32_t y) const;

  // The page's records behind the kit's C interface (TPageEditor_*, TPageDepot_*, TWWWImage_*),
  // owned by the page and valid as long as it lives.
  TPageEditor* Editor();
  TPageDepot* Depot();
  TPageOutline* Outline();

  // The page's inside, for the files that implement it (page_impl.h).
  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace nfkit::page
