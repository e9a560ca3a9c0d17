// Layout boxes as the application walks them out from an element: each displayed element of the
// layout has one, made when first asked for and kept until the next layout.
#include <string.h>

#include <litehtml.h>
#include <litehtml/el_text.h>

#include "platform/netfront/page/form_controls.h"
#include "platform/netfront/page/html4_elements.h"
#include "platform/netfront/page/page_impl.h"

namespace nfkit::page {
namespace {

using litehtml::element;

bool InLayout(const element* el) {
  if (dynamic_cast<const litehtml::el_text*>(el) != nullptr) return false;
  for (const element* e = el; e != nullptr; e = e->parent().get()) {
    if (e->get_display() == litehtml::display_none) return false;
    // What a control keeps (options, a text area's text) is never laid out.
    if (e != el && dynamic_cast<const FormControl*>(e) != nullptr) return false;
  }
  return true;
}

int32_t KindOf(const element* el) {
  if (dynamic_cast<const FormControl*>(el) != nullptr || dynamic_cast<const KitImage*>(el) != nullptr) {
    return TBOX_REPLACED;
  }
  switch (el->get_display()) {
    case litehtml::display_inline:
    case litehtml::display_inline_text:
      return TBOX_INLINE;
    case litehtml::display_table_row:
    case litehtml::display_table_row_group:
    case litehtml::display_table_header_group:
    case litehtml::display_table_footer_group:
      return TBOX_TABLE_ROW;
    default:
      return TBOX_BLOCK;
  }
}

}  // namespace

// An image-map area has a box of its shape's bounds within the box of the image that uses it.
const TLayoutBox* Page::Impl::AreaBox(element* area) {
  const Target* target = FindTarget(IdOf(area));
  const TLayoutBox* image = target != nullptr ? BoxOf(ElementOf(target->image)) : nullptr;
  if (image == nullptr || !HoldMore(sizeof(TLayoutBox) + 64)) return nullptr;
  TLayoutBox box{};
  box.kind = TBOX_REPLACED;
  box.rect = target->rect;
  box.element = target->element;
  box.parent = image;
  const TLayoutBox* made = &boxes.emplace_back(box);
  boxOf.emplace(area, made);
  return made;
}

const TLayoutBox* Page::Impl::BoxOf(element* el) {
  if (el == nullptr || !laidOut) return nullptr;
  auto known = boxOf.find(el);
  if (known != boxOf.end()) return known->second;
  if (strcmp(el->get_tagName(), "area") == 0) return AreaBox(el);
  if (auto frame = framesetRects.find(el); frame != framesetRects.end()) {
    // A frame of a frameset: its share of the viewport, straight inside the root.
    const TLayoutBox* root = BoxOf(document->root().get());
    if (root == nullptr || !HoldMore(sizeof(TLayoutBox) + 64)) return nullptr;
    TLayoutBox box{};
    box.kind = TBOX_REPLACED;
    box.rect = frame->second;
    box.element = IdOf(el);
    box.parent = root;
    const TLayoutBox* made = &boxes.emplace_back(box);
    boxOf.emplace(el, made);
    return made;
  }
  if (!InLayout(el)) return nullptr;
  // The boxes of the ancestors first, from the outermost that has none yet.
  std::vector<element*> chain;
  for (element* e = el; e != nullptr && boxOf.count(e) == 0; e = e->parent().get()) chain.push_back(e);
  if (!HoldMore(static_cast<int64_t>(chain.size()) * (2 * sizeof(TLayoutBox) + 64))) return nullptr;
  for (size_t i = chain.size(); i-- > 0;) {
    element* e = chain[i];
    element* parentElement = e->parent().get();
    const TLayoutBox* parent = parentElement != nullptr ? boxOf.at(parentElement) : nullptr;
    TLayoutBox box{};
    box.element = IdOf(e);
    box.parent = parent;
    ElementBox(e, &box.rect);
    box.kind = parent == nullptr ? TBOX_BLOCK : KindOf(e);
    if (box.kind == TBOX_BLOCK && parent != nullptr && e->get_overflow() > litehtml::overflow_visible) {
      box.flags |= TBOX_FLAG_CLIP;
    }
    const TLayoutBox* made = &boxes.emplace_back(box);
    if (e->get_visibility() != litehtml::visibility_visible) {
      TLayoutBox wrapper{};
      wrapper.kind = TBOX_WRAPPER;
      wrapper.style = TBOX_STYLE_HIDDEN;
      wrapper.rect = box.rect;
      wrapper.element = box.element;
      wrapper.parent = parent;
      wrapper.content = made;
      made = &boxes.emplace_back(wrapper);
    }
    boxOf.emplace(e, made);
  }
  return boxOf.at(el);
}

}  // namespace nfkit::page
