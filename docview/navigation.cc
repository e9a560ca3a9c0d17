// Navigation by page and by screen.
#include "docview/navigation.h"

#include <cmath>

#include "docview/kit_ref.h"
#include "docview/pagora_to_pdf.h"
#include "platform/dockit/embed/embed.h"

namespace docview {
namespace {

// Moves the renderer to the page without touching the surface.
void navigateToPage(PagoraToPDF& document, int page) {
  // KitRef releases the location on every return.
  KitRef<embed::Location> location(
      document.document->getLocationFromPagePosition(static_cast<double>(page)));
  if (location) document.renderer->navigateToLocation(location.get());
}

// What one screen moves the scrolled modes by: the viewport less the rows two screens share, or
// the whole viewport when the overlap is larger.
double scrollStep(const PagoraToPDF& document) {
  // Example: a viewport of 800 and an overlap of 50 give a step of 750. An overlap of 900 gives
  // -100, so the whole 800 is used. The 64-bit difference cannot overflow.
  const int64_t step = static_cast<int64_t>(document.viewportHeight) - document.overlap;
  return static_cast<double>(step < 0 ? document.viewportHeight : step);
}

// A null output pointer is skipped.
void put(int* outPage, double* outValue, int page, double value) {
  if (outPage != nullptr) *outPage = page;
  if (outValue != nullptr) *outValue = value;
}

}  // namespace

// Only the vertical translation changes; the rest of the navigation matrix is kept.
void setVerticalTranslation(embed::Renderer* renderer, double f) {
  embed::Matrix navigation;
  renderer->getNavigationMatrix(&navigation);
  navigation.f = f;
  renderer->setNavigationMatrix(navigation);
}

void gotoPage(PagoraToPDF& document, int page) {
  if (document.renderer == nullptr || document.document == nullptr) return;
  // The scroll mode goes back to the top of the page before moving. The surface buffer is freed
  // afterwards, so old content is not reused.
  if (document.pageFlow == kFitWidthScroll) setVerticalTranslation(document.renderer, 0.0);
  navigateToPage(document, page);
  document.freeSurfaceBuffer();
}

// Fit-page mode returns the renderer's own answer. Cut mode only writes the next page and offset
// to the outputs and leaves the renderer where it is. Scroll modes move the translation further
// negative by one step; example: -750 with a step of 750 becomes -1500.
int nextScreen(PagoraToPDF& document, int32_t id, int page, int ignored, int screenHeight,
               double value, int* outPage, double* outValue) {
  if (document.renderer == nullptr || document.document == nullptr) return 0;
  switch (document.pageFlow) {
    case kFitPage:
      navigateToPage(document, page);
      return document.renderer->nextScreen();
    case kFitWidthCut:
      getNextScreenValue(document, id, kFitWidthCut, page, ignored, screenHeight, value, outPage,
                         outValue);
      return 1;
    default:
      setVerticalTranslation(document.renderer, value - scrollStep(document));
      return 1;
  }
}

int previousScreen(PagoraToPDF& document, int32_t id, int page, int ignored, int screenHeight,
                   double value, int* outPage, double* outValue) {
  if (document.renderer == nullptr || document.document == nullptr) return 0;
  switch (document.pageFlow) {
    case kFitPage:
      navigateToPage(document, page);
      return document.renderer->previousScreen();
    case kFitWidthCut:
      getPrevScreenValue(document, id, kFitWidthCut, page, ignored, screenHeight, value, outPage,
                         outValue);
      return 1;
    default: {
      // Never above the top of the page.
      const double f = value + scrollStep(document);
      // Example: -300 plus a step of 750 is 450, which is clamped to 0.
      setVerticalTranslation(document.renderer, f > 0.0 ? 0.0 : f);
      return 1;
    }
  }
}

// The outputs are left untouched outside cut mode. Without a cached image the answer is the same
// page at offset 0.
void getNextScreenValue(PagoraToPDF& document, int32_t /*id*/, int /*mode*/, int page,
                        int /*ignored*/, int screenHeight, double value, int* outPage,
                        double* outValue) {
  if (document.pageFlow != kFitWidthCut) return;
  const PagoraImageSlot* image = document.getPageNumberFromCache(page, kFitWidthCut);
  if (image == nullptr) {
    put(outPage, outValue, page, 0.0);
    return;
  }
  const int64_t bottom = static_cast<int64_t>(truncateToInt(value)) + screenHeight;
  // Example: a 2000-row image, value 1200 and a screen of 600 give a bottom of 1800, so the next
  // offset is 1800 minus the overlap. With value 1500 the bottom is 2100, so the next page starts
  // at 0.
  if (image->height > bottom) {
    // The next screen repeats the last `overlap` rows of this one.
    put(outPage, outValue, page, static_cast<double>(bottom - document.overlap));
  } else {
    put(outPage, outValue, page + 1, 0.0);
  }
}

// This goes back a full screen height and does not add back the overlap that getNextScreenValue
// subtracts.
void getPrevScreenValue(PagoraToPDF& document, int32_t /*id*/, int /*mode*/, int page,
                        int /*ignored*/, int screenHeight, double value, int* outPage,
                        double* outValue) {
  if (document.pageFlow != kFitWidthCut) return;
  const PagoraImageSlot* image = document.getPageNumberFromCache(page, document.pageFlow);
  const int64_t v = truncateToInt(value);
  // Example: value 900 with a screen of 600 gives 300, and value 400 gives 0. Value 0, or no
  // cached image, moves to the page before with offset -1, which getFromImageCache settles.
  if (image != nullptr && v > 0) {
    const int64_t top = v - screenHeight;
    put(outPage, outValue, page, static_cast<double>(top > 0 ? top : 0));
  } else {
    put(outPage, outValue, page - 1, -1.0);  // the last screen of the page before
  }
}

// Cut mode first checks the image of the first slot holding this id. Example: 2000 rows, value
// 1500 and a screen of 600 give 2100 >= 2000, so this is the end. The cached-page fallback uses a
// strict comparison instead.
int isAtEnd(PagoraToPDF& document, int32_t id, int page, int screenHeight, double value) {
  if (document.pageFlow == kFitWidthCut) {
    for (const PagoraScreenSlot& screen : document.screenSlots) {
      if (screen.screenId != id || screen.imageIndex < 0 || screen.imageIndex >= kCacheSlots) {
        continue;
      }
      return value + screenHeight >= document.imageSlots[screen.imageIndex].height ? 1 : 0;
    }
    const PagoraImageSlot* image = document.getPageNumberFromCache(page, kFitWidthCut);
    if (image == nullptr) return 0;
    return image->height < value + screenHeight ? 1 : 0;
  }
  if (document.renderer == nullptr) return 0;
  double width = 0.0;
  double height = 0.0;
  bool reflowable = false;
  document.renderer->getNaturalSize(&width, &height, &reflowable);
  embed::Matrix navigation;
  document.renderer->getNavigationMatrix(&navigation);
  // The natural height is scaled by the matrix's vertical factor and compared with the distance
  // scrolled plus one viewport.
  return height * navigation.d <= std::fabs(value) + document.viewportHeight ? 1 : 0;
}

// Cut mode never reports the beginning. In the other modes the top is a translation of 0 or above.
int isAtBeginning(const PagoraToPDF& document, double value) {
  return document.pageFlow != kFitWidthCut && value >= 0.0 ? 1 : 0;
}

int currentPage(PagoraToPDF& document, int none) {
  if (document.renderer == nullptr || document.document == nullptr) return none;
  KitRef<embed::Location> location(document.renderer->getCurrentLocation());
  if (!location) return none;
  // The kit's page position is truncated to an int; `none` is returned when there is no renderer,
  // document or location.
  return truncateToInt(document.document->getPagePositionFromLocation(location.get()));
}

}  // namespace docview
