// The form controls of a page as the kit's widget windows: text boxes (single line, password,
// text area), buttons (push button, check box, radio button), list boxes and drop-downs.
//
// A page makes one control for each of its form controls and shows it as one of its own replaced
// elements; the control keeps what the user can change (the text, the check mark, the selected
// entries), and the page repaints it in place when that changes. A control is found through its
// element (TPageEditor_ElementAWSControl, nf_page.h) and lives as long as the page's document:
// a pointer is good within one call of the application. Every function here refuses (neutral
// result) a pointer that is not a live control of a page.
//
//   TFormNode node;
//   TWnd* control = TPageEditor_ElementAWSControl(editor, element, &node);
//   if (control && TWnd_Class(control) == TWave_TextBoxCompo_ClassHandle()) {
//     TString* copy = String_Copy(TTextBoxCompo_TString(control));
//     ...
//   }
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_app.h"
#include "platform/netfront/include/nf_base.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------- classes
// What a control is, compared by identity with the class handles below.
typedef struct TWaveClass TWaveClass;
const TWaveClass* TWave_TextBoxCompo_ClassHandle(void);
const TWaveClass* TWave_ButtonCompo_ClassHandle(void);
const TWaveClass* TWave_ListCompo_ClassHandle(void);    // a list box: several rows shown
const TWaveClass* TWave_ChoiceCompo_ClassHandle(void);  // a drop-down: the chosen entry shown
// The control's class; null for a window that is not a live control.
const TWaveClass* TWnd_Class(TWnd* wnd);

// ---------------------------------------------------------------- every control
// 1 when the user may use the control (it is not disabled), else 0.
int32_t TWnd_IsEnabled(TWnd* wnd);
// The character set of the control's text as an IANA number: the kit keeps every text as UTF-8,
// so TCHARSET_UTF8 for a live control, 0 otherwise.
int32_t TWnd_Charset(TWnd* wnd);
// What the page that shows the control knows it by: the id of its element (TElement). 0 when the
// window is not a live control.
intptr_t TWnd_UserData(TWnd* wnd);
// TWnd_FrameRectX (nf_app.h) gives a control's frame on the screen as its page was last painted.

// ---------------------------------------------------------------- buttons
enum {
  TBUTTONCOMPO_PUSH = 0,   // submit, reset, a plain or image button
  TBUTTONCOMPO_CHECK = 1,  // a check box
  TBUTTONCOMPO_RADIO = 2,  // a radio button
};
// The button's kind, or -1 when `wnd` is not a live button.
int32_t TButtonCompo_Kind(TWnd* wnd);
// A push button's title (UTF-8, NUL-terminated, kit-owned: valid within the call), or null when
// it has none or `wnd` is not a live button.
const char* TButtonCompo_Title(TWnd* wnd);
// 1 when a check box or radio button is checked, else 0.
int32_t TButtonCompo_IsChecked(TWnd* wnd);

// ---------------------------------------------------------------- text boxes
enum {
  TTEXTBOXCOMPO_SINGLE_LINE = 0,
  TTEXTBOXCOMPO_MULTI_LINE = 1,  // a text area
};
// The box's type, or -1 when `wnd` is not a live text box.
int32_t TTextBoxCompo_Type(TWnd* wnd);
// 1 when the box shows its text as stars, else 0.
int32_t TTextBoxCompo_IsPassword(TWnd* wnd);
// 1 when the page does not let the user change the text, else 0.
int32_t TTextBoxCompo_IsReadOnly(TWnd* wnd);
// The box's text (kit-owned; valid until the text changes: copy it), or null when `wnd` is not a
// live text box.
const TString* TTextBoxCompo_TString(TWnd* wnd);
// Gives the box a copy of `text` (UTF-8) as its text, as it stands: cutting it to the box's
// maximum length is the caller's (wave_aws_chop_string_by_character_length). The caret goes to
// its end and the page shows the box again. NF_OK; NF_E_NOMEMORY (the old text stays);
// NF_E_FAILED for a null text or a window that is not a live text box.
int32_t TTextBoxCompo_SetSS(TWnd* wnd, const TString* text);
// Selects characters start .. end - 1 (character positions, clamped to the text; end before start
// counts as start) and puts the caret at `caret` when it is 1, else at the start. (box, 0, 0, 0)
// leaves nothing selected and the caret at the text's start. NF_OK, or NF_E_FAILED.
int32_t TTextBoxCompo_SetSelectedRange(TWnd* wnd, int32_t start, int32_t end, int32_t caret);
// The selection and the caret (character positions); each out may be null. NF_OK, or NF_E_FAILED
// (outs set to 0).
int32_t TTextBoxCompo_SelectedRange(TWnd* wnd, int32_t* start, int32_t* end, int32_t* caret);

// What the page allows in a text box.
typedef struct TTextBoxAWSRestriction {
  int32_t maxLength;  // characters; -1 no limit
} TTextBoxAWSRestriction;
// The box's restriction (kit-owned, lives as long as the box), or null when `wnd` is not a live
// text box.
const TTextBoxAWSRestriction* TTextBoxCompo_FormatRestriction(TWnd* wnd);
// The most characters the box takes; -1 for no limit (also for a null restriction).
int32_t TTextBoxAWSRestriction_MaxLengthX(const TTextBoxAWSRestriction* restriction);

// A new string (the caller deletes it) of the first `characters` characters of `text`; a negative
// count keeps it whole. The text is the kit's UTF-8 whatever character set `charset` names
// (TWnd_Charset): a character is one UTF-8 sequence, never cut inside (a byte that starts none
// counts as one). Null for a null text or when memory runs out.
TString* wave_aws_chop_string_by_character_length(const TString* text, int32_t characters,
                                                  int32_t charset);

// ---------------------------------------------------------------- list boxes and drop-downs
// Their entries are the select element's options in document order, those inside option groups
// included; an entry's index counts from 0.
// The drop-down's chosen entry, or -1 when none is (or `wnd` is not a live drop-down).
int32_t TChoiceCompo_CurrentSelectedItemIndex(TWnd* wnd);
// The entry's text (UTF-8, NUL-terminated, kit-owned: valid within the call), or null for an
// index out of range or a window that is not a live drop-down.
const char* TChoiceCompo_ItemText(TWnd* wnd, int32_t index);
// A list box's selection mode: while it is on, the keys move through the list's rows instead of
// the page. 1 on, 0 off (also for a window that is not a live list box).
int32_t TListCompo_IsSelecting(TWnd* wnd);
void TListCompo_SetSelecting(TWnd* wnd, int32_t selecting);

#ifdef __cplusplus
}  // extern "C"
#endif
