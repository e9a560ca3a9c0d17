// embed::Document over MuPDF.
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/dockit/embed/document.h"
#include "platform/dockit/mupdf/cancel_poll.h"
#include "platform/dockit/mupdf/document_core.h"
#include "platform/dockit/mupdf/kit_location.h"
#include "platform/dockit/mupdf/kit_renderer.h"
#include "platform/dockit/mupdf/kit_toc.h"

namespace dockit {
namespace {

// The types the kit shows. MuPDF would read anything else as a damaged PDF and repair it.
constexpr const char* kShownTypes[] = {"application/pdf", "application/epub+zip", "image/svg+xml",
                                       "text/html"};

// The match is exact and case-sensitive against kShownTypes, and null matches nothing, so
// createDocument returns null for every other type.
bool IsShown(const char* mime_type) {
  if (mime_type == nullptr) return false;
  for (const char* shown : kShownTypes) {
    if (std::strcmp(shown, mime_type) == 0) return true;
  }
  return false;
}

// A thin shell over a DocumentCore held in a shared_ptr. Each renderer gets its own copy of that
// pointer, so the core outlives the document while any renderer remains. The destructor is
// private, so release is the only way to end the object.
class KitDocument : public embed::Document {
 public:
  explicit KitDocument(const char* mime_type) : core_(std::make_shared<DocumentCore>(mime_type)) {}

  void release() override { delete this; }
  void setDocumentHost(embed::DocumentHost* host) override { core_->set_host(host); }
  void setURL(const char* url) override {
    // Loading happens once; setURL calls after a successful load are ignored.
    if (!core_->loaded()) core_->Load(url);
  }
  embed::Renderer* createRenderer(embed::RendererHost* host) override {
    // Renderers exist only for a loaded core.
    if (!core_->loaded()) return nullptr;
    return new KitRenderer(core_, host);
  }
  void process() override {}

  double getPageCount() override { return core_->page_count(); }
  embed::TOCItem* getTOCRoot() override { return NewTOCRoot(core_); }
  embed::ErrorList* getErrorList() override { return &core_->errors(); }

  embed::Location* getLocationFromPagePosition(double position) override {
    // Page positions are page numbers, and fractions are truncated: 2.7 gives page 2, index 0.
    // NaN, negative values and values at or past the page count give null.
    if (!std::isfinite(position) || position < 0 || position >= core_->page_count()) return nullptr;
    return new KitLocation(TextPosition{static_cast<int>(position), 0});
  }

  double getPagePositionFromLocation(const embed::Location* location) override {
    TextPosition position;
    // A null location gives -1. The page is not checked against the page count.
    return PositionOf(location, &position) ? position.page : -1.0;
  }

  embed::Location* getBeginning() override {
    if (core_->page_count() <= 0) return nullptr;
    return new KitLocation(TextPosition{0, 0});
  }

  embed::Location* getEnd() override {
    if (core_->page_count() <= 0) return nullptr;
    // Index kEndOfPage marks the point after the last character of the last page.
    return new KitLocation(TextPosition{core_->page_count() - 1, kEndOfPage});
  }

  double getPagePosition(const char* name) override { return core_->FindPageName(name); }

  const char* getPageName(double position) override {
    if (!std::isfinite(position) || position < 0 || position >= core_->page_count()) return nullptr;
    return core_->PageName(static_cast<int>(position));
  }

  int findText(const embed::Location* from, const embed::Location* to, unsigned flags,
               const char* text, embed::Location** start, embed::Location** end) override;

 private:
  ~KitDocument() override = default;
  std::shared_ptr<DocumentCore> core_;
};

// Searches pages from from.page to to.page, clamped to the document, walking forward or backward
// as kFindBackward says. Only the first and last pages are narrowed by the locations' indices, and
// pages without text are skipped. On the first hit it returns 1 and sets new locations that the
// caller owns.
int KitDocument::findText(const embed::Location* from, const embed::Location* to, unsigned flags,
                          const char* text, embed::Location** start, embed::Location** end) {
  ClearCloseSearch();
  TextPosition first, last;
  if (!PositionOf(from, &first) || !PositionOf(to, &last)) return 0;
  std::vector<int> query = FoldQuery(text);
  int count = core_->page_count();
  if (query.empty() || count <= 0) return 0;
  int low = std::max(first.page, 0);
  int high = std::min(last.page, count - 1);
  bool backward = (flags & embed::kFindBackward) != 0;
  for (int i = 0; i <= high - low; ++i) {
    // The close check is polled once per page.
    if (TakeCloseSearch()) return 0;
    int page = backward ? high - i : low + i;
    const PageText* page_text = core_->Text(page);
    if (page_text == nullptr) continue;
    int lo = page == first.page ? first.index : 0;
    // On other pages the search runs to the page's end; a last location at kEndOfPage gives the
    // same bound.
    int hi = page == last.page ? last.index : INT_MAX;
    auto hit = FindInRunes(page_text->runes, query, lo, hi, backward);
    if (!hit) continue;
    if (start != nullptr) *start = new KitLocation(TextPosition{page, hit->first});
    if (end != nullptr) *end = new KitLocation(TextPosition{page, hit->second});
    return 1;
  }
  // Errors are reported only when the whole range was searched without a hit.
  core_->ReportErrors();
  return 0;
}

}  // namespace
}  // namespace dockit

namespace embed {

Document* Document::createDocument(const char* mimeType) {
  if (!dockit::IsShown(mimeType)) return nullptr;
  auto* document = new dockit::KitDocument(mimeType);
  return document;
}

}  // namespace embed
