// One open document: the kit's document and renderer, the host objects the kit calls back, the
// drawing surface, the screen and page-image cache and the page-margin table.
//
// Opened by openPDFFileAdobe and given back by closeNativePDFFileAdobe; the pointer is the handle
// of every other export. One thread at a time; no lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "docview/image_cache.h"
#include "docview/page_margin.h"

namespace embed {
class Document;
class Renderer;
}  // namespace embed
class MyDocumentHost;
class MyRendererHost;
class MyStreamReceiver;
class PagoraSurface;

// How pages are laid on screens.
enum PageFlowMode : int {
  kFitPage = 0,         // one page per screen
  kPaged = 1,           // the renderer's paging mode 1
  kReflow = 2,          // the kit flows the text to the viewport width
  kFitWidthScroll = 3,  // fit width, scrolled through the navigation matrix
  kFitWidthCut = 4,     // fit width, each page drawn whole and cut into screens
};

// The pixel budget of a page image drawn whole at fit width; larger pages are drawn smaller.
inline constexpr double kPageImagePixelCap = 3500000.0;

class __attribute__((visibility("default"))) PagoraToPDF {
 public:
  PagoraToPDF(const char* path, int width, int height, int dpi, int overlap);
  virtual ~PagoraToPDF();
  PagoraToPDF(const PagoraToPDF&) = delete;
  PagoraToPDF& operator=(const PagoraToPDF&) = delete;

  // Opening and closing. initPDF throws PagoraToPDFException "Unable to initialize the renderer"
  // on any failure; what it built stays in the object for release() to give back.
  void initPDF(const char* path, int width, int height, double zoom, int pageFlow);
  void initRendererParams();
  void release();
  void closeBook();
  void _setUpRendererHost(MyRendererHost* host);

  // Set-up of the renderer for the current mode, zoom and viewport.
  void resetupDraw();
  // Switches the page-flow mode. Entering or leaving the flowing mode (or entering it anew) makes
  // the kit lay the document out again: the page count, the page size, the margin table and the
  // cached screens then follow the new layout.
  void setPageFlow(int mode);
  void setPageDisplaySetting(int mode);
  void setScreenBounds(int width, int height);
  void setViewPort(double width, double height);
  void setScrollOffsets(int x, int y);
  double getZoomFactor() const;
  void setZoomFactor(double zoom);
  double getActualSizeZoomFactor() const;
  // Gives the surface back; its pixel buffer is kept for the next surface, so that a page turn,
  // which draws a few surfaces, allocates none of them anew.
  void freeSurfaceBuffer();
  // A white surface of width x height for the document to draw into, in the buffer of a surface
  // given back before when it is large enough; throws as the PagoraSurface constructor does.
  PagoraSurface* makeSurface(int width, int height);

  // Document information and errors.
  void _setDocumentInfo();
  PagoraDocumentInfo getDocumentInfo() const;
  const char* getErrorString() const;
  int _majorErrors();
  int isMissingImageError();

  // Pixels of the current surface (drawn first when there is none); throws "Document has problems
  // - cannot be rendered" while the document reports fatal errors.
  unsigned char* getPageImage(long* size);
  // Paints the current location into the surface (made or whitened first) through the navigation
  // matrix, panned by getScrollOffsets; throws "Unable to render the document".
  void _drawPage();
  // The pan position of the current page in screen pixels, from its measured white margins.
  void getScrollOffsets(int* x, int* y);

  // Screen and page-image cache.
  void initImageCache();
  // Full form: stores a page image and a screen over it. `pixels` moves into the cache only when an
  // image slot takes it; otherwise the caller still owns it. Returns 1 when the screen is stored.
  // `framed`: the page frame of the cut fit-width mode is drawn on the image.
  int addToImageCache(int32_t id, int type, int page, int width, int height,
                      std::unique_ptr<unsigned char[]>& pixels, int screenWidth, int screenHeight,
                      int searchHit, int scrollOffset, double zoom, int left, int top,
                      bool framed = false);
  // Short form: a further screen over a page image already cached.
  int addToImageCache(int32_t id, int type, int page, int width, int screenHeight, int scrollOffset);
  int screenIdInCache(int32_t id);
  // 1 when the screen was drawn under a layout of the kit that has since been replaced.
  int isScreenOfOldLayout(int32_t id) const;
  // Marks every cached page image as drawn under a replaced layout: its pixels stay until its
  // screens are disposed of, but it no longer stands for a page.
  void forgetLayoutOfCachedImages();
  int isPageInCache(int page, int type) const;
  const PagoraImageSlot* getPageNumberFromCache(int page, int type) const;
  double getScrollOffsetOfScreenInPage(int32_t id) const;
  void getImageWidthAndHeight(int32_t id, int* width, int* height) const;
  int getImageSizeOfPage(int32_t id) const;
  int getLeftMargin(int32_t id) const;
  int getTopMargin(int32_t id) const;
  int getCroppedTopMargin(int32_t id) const;
  int getCroppedLeftMargin(int32_t id) const;
  const unsigned char* getFromImageCache(int32_t id, int type, int ignored);
  int isMissingImageErrorInCache(int32_t id) const;
  // The gaps between text lines of a cached screen, as getLineHeightsFromAdobe reports them
  // (findBlankRowGaps); scanned inside the frame of a framed page image.
  int lineGapsOfScreen(int32_t id, int type, int* out);
  void removeFromImageCache(int32_t id);
  void emptyImageCache();

  // Page-margin table.
  PagoraPageMargin getPageMargin(int page) const;
  int isPageMarginInUse(int page) const;
  void removeUnusedPageMargin();
  void addPageMargin(PagoraPageMargin margin);
  void setPageMargins(PagoraPageMargin margin);

  int viewportWidth;
  int viewportHeight;
  PagoraDocumentInfo documentInfo;
  embed::Document* document;
  MyStreamReceiver* streamReceiver;
  MyRendererHost* rendererHost;
  embed::Renderer* renderer;
  PagoraSurface* surface;
  MyDocumentHost* documentHost;
  double zoomFactor;
  int screenWidth;
  int screenHeight;
  int naturalWidth;
  int naturalHeight;
  int pageFlow;
  int dpi;
  int scrollX;
  int scrollY;
  int overlap;
  int highlightedPage;
  PagoraScreenSlot screenSlots[kCacheSlots];
  PagoraImageSlot imageSlots[kCacheSlots];

 private:
  PagoraScreenSlot* findScreen(int32_t id);
  const PagoraScreenSlot* findScreen(int32_t id) const;
  const PagoraImageSlot* imageOf(const PagoraScreenSlot& screen) const;
  // An image in use that stands for `page` of the current layout.
  static bool isCurrentPageImage(const PagoraImageSlot& image, int page);
  // What the document knows of its pages, read again after the kit laid it out anew.
  void followNewLayout();
  // The pixel buffer of the surface given back last (the largest of them), for the next one.
  std::unique_ptr<unsigned char[]> spareSurfaceMemory_;
  size_t spareSurfaceBytes_ = 0;
  // The margin record of the page of a cached screen; page -1 when there is none.
  PagoraPageMargin marginOfScreen(int32_t id) const;
  // Asks the renderer for the page's natural size and keeps it, truncated, in naturalWidth and
  // naturalHeight. Returns false when there is no renderer.
  bool readNaturalSize(double* width, double* height, bool* reflowable);
};

// A double turned into an int by truncation toward zero, clamped to the int range (NaN gives 0).
int truncateToInt(double value);
