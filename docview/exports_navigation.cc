// Exports of screen rendering, navigation, page labels and search. Each keeps its exact arguments
// and answers a null handle with its neutral value; the work is in the renderer, the navigation
// and the search.
#include <algorithm>
#include <atomic>

#include "docview/exports.h"
#include "docview/navigation.h"
#include "docview/pagora_to_pdf.h"
#include "docview/screen_renderer.h"
#include "docview/search.h"
#include "platform/dockit/embed/embed.h"

void nativeRenderScreenIDAdobe(PagoraToPDF* h, int32_t id, int type, int width, int height,
                               int page, double zoom, double scrollValue, int searchHit,
                               int timeLimitMs, int scrollX, int scrollY) {
  // A stop belongs to the rendering under way: each rendering starts with the flag down, with or
  // without a document.
  std::atomic_ref<int>(PDFCloseBook).store(0);
  // All rendering work, including its use of the time limit and the scroll values, happens in
  // docview::renderScreenId.
  if (h == nullptr) return;
  docview::renderScreenId(*h, id, type, width, height, page, zoom, scrollValue, searchHit,
                          timeLimitMs, scrollX, scrollY);
}

void nativeGotoPageAdobe(PagoraToPDF* h, int page) {
  if (h == nullptr || h->document == nullptr) return;
  // The page count comes back as a double. The page is clamped into 0..count-1: page 12 of a
  // 10-page document goes to page 9, and -3 goes to page 0.
  const double count = h->document->getPageCount();
  int p = std::max(page, 0);
  if (static_cast<double>(p) >= count) p = truncateToInt(count) - 1;
  docview::gotoPage(*h, p);
}

int nativeGotoPageNameAdobe(PagoraToPDF* h, const char* name) {
  if (h == nullptr || h->document == nullptr || name == nullptr) return -1;
  // The label is turned into a page position by the document.
  const double position = h->document->getPagePosition(name);
  // The negated test also rejects NaN. A label outside 0..count-1 returns -1 and leaves the
  // location unchanged; a position of 3.7 becomes page 3.
  if (!(position >= 0.0 && position < h->document->getPageCount())) return -1;
  const int p = truncateToInt(position);
  docview::gotoPage(*h, p);
  return p;
}

int nativeGetPhysicalPageNumberAdobe(PagoraToPDF* h, const char* name) {
  if (h == nullptr || h->document == nullptr || name == nullptr) return -1;
  // Unlike nativeGotoPageAdobe, the position is not checked against the page count, and the
  // location does not move.
  return truncateToInt(h->document->getPagePosition(name));
}

// It gives the same answer as nativeGetPhysicalPageNumberAdobe under a second export name.
int getNativePagePositionAdobe(PagoraToPDF* h, const char* name) {
  return nativeGetPhysicalPageNumberAdobe(h, name);
}

const char* getNativePageNameAdobe(PagoraToPDF* h, int page) {
  if (h == nullptr || h->document == nullptr) return nullptr;
  // A negative page asks for the name of page 0.
  return h->document->getPageName(static_cast<double>(std::max(page, 0)));
}

// This export and getCurrentPagePosition differ only in the fallback passed to currentPage and in
// what a null handle gives: -1 here, 0 in the library-internal one.
int nativeGetCurrentPagePositionAdobe(PagoraToPDF* h) {
  return h != nullptr ? docview::currentPage(*h, -1) : -1;
}

int getCurrentPagePosition(PagoraToPDF* h) {
  return h != nullptr ? docview::currentPage(*h, 0) : 0;
}

// Every argument, including the one named ignored, goes unchanged to docview::nextScreen; a null
// handle gives 0.
int nextScreenAdobe(PagoraToPDF* h, int32_t id, int page, int ignored, int screenHeight, int value,
                    int* outPage, double* outValue) {
  if (h == nullptr) return 0;
  return docview::nextScreen(*h, id, page, ignored, screenHeight, value, outPage, outValue);
}

int previousScreenAdobe(PagoraToPDF* h, int32_t id, int page, int ignored, int screenHeight,
                        int value, int* outPage, double* outValue) {
  if (h == nullptr) return 0;
  return docview::previousScreen(*h, id, page, ignored, screenHeight, value, outPage, outValue);
}

int nativeIsScreenAtEndAdobe(PagoraToPDF* h, int32_t id, int page, int screenHeight, double value) {
  return h != nullptr ? docview::isAtEnd(*h, id, page, screenHeight, value) : 0;
}

// A null handle answers 0, which reads as not at the beginning.
int nativeIsScreenAtBeginningAdobe(PagoraToPDF* h, double value) {
  return h != nullptr ? docview::isAtBeginning(*h, value) : 0;
}

// The search receives every argument unchanged, including the one named ignored; a null handle
// gives 0 hits.
int findWordAdobe(PagoraToPDF* h, int page, const char* text, bool forward, double value,
                  int ignored, int* hits, double* outPosition) {
  if (h == nullptr) return 0;
  return docview::findWord(*h, page, text, forward, value, ignored, hits, outPosition);
}
