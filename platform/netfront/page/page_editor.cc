// The kit's C functions over a page's elements and images. Every record handed in is checked:
// an editor, depot or image of a page that is gone, and an element id the page does not know
// (stale, or 0), give the neutral result.
#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/page/form_controls.h"
#include "platform/netfront/page/image_store.h"
#include "platform/netfront/page/page_impl.h"

using nfkit::page::ControlKind;
using nfkit::page::ControlState;
using nfkit::page::ControlStateOf;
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

TPageDepot* TPageEditor_PageDepot(TPageEditor* editor) {
  Page* page = LivePageOf(editor);
  return page != nullptr ? page->Depot() : nullptr;
}

int32_t TPageEditor_ElementKindValue(TPageEditor* editor, TElement element) {
  Page* page = LivePageOf(editor);
  litehtml::element* el = page != nullptr ? page->impl().ElementOf(element) : nullptr;
  const ControlState* state = el != nullptr ? ControlStateOf(el) : nullptr;
  if (state == nullptr) return -1;
  switch (state->kind) {
    case ControlKind::Text:
      return TELEMENT_KIND_TEXT;
    case ControlKind::Password:
      return TELEMENT_KIND_PASSWORD;
    case ControlKind::TextArea:
      return TELEMENT_KIND_TEXTAREA;
    case ControlKind::Submit:
    case ControlKind::Reset:
    case ControlKind::Button:
    case ControlKind::Image:
      return TELEMENT_KIND_BUTTON;
    case ControlKind::Checkbox:
    case ControlKind::Radio:
      return TELEMENT_KIND_TOGGLE;
    case ControlKind::Select:
      return TELEMENT_KIND_SELECT;
    default:  // hidden and file inputs, frames: no control the user types into or presses
      return -1;
  }
}

int32_t TPageDepot_SubmitForm(TPageDepot* depot, TElement element, void*) {
  Page* page = LivePageOf(depot);
  return page != nullptr && page->impl().SubmitImplicitly(element) ? 1 : 0;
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
