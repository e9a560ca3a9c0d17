/*
 * Implements the life of an open document and the renderer set-up. initPDF builds the host
 * objects, the stream receiver, the document and the renderer, then applies zoom, mode and
 * viewport; release gives all of them back. resetupDraw turns the page-flow mode, zoom and
 * viewport into the kit's viewport, environment matrix and navigation matrix; setPageFlow and
 * setZoomFactor change the state it reads. makeSurface and freeSurfaceBuffer pass one spare pixel
 * buffer between successive surfaces. The error queries scan the kit's error list, and
 * getPageImage withholds pixels while fatal errors stand.
 */
#include "docview/pagora_to_pdf.h"

#include <cmath>
#include <cstring>

#include "docview/kit_ref.h"
#include "docview/pagora_exception.h"
#include "docview/pagora_surface.h"
#include "docview/pdf_log.h"
#include "docview/stream_receiver.h"
#include "platform/dockit/embed/embed.h"

namespace {

// A uniform scale by k with no translation.
embed::Matrix scale(double k) { return embed::Matrix{k, 0.0, 0.0, k, 0.0, 0.0}; }

// A viewport or matrix built from a page size of nothing, or from a zoom of nothing, is not
// finite: the kit is then left as it was rather than handed a meaningless set-up.
void sendViewport(embed::Renderer* renderer, double width, double height) {
  if (std::isfinite(width) && std::isfinite(height)) renderer->setViewport(width, height, false);
}

void sendNavigation(embed::Renderer* renderer, const embed::Matrix& matrix) {
  if (std::isfinite(matrix.a) && std::isfinite(matrix.d)) renderer->setNavigationMatrix(matrix);
}

// Modes 1 to 3 pass through unchanged. Fit page and the cut fit-width mode both become paging mode
// 0; the cut mode differs only in the set-up that resetupDraw gives it.
int rendererPagingMode(int mode) {
  return mode == kPaged || mode == kReflow || mode == kFitWidthScroll ? mode : kFitPage;
}

}  // namespace

// Examples: 2.9 gives 2, -2.9 gives -2, and 3e9 gives INT32_MAX. The clamps come first because
// casting an out-of-range double to int is undefined behaviour.
int truncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int>(value);
}

PagoraToPDF::PagoraToPDF(const char* /*path*/, int width, int height, int dpi, int overlap)
    : viewportWidth(width),
      viewportHeight(height),
      documentInfo{0, false, {}},
      document(nullptr),
      streamReceiver(nullptr),
      rendererHost(nullptr),
      renderer(nullptr),
      surface(nullptr),
      documentHost(nullptr),
      zoomFactor(1.0),
      screenWidth(width),
      screenHeight(height),
      naturalWidth(0),
      naturalHeight(0),
      pageFlow(kFitPage),
      dpi(dpi),
      scrollX(0),
      scrollY(0),
      overlap(overlap),
      highlightedPage(-1) {
  embed::setVersionInfo("product", "pagora");
  // All 50 margin records start free.
  for (PagoraPageMargin& margin : documentInfo.margins) margin = kNoPageMargin;
  initImageCache();
}

PagoraToPDF::~PagoraToPDF() { release(); }

void PagoraToPDF::initPDF(const char* path, int width, int height, double zoom, int mode) {
  try {
    // Each object is stored in its member as soon as it is made, so release() can free it after a
    // throw part-way through.
    documentHost = new MyDocumentHost();
    rendererHost = new MyRendererHost(dpi);
    pageFlow = mode;
    // The screen and viewport are stored before the document opens; initRendererParams and
    // resetupDraw read them later.
    setScreenBounds(width, height);
    setViewPort(width, height);
    if (path == nullptr) throw PagoraToPDFException("Could not open the file");
    streamReceiver = new MyStreamReceiver(path, documentHost, rendererHost);
    document = streamReceiver->getDocument();
    if (documentHost->hasError()) throw PagoraToPDFException("Unable to initialize the renderer");
    renderer = streamReceiver->getRenderer();
    if (renderer == nullptr || document == nullptr) {
      throw PagoraToPDFException("Unable to initialize the renderer");
    }
    setZoomFactor(zoom);
    initRendererParams();
    _setDocumentInfo();
  } catch (...) {
    throw PagoraToPDFException("Unable to initialize the renderer");
  }
}

