// The kit's C functions over a page's targets, boxes, forms and controls, and the clicks that make
// it act. Every record and id handed in is checked: a page that is gone, or an id it does not
// know, gives the neutral result.
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/base/charsets.h"
#include "platform/netfront/page/form_controls.h"
#include "platform/netfront/page/page_impl.h"

using nfkit::page::LivePageOf;
using nfkit::page::Page;

namespace nfkit::page {

// Accepts only a pointer that is exactly one of the page's current target records, so a stale or
// foreign pointer gives null rather than a read past the vector. The address must lie at or after
// the first record and a whole number of Target strides from it. For example, with a stride of S,
// the address first + 2S gives index 2, while first + S + 4 is refused by the remainder test.
const Target* KnownTarget(Page* page, const TEventTarget* target) {
  if (page == nullptr || target == nullptr || page->Targets().empty()) return nullptr;
  const std::vector<Target>& targets = page->Targets();
  const auto at = reinterpret_cast<uintptr_t>(target);
  const auto first = reinterpret_cast<uintptr_t>(static_cast<const TEventTarget*>(&targets[0]));
  if (at < first || (at - first) % sizeof(Target) != 0) return nullptr;
  const size_t index = (at - first) / sizeof(Target);
  // The index must be within the current count, and the record there must be the very pointer
  // handed in.
  if (index >= targets.size() || static_cast<const TEventTarget*>(&targets[index]) != target) {
    return nullptr;
  }
  return &targets[index];
}

// The bounding box of the target and all its line fragments, so a link that wraps over three lines
// answers one rectangle that covers all three.
TRect WholeRect(const Target& target) {
  TRect whole = target.rect;
  for (const TRect& fragment : target.fragments) whole = TRect_Union(&whole, &fragment);
  return whole;
}

}  // namespace nfkit::page

namespace {

using nfkit::page::KnownTarget;

// The target's index in its page's list.
size_t IndexOf(Page* page, const nfkit::page::Target* target) {
  // Pointer difference into the targets vector; only meaningful for a record that KnownTarget
  // returned.
  return static_cast<size_t>(target - page->Targets().data());
}

}  // namespace

