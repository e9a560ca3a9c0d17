// Form controls and inline frames as the kit's own replaced elements: litehtml places them like
// images; they give their intrinsic size and baseline and draw their content through the
// container. Their state (value, checked, options...) is kept in a ControlState, which the
// interactive forms build on. Options and text-area text never enter the element tree: the
// control keeps them as data.
#pragma once

#include <litehtml.h>

#include <memory>
#include <string>
#include <vector>

namespace nfkit::page {

class PageContainer;

enum class ControlKind {
  Text,
  Password,
  Checkbox,
  Radio,
  Submit,
  Reset,
  Button,
  File,
  Hidden,
  Image,
  Select,
  TextArea,
  IFrame,
};

struct ControlOption {
  std::string text;
  std::string value;
  std::string group;  // label of its <optgroup>, or empty
  bool selected = false;
  bool defaultSelected = false;
  bool disabled = false;
};

struct ControlState {
  ControlKind kind = ControlKind::Text;
  std::string name;
  std::string value;
  std::string defaultValue;
  std::string placeholder;
  std::string source;           // an inline frame's or image input's address, as written
  bool checked = false;
  bool defaultChecked = false;
  bool disabled = false;
  bool readOnly = false;
  bool multiple = false;
  int32_t size = 0;             // characters of a text box, rows of a list box (0: not given)
  int32_t maxLength = -1;
  int32_t cols = 20;
  int32_t rows = 2;
  std::vector<ControlOption> options;
  std::weak_ptr<litehtml::element> form;  // the <form> it belongs to
};

// Reads the attributes of `element` into `state` (kind, name, value, flags...).
void ReadControlAttributes(litehtml::element* element, ControlState* state);

class FormControl : public litehtml::html_tag {
 public:
  FormControl(const std::shared_ptr<litehtml::document>& doc, ControlKind kind,
              PageContainer* container);

  const ControlState& state() const { return state_; }
  ControlState& state() { return state_; }

  // litehtml
  void parse_attributes() override;
  bool appendChild(const litehtml::element::ptr& el) override;
  bool is_replaced() const override { return true; }
  int line_height() const override { return height(); }
  int get_base_line() override;
  void get_content_size(litehtml::size& sz, int max_width) override;
  int render(int x, int y, int max_width, bool second_pass = false) override;
  void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override;

 private:
  litehtml::size Intrinsic();
  int32_t LineHeight();
  int32_t ListRows() const;

  ControlState state_;
  PageContainer* container_;
};

// The control for `tag` (input, select, textarea, iframe), or null for any other tag.
std::shared_ptr<litehtml::element> CreateFormControl(const char* tag,
                                                     const litehtml::string_map& attributes,
                                                     const std::shared_ptr<litehtml::document>& doc,
                                                     PageContainer* container);
// The control state an element carries (a control or an image input), or null.
const ControlState* ControlStateOf(const litehtml::element* element);

}  // namespace nfkit::page
