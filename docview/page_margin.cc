// The page-margin table of PagoraToPDF and the quarter-scale margin measurement.
#include "docview/page_margin.h"

#include <cmath>
#include <cstdint>

#include "docview/kit_ref.h"
#include "docview/pagora_surface.h"
#include "docview/pagora_to_pdf.h"
#include "platform/dockit/embed/embed.h"

namespace {

constexpr double kMeasureScale = 0.25;

int leadingWhite(const unsigned char* row, int width) {
  int count = 0;
  while (count < width && row[count] == 255) ++count;
  return count;
}

int trailingWhite(const unsigned char* row, int width) {
  int count = 0;
  while (count < width && row[width - 1 - count] == 255) ++count;
  return count;
}

}  // namespace

PagoraPageMargin measureWhiteMargins(const unsigned char* pixels, int width, int height) {
  PagoraPageMargin margin = kNoPageMargin;
  const int w = width > 0 ? width : 0;
  margin.left = w;
  margin.right = w;
  if (height <= 0) return margin;
  int firstInkRow = -1;
  int lastInkRow = -1;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = pixels + static_cast<int64_t>(y) * w;
    const int lead = leadingWhite(row, w);
    if (lead < margin.left) margin.left = lead;
    if (lead == w) continue;  // white throughout: it counts w at both ends
    const int trail = trailingWhite(row, w);
    if (trail < margin.right) margin.right = trail;
    if (firstInkRow < 0) firstInkRow = y;
    lastInkRow = y;
  }
  margin.top = firstInkRow < 0 ? height : firstInkRow;
  const int whiteBelow = height - 1 - lastInkRow;  // every row when there is no ink
  margin.bottom = whiteBelow > 0 ? whiteBelow - 1 : 0;
  return margin;
}

PagoraPageMargin quickCropMargin(PagoraToPDF* document, int page) {
  embed::Renderer* renderer = document->renderer;
  {
    KitRef<embed::Location> location(document->document->getLocationFromPagePosition(page));
    if (location) renderer->navigateToLocation(location.get());
  }
  renderer->setPagingMode(0);
  double w = 0.0;
  double h = 0.0;
  bool reflowable = false;
  renderer->getNaturalSize(&w, &h, &reflowable);
  const double viewportWidth = w * kMeasureScale;
  const double viewportHeight = h * kMeasureScale;
  if (std::isfinite(viewportWidth) && std::isfinite(viewportHeight)) {
    renderer->setViewport(viewportWidth, viewportHeight, false);
  }
  renderer->setEnvironmentMatrix(embed::Matrix{});
  renderer->setNavigationMatrix(embed::Matrix{kMeasureScale, 0.0, 0.0, kMeasureScale, 0.0, 0.0});

  document->freeSurfaceBuffer();
  const int W = truncateToInt(viewportWidth);
  const int H = truncateToInt(viewportHeight);
  // A page less than 4 points across or down has nothing to measure; no record is better than a
  // record that later sizes divide by.
  if (W <= 0 || H <= 0) return kNoPageMargin;
  document->surface = new PagoraSurface(W, H);
  renderer->paint(0, 0, W, H, document->surface);
  long size = 0;
  const unsigned char* pixels = document->getPageImage(&size);
  PagoraPageMargin margin = measureWhiteMargins(pixels, W, H);
  margin.page = page;
  margin.renderWidth = W;
  margin.renderHeight = H;
  document->freeSurfaceBuffer();
  return margin;
}

PagoraPageMargin PagoraToPDF::getPageMargin(int page) const {
  for (const PagoraPageMargin& margin : documentInfo.margins) {
    if (margin.page == page) return margin;
  }
  return kNoPageMargin;
}

int PagoraToPDF::isPageMarginInUse(int page) const {
  for (const PagoraImageSlot& image : imageSlots) {
    if (image.pixels != nullptr && image.page == page) return 1;
  }
  return 0;
}

void PagoraToPDF::removeUnusedPageMargin() {
  for (PagoraPageMargin& margin : documentInfo.margins) {
    if (margin.page != -1 && !isPageMarginInUse(margin.page)) margin = kNoPageMargin;
  }
}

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

void PagoraToPDF::setPageMargins(PagoraPageMargin margin) { addPageMargin(margin); }