void PagoraToPDF::initRendererParams() {
  setPageDisplaySetting(pageFlow);
  if (pageFlow == kReflow) {
    // In the flowing mode the kit lays text over the screen divided by the zoom: a 600-pixel
    // screen at zoom 2 gives a 300-unit layout, which the navigation matrix of resetupDraw scales
    // back up by 2.
    sendViewport(renderer, screenWidth / zoomFactor, screenHeight / zoomFactor);
  } else {
    sendViewport(renderer, screenWidth, screenHeight);
  }
  resetupDraw();
}

void PagoraToPDF::release() {
  delete streamReceiver;
  streamReceiver = nullptr;
  // The renderer and the document are given back through their own release(); the other objects
  // are deleted.
  if (renderer != nullptr) renderer->release();
  renderer = nullptr;
  if (document != nullptr) document->release();
  document = nullptr;
  delete rendererHost;
  rendererHost = nullptr;
  delete documentHost;
  documentHost = nullptr;
  delete surface;
  surface = nullptr;
  spareSurfaceMemory_.reset();
  spareSurfaceBytes_ = 0;
}

void PagoraToPDF::closeBook() { release(); }

void PagoraToPDF::_setUpRendererHost(MyRendererHost* host) { rendererHost = host; }

bool PagoraToPDF::readNaturalSize(double* width, double* height, bool* reflowable) {
  *width = 0.0;
  *height = 0.0;
  *reflowable = true;
  if (renderer == nullptr) return false;
  renderer->getNaturalSize(width, height, reflowable);
  naturalWidth = truncateToInt(*width);
  naturalHeight = truncateToInt(*height);
  return true;
}

void PagoraToPDF::resetupDraw() {
  double nw = 0.0;
  double nh = 0.0;
  bool reflowable = true;
  // Without a renderer there is nothing to set up, and the kit is left untouched.
  if (!readNaturalSize(&nw, &nh, &reflowable)) return;
  const double vw0 = viewportWidth;
  const double vh0 = viewportHeight;
  const embed::Matrix identity;

  if (pageFlow == kFitWidthScroll) {
    // s maps page points onto screen pixels: a 600-pixel viewport over a 612-point page gives s ≈
    // 0.98. The viewport is then given in page units, 612 wide and vh0 / s high.
    const double s = vw0 / nw;
    sendViewport(renderer, vw0 / s, vh0 / s);
    renderer->setEnvironmentMatrix(identity);
    sendNavigation(renderer, scale(s));
  } else if (pageFlow == kFitWidthCut) {
    // viewportHeight becomes the whole page height at fit width: 600 wide over 612 × 792 gives
    // 776. Past the pixel cap, s shrinks by 0.75 until s²·nw·nh fits. Example: 2000 wide over 612
    // × 792 gives s ≈ 3.27 and 2000 × 2588 = 5.18 million pixels; one step gives s ≈ 2.45 and 1500
    // × 1941 ≈ 2.91 million.
    double s = vw0 / nw;
    viewportHeight = truncateToInt(s * nh);
    if (static_cast<int64_t>(viewportWidth) * viewportHeight > 3499999) {
      while (std::isfinite(s) && (s * nw) * nh * s > kPageImagePixelCap) s *= 0.75;
      viewportWidth = truncateToInt(s * nw);
      viewportHeight = truncateToInt(s * nh);
    }
    sendViewport(renderer, s * vw0, s * vh0);
    sendNavigation(renderer, scale(s));
    renderer->setEnvironmentMatrix(identity);
  } else if (pageFlow == kReflow) {
    const double z = zoomFactor;
    sendViewport(renderer, vw0 / z, vh0 / z);
    renderer->setEnvironmentMatrix(identity);
    sendNavigation(renderer, scale(z));
  } else {
    // At zoom 1 the smaller ratio fits the whole page: 600 × 800 over 612 × 792 gives rw ≈ 0.980
    // and rh ≈ 1.010, so 0.980 is used. The actual-size zoom (dpi / 72) scales from 1 point per
    // pixel; any other zoom scales from fit width, so zoom 2 gives 2 · rw.
    const double rw = vw0 / nw;
    const double rh = vh0 / nh;
    sendViewport(renderer, vw0, vh0);
    renderer->setEnvironmentMatrix(identity);
    if (zoomFactor == 1.0) {
      sendNavigation(renderer, scale(rw < rh ? rw : rh));
    } else {
      const double k = zoomFactor == getActualSizeZoomFactor() ? 1.0 : rw;
      sendNavigation(renderer, scale(k * zoomFactor));
    }
  }
}

