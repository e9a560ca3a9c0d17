/*
 * Turns a form's controls into name and value pairs, and those pairs into a urlencoded body.
 * FormEntries walks the direct children of a form node, looks up each one's ControlState and reads
 * the live value from its widget, falling back to the state's value for text kinds.
 * EncodeFormEntries then joins the pairs with "&": it makes line breaks CR LF, writes each name
 * and value in the charset through one Utf8Encoder, and escapes the bytes. Callers pass
 * FormEntries' result, built with the submitter and pressed point, to EncodeFormEntries.
 */
#include "platform/netfront/page/form_submission.h"

#include "platform/netfront/page/charset.h"
#include "platform/netfront/page/form_controls.h"
#include "platform/netfront/widgets/button.h"
#include "platform/netfront/widgets/select.h"
#include "platform/netfront/widgets/text_box.h"

namespace nfkit::page {
namespace {

// Line breaks of any kind (CR, LF, CR LF) as CR LF.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      // A CR LF pair is one break: its LF is skipped, so "a\r\nb\nc" becomes "a\r\nb\r\nc", not
      // two breaks after "a".
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Works on bytes already in the target charset, so a multi-byte character is escaped byte by byte:
// "a b" gives "a+b", and byte 0xE9 gives "%E9".
void AppendEscaped(std::string_view bytes, std::string* out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char c : bytes) {
    // Unsigned so bytes above 0x7F index kHex by their high nibble instead of a negative value.
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '*' ||
        b == '-' || b == '.' || b == '_') {
      *out += c;
    } else if (b == ' ') {
      *out += '+';
    } else {
      *out += '%';
      *out += kHex[b >> 4];
      *out += kHex[b & 0xF];
    }
  }
}

}  // namespace

std::vector<FormEntry> FormEntries(const FormNode& form, const litehtml::element* submitter,
                                   int32_t x, int32_t y) {
  std::vector<FormEntry> entries;
  for (const FormNode* node : form.children) {
    const ControlState* state = ControlStateOf(node->element);
    // Nodes with no control state and disabled controls never send anything.
    if (state == nullptr || state->disabled) continue;
    const std::string& name = state->name;
    // Image buttons stay even without a name, because they then send bare "x" and "y".
    if (name.empty() && state->kind != ControlKind::Image) continue;
    switch (state->kind) {
      case ControlKind::Text:
      case ControlKind::Password:
      case ControlKind::TextArea: {
        // The widget's text is what the user typed; without a widget the attribute value is sent
        // instead.
        auto* box = dynamic_cast<const widgets::TextBox*>(state->widget.get());
        entries.push_back({name, std::string(box != nullptr ? box->text() : state->value)});
        break;
      }
      case ControlKind::Checkbox:
      case ControlKind::Radio: {
        auto* button = dynamic_cast<const widgets::Button*>(state->widget.get());
        // A check box or radio button without a widget counts as unchecked and is left out.
        if (button != nullptr && button->checked()) entries.push_back({name, state->value});
        break;
      }
      case ControlKind::Select: {
        auto* select = dynamic_cast<const widgets::Select*>(state->widget.get());
        // Options are read from the widget, so a select without one sends nothing.
        if (select == nullptr) break;
        for (const widgets::Option& option : select->options()) {
          if (option.selected && !option.disabled) entries.push_back({name, option.value});
        }
        break;
      }
      case ControlKind::Submit:
        if (node->element == submitter) entries.push_back({name, state->value});
        break;
      case ControlKind::Image:
        if (node->element == submitter) {
          // For name "go" this sends "go.x" and "go.y"; unnamed, just "x" and "y".
          const std::string prefix = name.empty() ? std::string() : name + ".";
          entries.push_back({prefix + "x", std::to_string(x)});
          entries.push_back({prefix + "y", std::to_string(y)});
        }
        break;
      case ControlKind::Hidden:
        entries.push_back({name, state->value});
        break;
      case ControlKind::File:
        entries.push_back({name, std::string()});  // no file is ever chosen here
        break;
      default:  // reset and plain buttons, frames
        break;
    }
  }
  return entries;
}

// One encoder serves every entry; an empty list gives an empty string.
std::string EncodeFormEntries(const std::vector<FormEntry>& entries, const std::string& charset) {
  Utf8Encoder encoder(charset);
  std::string out;
  std::string bytes;
  for (const FormEntry& entry : entries) {
    if (!out.empty()) out += '&';
    // Cleared before each Encode so one field's bytes never carry into the next.
    bytes.clear();
    encoder.Encode(WithCrLf(entry.name), &bytes);
    AppendEscaped(bytes, &out);
    out += '=';
    bytes.clear();
    encoder.Encode(WithCrLf(entry.value), &bytes);
    AppendEscaped(bytes, &out);
  }
  return out;
}

}  // namespace nfkit::page
