// What an element of litehtml's tree is, by its tag and attributes: the tests that the page's
// records, its clicks and the browser's style of its elements must answer alike.
#pragma once

#include <litehtml/element.h>
#include <string.h>

namespace nfkit::page {

// `tag` in lower case, as the parser gives every tag name.
inline bool IsTag(const litehtml::element* el, const char* tag) {
  return strcmp(el->get_tagName(), tag) == 0;
}

// A link: an `a` or an `area` with an `href`. An `a` without one is only a place a link may
// lead to (`<a name>`, `<a id>`): text like the text around it, neither styled nor acted on as
// a link.
inline bool IsLink(const litehtml::element* el) {
  return (IsTag(el, "a") || IsTag(el, "area")) && el->get_attr("href") != nullptr;
}

}  // namespace nfkit::page
