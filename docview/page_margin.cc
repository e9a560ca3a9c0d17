// The page-margin table of PagoraToPDF and the quarter-scale margin measurement.
#include "docview/page_margin.h"

#include <cmath>
#include <cstdint>

#include "docview/kit_ref.h"
#include "docview/pagora_surface.h"
#include "docview/pagora_to_pdf.h"
#include "docview/screen_image.h"
#include "platform/dockit/embed/embed.h"

namespace {

// Both sides are drawn at a quarter of their size, so a 612 × 792 point page is measured on a 153
// × 198 pixel image; that size is kept in the record.
constexpr double kMeasureScale = 0.25;

}  // namespace

// Only the four sides are set; page stays -1 and the render size stays 0 until quickCropMargin
// fills them. A bottom of 0 stays 0 instead of becoming -1.
PagoraPageMargin measureWhiteMargins(const unsigned char* pixels, int width, int height) {
  const docview::WhiteMargins white =
      docview::measureWhiteMargins(docview::GreyImage{pixels, width, height});
  PagoraPageMargin margin = kNoPageMargin;
  margin.left = white.left;
  margin.right = white.right;
  margin.top = white.top;
  // The table counts one white row fewer below the ink than there are.
  margin.bottom = white.bottom > 0 ? white.bottom - 1 : 0;
  return margin;
}

PagoraPageMargin quickCropMargin(PagoraToPDF* document, int page) {
  embed::Renderer* renderer = document->renderer;
  {
    KitRef<embed::Location> location(document->document->getLocationFromPagePosition(page));
    if (location) renderer->navigateToLocation(location.get());
  }
  // Paging mode 0 is the mode rendererPagingMode gives for kFitPage, so a single page is laid out
  // for the size read next.
  renderer->setPagingMode(0);
  double w = 0.0;
  double h = 0.0;
  bool reflowable = false;
  renderer->getNaturalSize(&w, &h, &reflowable);
  const double viewportWidth = w * kMeasureScale;
  const double viewportHeight = h * kMeasureScale;
  // A non-finite size leaves the viewport as it was; truncateToInt then turns a NaN size into 0,
  // and the check below returns no record.
  if (std::isfinite(viewportWidth) && std::isfinite(viewportHeight)) {
    renderer->setViewport(viewportWidth, viewportHeight, false);
  }
  // The identity environment matrix together with a navigation matrix scaled by 0.25 maps the page
  // onto the W × H viewport from its top-left corner.
  renderer->setEnvironmentMatrix(embed::Matrix{});
  renderer->setNavigationMatrix(embed::Matrix{kMeasureScale, 0.0, 0.0, kMeasureScale, 0.0, 0.0});

  // Giving the current surface back first lets makeSurface reuse its buffer for the measuring
  // surface.
  document->freeSurfaceBuffer();
  const int W = truncateToInt(viewportWidth);
  const int H = truncateToInt(viewportHeight);
  // A page less than 4 points across or down has nothing to measure; no record is better than a
  // record that later sizes divide by.
  if (W <= 0 || H <= 0) return kNoPageMargin;
  document->surface = document->makeSurface(W, H);
  renderer->paint(0, 0, W, H, document->surface);
  long size = 0;
  // A surface is already set, so getPageImage returns the painted pixels without drawing again; it
  // throws while the document reports fatal errors.
  const unsigned char* pixels = document->getPageImage(&size);
  PagoraPageMargin margin = measureWhiteMargins(pixels, W, H);
  margin.page = page;
  margin.renderWidth = W;
  margin.renderHeight = H;
  // The measuring surface is given back as well; its buffer becomes the spare for the next
  // surface.
  document->freeSurfaceBuffer();
  return margin;
}

// Returns the first record for the page, or kNoPageMargin (page -1) when no record matches.
PagoraPageMargin PagoraToPDF::getPageMargin(int page) const {
  for (const PagoraPageMargin& margin : documentInfo.margins) {
    if (margin.page == page) return margin;
  }
  return kNoPageMargin;
}

int PagoraToPDF::isPageMarginInUse(int page) const {
  for (const PagoraImageSlot& image : imageSlots) {
    if (isCurrentPageImage(image, page)) return 1;
  }
  return 0;
}

// A record stays only while some cached image of the current layout shows its page, so the 50
// records follow the image cache.
void PagoraToPDF::removeUnusedPageMargin() {
  for (PagoraPageMargin& margin : documentInfo.margins) {
    if (margin.page != -1 && !isPageMarginInUse(margin.page)) margin = kNoPageMargin;
  }
}

// The unused records are freed first so that their slots can be taken. An existing record for the
// same page is overwritten; otherwise the first free slot is used. When all 50 records belong to
// cached pages, the margin is not stored.
void PagoraToPDF::addPageMargin(PagoraPageMargin margin) {
  removeUnusedPageMargin();
  PagoraPageMargin* target = nullptr;
  for (PagoraPageMargin& slot : documentInfo.margins) {
    if (slot.page == margin.page) {
      target = &slot;
      break;
    }
  }
  if (target == nullptr) {
    for (PagoraPageMargin& slot : documentInfo.margins) {
      if (slot.page == -1) {
        target = &slot;
        break;
      }
    }
  }
  if (target != nullptr) *target = margin;
}

// Behaves exactly as addPageMargin.
void PagoraToPDF::setPageMargins(PagoraPageMargin margin) { addPageMargin(margin); }
