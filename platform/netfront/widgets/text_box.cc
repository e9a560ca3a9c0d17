#include "platform/netfront/widgets/text_box.h"

#include <algorithm>

namespace nfkit::widgets {
namespace {

// The length of the UTF-8 sequence that `lead` starts, as far as `left` bytes allow; 1 for a byte
// that starts none.
size_t SequenceLength(unsigned char lead, size_t left) {
  size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
  return std::min(n, left);
}

}  // namespace

std::string_view FirstCharacters(std::string_view text, int64_t characters) {
  if (characters < 0) return text;
  size_t at = 0;
  for (int64_t n = 0; n < characters && at < text.size(); ++n) {
    const size_t length = SequenceLength(static_cast<unsigned char>(text[at]), text.size() - at);
    // A sequence is only as long as its continuation bytes go.
    size_t end = at + 1;
    while (end < at + length && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    at = end;
  }
  return text.substr(0, at);
}

int64_t CountCharacters(std::string_view text) {
  int64_t count = 0;
  for (size_t at = 0; at < text.size(); ++count) at += FirstCharacters(text.substr(at), 1).size();
  return count;
}

KitPtr<TextBox> TextBox::Make(int32_t type, bool password) {
  KitPtr<TextBox> box(New<TextBox>(type, password));
  if (box != nullptr && box->text_ == nullptr) box.reset();
  return box;
}

TextBox::TextBox(int32_t type, bool password)
    : Control(ControlClass::TextBox), type_(type), password_(password), text_(String_New()) {}

TextBox::~TextBox() { String_Delete(text_); }

std::string_view TextBox::text() const {
  return std::string_view(String_Lock(text_), static_cast<size_t>(String_Length(text_)));
}

bool TextBox::SetText(std::string_view text) {
  if (text.size() > INT32_MAX - 1) return false;
  TString* made = String_NewCSLength(text.data(), static_cast<int32_t>(text.size()));
  if (made == nullptr) return false;
  // `text` may be the box's own: it is not read after this.
  String_Delete(text_);
  text_ = made;
  const int32_t end = static_cast<int32_t>(std::min<int64_t>(CountCharacters(this->text()), INT32_MAX));
  selectionStart_ = selectionEnd_ = caret_ = end;
  Changed();
  return true;
}

void TextBox::Select(int64_t start, int64_t end, bool caretAtEnd) {
  const int64_t length = CountCharacters(text());
  start = std::clamp<int64_t>(start, 0, length);
  end = std::clamp<int64_t>(end, start, length);
  selectionStart_ = static_cast<int32_t>(start);
  selectionEnd_ = static_cast<int32_t>(end);
  caret_ = caretAtEnd ? selectionEnd_ : selectionStart_;
}

}  // namespace nfkit::widgets
