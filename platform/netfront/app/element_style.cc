// The browser's style of each element: the default-style procedure of the browser's slot is asked
// for every element of a document just built, and what it adds to the element's style becomes
// declarations the page applies over its style sheets.
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/records.h"

// The style being filled for one element.
struct TElementStyle {
  std::string declarations;
};

namespace nfkit::app {
namespace {

// Tags with an HTML element number: the number is the place in this list, which is in the order
// of strcmp.
constexpr const char* kElementNumbers[] = {
    "a",       "abbr",     "acronym", "address", "applet",   "area",       "b",
    "base",    "basefont", "bdo",     "big",     "blockquote", "body",     "br",
    "button",  "caption",  "center",  "cite",    "code",     "col",        "colgroup",
    "dd",      "del",      "dfn",     "dir",     "div",      "dl",         "dt",
    "em",      "fieldset", "font",    "form",    "frame",    "frameset",   "h1",
    "h2",      "h3",       "h4",      "h5",      "h6",       "head",       "hr",
    "html",    "i",        "iframe",  "img",     "input",    "ins",        "isindex",
    "kbd",     "label",    "legend",  "li",      "link",     "map",        "menu",
    "meta",    "noframes", "noscript", "object", "ol",       "optgroup",   "option",
    "p",       "param",    "pre",     "q",       "s",        "samp",       "script",
    "select",  "small",    "span",    "strike",  "strong",   "style",      "sub",
    "sup",     "table",    "tbody",   "td",      "textarea", "tfoot",      "th",
    "thead",   "title",    "tr",      "tt",      "u",        "ul",         "var",
};

int32_t ElementNumber(const char* tag) {
  auto less = [](const char* a, const char* b) { return strcmp(a, b) < 0; };
  const auto* end = std::end(kElementNumbers);
  const auto* found = std::lower_bound(std::begin(kElementNumbers), end, tag, less);
  if (found == end || strcmp(*found, tag) != 0) return THTML_ELEMENT_UNKNOWN;
  return static_cast<int32_t>(found - std::begin(kElementNumbers));
}

// The element the default-style procedure is asked about, while it is. Its number is looked up
// only if the procedure asks for it.
struct Styling {
  TElement element = 0;
  const char* tag = nullptr;
  bool link = false;
  TElementStyle* style = nullptr;
};
Styling styling;

const char* BorderSide(int32_t property, int32_t first) {
  static const char* const kSides[] = {"top", "right", "bottom", "left"};
  return kSides[property - first];
}

bool IsOpen(const TElementStyle* style) { return style != nullptr && style == styling.style; }

// The browser's style of an element has the last word over the page's.
void Add(TElementStyle* style, const std::string& declaration) {
  style->declarations += declaration;
  style->declarations += " !important;";
}

}  // namespace
}  // namespace nfkit::app

using nfkit::app::styling;

std::string nfkit::app::LoadedPage::ElementStyle(TElement element, const char* tag, bool link) {
  TBrowserLibImpl* impl = LibImpl(pane->lib);
  THTMLDefaultStyleProc proc = impl == nullptr ? nullptr : impl->browser.defaultStyleProc;
  // The kit's own default adds nothing: no need to ask it element by element.
  if (proc == nullptr || proc == THTMLPageMaker_CallDefaultStyleProc) return {};
  TElementStyle style;
  const Styling outer = styling;
  styling = Styling{element, tag, link, &style};
  proc(&maker, 0, element, &style);
  styling = outer;
  return std::move(style.declarations);
}

extern "C" {

int32_t TOutlineItem_GetHTMLElementInfoX(TElement element, int32_t) {
  if (element == 0 || element != styling.element || styling.tag == nullptr) {
    return THTML_ELEMENT_UNKNOWN;
  }
  return nfkit::app::ElementNumber(styling.tag) | (styling.link ? THTML_ELEMENT_INFO_LINK : 0);
}

int32_t THTMLPageMaker_CallDefaultStyleProc(TPageMaker*, int32_t, TElement, TElementStyle*) {
  return 0;
}

int32_t ElementStyle_Init_AddEnumOrColor(TElementStyle* style, int32_t property, int32_t,
                                         int32_t keyword, uint32_t colour) {
  if (!nfkit::app::IsOpen(style) || keyword != TSTYLE_VALUE) return NF_E_FAILED;
  const char* name = property == TSTYLE_COLOR                ? "color"
                     : property == TSTYLE_BORDER_BOTTOM_COLOR ? "border-bottom-color"
                                                             : nullptr;
  if (name == nullptr) return NF_E_FAILED;
  char value[16];
  if ((colour >> 24) == 0) {
    snprintf(value, sizeof value, "transparent");
  } else {
    snprintf(value, sizeof value, "#%06x", static_cast<unsigned>(colour & 0xFFFFFF));
  }
  nfkit::app::Add(style, std::string(name) + ":" + value);
  return NF_OK;
}

int32_t ElementStyle_Init_AddEnum(TElementStyle* style, int32_t property, int32_t,
                                  int32_t keyword) {
  if (!nfkit::app::IsOpen(style) || property < TSTYLE_BORDER_TOP_STYLE ||
      property > TSTYLE_BORDER_LEFT_STYLE || (keyword != TSTYLE_NONE && keyword != TSTYLE_SOLID)) {
    return NF_E_FAILED;
  }
  nfkit::app::Add(style, std::string("border-") +
                             nfkit::app::BorderSide(property, TSTYLE_BORDER_TOP_STYLE) +
                             "-style:" + (keyword == TSTYLE_SOLID ? "solid" : "none"));
  return NF_OK;
}

int32_t ElementStyle_Init_AddEnumOrInteger(TElementStyle* style, int32_t property, int32_t,
                                           int32_t keyword, int32_t value) {
  // A border wider than a screen says nothing more than one as wide as it.
  constexpr int32_t kWidestBorder = 2048;
  if (!nfkit::app::IsOpen(style) || property < TSTYLE_BORDER_TOP_WIDTH ||
      property > TSTYLE_BORDER_LEFT_WIDTH || keyword != TSTYLE_VALUE || value < 0) {
    return NF_E_FAILED;
  }
  nfkit::app::Add(style, std::string("border-") +
                             nfkit::app::BorderSide(property, TSTYLE_BORDER_TOP_WIDTH) +
                             "-width:" + std::to_string(std::min(value, kWidestBorder)) + "px");
  return NF_OK;
}

}  // extern "C"
