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

#include "platform/netfront/include/app/nf_app.h"
#include "platform/netfront/include/app/nf_base.h"
#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------- widget events
// An event delivered to a control: a key with its kit code (TKEY_*, nf_browser.h) and character
// (UTF-32; TKEY_NO_CHARACTER for none, 0 for backspace and delete).
enum { TWIDGETEVENT_KEY = 1 };
typedef struct TWidgetEvent {
  int32_t kind;     // TWIDGETEVENT_*
  TWnd* source;
  TWnd* target;
  int32_t code;
  int32_t character;
  int32_t reserved[4];  // 0
} TWidgetEvent;
// Delivers the event to the control through its class's behaviour procedure. 1 when the control
// used it, 0 when not (also for a window that is not a live control or a null event).
int32_t TWnd_SendEvent(TWnd* wnd, TWidgetEvent* event);

// ---------------------------------------------------------------- classes
// What a control is, compared by identity with the class handles below. A class record holds the
// behaviour procedure through which every event of its controls goes: (control, event) → 1 used.
typedef int32_t (*TWaveBehaviorProc)(TWnd* wnd, TWidgetEvent* event);
typedef struct TWaveClass {
  const char* name;
  TWaveBehaviorProc behaviorProc;
} TWaveClass;
const TWaveClass* TWave_TextBoxCompo_ClassHandle(void);
const TWaveClass* TWave_ButtonCompo_ClassHandle(void);
const TWaveClass* TWave_ListCompo_ClassHandle(void);    // a list box: several rows shown
const TWaveClass* TWave_ChoiceCompo_ClassHandle(void);  // a drop-down: the chosen entry shown
// The control's class; null for a window that is not a live control.
const TWaveClass* TWnd_Class(TWnd* wnd);
// Registers the text box class: its record, with the kit's own behaviour procedure put (back) in
// place. Called by netfront_wave_initialize; null when it cannot be registered.
TWaveClass* TWave_RegisterTextBoxCompoClass(void);
// The kit's graphics start-up (inside TNetFront_Initialize): registers the classes, keeps the text
// box class's behaviour procedure in the application record (NF_getApp()->
// savedTextBoxBehaviorProc) and installs NetFront_TextBoxCompoCustomBehaviorProc in its place.
int32_t netfront_wave_initialize(void);
// The text box behaviour the device installs: calls the kept procedure with the same arguments
// and returns its result (the kit's own behaviour when none is kept).
int32_t NetFront_TextBoxCompoCustomBehaviorProc(TWnd* wnd, TWidgetEvent* event);

// Controls of a page are sibling windows in document order.
enum {
  TWND_FLAG_TOGGLE = 0x200,  // a check box or radio button
};
int32_t TWnd_Flags(TWnd* wnd);           // 0 for a window that is not a live control
TWnd* TWnd_PreviousSibling(TWnd* wnd);   // null at the first
TWnd* TWnd_NextSibling(TWnd* wnd);       // null at the last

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

// Editing: while a box is being edited the keys it receives change its text (characters are
// inserted at the caret in place of the selection, up to the maximum length; backspace and delete
// remove one; left and right move the caret, up and down move it a line in a text area; a key
// that cannot move the caret further leaves it where it is and is not used). Enter in a text area
// breaks the line; in a single-line box it fires TPAGEEVENT_KEY at the box's element through the
// browser's pageEventDefaultAction, and when that answers 0 the page sends the box's form. The
// select key is used and changes nothing (the application enters and leaves editing with
// TTextBoxCompo_EnterEdit). A box that is not being edited uses the select key, and a typed
// character (TKEY_CHARACTER), which starts editing and is inserted; every other key is left to
// the page.
int32_t TTextBoxCompo_IsEditing(TWnd* wnd);
// (box, 1 enter / 0 leave, 0). The caret stays where it was. NF_OK, or NF_E_FAILED.
int32_t TTextBoxCompo_EnterEdit(TWnd* wnd, int32_t enter, int32_t reserved);
// The caret's position in characters; -1 for a window that is not a live text box.
int32_t TTextBoxCompo_CaretPos(TWnd* wnd);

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
// Keys a list box uses (TWnd_SendEvent) in its selection mode: up and down move its active row,
// Enter (or space) selects the active row (toggles it in a list of several at a time), escape
// leaves the mode.
// A drop-down takes its keys from the window (below): Enter opens its list of entries; while it is
// open, up and down move the highlighted entry, Enter chooses it and closes the list, escape
// closes it unchanged.
int32_t TChoiceCompo_IsOpen(TWnd* wnd);
// Gives a key to the control that has the keyboard focus in the window (TNetFront.focusedWindow):
// a drop-down as above, a button presses on Enter (push: its page's action; check box: toggled;
// radio: chosen), a list box and a text box as TWnd_SendEvent. 1 when the control used it, 0 when
// not or no control of the window has the focus.
int32_t TBrowser_WindowNotifyKeyPressWithParam(TBrowser* browser, TBrowserWindow window,
                                               int32_t code, int32_t character,
                                               int32_t modifiers, int32_t reserved);

#ifdef __cplusplus
}  // extern "C"
#endif
