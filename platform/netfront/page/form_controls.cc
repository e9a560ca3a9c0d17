/*
 * Turns HTML form tags into litehtml elements that carry a ControlState and, for most kinds, a
 * widget the user acts on. These elements are sized and painted with the page container's fills
 * and text. CreateFormControl picks the kind from the tag and its type attribute. parse_attributes
 * fills the state through SetUpControl, which makes the widget from that state last. appendChild
 * folds the children of a textarea or a select into its value or its options. Layout asks
 * Intrinsic for a size and draw paints the closed control, while an open drop-down list is painted
 * directly onto the screen by PaintOpenList.
 */
#include "platform/netfront/page/form_controls.h"

#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

#include <litehtml/ranged_numbers.h>

#include "platform/netfront/include/port/wave_drawing_peers.h"
#include "platform/netfront/include/port/wave_types.h"
#include "platform/netfront/page/container.h"
#include "platform/netfront/page/html4_elements.h"
#include "platform/netfront/page/text_shaping.h"
#include "platform/netfront/widgets/button.h"
#include "platform/netfront/widgets/text_box.h"

namespace nfkit::page {
namespace {

using litehtml::position;

constexpr uint32_t kInk = 0x000000;
constexpr uint32_t kDisabledInk = 0x808080;
constexpr uint32_t kPaper = 0xffffff;
constexpr int32_t kMark = 13;  // side of a check box or radio button
constexpr int32_t kMostListRows = 10;  // rows an open drop-down list shows at once

std::string Lower(std::string text) {
  // Casts to unsigned char first, because tolower on a negative char other than EOF is undefined.
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

// An absent attribute and an empty one both give an empty string, so callers cannot tell them
// apart.
std::string Attribute(const litehtml::element* element, const char* name) {
  const char* value = element->get_attr(name);
  return value != nullptr ? std::string(value) : std::string();
}

// A positive number attribute, at most `most`; `fallback` when it is none or not positive.
int32_t Number(const litehtml::element* element, const char* name, int32_t fallback, int32_t most) {
  const int32_t number = litehtml::html_non_negative_int(element->get_attr(name), fallback, most);
  // A parsed 0 also becomes the fallback, so cols="0" gives the default of 20.
  return number > 0 ? number : fallback;
}

ControlKind InputKind(const std::string& type) {
  // Types are compared exactly, so callers must lower-case and trim them first, as
  // CreateFormControl does.
  static const struct { const char* type; ControlKind kind; } kKinds[] = {
      {"password", ControlKind::Password}, {"checkbox", ControlKind::Checkbox},
      {"radio", ControlKind::Radio},       {"submit", ControlKind::Submit},
      {"reset", ControlKind::Reset},       {"button", ControlKind::Button},
      {"file", ControlKind::File},         {"hidden", ControlKind::Hidden},
      {"image", ControlKind::Image}};
  for (const auto& entry : kKinds) {
    if (type == entry.type) return entry.kind;
  }
  return ControlKind::Text;  // text, and every type the kit does not know
}

// A select's options, those of its option groups included, with their elements.
void CollectOptions(const litehtml::element::ptr& element, bool groupDisabled,
                    std::vector<widgets::Option>* out, litehtml::elements_vector* elements) {
  const char* tag = element->get_tagName();
  // Gathering stops at 10000 options, which bounds the vector however large the select is; the
  // check runs before every element, optgroups included.
  if (out->size() >= 10000) return;
  if (strcmp(tag, "option") == 0) {
    widgets::Option option;
    element->get_text(option.text);
    // The label is the option's text passed through CollapseSpaces; when there is no value
    // attribute, the value is that label.
    option.text = CollapseSpaces(option.text);
    const char* value = element->get_attr("value");
    option.value = value != nullptr ? value : option.text;
    option.defaultSelected = element->get_attr("selected") != nullptr;
    // An option is disabled when it or its enclosing optgroup has the attribute; each optgroup
    // passes only its own flag to its children.
    option.disabled = groupDisabled || element->get_attr("disabled") != nullptr;
    out->push_back(std::move(option));
    elements->push_back(element);
    return;
  }
  // Any other child (text, comments or other tags) contributes nothing, and only optgroups are
  // descended into.
  if (strcmp(tag, "optgroup") != 0) return;
  const bool disabled = element->get_attr("disabled") != nullptr;
  for (size_t i = 0; i < element->get_children_count(); ++i) {
    CollectOptions(element->get_child(static_cast<int>(i)), disabled, out, elements);
  }
}

// The control the user acts on, for the kind of control; null for those without one.
KitPtr<widgets::Control> MakeWidget(const litehtml::element* element, ControlState* state) {
  KitPtr<widgets::Control> made;
  switch (state->kind) {
    case ControlKind::Text:
    case ControlKind::Password:
    case ControlKind::TextArea: {
      auto box = widgets::TextBox::Make(
          state->kind == ControlKind::TextArea ? TTEXTBOXCOMPO_MULTI_LINE : TTEXTBOXCOMPO_SINGLE_LINE,
          state->kind == ControlKind::Password);
      // A failed make, or a refused initial text, leaves the control without a widget, and the
      // caller stores that null.
      if (box == nullptr || !box->SetText(state->value)) return nullptr;
      box->readOnly = state->readOnly;
      box->restriction.maxLength = state->maxLength;
      // The selection starts collapsed at the very beginning of the text.
      box->Select(0, 0, false);
      made.reset(box.release());
      break;
    }
    case ControlKind::Checkbox:
    case ControlKind::Radio: {
      auto button = widgets::Button::Make(state->kind == ControlKind::Checkbox ? TBUTTONCOMPO_CHECK
                                                                                : TBUTTONCOMPO_RADIO);
      if (button == nullptr) return nullptr;
      // The widget starts from the checked attribute and then holds the live state that Checked()
      // reads.
      button->SetChecked(state->defaultChecked);
      made.reset(button.release());
      break;
    }
    case ControlKind::Submit:
    case ControlKind::Reset:
    case ControlKind::Button:
    case ControlKind::Image: {
      auto button = widgets::Button::Make(TBUTTONCOMPO_PUSH);
      if (button == nullptr) return nullptr;
      // A <button> element is labelled by its own text, an image input by its alt, and other push
      // buttons by their value, which SetUpControl defaults to Submit or Reset.
      if (state->isButtonElement) {
        std::string text;
        const_cast<litehtml::element*>(element)->get_text(text);
        button->title = CollapseSpaces(text);
      } else if (state->kind == ControlKind::Image) {
        button->title = Attribute(element, "alt");
      } else {
        button->title = state->value;
      }
      made.reset(button.release());
      break;
    }
    case ControlKind::Select: {
      auto select = widgets::Select::Make(
          state->multiple || state->size > 1 ? widgets::ControlClass::List
                                             : widgets::ControlClass::Choice,
          state->multiple);
      // The collected options move into the widget, so from here Options() reads them from the
      // widget rather than from state->options.
      if (select == nullptr || !select->SetOptions(std::move(state->options))) return nullptr;
      made.reset(select.release());
      break;
    }
    default:
      return nullptr;
  }
  // Reached only when a widget was made, because every failure above has already returned.
  made->enabled = !state->disabled;
  return made;
}

litehtml::size Size(int width, int height) {
  litehtml::size size;
  size.width = width;
  size.height = height;
  return size;
}

// An empty overlap comes out with zero width or height, never a negative one. For example,
// (0,0,10,10) and (8,5,10,10) give (8,5,2,5).
position Intersect(const position& a, const position& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  return position(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Shrinks the box by `by` on every side, with sizes clamped at zero. For example, a 13×13 box
// inset by 3 becomes 7×7, moved by 3 in x and y.
position Inset(position box, int by) {
  box.x += by;
  box.y += by;
  box.width = std::max(0, box.width - 2 * by);
  box.height = std::max(0, box.height - 2 * by);
  return box;
}

// A disc of the given diameter as one fill per row: the port draws no arcs.
void FillDisc(PageContainer* container, int32_t cx2, int32_t cy2, int32_t diameter, uint32_t colour) {
  // (cx2, cy2): the centre, doubled, so that even diameters centre on a pixel edge.
  const int32_t r2 = diameter * diameter;
  for (int32_t row = 0; row < diameter; ++row) {
    const int32_t dy = 2 * row + 1 - diameter;  // doubled distance of the row's middle
    int32_t half = 0;
    while ((2 * half + 2) * (2 * half + 2) + dy * dy <= r2) ++half;  // doubled half-width
    // An odd diameter adds the centre column, which keeps each row symmetric about the centre.
    const int32_t width = 2 * half + (diameter % 2);
    // With an even diameter, the end rows can come to zero width and are skipped.
    if (width <= 0) continue;
    // Halving the doubled coordinates gives the row's left edge and top. For example, cx2 = 13
    // with width 5 gives x = (13 − 5) / 2 = 4.
    container->FillBox(position((cx2 - width) / 2, (cy2 - diameter) / 2 + row, width, 1), colour);
  }
}

}  // namespace

// Fills a control's state from the element's attributes and then makes its widget; FormControl and
// KitButton both call it.
void SetUpControl(litehtml::element* element, ControlState* state) {
  state->name = Attribute(element, "name");
  state->placeholder = Attribute(element, "placeholder");
  state->source = Attribute(element, "src");
  state->disabled = element->get_attr("disabled") != nullptr;
  state->readOnly = element->get_attr("readonly") != nullptr;
  state->multiple = element->get_attr("multiple") != nullptr;
  state->defaultChecked = element->get_attr("checked") != nullptr;
  // A size of 0 means unset and maxLength is −1 when absent, while cols and rows default to 20 and
  // 2; each is capped at the limit shown.
  state->size = Number(element, "size", 0, 1000);
  state->maxLength = Number(element, "maxlength", -1, 1 << 20);
  state->cols = Number(element, "cols", 20, 1000);
  state->rows = Number(element, "rows", 2, 1000);
  // A textarea takes its value from its text and a select from its options, both gathered by
  // appendChild, so only the other kinds read the value attribute.
  if (state->kind != ControlKind::TextArea && state->kind != ControlKind::Select) {
    const char* value = element->get_attr("value");
    if (value != nullptr) {
      state->value = value;
    } else if (state->isButtonElement) {
      state->value.clear();
    } else if (state->kind == ControlKind::Submit) {
      state->value = "Submit";
    } else if (state->kind == ControlKind::Reset) {
      state->value = "Reset";
    } else if (state->kind == ControlKind::Checkbox || state->kind == ControlKind::Radio) {
      // Checkboxes and radios without a value get "on"; the remaining kinds keep the value the
      // state already held.
      state->value = "on";
    }
  }
  // Takes the nearest form ancestor; when there is none, state->form is not set here.
  for (auto ancestor = element->parent(); ancestor; ancestor = ancestor->parent()) {
    if (strcmp(ancestor->get_tagName(), "form") == 0) {
      state->form = ancestor;
      break;
    }
  }
  // The widget is made last, so it is built from the final value, flags and options.
  state->widget = MakeWidget(element, state);
}

FormControl::FormControl(const std::shared_ptr<litehtml::document>& doc, ControlKind kind,
                         PageContainer* container)
    : html_tag(doc), container_(container) {
  state_.kind = kind;
  // Every FormControl lays out as an inline block.
  m_display = litehtml::display_inline_block;
}

void FormControl::parse_attributes() {
  SetUpControl(this, &state_);
  if (state_.kind == ControlKind::IFrame) {
    // For an iframe, the HTML4 width and height attributes go through Html4Length and are added as
    // style properties before the base class parses the attributes.
    std::string width = Html4Length(Attribute(this, "width"));
    std::string height = Html4Length(Attribute(this, "height"));
    if (!width.empty()) m_style.add_property("width", width.c_str(), nullptr, false, this);
    if (!height.empty()) m_style.add_property("height", height.c_str(), nullptr, false, this);
  }
  html_tag::parse_attributes();
}

bool FormControl::appendChild(const litehtml::element::ptr& el) {
  if (!el) return false;
  if (state_.kind == ControlKind::TextArea) {
    std::string text;
    el->get_text(text);
    // Text accumulates only while the value is under 1 MiB. A child arriving below that limit is
    // appended whole, so the value can end somewhat past it.
    if (state_.value.size() < (1u << 20)) state_.value += text;
  } else if (state_.kind == ControlKind::Select) {
    // Options are gathered from each child as it arrives, into both the options and their matching
    // elements.
    CollectOptions(el, false, &state_.options, &optionElements_);
  }
  // Kept for the page outline, never laid out.
  if (kept_.size() < 10000) {
    el->parent(shared_from_this());
    kept_.push_back(el);
  }
  return true;
}

const std::vector<widgets::Option>& FormControl::Options() const {
  auto* select = dynamic_cast<const widgets::Select*>(state_.widget.get());
  // Once the widget exists it owns the moved options, so they are read from it; before that, they
  // are read from the state.
  return select != nullptr ? select->options() : state_.options;
}

bool FormControl::Checked() const {
  auto* button = dynamic_cast<const widgets::Button*>(state_.widget.get());
  // False for any control without a button widget, including a checkbox whose widget failed to
  // make.
  return button != nullptr && button->checked();
}

bool FormControl::Editing() const {
  auto* box = dynamic_cast<const widgets::TextBox*>(state_.widget.get());
  return box != nullptr && box->editing();
}

int32_t FormControl::Caret() const {
  auto* box = dynamic_cast<const widgets::TextBox*>(state_.widget.get());
  return box != nullptr ? box->caret() : 0;
}

void FormControl::DrawCaret(const position& content, int32_t x, int32_t top, int32_t height,
                            uint32_t ink) {
  // A bar two pixels wide, kept inside the box.
  const int32_t left = std::clamp(x, content.x, std::max(content.x, content.right() - 2));
  // The upper bound of right − 2 keeps the whole bar inside the box. The max keeps that bound no
  // lower than content.x in boxes narrower than two pixels, since std::clamp needs lo ≤ hi.
  const position bar = Intersect(position(left, top, 2, height), content);
  if (bar.width > 0 && bar.height > 0) container_->FillBox(bar, ink);
}

std::string_view FormControl::Text() const {
  auto* box = dynamic_cast<const widgets::TextBox*>(state_.widget.get());
  return box != nullptr ? box->text() : std::string_view();
}

int32_t FormControl::LineHeight() {
  const PageContainer::Font* font = container_->FontOf(get_font());
  // 16 is used when the container has no metrics for the font.
  return font != nullptr ? font->metrics.height : 16;
}

int32_t FormControl::ListRows() const {
  if (state_.kind != ControlKind::Select) return 0;
  // size rows when size is above one, four rows for multiple without a size, and otherwise 0,
  // which means a drop-down.
  if (state_.size > 1) return state_.size;
  return state_.multiple ? 4 : 0;
}

litehtml::size FormControl::Intrinsic() {
  const litehtml::uint_ptr font = get_font();
  const int32_t line = LineHeight();
  // At least 1, so widths measured in digits stay positive even for a font that measures "0" as
  // zero wide.
  const int32_t digit = std::max(1, container_->TextWidth(font, "0"));
  switch (state_.kind) {
    case ControlKind::Checkbox:
    case ControlKind::Radio:
      return Size(kMark, kMark);
    case ControlKind::Submit:
    case ControlKind::Reset:
    case ControlKind::Button:
      return Size(container_->TextWidth(font, state_.value), line);
    case ControlKind::File:
      return Size(container_->TextWidth(font, "Browse..."), line);
    case ControlKind::Select: {
      int32_t widest = 0;
      for (const widgets::Option& option : Options()) {
        widest = std::max(widest, container_->TextWidth(font, option.text));
      }
      const int32_t rows = ListRows();
      return rows > 0 ? Size(widest + 4, rows * line) : Size(widest + line + 4, line);
    }
    case ControlKind::TextArea:
      // cols digits wide and rows lines tall, which is 20 digits by 2 lines by default.
      return Size(state_.cols * digit, state_.rows * line);
    case ControlKind::IFrame:
      // A fixed 300×150, whatever the frame's document holds.
      return Size(300, 150);
    case ControlKind::Hidden:
      return Size(0, 0);
    default:
      // Text-like inputs are size digits wide, or 20 digits when size is unset.
      return Size((state_.size > 0 ? state_.size : 20) * digit, line);
  }
}

// The available width is ignored: the content size is always the intrinsic one.
void FormControl::get_content_size(litehtml::size& sz, int) { sz = Intrinsic(); }

int FormControl::get_base_line() {
  const PageContainer::Font* font = container_->FontOf(get_font());
  // Controls with no single text line (marks, frames, text areas and lists), or without font
  // metrics, put the baseline at the bottom margin edge. The others place it the font's descent
  // higher.
  if (font == nullptr || state_.kind == ControlKind::Checkbox || state_.kind == ControlKind::Radio ||
      state_.kind == ControlKind::IFrame || state_.kind == ControlKind::TextArea ||
      ListRows() > 0) {
    return content_margins_bottom();
  }
  return content_margins_bottom() + font->metrics.descent;
}

int FormControl::render(int x, int y, int max_width, bool) {
  calc_outlines(max_width);
  m_pos.move_to(x, y);
  const litehtml::size intrinsic = Intrinsic();
  litehtml::document::ptr doc = get_document();
  // An auto width or height takes the intrinsic size. A set one is converted with cvt_units
  // against max_width for width and against 0 for height.
  m_pos.width = m_css_width.is_predefined() ? intrinsic.width
                                            : doc->cvt_units(m_css_width, m_font_size, max_width);
  m_pos.height = m_css_height.is_predefined() ? intrinsic.height
                                              : doc->cvt_units(m_css_height, m_font_size, 0);
  // A border box's padding and borders lie within the width and height the page gives.
  if (m_box_sizing == litehtml::box_sizing_border_box) {
    if (!m_css_width.is_predefined()) m_pos.width -= m_padding.width() + m_borders.width();
    if (!m_css_height.is_predefined()) m_pos.height -= m_padding.height() + m_borders.height();
  }
  // Clamped, so padding and borders larger than a set size cannot make it negative.
  m_pos.width = std::max(0, m_pos.width);
  m_pos.height = std::max(0, m_pos.height);
  calc_auto_margins(max_width);
  // m_pos then holds the content box, and the returned width adds the left and right margins back.
  m_pos.x += content_margins_left();
  m_pos.y += content_margins_top();
  return m_pos.width + content_margins_left() + content_margins_right();
}

void FormControl::draw(litehtml::uint_ptr hdc, int x, int y, const position* clip) {
  html_tag::draw(hdc, x, y, clip);  // background and borders from the style sheets
  position content = m_pos;
  content.x += x;
  content.y += y;
  // Nothing of the control itself is painted when its content box misses the clip.
  if (clip != nullptr && !content.does_intersect(clip)) return;
  const litehtml::uint_ptr font = get_font();
  const int32_t line = LineHeight();
  const uint32_t ink = state_.disabled ? kDisabledInk : kInk;
  // One line of text is centred vertically in the content box.
  const int32_t textTop = content.y + (content.height - line) / 2;
  switch (state_.kind) {
    case ControlKind::Checkbox: {
      // An ink square, paper one pixel in, and when checked an ink square three pixels in; a 13×13
      // box gets a 7×7 mark.
      container_->FillBox(content, ink);
      container_->FillBox(Inset(content, 1), kPaper);
      if (Checked()) container_->FillBox(Inset(content, 3), ink);
      break;
    }
    case ControlKind::Radio: {
      const int32_t diameter = std::min(content.width, content.height);
      // Doubled centre coordinates let an odd size centre on a pixel. The ring is one pixel wide
      // (diameter − 2), and the dot's diameter is diameter − 6.
      const int32_t cx2 = 2 * content.x + content.width, cy2 = 2 * content.y + content.height;
      FillDisc(container_, cx2, cy2, diameter, ink);
      FillDisc(container_, cx2, cy2, diameter - 2, kPaper);
      if (Checked()) FillDisc(container_, cx2, cy2, diameter - 6, ink);
      break;
    }
    case ControlKind::Select: {
      const int32_t rows = ListRows();
      if (rows > 0) {
        // The rows from the first that keeps the active row in sight.
        auto* select = dynamic_cast<const widgets::Select*>(state_.widget.get());
        const std::vector<widgets::Option>& options = Options();
        const int32_t count = static_cast<int32_t>(options.size());
        // Scrolls so the active row sits on the last visible line once it is past the first page,
        // never beyond the last full page. For example, 20 options, 4 rows and active 9 give
        // clamp(6, 0, 16) = 6, showing options 6 to 9.
        const int32_t first =
            select != nullptr ? std::clamp(select->active() - rows + 1, 0, std::max(0, count - rows))
                              : 0;
        int32_t row = 0;
        for (size_t i = static_cast<size_t>(first); i < options.size(); ++i) {
          const widgets::Option& option = options[i];
          if (row >= rows) break;
          const position band(content.x, content.y + row * line, content.width, line);
          if (option.selected) container_->FillBox(band, ink);
          container_->DrawText(font, option.text, content.x + 2, band.y,
                               option.selected ? kPaper : ink, band);
          if (select != nullptr && select->selecting() && select->active() == first + row) {
            // The active row of the selection mode: a frame of ink (paper on a selected row).
            const uint32_t frame = option.selected ? kPaper : ink;
            container_->FillBox(position(band.x, band.y, band.width, 1), frame);
            container_->FillBox(position(band.x, band.bottom() - 1, band.width, 1), frame);
            container_->FillBox(position(band.x, band.y, 1, band.height), frame);
            container_->FillBox(position(band.right() - 1, band.y, 1, band.height), frame);
          }
          ++row;
        }
        break;
      }
      // A drop-down shows the text of the first selected option, or nothing when none is selected.
      std::string shown;
      for (const widgets::Option& option : Options()) {
        if (option.selected) {
          shown = option.text;
          break;
        }
      }
      // The text is clipped one line-width short of the right edge, where the arrow is drawn.
      const position field(content.x, content.y, std::max(0, content.width - line), content.height);
      container_->DrawText(font, shown, content.x, textTop, ink, field);
      // The drop-down arrow: a triangle of fills.
      const int32_t side = std::max(4, line / 2) & ~1;
      const int32_t left = content.right() - line + (line - side) / 2;
      const int32_t top = content.y + (content.height - side / 2) / 2;
      for (int32_t row = 0; row < side / 2; ++row) {
        container_->FillBox(position(left + row, top + row, side - 2 * row, 1), ink);
      }
      break;
    }
    case ControlKind::Submit:
    case ControlKind::Reset:
    case ControlKind::Button:
    case ControlKind::File: {
      // A file input always reads Browse..., matching the width Intrinsic gives it.
      const std::string label = state_.kind == ControlKind::File ? "Browse..." : state_.value;
      const int32_t width = container_->TextWidth(font, label);
      // The label is centred horizontally and clipped to the content box.
      container_->DrawText(font, label, content.x + (content.width - width) / 2, textTop, ink,
                           content);
      break;
    }
    case ControlKind::TextArea: {
      // Words wrapped inside the box; hard line breaks kept.
      int32_t top = content.y;
      std::string lineText;
      auto flush = [&] {
        container_->DrawText(font, lineText, content.x, top, ink, content);
        top += line;
        lineText.clear();
      };
      size_t start = 0;
      const std::string text(Text());
      // Paragraphs split at '\n' are drawn until the box's bottom is reached. Allowing start ==
      // size lets a trailing newline give one last empty line.
      while (start <= text.size() && top < content.bottom()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string paragraph = text.substr(start, end - start);
        size_t word = 0;
        while (word < paragraph.size()) {
          // Words are split at single spaces, so runs of spaces carry through as empty words.
          size_t next = paragraph.find(' ', word);
          if (next == std::string::npos) next = paragraph.size();
          std::string candidate =
              lineText.empty() ? paragraph.substr(word, next - word)
                               : lineText + " " + paragraph.substr(word, next - word);
          // A word that would overflow starts a new line. The first word on a line is never
          // broken, so a very long word stays whole and is clipped.
          if (!lineText.empty() && container_->TextWidth(font, candidate) > content.width) {
            flush();
            candidate = paragraph.substr(word, next - word);
          }
          lineText = candidate;
          // next + 1 can pass the paragraph's end, which ends this loop.
          word = next + 1;
        }
        flush();
        start = end + 1;
      }
      // The caret: on its line of the text (a line the box wraps counts as one), after the
      // characters before it.
      if (Editing()) {
        const std::string_view before = widgets::FirstCharacters(text, Caret());
        const size_t lineStart = before.rfind('\n');
        const int64_t lineIndex = std::count(before.begin(), before.end(), '\n');
        const std::string_view onLine =
            lineStart == std::string_view::npos ? before : before.substr(lineStart + 1);
        DrawCaret(content, content.x + container_->TextWidth(font, onLine),
                  static_cast<int32_t>(std::min<int64_t>(content.y + lineIndex * line, INT32_MAX)),
                  line, ink);
      }
      break;
    }
    case ControlKind::IFrame:
    case ControlKind::Hidden:
    case ControlKind::Image:
      break;  // a frame's document is shown by its own pane
    default: {
      std::string shown(Text());
      // The placeholder is shown in grey only while the field is empty and not being edited.
      if (shown.empty() && !state_.placeholder.empty() && !Editing()) {
        container_->DrawText(font, state_.placeholder, content.x, textTop, kDisabledInk, content);
        break;
      }
      if (state_.kind == ControlKind::Password) {
        // One '*' for each character that CountCharacters counts, so the stars do not show the
        // text's byte length.
        shown.assign(static_cast<size_t>(widgets::CountCharacters(shown)), '*');
      }
      container_->DrawText(font, shown, content.x, textTop, ink, content);
      if (Editing()) {
        const std::string_view before = widgets::FirstCharacters(shown, Caret());
        DrawCaret(content, content.x + container_->TextWidth(font, before), textTop, line, ink);
      }
      break;
    }
  }
}

void FormControl::OpenListRows(int32_t* first, int32_t* count) const {
  auto* select = dynamic_cast<const widgets::Select*>(state_.widget.get());
  // At most 10 rows, scrolled so the highlighted option sits on the last row once it passes the
  // first page. For example, 25 options with option 14 highlighted give count 10 and first
  // clamp(5, 0, 15) = 5. Without a widget, both are 0.
  const int32_t entries = select != nullptr ? static_cast<int32_t>(select->options().size()) : 0;
  *count = std::min(entries, kMostListRows);
  *first = std::clamp(select != nullptr ? select->highlighted() - *count + 1 : 0, 0,
                      entries - *count);
}

TRect FormControl::OpenListBox() {
  auto* select = dynamic_cast<const widgets::Select*>(state_.widget.get());
  // An empty rectangle when there is no select widget or the list is closed; PaintOpenList then
  // paints nothing.
  if (select == nullptr || !select->open()) return TRect{};
  position box = get_placement();
  box += get_paddings();
  box += get_borders();
  int32_t widest = 0;
  for (const widgets::Option& option : select->options()) {
    widest = std::max(widest, container_->TextWidth(get_font(), option.text));
  }
  int32_t first = 0, count = 0;
  OpenListRows(&first, &count);
  // The list hangs below the control's border box. It is as wide as the box or the widest option
  // plus 6, whichever is wider, and count lines plus 2 tall for the frame.
  return TRect{box.x, box.bottom(), std::max(box.width, widest + 6), count * LineHeight() + 2};
}

void FormControl::PaintOpenList(const TRect& screenArea, int32_t dx, int32_t dy) {
  TRect list = OpenListBox();
  if (TRect_IsEmpty(&list)) return;
  // dx and dy move the page-relative box onto the screen, and all painting is clipped to
  // screenArea.
  list.x += dx;
  list.y += dy;
  const TRect clip = TRect_Intersect(&list, &screenArea);
  if (TRect_IsEmpty(&clip)) return;
  const PageContainer::Font* font = container_->FontOf(get_font());
  auto* select = dynamic_cast<const widgets::Select*>(state_.widget.get());
  // A frame of ink around white rows; the highlighted row inverted.
  waveFillRectPeer(WAVE_DEVICE_SCREEN, &clip, kInk);
  TRect inside{list.x + 1, list.y + 1, std::max(0, list.width - 2), std::max(0, list.height - 2)};
  inside = TRect_Intersect(&inside, &clip);
  waveFillRectPeer(WAVE_DEVICE_SCREEN, &inside, kPaper);
  // Without a font or a select widget, only the empty frame is painted.
  if (font == nullptr || select == nullptr) return;
  const int32_t line = LineHeight();
  int32_t first = 0, count = 0;
  OpenListRows(&first, &count);
  for (int32_t row = 0; row < count; ++row) {
    const widgets::Option& option = select->options()[static_cast<size_t>(first + row)];
    TRect band{list.x + 1, list.y + 1 + row * line, std::max(0, list.width - 2), line};
    band = TRect_Intersect(&band, &inside);
    if (TRect_IsEmpty(&band)) continue;
    const bool lit = first + row == select->highlighted();
    if (lit) waveFillRectPeer(WAVE_DEVICE_SCREEN, &band, kInk);
    const std::string_view text = container_->DrawableText(option.text);
    // The text is cut to WAVE_TEXT_MAX bytes, then backed off to a lead byte so no UTF-8 sequence
    // is split.
    size_t length = std::min<size_t>(text.size(), WAVE_TEXT_MAX);
    while (length < text.size() && length > 0 &&
           (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
      --length;
    }
    // Paper text on the highlighted row, grey for a disabled option, and ink otherwise.
    waveDrawTextPeer(WAVE_DEVICE_SCREEN, list.x + 3, list.y + 1 + row * line, text.data(),
                     static_cast<int32_t>(length),
                     lit ? kPaper : option.disabled ? kDisabledInk : kInk, font->peer, &band);
  }
}

std::shared_ptr<litehtml::element> CreateFormControl(const char* tag,
                                                     const litehtml::string_map& attributes,
                                                     const std::shared_ptr<litehtml::document>& doc,
                                                     PageContainer* container) {
  ControlKind kind;
  if (strcmp(tag, "input") == 0) {
    auto type = attributes.find("type");
    // type is trimmed and lower-cased before the lookup, so " Checkbox " makes a checkbox; a
    // missing type makes a text input.
    kind = InputKind(type != attributes.end() ? Lower(TrimSpaces(type->second)) : std::string());
    if (kind == ControlKind::Image) {
      // An image input becomes a KitImage holding a new ControlState rather than a FormControl,
      // and here its state is given only its kind.
      auto image = std::make_shared<KitImage>(doc);
      image->control = std::make_unique<ControlState>();
      image->control->kind = ControlKind::Image;
      return image;
    }
  } else if (strcmp(tag, "select") == 0) {
    kind = ControlKind::Select;
  } else if (strcmp(tag, "textarea") == 0) {
    kind = ControlKind::TextArea;
  } else if (strcmp(tag, "iframe") == 0) {
    kind = ControlKind::IFrame;
  } else if (strcmp(tag, "button") == 0) {
    // A <button> becomes a KitButton, and a missing or unknown type makes it a submit button.
    auto button = std::make_shared<KitButton>(doc);
    auto type = attributes.find("type");
    const std::string kind = type != attributes.end() ? Lower(TrimSpaces(type->second)) : std::string();
    button->state.kind = kind == "reset"    ? ControlKind::Reset
                         : kind == "button" ? ControlKind::Button
                                            : ControlKind::Submit;
    return button;
  } else {
    // null for every other tag.
    return nullptr;
  }
  return std::make_shared<FormControl>(doc, kind, container);
}

KitButton::KitButton(const std::shared_ptr<litehtml::document>& doc) : html_tag(doc) {
  state.isButtonElement = true;
}

void KitButton::parse_attributes() {
  // The control state is filled before the base class parses the rest of the attributes.
  SetUpControl(this, &state);
  html_tag::parse_attributes();
}

const ControlState* ControlStateOf(const litehtml::element* element) {
  // Delegates to the non-const overload, which only looks the state up and changes nothing.
  return ControlStateOf(const_cast<litehtml::element*>(element));
}

ControlState* ControlStateOf(litehtml::element* element) {
  // Tries the three element types that carry a control state. It returns null for any other
  // element, and for a KitImage whose control is unset.
  if (auto control = dynamic_cast<FormControl*>(element)) return &control->state();
  if (auto button = dynamic_cast<KitButton*>(element)) return &button->state;
  if (auto image = dynamic_cast<KitImage*>(element)) return image->control.get();
  return nullptr;
}

}  // namespace nfkit::page
