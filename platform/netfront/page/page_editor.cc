// The kit's C functions over a page's elements and images. Every record handed in is checked:
// an editor, depot or image of a page that is gone, and an element id the page does not know
// (stale, or 0), give the neutral result.
#include "platform/netfront/include/nf_browser.h"
#include "platform/netfront/page/image_store.h"
#include "platform/netfront/page/page_impl.h"

using nfkit::page::ImageStore;
using nfkit::page::LivePageOf;
using nfkit::page::Page;

extern "C" {

int32_t TPageEditor_ElementBindType(TPageEditor* editor, TElement element) {
  Page* page = LivePageOf(editor);
  return page != nullptr ? page->ElementBindType(element) : TELEMENT_BIND_NONE;
}

int32_t TPageEditor_ElementFlags(TPageEditor* editor, TElement element) {
  Page* page = LivePageOf(editor);
  return page != nullptr ? page->ElementFlags(element) : 0;
}

int32_t TPageEditor_ElementRectForInval(TPageEditor* editor, TElement element, TRect* out) {
  if (out == nullptr) return 0;
  *out = TRect{};
  Page* page = LivePageOf(editor);
  return page != nullptr && page->ElementRect(element, out) ? 1 : 0;
}

void TPageEditor_TransCoordToDoc(TPageEditor*, TRect*) {
  // A page's layout is laid out in its document's own coordinates: nothing to move. (A frame's
  // document is a page of its own, shown by its own pane.)
}

TWWWImage* TPageEditor_ElementImage(TPageEditor* editor, TElement element) {
  Page* page = LivePageOf(editor);
  return page != nullptr ? page->ElementImage(element) : nullptr;
}

TWWWImage* TPageDepot_PageImageBoxPix(TPageDepot* depot, TElement element, TRect* rect) {
  if (rect != nullptr) *rect = TRect{};
  Page* page = LivePageOf(depot);
  if (page == nullptr || page->ElementBindType(element) != TELEMENT_BIND_IMAGE) return nullptr;
  TWWWImage* image = page->ElementImage(element);
  if (rect != nullptr) page->ElementRect(element, rect);
  return image;
}

const TPixelMap* TWWWImage_LockPixelMap(TWWWImage* image) {
  if (!ImageStore::IsLive(image)) return nullptr;
  if (!image->SizeKnown() && image->state != TWWWImage::State::Failed) return nullptr;
  ++image->locks;
  return &image->map;
}

void TWWWImage_UnlockPixelMap(TWWWImage* image) {
  if (ImageStore::IsLive(image) && image->locks > 0) --image->locks;
}

}  // extern "C"
