/*
 * Turns the HTML4 presentational attributes of body, table, td/th, hr and img into CSS properties
 * on the element's style, then runs the base class's attribute parsing. Html4Colour and
 * Html4Length turn an attribute value into CSS text, or into an empty string when it cannot be
 * used; an empty result adds no property. CreateHtml4Element picks the subclass by tag name and
 * gives null for any other tag.
 */
#include "platform/netfront/page/html4_elements.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <litehtml/ranged_numbers.h>

#include "platform/netfront/page/container.h"
#include "platform/netfront/page/form_controls.h"
#include "platform/netfront/page/svg_element.h"
#include "platform/netfront/page/text_shaping.h"

namespace nfkit::page {
namespace {

// A missing attribute and an empty one both give an empty string.
std::string Attribute(const litehtml::element& element, const char* name) {
  const char* value = element.get_attr(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

// A pixel count for a CSS length, at most 10,000.
int32_t Pixels(const char* value, int32_t fallback) {
  return litehtml::html_non_negative_int(value, fallback, 10000);
}

}  // namespace

// Examples: "#f00" and "#ff0000" are kept as given, "ff0000" becomes "#ff0000", "abcdef" also
// becomes "#abcdef" because the hex test comes first, "Red" becomes "red". "12", "#ggg" and any
// value over 32 characters give an empty string.
std::string Html4Colour(const std::string& value) {
  std::string text = TrimSpaces(value);
  if (text.empty() || text.size() > 32) return {};
  bool hex = true, alpha = true;
  for (size_t i = text[0] == '#' ? 1 : 0; i < text.size(); ++i) {
    hex = hex && isxdigit(static_cast<unsigned char>(text[i]));
    alpha = alpha && isalpha(static_cast<unsigned char>(text[i]));
  }
  if (text[0] == '#') return hex && (text.size() == 4 || text.size() == 7) ? text : std::string();
  if (hex && text.size() == 6) return "#" + text;  // bgcolor="ff0000"
  return alpha ? Lower(text) : std::string();
}

// Only the leading 1 to 6 digits count, and anything after them other than a percent sign is
// dropped. Examples: "50%" gives "50%", "120" gives "120px", "12.5" gives "12px", while "1234567"
// and "abc" give an empty string.
std::string Html4Length(const std::string& value) {
  std::string text = TrimSpaces(value);
  size_t digits = 0;
  while (digits < text.size() && isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  if (digits == 0 || digits > 6) return {};
  if (digits < text.size() && text[digits] == '%') return text.substr(0, digits) + "%";
  return text.substr(0, digits) + "px";
}

void KitBody::parse_attributes() {
  std::string colour = Html4Colour(Attribute(*this, "bgcolor"));
  if (!colour.empty()) m_style.add_property("background-color", colour.c_str(), nullptr, false, this);
  colour = Html4Colour(Attribute(*this, "text"));
  if (!colour.empty()) m_style.add_property("color", colour.c_str(), nullptr, false, this);
  std::string background = Attribute(*this, "background");
  // A value containing parentheses, quotes or a backslash is rejected, as it would break out of
  // the url(...) text built below.
  if (!background.empty() && background.find_first_of("()\"'\\") == std::string::npos) {
    m_style.add_property("background-image", ("url(" + background + ")").c_str(), nullptr, false,
                         this);
  }
  // Link colours are rules of their own; the document's sheets are read after this.
  std::string rules;
  static const struct { const char* attribute; const char* selector; } kLinks[] = {
      {"link", "a:link"}, {"vlink", "a:visited"}, {"alink", "a:active"}};
  for (const auto& link : kLinks) {
    colour = Html4Colour(Attribute(*this, link.attribute));
    if (!colour.empty()) rules += std::string(link.selector) + "{color:" + colour + "}";
  }
  if (!rules.empty()) get_document()->add_stylesheet(rules.c_str(), "", nullptr);
  el_body::parse_attributes();
}

void KitTable::parse_attributes() {
  std::string align = Lower(TrimSpaces(Attribute(*this, "align")));
  if (align == "center") {
    m_style.add_property("margin-left", "auto", nullptr, false, this);
    m_style.add_property("margin-right", "auto", nullptr, false, this);
  } else if (align == "left" || align == "right") {
    m_style.add_property("float", align.c_str(), nullptr, false, this);
  }
  std::string height = Html4Length(Attribute(*this, "height"));
  if (!height.empty()) m_style.add_property("height", height.c_str(), nullptr, false, this);
  el_table::parse_attributes();
}

void KitCell::parse_attributes() {
  // The table's cellpadding (1 pixel when it gives none) pads every cell of it.
  int32_t padding = 1;
  // The nearest table ancestor gives the padding. A cell with no table above it keeps 1 pixel.
  for (auto ancestor = parent(); ancestor; ancestor = ancestor->parent()) {
    if (strcmp(ancestor->get_tagName(), "table") == 0) {
      padding = Pixels(ancestor->get_attr("cellpadding"), 1);
      break;
    }
  }
  std::string css = std::to_string(padding) + "px";
  m_style.add_property("padding", css.c_str(), nullptr, false, this);
  std::string height = Html4Length(Attribute(*this, "height"));
  if (!height.empty()) m_style.add_property("height", height.c_str(), nullptr, false, this);
  el_td::parse_attributes();
}

void KitRule::parse_attributes() {
  const char* size = get_attr("size");
  if (size != nullptr) {
    // The height is the size less 2 pixels, never below 0: size="5" gives 3px, size="1" gives 0px.
    std::string height = std::to_string(std::max(0, Pixels(size, 2) - 2)) + "px";
    m_style.add_property("height", height.c_str(), nullptr, false, this);
  }
  std::string width = Html4Length(Attribute(*this, "width"));
  if (!width.empty()) m_style.add_property("width", width.c_str(), nullptr, false, this);
  if (get_attr("noshade") != nullptr) {
    m_style.add_property("background-color", "#808080", nullptr, false, this);
  }
  std::string align = Lower(TrimSpaces(Attribute(*this, "align")));
  // Zeroing one margin pushes the rule to that side.
  if (align == "left") m_style.add_property("margin-left", "0", nullptr, false, this);
  if (align == "right") m_style.add_property("margin-right", "0", nullptr, false, this);
  html_tag::parse_attributes();
}

KitImage::KitImage(const std::shared_ptr<litehtml::document>& doc) : el_image(doc) {}
KitImage::~KitImage() = default;

void KitImage::parse_attributes() {
  std::string align = Lower(TrimSpaces(Attribute(*this, "align")));
  if (align == "left" || align == "right") {
    m_style.add_property("float", align.c_str(), nullptr, false, this);
  } else if (align == "top" || align == "texttop") {
    m_style.add_property("vertical-align", "top", nullptr, false, this);
  } else if (align == "middle" || align == "absmiddle" || align == "center") {
    m_style.add_property("vertical-align", "middle", nullptr, false, this);
  } else if (align == "bottom" || align == "absbottom" || align == "baseline") {
    m_style.add_property("vertical-align", "baseline", nullptr, false, this);
  }
  // Any border attribute gives a solid border; its width is parsed with a fallback of 0.
  if (const char* border = get_attr("border")) {
    std::string width = std::to_string(Pixels(border, 0)) + "px";
    m_style.add_property("border-width", width.c_str(), nullptr, false, this);
    m_style.add_property("border-style", "solid", nullptr, false, this);
  }
  // hspace sets both side margins and vspace both vertical ones, each through Html4Length.
  std::string hspace = Html4Length(Attribute(*this, "hspace"));
  if (!hspace.empty()) {
    m_style.add_property("margin-left", hspace.c_str(), nullptr, false, this);
    m_style.add_property("margin-right", hspace.c_str(), nullptr, false, this);
  }
  std::string vspace = Html4Length(Attribute(*this, "vspace"));
  if (!vspace.empty()) {
    m_style.add_property("margin-top", vspace.c_str(), nullptr, false, this);
    m_style.add_property("margin-bottom", vspace.c_str(), nullptr, false, this);
  }
  // When the image carries a control, it is set up here, before the base class parses the
  // attributes.
  if (control) SetUpControl(this, control.get());
  el_image::parse_attributes();
}

std::shared_ptr<litehtml::element> CreateHtml4Element(const char* tag,
                                                      const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>& doc,
                                                      PageContainer*) {
  // Tag names are compared exactly, so only these lowercase names get a subclass.
  if (strcmp(tag, "body") == 0) return std::make_shared<KitBody>(doc);
  if (strcmp(tag, "table") == 0) return std::make_shared<KitTable>(doc);
  if (strcmp(tag, "td") == 0 || strcmp(tag, "th") == 0) return std::make_shared<KitCell>(doc);
  if (strcmp(tag, "hr") == 0) return std::make_shared<KitRule>(doc);
  if (strcmp(tag, "img") == 0) return std::make_shared<KitImage>(doc);
  if (strcmp(tag, "svg") == 0) return std::make_shared<KitSvg>(doc);
  return nullptr;
}

}  // namespace nfkit::page
