// Drawing the renderer's current location into the document's surface.
#include <exception>

#include "docview/kit_ref.h"
#include "docview/pagora_exception.h"
#include "docview/pagora_surface.h"
#include "docview/pagora_to_pdf.h"
#include "platform/dockit/embed/embed.h"

// Computes the screen-pixel scroll of a zoomed page from its margin record and the navigation
// scale, leaving 0, 0 when the view is unzoomed or nothing can be measured.
void PagoraToPDF::getScrollOffsets(int* x, int* y) {
  *x = 0;
  *y = 0;
  if (zoomFactor == 1.0 || renderer == nullptr || document == nullptr) return;
  int page = 0;
  {
    KitRef<embed::Location> location(renderer->getCurrentLocation());
    if (!location) return;
    page = truncateToInt(document->getPagePositionFromLocation(location.get()));
  }
  const PagoraPageMargin margin = getPageMargin(page);
  // A page of -1 means no margin record, and render sizes of zero or less would make the divisions
  // below meaningless.
  if (margin.page == -1 || margin.renderWidth <= 0 || margin.renderHeight <= 0) return;
  embed::Matrix navigation;
  renderer->getNavigationMatrix(&navigation);
  // Screen pixels per pixel of the measuring image.
  const double kx = naturalWidth * navigation.a / margin.renderWidth;
  const double ky = naturalHeight * navigation.d / margin.renderHeight;
  *x = truncateToInt(kx * margin.left) + scrollX;
  *y = truncateToInt(ky * margin.top);
  // From y down to the content's bottom edge; the screen's bottom never goes past it.
  const int t = truncateToInt(naturalHeight * navigation.d - ky * margin.bottom - *y);
  // Example: content bottom 1000, ky*bottom 100, y 50 gives t 850; with screenHeight 300 and
  // scrollY 600, 850 < 900, so y becomes 600, not 650. The 64-bit casts keep scrollY +
  // screenHeight from overflowing.
  if (static_cast<int64_t>(t) < static_cast<int64_t>(scrollY) + screenHeight) {
    *y = *y + t - screenHeight;
  } else {
    *y = *y + scrollY;
  }
}

// Draws the current location by sizing the paint area, setting the navigation translation from the
// scroll offsets, then preparing the surface and painting into it.
void PagoraToPDF::_drawPage() {
  const int vw = viewportWidth;
  const int vh = viewportHeight;
  double nw = 0.0;
  double nh = 0.0;
  bool reflowable = false;
  if (!readNaturalSize(&nw, &nh, &reflowable)) {
    throw PagoraToPDFException("Unable to render the document");
  }

  int pw = vw;
  int ph = vh;
  // Example: natural 600x800 in a 600x600 viewport gives a 1.0 and b 1.33, so q is 0.75 and pw is
  // 450.
  if (zoomFactor == 1.0 && pageFlow == kFitPage) {
    // Letterbox: the page keeps its proportions inside the viewport.
    const double a = static_cast<double>(naturalWidth) / vw;
    const double b = static_cast<double>(naturalHeight) / vh;
    if (a > b) {
      double q = b / a;
      q = q < 0.0 ? 0.0 : (q > 1.0 ? 1.0 : q);
      ph = truncateToInt(vh * q);
    } else {
      double q = a / b;
      q = q < 0.0 ? 0.0 : (q > 1.0 ? 1.0 : q);
      pw = truncateToInt(vw * q);
    }
  }

  embed::Matrix navigation;
  renderer->getNavigationMatrix(&navigation);
  int sx = 0;
  int sy = 0;
  getScrollOffsets(&sx, &sy);

  try {
    if (surface != nullptr) {
      surface->_reInitializePagoraSurface(vw, vh);
    } else {
      surface = makeSurface(vw, vh);
    }
    // At actual size, negative offsets are raised to 0, so the page never shifts right of or below
    // the surface's origin.
    if (zoomFactor == getActualSizeZoomFactor()) {
      if (sx < 0) sx = 0;
      if (sy < 0) sy = 0;
    }
    // A zero offset leaves the matrix's own translation in place.
    if (sx != 0) navigation.e = -sx;
    if (sy != 0) navigation.f = -sy;
    renderer->setNavigationMatrix(navigation);
    const int pageWidth = truncateToInt(naturalWidth * navigation.a);
    const int pageHeight = truncateToInt(naturalHeight * navigation.d);
    // The paint area is cut to the part of the page left after the scroll.
    if (static_cast<int64_t>(pageWidth) < static_cast<int64_t>(pw) + sx) pw = pageWidth - sx;
    if (static_cast<int64_t>(pageHeight) < static_cast<int64_t>(ph) + sy) ph = pageHeight - sy;
    // A pan past the page edge leaves nothing of the page to paint: the surface stays white.
    if (pw > 0 && ph > 0) renderer->paint(0, 0, pw, ph, surface);
  } catch (std::exception&) {
    throw PagoraToPDFException("Unable to render the document");
  }
}
