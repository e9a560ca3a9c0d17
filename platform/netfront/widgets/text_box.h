// A text box: one line of text, a password (shown as stars) or a text area of several lines. The
// text is the kit's UTF-8; positions (selection, caret) count characters.
#pragma once

#include <stdint.h>

#include <string_view>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/widgets/control.h"

namespace nfkit::widgets {

// The first `characters` characters of UTF-8 `text` (all of it for a negative count), never cut
// inside a character; a byte that starts no character counts as one.
std::string_view FirstCharacters(std::string_view text, int64_t characters);
// How many characters `text` holds, counted as FirstCharacters counts them.
int64_t CountCharacters(std::string_view text);

class TextBox : public Control {
 public:
  static bool Is(ControlClass controlClass) { return controlClass == ControlClass::TextBox; }
  // An empty box of the type TTEXTBOXCOMPO_*; null when the kit heap is full.
  static KitPtr<TextBox> Make(int32_t type, bool password);

  TextBox(int32_t type, bool password);
  ~TextBox() override;

  int32_t type() const { return type_; }
  bool password() const { return password_; }
  const TString* string() const { return text_; }
  std::string_view text() const;
  // Takes `text` as it stands (the page's values are not cut to the maximum length): the caret
  // goes to its end, nothing stays selected, and the owner hears of a change. False when memory
  // runs out (the old text stays).
  bool SetText(std::string_view text);
  // Selection and caret in characters, clamped to the text.
  void Select(int64_t start, int64_t end, bool caretAtEnd);
  int32_t selectionStart() const { return selectionStart_; }
  int32_t selectionEnd() const { return selectionEnd_; }
  int32_t caret() const { return caret_; }

  // Editing, in characters. Each change of text or caret tells the owner; a refused or empty
  // change tells nothing and answers false.
  bool editing() const { return editing_; }
  void SetEditing(bool editing);
  // Puts `character` (UTF-32) at the caret in place of the selection. Refused: a value that is no
  // character (a surrogate, past U+10FFFF), a control character (a line break is one only in a
  // text area), a box that is read-only, and a text that would grow past the maximum length.
  bool Insert(uint32_t character);
  // Removes the selection, else the character before (`before`) or after the caret.
  bool Remove(bool before);
  // The caret one character left (-1) or right (1); the selection goes.
  bool MoveCaret(int step);
  // The caret one line up (-1) or down (1) in a text area, to the same column as far as that line
  // goes; a single-line box has no other line.
  bool MoveLine(int step);

  bool readOnly = false;
  TTextBoxAWSRestriction restriction{-1};

 private:
  const int32_t type_;
  const bool password_;
  // The text with characters start .. end - 1 replaced by `insert`, the caret after it.
  bool Replace(int32_t start, int32_t end, std::string_view insert);

  TString* text_;  // never null once made
  bool editing_ = false;
  int32_t selectionStart_ = 0;
  int32_t selectionEnd_ = 0;
  int32_t caret_ = 0;
};

}  // namespace nfkit::widgets
