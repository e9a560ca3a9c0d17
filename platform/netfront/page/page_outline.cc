// The page outline: the document's elements and text as the application walks them. litehtml
// keeps a text as one element per word and per blank; the outline joins each run of them into one
// text node, named by its first element. Comments and generated content (::before, ::after) are
// not part of it; a select's options and a text area's text, which never enter the layout, are.
#include <string.h>

#include <litehtml.h>
#include <litehtml/el_before_after.h>
#include <litehtml/el_text.h>

#include <algorithm>

#include "platform/netfront/page/form_controls.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/page/text_shaping.h"

namespace nfkit::page {
namespace {

using litehtml::element;

// Nodes searched at the most by one walk: a page can nest elements very deep.
constexpr size_t kMostWalked = 1 << 20;

bool Ignored(const element* el) {
  return el->is_comment() || dynamic_cast<const litehtml::el_before_after_base*>(el) != nullptr;
}

size_t ChildCount(const element* el) {
  if (auto control = dynamic_cast<const FormControl*>(el)) return control->keptChildren().size();
  return el->get_children_count();
}

element* ChildAt(const element* el, size_t index) {
  if (auto control = dynamic_cast<const FormControl*>(el)) return control->keptChildren()[index].get();
  return el->get_child(static_cast<int>(index)).get();
}

}  // namespace

bool Page::Impl::IsTextNode(const element* el) const {
  return dynamic_cast<const litehtml::el_text*>(el) != nullptr;
}

element* Page::Impl::OutlineParent(element* el) const {
  return el != nullptr ? el->parent().get() : nullptr;
}

bool Page::Impl::IndexAmongChildren(element* el, element* parent, size_t* index) {
  // No index of the children is kept: it would cost in proportion to the parent's children (a
  // page of links one after another), room the page shown may not have. A walk goes along
  // siblings, and nests: a few parents keep where their last look-up ended, and the look-up goes
  // on from there, so that a walk along all of a parent's children stays linear.
  SiblingCursor* cursor = &siblingCursors[0];
  for (SiblingCursor& c : siblingCursors) {
    if (c.parent == parent) {
      cursor = &c;
      break;
    }
    if (c.used < cursor->used) cursor = &c;  // the one unused longest gives way
  }
  const size_t count = ChildCount(parent);
  const size_t from = cursor->parent == parent ? std::min(cursor->index, count) : 0;
  size_t at = count;
  for (size_t i = from; i < count && at == count; ++i) {
    if (ChildAt(parent, i) == el) at = i;
  }
  for (size_t i = 0; i < from && at == count; ++i) {
    if (ChildAt(parent, i) == el) at = i;
  }
  if (at == count) return false;
  *cursor = SiblingCursor{parent, at, ++cursorUses};
  *index = at;
  return true;
}

element* Page::Impl::OutlineFirstChild(element* el) {
  if (el == nullptr || IsTextNode(el)) return nullptr;
  const size_t count = ChildCount(el);
  for (size_t i = 0; i < count; ++i) {
    element* child = ChildAt(el, i);
    if (!Ignored(child)) return child;
  }
  return nullptr;
}

element* Page::Impl::OutlineNextSibling(element* el) {
  element* parent = OutlineParent(el);
  if (parent == nullptr) return nullptr;
  size_t index = 0;
  if (!IndexAmongChildren(el, parent, &index)) return nullptr;
  const size_t count = ChildCount(parent);
  size_t next = index + 1;
  if (IsTextNode(el)) {  // the rest of its run
    while (next < count && IsTextNode(ChildAt(parent, next))) ++next;
  }
  while (next < count && Ignored(ChildAt(parent, next))) ++next;
  return next < count ? ChildAt(parent, next) : nullptr;
}

const std::string* Page::Impl::RunText(element* first) {
  auto known = runText.find(first);
  if (known != runText.end()) return &known->second;
  std::string text;
  for (element* node = first; node != nullptr && IsTextNode(node);) {
    node->get_text(text);
    element* parent = OutlineParent(node);
    if (parent == nullptr) break;
    // The next child, if it is text too: the run goes on.
    size_t index = 0;
    if (!IndexAmongChildren(node, parent, &index)) break;
    node = index + 1 < ChildCount(parent) ? ChildAt(parent, index + 1) : nullptr;
  }
  if (!HoldMore(static_cast<int64_t>(text.size()) + 64)) return nullptr;
  return &runText.emplace(first, std::move(text)).first->second;
}

std::string Page::Impl::TextInside(element* node, int32_t flags) {
  std::string text;
  if (IsTextNode(node)) {
    if (const std::string* run = RunText(node)) text = *run;
  } else {
    std::vector<element*> walk;
    for (element* child = OutlineFirstChild(node); child != nullptr; child = OutlineNextSibling(child)) {
      walk.push_back(child);
    }
    std::reverse(walk.begin(), walk.end());
    size_t walked = 0;
    while (!walk.empty() && ++walked < kMostWalked) {
      element* at = walk.back();
      walk.pop_back();
      if (IsTextNode(at)) {
        if (const std::string* run = RunText(at)) text += *run;
        continue;
      }
      const size_t mark = walk.size();
      for (element* child = OutlineFirstChild(at); child != nullptr; child = OutlineNextSibling(child)) {
        walk.push_back(child);
      }
      std::reverse(walk.begin() + static_cast<std::ptrdiff_t>(mark), walk.end());
    }
  }
  if ((flags & TOUTLINE_TEXT_SQUEEZE) != 0) text = SqueezeSpaces(text);
  if ((flags & TOUTLINE_TEXT_TRIM) != 0) text = TrimSpaces(text);
  return text;
}

element* Page::Impl::FindInside(element* node, const char* tag) {
  std::vector<element*> walk;
  auto pushChildren = [&](element* at) {
    const size_t mark = walk.size();
    for (element* child = OutlineFirstChild(at); child != nullptr; child = OutlineNextSibling(child)) {
      if (!IsTextNode(child)) walk.push_back(child);
    }
    std::reverse(walk.begin() + static_cast<std::ptrdiff_t>(mark), walk.end());
  };
  pushChildren(node);
  size_t walked = 0;
  while (!walk.empty() && ++walked < kMostWalked) {
    element* at = walk.back();
    walk.pop_back();
    if (strcmp(at->get_tagName(), tag) == 0) return at;
    pushChildren(at);
  }
  return nullptr;
}

const TNamedMapEntry* Page::Impl::NamedEntry(element* el) {
  const char* id = el != nullptr ? el->get_attr("id") : nullptr;
  if (id == nullptr) return nullptr;
  auto known = named.find(el);
  if (known != named.end()) return &known->second.entry;
  if (!HoldMore(static_cast<int64_t>(strlen(id)) + 96)) return nullptr;
  Named& entry = named[el];
  entry.key = id;
  entry.entry = TNamedMapEntry{entry.key.c_str(), IdOf(el)};
  return &entry.entry;
}

}  // namespace nfkit::page