extern "C" {

// A page that is gone counts as having no targets.
int32_t TPageDepot_EventTargetCount(TPageDepot* depot) {
  Page* page = LivePageOf(depot);
  return page != nullptr ? static_cast<int32_t>(page->Targets().size()) : 0;
}

const TEventTarget* TPageDepot_EventTargetAt(TPageDepot* depot, int32_t index) {
  Page* page = LivePageOf(depot);
  // A negative index or one at or past the count gives null instead of indexing the vector.
  if (page == nullptr || index < 0 || static_cast<size_t>(index) >= page->Targets().size()) {
    return nullptr;
  }
  return &page->Targets()[static_cast<size_t>(index)];
}

const TEventTarget* TPageDepot_FindEventTarget(TPageDepot* depot, TElement element) {
  Page* page = LivePageOf(depot);
  return page != nullptr ? page->impl().FindTarget(element) : nullptr;
}

// Right and left start at the first and last target in document order. Down and up start at the
// two ends of downChain, which holds target indices in the order a downward walk visits them.
const TEventTarget* TPageDepot_FirstEventTarget(TPageDepot* depot, int32_t direction) {
  Page* page = LivePageOf(depot);
  if (page == nullptr || page->Targets().empty()) return nullptr;
  const nfkit::page::Page::Impl& p = page->impl();
  switch (direction) {
    case TFOCUS_DIRECTION_RIGHT: return &p.targets.front();
    case TFOCUS_DIRECTION_LEFT: return &p.targets.back();
    case TFOCUS_DIRECTION_DOWN: return &p.targets[p.downChain.front()];
    case TFOCUS_DIRECTION_UP: return &p.targets[p.downChain.back()];
    default: return nullptr;
  }
}

const TEventTarget* TPageDepot_NeighborEventTarget(TPageDepot* depot, const TEventTarget* target,
                                                   int32_t direction) {
  Page* page = LivePageOf(depot);
  const nfkit::page::Target* known = KnownTarget(page, target);
  if (known == nullptr) return nullptr;
  const nfkit::page::Page::Impl& p = page->impl();
  const size_t index = IndexOf(page, known);
  const size_t count = p.targets.size();
  // Right and left step through document order. Down and up step through downChain via downRank,
  // the target's position in it. With downChain {2, 0, 1}, target 0 has rank 1, so down gives
  // target 1 and up gives target 2.
  switch (direction) {
    case TFOCUS_DIRECTION_RIGHT: return index + 1 < count ? &p.targets[index + 1] : nullptr;
    case TFOCUS_DIRECTION_LEFT: return index > 0 ? &p.targets[index - 1] : nullptr;
    case TFOCUS_DIRECTION_DOWN: {
      const size_t rank = p.downRank[index];
      return rank + 1 < count ? &p.targets[p.downChain[rank + 1]] : nullptr;
    }
    case TFOCUS_DIRECTION_UP: {
      const size_t rank = p.downRank[index];
      return rank > 0 ? &p.targets[p.downChain[rank - 1]] : nullptr;
    }
    default: return nullptr;
  }
}

// Excluded targets are never visible, and neither is one whose rectangle and fragments are all
// empty.
int32_t TPageDepot_IsFocusTargetVisible(TPageDepot* depot, const TEventTarget* target) {
  const nfkit::page::Target* known = KnownTarget(LivePageOf(depot), target);
  if (known == nullptr || (known->flags & TTARGET_FLAG_EXCLUDED) != 0) return 0;
  const TRect whole = nfkit::page::WholeRect(*known);
  return TRect_IsEmpty(&whole) ? 0 : 1;
}

int32_t TPageDepot_FocusTargetRectX(TPageDepot* depot, const TEventTarget* target, TRect* out) {
  if (out == nullptr) return 0;
  *out = TRect{0, 0, 0, 0};
  const nfkit::page::Target* known = KnownTarget(LivePageOf(depot), target);
  if (known == nullptr) return 0;
  *out = nfkit::page::WholeRect(*known);
  return 1;
}

const TEventListener* TPageDepot_FindEventListenerByType(TPageDepot* depot,
                                                         const TEventTarget* target, int32_t kind) {
  Page* page = LivePageOf(depot);
  const nfkit::page::Target* known = KnownTarget(page, target);
  // Only label listeners are known; `listener` indexes the page's list of label bindings, and -1
  // means none.
  if (known == nullptr || kind != TEVENTLISTENER_LABEL || known->listener < 0) return nullptr;
  return &page->impl().labels[static_cast<size_t>(known->listener)].listener;
}

TFixedString* TPageDepot_BaseURL(TPageDepot* depot) {
  Page* page = LivePageOf(depot);
  if (page == nullptr) return nullptr;
  const std::string& base = page->BaseUrl();
  return TFixedString_New(base.data(), static_cast<int32_t>(base.size()));
}

int32_t TPageDepot_Charset(TPageDepot* depot) {
  Page* page = LivePageOf(depot);
  if (page == nullptr) return 0;
  const int32_t number = nfkit::charsets::NumberOf(page->Charset());
  // A name the charset table does not number (0) is reported as UTF-8; a page that is gone gives
  // 0.
  return number != 0 ? number : TCHARSET_UTF8;
}

TBrowserPane* TPageDepot_FindPageFrameByElement(TPageDepot* depot, TElement frame) {
  Page* page = LivePageOf(depot);
  if (page == nullptr || frame == 0) return nullptr;
  // The host is asked for a pane only for an element that the last layout placed as one of the
  // page's frames.
  for (const nfkit::page::Frame& known : page->Frames()) {
    if (known.element == frame) return page->impl().host->FramePane(frame);
  }
  return nullptr;
}

const TLayoutBox* TPageEditor_ElementBoxPix(TPageEditor* editor, TElement element) {
  Page* page = LivePageOf(editor);
  // Boxes are made on demand and are null until the page is laid out or for an element outside the
  // layout.
  return page != nullptr ? page->impl().BoxOf(page->impl().ElementOf(element)) : nullptr;
}

int32_t TPageDepot_FormNodeInfo(TPageDepot* depot, TFormNode node, TFormNodeInfo* out) {
  if (out == nullptr) return 0;
  *out = TFormNodeInfo{};
  Page* page = LivePageOf(depot);
  return page != nullptr && page->impl().FormNodeInfo(node, out) ? 1 : 0;
}

TWnd* TPageEditor_ElementAWSControl(TPageEditor* editor, TElement element, TFormNode* node) {
  // `node` is set to the element only when a widget exists; otherwise it stays 0.
  if (node != nullptr) *node = 0;
  Page* page = LivePageOf(editor);
  litehtml::element* el = page != nullptr ? page->impl().ElementOf(element) : nullptr;
  nfkit::page::ControlState* state = el != nullptr ? nfkit::page::ControlStateOf(el) : nullptr;
  if (state == nullptr || state->widget == nullptr) return nullptr;
  if (node != nullptr) *node = element;
  return state->widget.get();
}

int32_t TPageDepot_SetOptionSelected(TPageDepot* depot, TFormNode option, int32_t selected,
                                     int32_t) {
  Page* page = LivePageOf(depot);
  return page != nullptr && page->impl().SetOptionSelected(option, selected != 0) ? NF_OK
                                                                                  : NF_E_FAILED;
}

int32_t TPageEditor_FireEventAtElement(TPageEditor* editor, TElement element, int32_t type) {
  Page* page = LivePageOf(editor);
  // Only clicks are fired; a fired click has no point, so it acts as if at (0, 0).
  if (page == nullptr || type != TPAGEEVENT_CLICK) return 0;
  return page->impl().Click(element, 0, 0) ? 1 : 0;
}

int32_t TBrowser_PageInputNotifyClickWithParam(TBrowser*, TPageDepot* page, intptr_t userData,
                                               int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                               int32_t) {
  Page* owner = LivePageOf(page);
  // The click's userData carries the element id; zero, negative or out-of-range values are refused
  // before the cast.
  if (owner == nullptr || userData <= 0 || userData > INT32_MAX) return 0;
  return owner->impl().Click(static_cast<TElement>(userData), x, y) ? 1 : 0;
}

}  // extern "C"