void PagoraToPDF::setPageFlow(int mode) {
  // This test runs before setPageDisplaySetting overwrites pageFlow, so leaving the flowing mode
  // is caught as well as entering it.
  const bool newLayout = mode == kReflow || pageFlow == kReflow;
  setPageDisplaySetting(mode);
  resetupDraw();
  // The surface was drawn under the old set-up, so it is dropped and the next getPageImage draws
  // again.
  freeSurfaceBuffer();
  if (newLayout) followNewLayout();
}

void PagoraToPDF::followNewLayout() {
  double nw = 0.0;
  double nh = 0.0;
  bool reflowable = true;
  // The set-up read the size before the new viewport laid the text out.
  readNaturalSize(&nw, &nh, &reflowable);
  // A new layout can change the page count, and margins measured under the old layout no longer
  // apply, so all records are freed.
  if (document != nullptr) documentInfo.pageCount = truncateToInt(document->getPageCount());
  for (PagoraPageMargin& margin : documentInfo.margins) margin = kNoPageMargin;
  forgetLayoutOfCachedImages();
}

void PagoraToPDF::setPageDisplaySetting(int mode) {
  pageFlow = mode;
  // pageFlow is stored even without a renderer; initRendererParams sends it to the renderer once
  // the renderer exists.
  if (renderer != nullptr) renderer->setPagingMode(rendererPagingMode(mode));
}

void PagoraToPDF::setScreenBounds(int width, int height) {
  screenWidth = width;
  screenHeight = height;
}

void PagoraToPDF::setViewPort(double width, double height) {
  viewportWidth = truncateToInt(width);
  viewportHeight = truncateToInt(height);
}

void PagoraToPDF::setScrollOffsets(int x, int y) {
  scrollX = x;
  scrollY = y;
}

double PagoraToPDF::getZoomFactor() const { return zoomFactor; }

void PagoraToPDF::setZoomFactor(double zoom) {
  // -1.0 asks for the actual size of the document instead of a zoom value.
  if (zoom == -1.0) {
    double nw = 0.0;
    double nh = 0.0;
    bool reflowable = true;
    readNaturalSize(&nw, &nh, &reflowable);
    // Pages the kit lays out itself have no actual size: they are shown fitted.
    zoomFactor = reflowable ? 1.0 : getActualSizeZoomFactor();
    return;
  }
  // A zoom that is no number at all would make every later set-up meaningless.
  if (std::isfinite(zoom)) zoomFactor = zoom;
}

double PagoraToPDF::getActualSizeZoomFactor() const { return dpi / 72.0; }

