// The browser's own style for each element of a document, added while the document is built.
#include <litehtml.h>

#include "platform/netfront/page/element_children.h"
#include "platform/netfront/page/element_kinds.h"
#include "platform/netfront/page/page_impl.h"

namespace nfkit::page {
namespace {

// Document order, iteratively: documents nest deeper than the stack would like.
template <class Visit>
void ForEachElement(litehtml::element* root, Visit visit) {
  std::vector<litehtml::element*> stack{root};
  while (!stack.empty()) {
    litehtml::element* el = stack.back();
    stack.pop_back();
    visit(el);
    PushChildren(&stack, el);
  }
}

// Text, spaces and comments have no tag.
bool IsElement(litehtml::element* el) {
  const char* tag = el->get_tagName();
  return tag != nullptr && tag[0] != '\0';
}

}  // namespace

void Page::Impl::ApplyElementStyles(litehtml::element* root) {
  if (root == nullptr) return;
  ForEachElement(root, [&](litehtml::element* el) {
    if (!IsElement(el)) return;
    const std::string declarations = host->ElementStyle(IdOf(el), el->get_tagName(), IsLink(el));
    // Parsed with the style sheets' declarations, which it has the last word over (!important).
    if (!declarations.empty()) el->add_style(declarations, baseUrl);
  });
}

}  // namespace nfkit::page
