/*
 * Counts and cuts UTF-8 text by characters, and edits a text box whose text lives in a kit
 * TString. FirstCharacters steps over one character at a time, judging each by its lead byte and
 * its continuation bytes; CountCharacters and every position conversion build on it. The box swaps
 * in a whole new TString on each change. Its selection and caret count characters, not bytes.
 * Insert and Remove both go through Replace, which together with SetText, MoveCaret and MoveLine
 * calls Changed after each accepted change.
 */
#include "platform/netfront/widgets/text_box.h"

#include <algorithm>
#include <string>
#include <vector>

namespace nfkit::widgets {
namespace {

// The length of the UTF-8 sequence that `lead` starts, as far as `left` bytes allow; 1 for a byte
// that starts none.
size_t SequenceLength(unsigned char lead, size_t left) {
  // Examples: 0x41 gives 1, 0xE2 gives 3, 0xF0 gives 4, and a continuation byte (0x80 to 0xBF) or
  // 0xF8 and up gives 1. The min keeps a sequence from reaching past the end of the text.
  size_t n = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
  return std::min(n, left);
}

}  // namespace

std::string_view FirstCharacters(std::string_view text, int64_t characters) {
  // A negative count keeps the whole text, so -1 means no limit.
  if (characters < 0) return text;
  size_t at = 0;
  for (int64_t n = 0; n < characters && at < text.size(); ++n) {
    // Trace "\xF0\x9F" "x": 0xF0 asks for 4 bytes, 3 are left, and 'x' is no continuation byte, so
    // the loop stops after two bytes and "\xF0\x9F" counts as one character.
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
  // Each step takes at least one byte, so the loop always ends.
  for (size_t at = 0; at < text.size(); ++count) at += FirstCharacters(text.substr(at), 1).size();
  return count;
}

KitPtr<TextBox> TextBox::Make(int32_t type, bool password) {
  KitPtr<TextBox> box(New<TextBox>(type, password));
  // A box whose String_New failed is dropped, so text_ is never null in a box that is handed out.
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
  // Keeps the byte count within what the int32_t length below can hold.
  if (text.size() > INT32_MAX - 1) return false;
  TString* made = String_NewCSLength(text.data(), static_cast<int32_t>(text.size()));
  if (made == nullptr) return false;
  // `text` may be the box's own: it is not read after this.
  String_Delete(text_);
  text_ = made;
  // Example: two 4-byte emoji and a space are 9 bytes, so the caret goes to 3.
  const int32_t end = static_cast<int32_t>(std::min<int64_t>(CountCharacters(this->text()), INT32_MAX));
  selectionStart_ = selectionEnd_ = caret_ = end;
  Changed();
  return true;
}

void TextBox::SetEditing(bool editing) {
  if (editing == editing_) return;
  editing_ = editing;
  Changed();  // the caret shows or goes
}

bool TextBox::Replace(int32_t start, int32_t end, std::string_view insert) {
  const std::string_view whole = text();
  // Start and end become byte offsets; one past the text stops at its size. Example: "a€b" with
  // 1..2 gives from 1 and to 4, leaving "a", insert, "b".
  const size_t from = FirstCharacters(whole, start).size();
  const size_t to = FirstCharacters(whole, end).size();
  const int64_t bytes = static_cast<int64_t>(from) + static_cast<int64_t>(insert.size()) +
                        static_cast<int64_t>(whole.size() - to);
  if (bytes > INT32_MAX - 1) return false;
  std::string made;
  made.reserve(static_cast<size_t>(bytes));
  made.append(whole.substr(0, from)).append(insert).append(whole.substr(to));
  TString* replaced = String_NewCSLength(made.data(), static_cast<int32_t>(made.size()));
  if (replaced == nullptr) return false;
  String_Delete(text_);
  text_ = replaced;
  // The caret lands just after the inserted characters, and nothing stays selected.
  caret_ = selectionStart_ = selectionEnd_ =
      start + static_cast<int32_t>(CountCharacters(insert));
  Changed();
  return true;
}

bool TextBox::Insert(uint32_t c) {
  const bool lineBreak = c == '\n' && type_ == TTEXTBOXCOMPO_MULTI_LINE;
  // C0 controls, DEL and the C1 range.
  const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
  if (readOnly || (control && !lineBreak) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    return false;
  }
  char bytes[4];
  size_t length;
  // Example: U+20AC encodes as 0xE2 0x82 0xAC, with 0x20AC >> 6 & 0x3F giving 0x02 and 0x20AC &
  // 0x3F giving 0x2C.
  if (c < 0x80) {
    bytes[0] = static_cast<char>(c);
    length = 1;
  } else if (c < 0x800) {
    bytes[0] = static_cast<char>(0xC0 | (c >> 6));
    bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
    length = 2;
  } else if (c < 0x10000) {
    bytes[0] = static_cast<char>(0xE0 | (c >> 12));
    bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
    length = 3;
  } else {
    bytes[0] = static_cast<char>(0xF0 | (c >> 18));
    bytes[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes[3] = static_cast<char>(0x80 | (c & 0x3F));
    length = 4;
  }
  // The selected characters are replaced, so they do not count. Example: with maxLength 3 and
  // "abc" with "b" selected, 2 are kept and one more fits.
  const int64_t kept = CountCharacters(text()) - (selectionEnd_ - selectionStart_);
  if (restriction.maxLength >= 0 && kept + 1 > restriction.maxLength) return false;
  const bool selected = selectionEnd_ > selectionStart_;
  // With no selection the range is empty at the caret, which makes this a plain insert.
  return Replace(selected ? selectionStart_ : caret_, selected ? selectionEnd_ : caret_,
                 std::string_view(bytes, length));
}

bool TextBox::Remove(bool before) {
  if (readOnly) return false;
  if (selectionEnd_ > selectionStart_) return Replace(selectionStart_, selectionEnd_, {});
  const int64_t length = CountCharacters(text());
  // Nothing lies before position 0 or after the last character.
  if (before ? caret_ == 0 : caret_ >= length) return false;
  return before ? Replace(caret_ - 1, caret_, {}) : Replace(caret_, caret_ + 1, {});
}

bool TextBox::MoveCaret(int step) {
  const int64_t target = static_cast<int64_t>(caret_) + step;
  if (target < 0 || target > CountCharacters(text())) return false;
  caret_ = selectionStart_ = selectionEnd_ = static_cast<int32_t>(target);
  Changed();
  return true;
}

bool TextBox::MoveLine(int step) {
  if (type_ != TTEXTBOXCOMPO_MULTI_LINE) return false;
  // Lines are the text's own, between line breaks; positions count characters.
  std::vector<int32_t> starts{0};
  int32_t position = 0;
  const std::string_view whole = text();
  // Example: "ab\ncd" gives starts {0, 3} and end 5.
  for (size_t at = 0; at < whole.size(); ++position) {
    const size_t length = FirstCharacters(whole.substr(at), 1).size();
    if (whole[at] == '\n') starts.push_back(position + 1);
    at += length;
  }
  const int32_t end = position;
  size_t line = 0;
  while (line + 1 < starts.size() && starts[line + 1] <= caret_) ++line;
  const int64_t target = static_cast<int64_t>(line) + step;
  if (target < 0 || target >= static_cast<int64_t>(starts.size())) return false;
  const auto to = static_cast<size_t>(target);
  const int32_t lineEnd = to + 1 < starts.size() ? starts[to + 1] - 1 : end;
  caret_ = selectionStart_ = selectionEnd_ =
      std::min(starts[to] + (caret_ - starts[line]), lineEnd);
  Changed();
  return true;
}

// Example: (1, 9, true) on 3 characters gives 1..3 with the caret at 3. Nothing here calls
// Changed.
void TextBox::Select(int64_t start, int64_t end, bool caretAtEnd) {
  const int64_t length = CountCharacters(text());
  start = std::clamp<int64_t>(start, 0, length);
  end = std::clamp<int64_t>(end, start, length);
  selectionStart_ = static_cast<int32_t>(start);
  selectionEnd_ = static_cast<int32_t>(end);
  caret_ = caretAtEnd ? selectionEnd_ : selectionStart_;
}

}  // namespace nfkit::widgets