// The freed buffer replaces the spare only when it is at least as large, so a 480000-byte buffer
// never displaces a 1 MB one. Once takeMemory has emptied the surface, release() has nothing left
// to free.
void PagoraToPDF::freeSurfaceBuffer() {
  if (surface == nullptr) return;
  size_t bytes = 0;
  std::unique_ptr<unsigned char[]> memory = surface->takeMemory(&bytes);
  if (memory != nullptr && bytes >= spareSurfaceBytes_) {
    spareSurfaceMemory_ = std::move(memory);
    spareSurfaceBytes_ = bytes;
  }
  surface->release();
  delete surface;
  surface = nullptr;
}

PagoraSurface* PagoraToPDF::makeSurface(int width, int height) {
  // The spare is used up here; a second call before the next freeSurfaceBuffer allocates a new
  // buffer.
  const size_t bytes = spareSurfaceBytes_;
  spareSurfaceBytes_ = 0;
  return new PagoraSurface(width, height, std::move(spareSurfaceMemory_), bytes);
}

void PagoraToPDF::_setDocumentInfo() {
  if (document == nullptr) throw PagoraToPDFException("Unable to initialize the document");
  documentInfo.pageCount = truncateToInt(document->getPageCount());
  // The table-of-contents root is held only to test whether one exists.
  KitRef<embed::TOCItem> root(document->getTOCRoot());
  documentInfo.hasTOC = root.get() != nullptr;
  for (PagoraPageMargin& margin : documentInfo.margins) margin = kNoPageMargin;
}

PagoraDocumentInfo PagoraToPDF::getDocumentInfo() const { return documentInfo; }

const char* PagoraToPDF::getErrorString() const {
  // Every value returned is a string literal, as PagoraToPDFException::setMessage requires. The
  // result is the last match over all texts, and within one text the later tests win; it is empty
  // when nothing matches.
  const char* result = "";
  if (document == nullptr) return result;
  const embed::ErrorList* errors = document->getErrorList();
  if (errors == nullptr) return result;
  const int length = errors->length();
  for (int i = 0; i < length; ++i) {
    const char* text = errors->getErrorString(i);
    if (text == nullptr) continue;
    if (strstr(text, "E_PDF_UNKNOWN_SECURITY_HANDLER") != nullptr) {
      result = "E_PDF_UNKNOWN_SECURITY_HANDLER";
    }
    if (strstr(text, "E_PDF_STD_SECURITY_PASSWORD") != nullptr) result = "E_PDF_STD_SECURITY_PASSWORD";
    // MISSING_IMAGE needs both substrings in the same error text.
    if (strstr(text, "E_PDF_T3_RENDERING_EVENT") != nullptr && strstr(text, "0, 1, 2") != nullptr) {
      result = "MISSING_IMAGE";
    }
    // Each text is given back to the list once it has been checked.
    errors->releaseErrorString(text);
  }
  return result;
}

int PagoraToPDF::_majorErrors() {
  if (document == nullptr) return 0;
  const embed::ErrorList* errors = document->getErrorList();
  if (errors == nullptr) return 0;
  const int length = errors->length();
  // Only fatal errors count as major; the error count and any warnings are just logged.
  if (length > 0) docview::kPdfLog.Notice("pdf:err:cnt=%d:err", length);
  if (errors->hasFatalErrors()) {
    docview::kPdfLog.Notice("pdf:err::fatal error");
    return 1;
  }
  if (errors->hasWarnings()) docview::kPdfLog.Notice("pdf:err::warnings");
  return 0;
}

int PagoraToPDF::isMissingImageError() {
  // The flag is cleared as it is read: a second call returns 0 until the host sets it again.
  if (documentHost == nullptr || !documentHost->hasMissingImage()) return 0;
  documentHost->resetMissingImageError();
  return 1;
}

unsigned char* PagoraToPDF::getPageImage(long* size) {
  // Drawing happens only when there is no surface; an existing one is returned as it stands, so
  // callers call freeSurfaceBuffer to get a fresh drawing.
  if (surface == nullptr) _drawPage();
  if (_majorErrors()) throw PagoraToPDFException("Document has problems - cannot be rendered");
  return surface->getImage(size);
}
