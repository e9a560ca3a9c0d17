// The kit's C functions over form controls. Every window handed in is looked up among the live
// controls first: anything else gets the neutral result.
#include <string.h>

#include "platform/netfront/widgets/button.h"
#include "platform/netfront/widgets/select.h"
#include "platform/netfront/widgets/text_box.h"

using nfkit::widgets::As;
using nfkit::widgets::Button;
using nfkit::widgets::Control;
using nfkit::widgets::ControlClass;
using nfkit::widgets::Select;
using nfkit::widgets::TextBox;
using nfkit::widgets::AsClass;

extern "C" {

// TWnd_Class answers with the same handles, so callers compare a window's class with these.
const TWaveClass* TWave_TextBoxCompo_ClassHandle(void) {
  return Control::ClassHandle(ControlClass::TextBox);
}
const TWaveClass* TWave_ButtonCompo_ClassHandle(void) {
  return Control::ClassHandle(ControlClass::Button);
}
const TWaveClass* TWave_ListCompo_ClassHandle(void) {
  return Control::ClassHandle(ControlClass::List);
}
const TWaveClass* TWave_ChoiceCompo_ClassHandle(void) {
  return Control::ClassHandle(ControlClass::Choice);
}

const TWaveClass* TWnd_Class(TWnd* wnd) {
  // Control::Live gives null for a window that is no live control. In the tests, the pointer of a
  // destroyed button is refused this way.
  Control* control = Control::Live(wnd);
  return control != nullptr ? control->classHandle() : nullptr;
}

int32_t TWnd_IsEnabled(TWnd* wnd) {
  Control* control = Control::Live(wnd);
  return control != nullptr && control->enabled ? 1 : 0;
}

// Every live control answers UTF-8, and anything else answers 0.
int32_t TWnd_Charset(TWnd* wnd) { return Control::Live(wnd) != nullptr ? TCHARSET_UTF8 : 0; }

intptr_t TWnd_UserData(TWnd* wnd) {
  Control* control = Control::Live(wnd);
  return control != nullptr ? control->userData() : 0;
}

int32_t TButtonCompo_Kind(TWnd* wnd) {
  Button* button = As<Button>(wnd);
  // -1 for any window that is no button, a text box included.
  return button != nullptr ? button->kind() : -1;
}

const char* TButtonCompo_Title(TWnd* wnd) {
  Button* button = As<Button>(wnd);
  // An empty title answers null, not "".
  return button != nullptr && !button->title.empty() ? button->title.c_str() : nullptr;
}

int32_t TButtonCompo_IsChecked(TWnd* wnd) {
  Button* button = As<Button>(wnd);
  return button != nullptr && button->checked() ? 1 : 0;
}

int32_t TTextBoxCompo_Type(TWnd* wnd) {
  TextBox* box = As<TextBox>(wnd);
  return box != nullptr ? box->type() : -1;
}

int32_t TTextBoxCompo_IsPassword(TWnd* wnd) {
  TextBox* box = As<TextBox>(wnd);
  return box != nullptr && box->password() ? 1 : 0;
}

int32_t TTextBoxCompo_IsReadOnly(TWnd* wnd) {
  TextBox* box = As<TextBox>(wnd);
  return box != nullptr && box->readOnly ? 1 : 0;
}

const TString* TTextBoxCompo_TString(TWnd* wnd) {
  TextBox* box = As<TextBox>(wnd);
  return box != nullptr ? box->string() : nullptr;
}

int32_t TTextBoxCompo_SetSS(TWnd* wnd, const TString* text) {
  TextBox* box = As<TextBox>(wnd);
  // A null text fails at once; past this point the only failure is memory. The box's own string
  // may come back in, as SetText allows.
  if (box == nullptr || text == nullptr) return NF_E_FAILED;
  const std::string_view chars(String_Lock(const_cast<TString*>(text)),
                               static_cast<size_t>(String_Length(text)));
  return box->SetText(chars) ? NF_OK : NF_E_NOMEMORY;
}

int32_t TTextBoxCompo_SetSelectedRange(TWnd* wnd, int32_t start, int32_t end, int32_t caret) {
  TextBox* box = As<TextBox>(wnd);
  if (box == nullptr) return NF_E_FAILED;
  // Only 1 puts the caret at the end of the selection; any other value puts it at the start.
  // Out-of-range values are clamped to the text.
  box->Select(start, end, caret == 1);
  return NF_OK;
}

int32_t TTextBoxCompo_SelectedRange(TWnd* wnd, int32_t* start, int32_t* end, int32_t* caret) {
  TextBox* box = As<TextBox>(wnd);
  // Each out pointer is optional and gets 0 when the window is no text box.
  if (start != nullptr) *start = box != nullptr ? box->selectionStart() : 0;
  if (end != nullptr) *end = box != nullptr ? box->selectionEnd() : 0;
  if (caret != nullptr) *caret = box != nullptr ? box->caret() : 0;
  return box != nullptr ? NF_OK : NF_E_FAILED;
}

const TTextBoxAWSRestriction* TTextBoxCompo_FormatRestriction(TWnd* wnd) {
  TextBox* box = As<TextBox>(wnd);
  return box != nullptr ? &box->restriction : nullptr;
}

int32_t TTextBoxAWSRestriction_MaxLengthX(const TTextBoxAWSRestriction* restriction) {
  // A negative maxLength means no limit and always answers -1.
  return restriction != nullptr && restriction->maxLength >= 0 ? restriction->maxLength : -1;
}

TString* wave_aws_chop_string_by_character_length(const TString* text, int32_t characters,
                                                  int32_t) {
  // The charset argument is not read; the cut always counts UTF-8. The result is a new string that
  // the caller deletes, and a negative count copies everything.
  if (text == nullptr) return nullptr;
  const std::string_view whole(String_Lock(const_cast<TString*>(text)),
                               static_cast<size_t>(String_Length(text)));
  const std::string_view kept = nfkit::widgets::FirstCharacters(whole, characters);
  return String_NewCSLength(kept.data(), static_cast<int32_t>(kept.size()));
}

int32_t TChoiceCompo_CurrentSelectedItemIndex(TWnd* wnd) {
  // Only a drop-down qualifies; a list Select answers -1.
  Select* choice = AsClass(wnd, ControlClass::Choice);
  return choice != nullptr ? choice->FirstSelected() : -1;
}

const char* TChoiceCompo_ItemText(TWnd* wnd, int32_t index) {
  Select* choice = AsClass(wnd, ControlClass::Choice);
  // An index outside the options answers null.
  if (choice == nullptr || index < 0 || static_cast<size_t>(index) >= choice->options().size()) {
    return nullptr;
  }
  return choice->options()[static_cast<size_t>(index)].text.c_str();
}

int32_t TListCompo_IsSelecting(TWnd* wnd) {
  Select* list = AsClass(wnd, ControlClass::List);
  return list != nullptr && list->selecting() ? 1 : 0;
}

// Any nonzero value turns selecting on.
void TListCompo_SetSelecting(TWnd* wnd, int32_t selecting) {
  Select* list = AsClass(wnd, ControlClass::List);
  if (list != nullptr) list->SetSelecting(selecting != 0);
}

}  // extern "C"
