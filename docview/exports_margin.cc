// Exports that report a page's white margins and its cropped size at the display scale.
#include "docview/exports.h"
#include "docview/page_margin.h"
#include "docview/pagora_to_pdf.h"
#include "docview/pdf_log.h"

namespace {

enum class MarginQuery { kTop, kLeft, kPanHeight, kPanWidth };

// The page's margin record, measured and stored first when the table has none.
PagoraPageMargin marginOf(PagoraToPDF* document, int page) {
  // A record whose page is -1 means the table has none for this page. quickCropMargin measures it
  // and the result is stored, so later queries for the page skip the measuring; a measurement that
  // also yields page -1 is stored as it is and fails in queryMargin.
  PagoraPageMargin margin = document->getPageMargin(page);
  if (margin.page == -1) {
    margin = quickCropMargin(document, page);
    document->setPageMargins(margin);
  }
  return margin;
}

int queryMargin(MarginQuery query, PagoraToPDF* document, int page, int screenWidth,
                int screenHeight, double zoom) {
  const PagoraPageMargin margin = marginOf(document, page);
  // Any unusable record gives 0. The log names the height export for a height query and the width
  // export for the other three queries.
  if (margin.page == -1 || margin.renderWidth <= 0 || margin.renderHeight <= 0) {
    if (query == MarginQuery::kPanHeight) {
      docview::kPdfLog.Error(
          "pdf:getPanPageHeightFromAdobe:page=%d returns 0!:getPanPageHeightFromAdobe", page);
    } else {
      docview::kPdfLog.Error(
          "pdf:getPanPageWidthFromAdobe:page=%d returns 0!:getPanPageWidthFromAdobe", page);
    }
    return 0;
  }
  // Scale from natural page units to display pixels. A zoom of -1 asks for the actual-size factor;
  // otherwise it is the zoom times the screen-to-page width ratio, e.g. zoom 1.0, screenWidth 600
  // and naturalWidth 1200 give s = 0.5.
  const double s = zoom == -1.0 ? document->getActualSizeZoomFactor()
                                : zoom * (static_cast<double>(screenWidth) / document->naturalWidth);
  // fy and fx turn render-space lengths into display pixels: naturalHeight 1200, renderHeight 2400
  // and s = 0.5 give fy = 0.25, so a top margin of 80 reports 20.
  const double fy = s * (static_cast<double>(document->naturalHeight) / margin.renderHeight);
  const double fx = s * (static_cast<double>(document->naturalWidth) / margin.renderWidth);
  switch (query) {
    case MarginQuery::kTop:
      return truncateToInt(fy * margin.top);
    case MarginQuery::kLeft:
      return truncateToInt(fx * margin.left);
    case MarginQuery::kPanHeight: {
      // Both margins are truncated together before they are taken from the full scaled height:
      // renderHeight 2400 at fy 0.25 is 600, top 80 plus bottom 120 gives 50, so the result is
      // 550. A negative result falls back to the screen height.
      const int height =
          truncateToInt(margin.renderHeight * fy - truncateToInt(fy * (margin.top + margin.bottom)));
      return height < 0 ? screenHeight : height;
    }
    case MarginQuery::kPanWidth: {
      const int width =
          truncateToInt(margin.renderWidth * fx - truncateToInt(fx * (margin.left + margin.right)));
      return width < 0 ? screenWidth : width;
    }
  }
  // Reached by no value of MarginQuery; it keeps every path returning.
  return 0;
}

}  // namespace

// The unnamed arguments are accepted and ignored, and a null handle gives 0 without logging.
int getCroppedTopMarginFromAdobe(PagoraToPDF* h, int, int page, int screenWidth, int screenHeight,
                                 int, double zoom) {
  if (h == nullptr) return 0;
  return queryMargin(MarginQuery::kTop, h, page, screenWidth, screenHeight, zoom);
}

int getCroppedLeftMarginFromAdobe(PagoraToPDF* h, int, int page, int screenWidth, int screenHeight,
                                  int, double zoom) {
  if (h == nullptr) return 0;
  return queryMargin(MarginQuery::kLeft, h, page, screenWidth, screenHeight, zoom);
}

int getPanPageHeightFromAdobe(PagoraToPDF* h, int, int page, int screenWidth, int screenHeight, int,
                              double zoom) {
  if (h == nullptr) return 0;
  return queryMargin(MarginQuery::kPanHeight, h, page, screenWidth, screenHeight, zoom);
}

int getPanPageWidthFromAdobe(PagoraToPDF* h, int, int page, int screenWidth, int screenHeight, int,
                             double zoom) {
  if (h == nullptr) return 0;
  return queryMargin(MarginQuery::kPanWidth, h, page, screenWidth, screenHeight, zoom);
}
