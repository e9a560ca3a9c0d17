// The exported face of libdocview: plain functions with C linkage, called by the device's native
// document layer, and the data words it shares with that layer and with the document kit.
//
// A screen identifier is 32 bits wide on the device, hence int32_t. Arguments the library ignores
// are kept: callers are bound to these exact lists. Every function given a null handle returns at
// once with its neutral value; failures leave as PagoraToPDFException.
#pragma once

#include <cstdint>

#include "docview/cancel_flags.h"

class PagoraToPDF;

#define DOCVIEW_EXPORT __attribute__((visibility("default")))

extern "C" {

DOCVIEW_EXPORT extern int32_t g_pdf_log_mask;
DOCVIEW_EXPORT extern unsigned char CROP_DOCUMENT;
// Kept inside the library: not on its export list (exports.map).
extern unsigned char DUMP_IMAGE;

// Opening, closing, errors and cancellation.
DOCVIEW_EXPORT PagoraToPDF* openPDFFileAdobe(const char* path, int width, int height, double zoom,
                                             int pageFlow, int dpi, double searchVerticalMargin,
                                             double searchVerticalMove, int overlap);
DOCVIEW_EXPORT void closeNativePDFFileAdobe(PagoraToPDF* h);
DOCVIEW_EXPORT const char* getErrorStringAdobe(PagoraToPDF* h);
DOCVIEW_EXPORT int getNumberOfPagesAdobe(PagoraToPDF* h);
DOCVIEW_EXPORT void setReflowSettingAdobe(PagoraToPDF* h, int pageFlow, int width, int height);
DOCVIEW_EXPORT void setZoomFactorAdobe(PagoraToPDF* h, double zoom);
DOCVIEW_EXPORT void nativeStopPDFAdobe();
DOCVIEW_EXPORT void nativePDFCloseSearchAdobe();

// Rendering and the screen cache.
DOCVIEW_EXPORT void nativeRenderScreenIDAdobe(PagoraToPDF* h, int32_t id, int type, int width,
                                              int height, int page, double zoom, double scrollValue,
                                              int searchHit, int timeLimitMs, int scrollX,
                                              int scrollY);
DOCVIEW_EXPORT unsigned char* getFromImageCacheAdobe(PagoraToPDF* h, int32_t id, int, int, int);
DOCVIEW_EXPORT void nativeDisposeScreenIDAdobe(PagoraToPDF* h, int32_t id);
DOCVIEW_EXPORT void nativeDisposeAllScreenIDsAdobe(PagoraToPDF* h);
DOCVIEW_EXPORT void getImageWidthAndHeightFromAdobe(PagoraToPDF* h, int type, int32_t id,
                                                    int* width, int* height);
DOCVIEW_EXPORT int getImageSizeFromAdobe(PagoraToPDF* h, int type, int32_t id);
DOCVIEW_EXPORT double getScrollOffsetValueFromRendererAdobe(PagoraToPDF* h, int type, int32_t id);
DOCVIEW_EXPORT int getLeftMarginFromAdobe(PagoraToPDF* h, int32_t id);
DOCVIEW_EXPORT int getTopMarginFromAdobe(PagoraToPDF* h, int32_t id);
DOCVIEW_EXPORT int getLineHeightsFromAdobe(PagoraToPDF* h, int32_t id, int, int type, int* out);

// Page margins at the display scale.
DOCVIEW_EXPORT int getCroppedTopMarginFromAdobe(PagoraToPDF* h, int, int page, int screenWidth,
                                                int screenHeight, int, double zoom);
DOCVIEW_EXPORT int getCroppedLeftMarginFromAdobe(PagoraToPDF* h, int, int page, int screenWidth,
                                                 int screenHeight, int, double zoom);
DOCVIEW_EXPORT int getPanPageHeightFromAdobe(PagoraToPDF* h, int, int page, int screenWidth,
                                             int screenHeight, int, double zoom);
DOCVIEW_EXPORT int getPanPageWidthFromAdobe(PagoraToPDF* h, int, int page, int screenWidth,
                                            int screenHeight, int, double zoom);

// Navigation, page labels and search.
DOCVIEW_EXPORT void nativeGotoPageAdobe(PagoraToPDF* h, int page);
DOCVIEW_EXPORT int nativeGotoPageNameAdobe(PagoraToPDF* h, const char* name);
DOCVIEW_EXPORT int nativeGetPhysicalPageNumberAdobe(PagoraToPDF* h, const char* name);
DOCVIEW_EXPORT int getNativePagePositionAdobe(PagoraToPDF* h, const char* name);
DOCVIEW_EXPORT const char* getNativePageNameAdobe(PagoraToPDF* h, int page);
DOCVIEW_EXPORT int nativeGetCurrentPagePositionAdobe(PagoraToPDF* h);
DOCVIEW_EXPORT int nextScreenAdobe(PagoraToPDF* h, int32_t id, int page, int, int screenHeight,
                                   int value, int* outPage, double* outValue);
DOCVIEW_EXPORT int previousScreenAdobe(PagoraToPDF* h, int32_t id, int page, int, int screenHeight,
                                       int value, int* outPage, double* outValue);
DOCVIEW_EXPORT int nativeIsScreenAtEndAdobe(PagoraToPDF* h, int32_t id, int page, int screenHeight,
                                            double value);
DOCVIEW_EXPORT int nativeIsScreenAtBeginningAdobe(PagoraToPDF* h, double value);
DOCVIEW_EXPORT int findWordAdobe(PagoraToPDF* h, int page, const char* text, bool forward,
                                 double value, int, int* hits, double* outPosition);

}  // extern "C"

// The page index of the renderer's current location; 0 for a null handle or no location. Kept
// inside the library: not on its export list (exports.map).
int getCurrentPagePosition(PagoraToPDF* h);