// ---------------------------------------------------------------- the kit's C functions
using nfkit::page::LivePageOf;
using nfkit::page::Page;

extern "C" {

TPageOutline* TPageDepot_PageOutline(TPageDepot* depot) {
  Page* page = LivePageOf(depot);
  return page != nullptr ? page->Outline() : nullptr;
}

int32_t TPageOutline_NodeInfo(TPageOutline* outline, TElement node, TOutlineNodeInfo* out) {
  if (out == nullptr) return 0;
  *out = TOutlineNodeInfo{};
  Page* page = LivePageOf(outline);
  if (page == nullptr) return 0;
  Page::Impl& p = page->impl();
  litehtml::element* el = p.ElementOf(node);
  if (el == nullptr) return 0;
  // Only the first element of a run of text names a node.
  litehtml::element* parent = p.OutlineParent(el);
  if (p.IsTextNode(el)) {
    const std::string* text = p.RunText(el);
    if (text == nullptr) return 0;
    out->kind = TOUTLINE_NODE_TEXT;
    out->text = text->c_str();
    out->textLength = static_cast<int32_t>(std::min<size_t>(text->size(), INT32_MAX));
    const litehtml::white_space space = parent != nullptr ? parent->get_white_space()
                                                          : litehtml::white_space_normal;
    out->keepWhiteSpace =
        space == litehtml::white_space_pre || space == litehtml::white_space_pre_wrap ? 1 : 0;
  } else {
    out->kind = TOUTLINE_NODE_ELEMENT;
    out->tag = el->get_tagName();
    out->firstChild = p.IdOf(p.OutlineFirstChild(el));
  }
  out->parent = p.IdOf(parent);
  out->nextSibling = p.IdOf(p.OutlineNextSibling(el));
  return 1;
}

TString* TPageOutline_CatTextChildren(TPageOutline* outline, TElement node, int32_t flags) {
  Page* page = LivePageOf(outline);
  if (page == nullptr) return nullptr;
  litehtml::element* el = page->impl().ElementOf(node);
  if (el == nullptr) return nullptr;
  const std::string text = page->impl().TextInside(el, flags);
  if (text.size() > INT32_MAX - 1) return nullptr;
  return String_NewCSLength(text.data(), static_cast<int32_t>(text.size()));
}

TElement TPageOutline_FindElementByX(TPageOutline* outline, TElement node, const char* tag) {
  Page* page = LivePageOf(outline);
  if (page == nullptr || tag == nullptr) return 0;
  litehtml::element* el = page->impl().ElementOf(node);
  if (el == nullptr) return 0;
  return page->impl().IdOf(page->impl().FindInside(el, tag));
}

TString* TBrowserPane_ElementAttrValToString(TBrowserPane* pane, TElement element,
                                             const char* attribute) {
  if (pane == nullptr || attribute == nullptr) return nullptr;
  Page* page = LivePageOf(pane->depot);
  litehtml::element* el = page != nullptr ? page->impl().ElementOf(element) : nullptr;
  const char* value = el != nullptr ? el->get_attr(attribute) : nullptr;
  return value != nullptr ? String_NewCS(value) : nullptr;
}

const TNamedMapEntry* TPageDepot_FindNamedMapByElement(TPageDepot* depot, TElement element) {
  Page* page = LivePageOf(depot);
  return page != nullptr ? page->impl().NamedEntry(page->impl().ElementOf(element)) : nullptr;
}

}  // extern "C"
