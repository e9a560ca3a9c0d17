// Elements that read the HTML 4 attributes litehtml leaves aside (bgcolor, text and link colours,
// cellpadding, image alignment and borders, rule sizes...) into their style, where the page's
// style sheets can still override them.
#pragma once

#include <litehtml.h>
#include <litehtml/el_body.h>
#include <litehtml/el_image.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>

#include <memory>
#include <string>

namespace nfkit::page {

class PageContainer;
struct ControlState;

// The element for `tag`, or null when litehtml's own is right.
std::shared_ptr<litehtml::element> CreateHtml4Element(const char* tag,
                                                      const litehtml::string_map& attributes,
                                                      const std::shared_ptr<litehtml::document>& doc,
                                                      PageContainer* container);

// An HTML colour attribute as CSS: "#rrggbb" or a colour name; empty when it is not one.
std::string Html4Colour(const std::string& value);
// An HTML length attribute as CSS: "12" -> "12px", "50%" stays; empty when it is not one.
std::string Html4Length(const std::string& value);

class KitBody : public litehtml::el_body {
 public:
  using el_body::el_body;
  void parse_attributes() override;
};

class KitTable : public litehtml::el_table {
 public:
  using el_table::el_table;
  void parse_attributes() override;
};

class KitCell : public litehtml::el_td {
 public:
  using el_td::el_td;
  void parse_attributes() override;
};

class KitRule : public litehtml::html_tag {
 public:
  using html_tag::html_tag;
  void parse_attributes() override;
};

// <img>, and <input type="image"> (which also carries a form control's state).
class KitImage : public litehtml::el_image {
 public:
  explicit KitImage(const std::shared_ptr<litehtml::document>& doc);
  ~KitImage() override;
  void parse_attributes() override;

  std::unique_ptr<ControlState> control;
};

}  // namespace nfkit::page
