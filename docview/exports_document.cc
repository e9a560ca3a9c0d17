// Exports that open and close a document, report its errors and page count, change its page flow
// and zoom, and stop a drawing or a search from another thread.
#include <atomic>
#include <exception>

#include "docview/exports.h"
#include "docview/pagora_exception.h"
#include "docview/pagora_to_pdf.h"
#include "docview/search_settings.h"

DOCVIEW_EXPORT int PDFCloseBook = 0;
DOCVIEW_EXPORT int PDFCloseSearch = 0;
int32_t g_pdf_log_mask = 0;
unsigned char CROP_DOCUMENT = 1;
unsigned char DUMP_IMAGE = 0;

double searchVerticalMarginP = 0.0;
double searchVerticalMoveP = 0.0;

PagoraToPDF* openPDFFileAdobe(const char* path, int width, int height, double zoom, int pageFlow,
                              int dpi, double searchVerticalMargin, double searchVerticalMove,
                              int overlap) {
  g_pdf_log_mask = static_cast<int32_t>(0xFFFF0000u);
  searchVerticalMarginP = searchVerticalMargin;
  searchVerticalMoveP = searchVerticalMove;
  PagoraToPDF* document = nullptr;
  try {
    document = new PagoraToPDF(path, width, height, dpi, overlap);
    document->initPDF(path, width, height, zoom, pageFlow);
    document->setPageDisplaySetting(pageFlow);
    return document;
  } catch (PagoraToPDFException& e) {
    // The caller is told what is wrong with the document, not where the library gave up.
    e.setMessage(document != nullptr ? document->getErrorString() : "");
    delete document;
    throw;
  } catch (std::exception&) {
    delete document;
    throw;
  }
}

void closeNativePDFFileAdobe(PagoraToPDF* h) {
  if (h == nullptr) return;
  try {
    h->closeBook();
  } catch (PagoraToPDFException&) {
    delete h;
    throw;
  }
  delete h;
}

const char* getErrorStringAdobe(PagoraToPDF* h) { return h != nullptr ? h->getErrorString() : nullptr; }

int getNumberOfPagesAdobe(PagoraToPDF* h) { return h != nullptr ? h->getDocumentInfo().pageCount : 0; }

void setReflowSettingAdobe(PagoraToPDF* h, int pageFlow, int width, int height) {
  if (h == nullptr) return;
  h->setScreenBounds(width, height);
  h->setViewPort(width, height);
  // A zoomed document always falls back to fit page.
  h->setPageFlow(h->getZoomFactor() == 1.0 ? pageFlow : kFitPage);
}

void setZoomFactorAdobe(PagoraToPDF* h, double zoom) {
  if (h == nullptr || zoom == h->getZoomFactor()) return;
  h->setZoomFactor(zoom);
  // In the flowing mode the zoom sizes the text: the kit lays the document out anew.
  if (h->pageFlow == kReflow) h->setPageFlow(kReflow);
}

void nativeStopPDFAdobe() { std::atomic_ref<int>(PDFCloseBook).store(1); }

void nativePDFCloseSearchAdobe() { std::atomic_ref<int>(PDFCloseSearch).store(1); }
