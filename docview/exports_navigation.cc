// Exports of screen rendering, navigation, page labels and search.
//
// Only their outer face is here so far: each keeps its exact arguments and answers a null handle
// with its neutral value. The work behind them is not written yet; until it is, an open handle
// gets the same neutral answers and nothing is drawn, moved or searched.
#include <atomic>

#include "docview/exports.h"
#include "docview/pagora_to_pdf.h"

void nativeRenderScreenIDAdobe(PagoraToPDF* h, int32_t, int, int, int, int, double, double, int, int,
                               int, int) {
  // A stop belongs to the rendering under way: each rendering starts with the flag down.
  std::atomic_ref<int>(PDFCloseBook).store(0);
  if (h == nullptr) return;
}

void nativeGotoPageAdobe(PagoraToPDF*, int) {}

int nativeGotoPageNameAdobe(PagoraToPDF*, const char*) { return -1; }

int nativeGetPhysicalPageNumberAdobe(PagoraToPDF*, const char*) { return -1; }

int getNativePagePositionAdobe(PagoraToPDF*, const char*) { return -1; }

const char* getNativePageNameAdobe(PagoraToPDF*, int) { return nullptr; }

int nativeGetCurrentPagePositionAdobe(PagoraToPDF*) { return -1; }

int getCurrentPagePosition(PagoraToPDF*) { return 0; }

int nextScreenAdobe(PagoraToPDF*, int32_t, int, int, int, int, int*, double*) { return 0; }

int previousScreenAdobe(PagoraToPDF*, int32_t, int, int, int, int, int*, double*) { return 0; }

int nativeIsScreenAtEndAdobe(PagoraToPDF*, int32_t, int, int, double) { return 0; }

int nativeIsScreenAtBeginningAdobe(PagoraToPDF*, double) { return 0; }

int findWordAdobe(PagoraToPDF*, int, const char*, bool, double, int, int*, double*) { return 0; }
