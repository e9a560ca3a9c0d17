// Form controls and inline frames as the kit's own replaced elements: litehtml places them like
// images; they give their intrinsic size and baseline and draw their content through the
// container. What the page knows of a control from its attributes is kept in a ControlState; what
// the user changes (text, check mark, selection) in the control's widget (widgets/), which the
// element draws. Options and text-area text never enter the layout: the element keeps them aside,
// as children of the page outline only.
#pragma once

#include <litehtml.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/widgets/control.h"
#include "platform/netfront/widgets/select.h"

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

struct ControlState {
  ControlKind kind = ControlKind::Text;
  bool isButtonElement = false;  // a <button>, not an <input>
  std::string name;
  std::string value;         // what a form sends for it (a text box's first text)
  std::string placeholder;
  std::string source;        // an inline frame's or image input's address, as written
  bool defaultChecked = false;
  bool disabled = false;
  bool readOnly = false;
  bool multiple = false;
  int32_t size = 0;          // characters of a text box, rows of a list box (0: not given)
  int32_t maxLength = -1;
  int32_t cols = 20;
  int32_t rows = 2;
  std::vector<widgets::Option> options;  // a select's, until its widget takes them
  std::weak_ptr<litehtml::element> form;  // the <form> it belongs to
  // What the user acts on: a text box, button or select; null for hidden and file inputs, frames,
  // and when the kit heap was full.
  KitPtr<widgets::Control> widget;
};

// Reads the attributes of `element` into `state` (kind, name, value, flags...) and makes its
// widget, which takes the options gathered so far.
void SetUpControl(litehtml::element* element, ControlState* state);

class FormControl : public litehtml::html_tag {
 public:
  FormControl(const std::shared_ptr<litehtml::document>& doc, ControlKind kind,
              PageContainer* container);

  const ControlState& state() const { return state_; }
  ControlState& state() { return state_; }
  // The children kept out of the layout: a select's options and option groups, a text area's
  // text.
  const litehtml::elements_vector& keptChildren() const { return kept_; }
  // A select's option elements, in the order of its widget's entries.
  const litehtml::elements_vector& optionElements() const { return optionElements_; }

  // litehtml
  void parse_attributes() override;
  bool appendChild(const litehtml::element::ptr& el) override;
  bool is_replaced() const override { return true; }
  int line_height() const override { return height(); }
  int get_base_line() override;
  void get_content_size(litehtml::size& sz, int max_width) override;
  int render(int x, int y, int max_width, bool second_pass = false) override;
  void draw(litehtml::uint_ptr hdc, int x, int y, const litehtml::position* clip) override;

  // A drop-down's open list of entries, below its box (document coordinates); empty when the list
  // is closed.
  TRect OpenListBox();
  // Paints the open list over `screenArea`; a document point lands on the screen at + (dx, dy).
  void PaintOpenList(const TRect& screenArea, int32_t dx, int32_t dy);

 private:
  // The first entry the open list shows and how many it shows.
  void OpenListRows(int32_t* first, int32_t* count) const;
  litehtml::size Intrinsic();
  int32_t LineHeight();
  // What the widget holds (nothing without one).
  const std::vector<widgets::Option>& Options() const;
  bool Checked() const;
  std::string_view Text() const;
  bool Editing() const;
  int32_t Caret() const;
  // The caret of an edited text box at x, top, `height` high, inside the content box.
  void DrawCaret(const litehtml::position& content, int32_t x, int32_t top, int32_t height,
                 uint32_t ink);
  int32_t ListRows() const;

  ControlState state_;
  PageContainer* container_;
  litehtml::elements_vector kept_;
  litehtml::elements_vector optionElements_;
};

// A <button>: its content is laid out as litehtml lays out any element; it is a push button of
// its form.
class KitButton : public litehtml::html_tag {
 public:
  explicit KitButton(const std::shared_ptr<litehtml::document>& doc);
  void parse_attributes() override;

  ControlState state;
};

// The control for `tag` (input, select, textarea, button, iframe), or null for any other tag.
std::shared_ptr<litehtml::element> CreateFormControl(const char* tag,
                                                     const litehtml::string_map& attributes,
                                                     const std::shared_ptr<litehtml::document>& doc,
                                                     PageContainer* container);
// The control state an element carries (a control, a button or an image input), or null.
const ControlState* ControlStateOf(const litehtml::element* element);
ControlState* ControlStateOf(litehtml::element* element);

}  // namespace nfkit::page
