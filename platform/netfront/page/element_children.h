// The children of an element of litehtml's tree, for the walks over a whole document.
#pragma once

#include <litehtml/html_tag.h>

#include <vector>

namespace nfkit::page {

// The children as the engine keeps them: get_child() hands out a new reference to each one, which
// a walk over a document paid for every element it passed. Only tags have children.
inline const litehtml::elements_vector& ChildrenOf(const litehtml::element* el) {
  static const litehtml::elements_vector kNone;
  if (el->get_children_count() == 0) return kNone;
  return static_cast<litehtml::html_tag*>(const_cast<litehtml::element*>(el))->children();
}

// Puts `el`'s children on a walk's stack, the last first, so that they come off in document order.
inline void PushChildren(std::vector<litehtml::element*>* walk, const litehtml::element* el) {
  const litehtml::elements_vector& children = ChildrenOf(el);
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    walk->push_back(child->get());
  }
}

}  // namespace nfkit::page
