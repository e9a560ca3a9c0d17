// Text search through the kit, with the hit kept as the renderer's search highlight.
#include "docview/search.h"

#include "docview/kit_ref.h"
#include "docview/pagora_to_pdf.h"
#include "platform/dockit/embed/embed.h"

namespace docview {
namespace {

// Where the search starts: the caller's screen (a new search in the scrolled modes), the edge of
// the current hit (a search that goes on), or else the page. Owned by the caller. Nothing the kit
// hands out is held bare while the kit may still fail.
embed::Location* searchStart(PagoraToPDF& document, int page, bool forward, int hits) {
  embed::Renderer* renderer = document.renderer;
  const bool scrolled = document.pageFlow != kFitPage && document.pageFlow != kFitWidthCut;
  if (hits == -1) {
    if (scrolled) {
      if (embed::Location* screen = renderer->getScreenBeginning()) return screen;
    }
  } else {
    embed::Location* hitStart = nullptr;
    embed::Location* hitEnd = nullptr;
    renderer->getHighlight(embed::kHighlightSearch, 0, &hitStart, &hitEnd);
    KitRef<embed::Location> keepStart(hitStart);
    KitRef<embed::Location> keepEnd(hitEnd);
    // Forward goes on after the hit, backward before it.
    const embed::Location* edge = forward ? (hitEnd != nullptr ? hitEnd : hitStart) : hitStart;
    if (edge != nullptr) return edge->clone();
  }
  return document.document->getLocationFromPagePosition(page);
}

}  // namespace

int findWord(PagoraToPDF& document, int page, const char* text, bool forward, double value,
             int /*ignored*/, int* hits, double* outPosition) {
  if (text == nullptr || hits == nullptr) return 0;
  if (document.document == nullptr || document.renderer == nullptr) return 0;
  embed::Document* kitDocument = document.document;
  embed::Renderer* renderer = document.renderer;

  if (document.pageFlow != kFitPage && document.pageFlow != kFitWidthCut) {
    // The renderer shows the caller's screen, where a new search begins.
    embed::Matrix navigation;
    renderer->getNavigationMatrix(&navigation);
    navigation.f = value;
    renderer->setNavigationMatrix(navigation);
  }
  KitRef<embed::Location> start(searchStart(document, page, forward, *hits));
  // Forward runs from the start to the end of the document, backward from its beginning.
  KitRef<embed::Location> edge(forward ? kitDocument->getEnd() : kitDocument->getBeginning());
  const embed::Location* from = forward ? start.get() : edge.get();
  const embed::Location* to = forward ? edge.get() : start.get();
  if (from == nullptr || to == nullptr) return 0;

  embed::Location* foundStart = nullptr;
  embed::Location* foundEnd = nullptr;
  const int found = kitDocument->findText(
      from, to, forward ? embed::kFindForward : embed::kFindBackward, text, &foundStart, &foundEnd);
  KitRef<embed::Location> hitStart(foundStart);
  KitRef<embed::Location> hitEnd(foundEnd);
  if (found == 0 || !hitStart || !hitEnd) return 0;

  renderer->removeAllHighlights(embed::kHighlightSearch);
  const int index = renderer->addHighlight(embed::kHighlightSearch, hitStart.get(), hitEnd.get());
  renderer->navigateToHighlight(embed::kHighlightSearch, index);
  if (KitRef<embed::Location> current(renderer->getCurrentLocation()); current) {
    document.highlightedPage =
        truncateToInt(kitDocument->getPagePositionFromLocation(current.get()));
  }
  if (KitRef<embed::RangeInfo> range(renderer->getRangeInfo(hitStart.get(), hitEnd.get())); range) {
    double xMin = 0.0;
    double yMin = 0.0;
    double xMax = 0.0;
    double yMax = 0.0;
    if (range.get()->getBoxCount() > 0 &&
        range.get()->getBox(0, &xMin, &yMin, &xMax, &yMax, nullptr) && outPosition != nullptr) {
      *outPosition = yMin;
    }
  }
  if (index != -1) *hits += 1;
  return 1;
}

}  // namespace docview
