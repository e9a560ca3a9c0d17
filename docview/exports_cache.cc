// Exports over the screen and page-image cache of an open document.
#include "docview/exports.h"
#include "docview/pagora_to_pdf.h"
#include "platform/dockit/embed/embed.h"

// The three trailing arguments are ignored; the lookup uses the document's current page flow, and
// a null handle gives null.
unsigned char* getFromImageCacheAdobe(PagoraToPDF* h, int32_t id, int, int, int) {
  if (h == nullptr) return nullptr;
  // The caller hands the pixels to the display; they stay the cache's.
  return const_cast<unsigned char*>(h->getFromImageCache(id, h->pageFlow, 0));
}

void nativeDisposeScreenIDAdobe(PagoraToPDF* h, int32_t id) {
  if (h != nullptr) h->removeFromImageCache(id);
}

void nativeDisposeAllScreenIDsAdobe(PagoraToPDF* h) {
  if (h != nullptr) h->emptyImageCache();
}

void getImageWidthAndHeightFromAdobe(PagoraToPDF* h, int type, int32_t id, int* width, int* height) {
  // Only the fit-width-cut layout has per-screen sizes: for any other type, or a null output
  // pointer, both outputs are left untouched.
  if (h == nullptr || type != kFitWidthCut || width == nullptr || height == nullptr) return;
  h->getImageWidthAndHeight(id, width, height);
}

int getImageSizeFromAdobe(PagoraToPDF* h, int type, int32_t id) {
  if (h == nullptr || type != kFitWidthCut) return 0;
  return h->getImageSizeOfPage(id);
}

double getScrollOffsetValueFromRendererAdobe(PagoraToPDF* h, int type, int32_t id) {
  if (h == nullptr) return 0.0;
  // In fit-width-cut the offset comes from the screen's place in its page; in fit-width-scroll it
  // is the f term of the renderer's navigation matrix; every other case gives 0.0.
  if (type == kFitWidthCut) return h->getScrollOffsetOfScreenInPage(id);
  if (type == kFitWidthScroll && h->renderer != nullptr) {
    embed::Matrix navigation;
    h->renderer->getNavigationMatrix(&navigation);
    return navigation.f;
  }
  return 0.0;
}

// A null handle gives -1 here, not 0.
int getLeftMarginFromAdobe(PagoraToPDF* h, int32_t id) { return h != nullptr ? h->getLeftMargin(id) : -1; }

int getTopMarginFromAdobe(PagoraToPDF* h, int32_t id) { return h != nullptr ? h->getTopMargin(id) : -1; }

int getLineHeightsFromAdobe(PagoraToPDF* h, int32_t id, int, int type, int* out) {
  // An id that is not in the screen cache answers 0 before lineGapsOfScreen can write to out.
  if (h == nullptr || out == nullptr || !h->screenIdInCache(id)) return 0;
  return h->lineGapsOfScreen(id, type, out);
}
