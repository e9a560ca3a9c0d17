// What controls do with their events: the class records' behaviour procedures, the text box
// class's registration with the device's forwarder, and the C functions over editing, drop-down
// lists and a page's controls as sibling windows.
#include "platform/netfront/widgets/behavior.h"

#include "platform/netfront/include/app/nf_device.h"
#include "platform/netfront/widgets/button.h"
#include "platform/netfront/widgets/select.h"
#include "platform/netfront/widgets/text_box.h"

namespace nfkit::widgets {
namespace {

// The event's character when it carries one to type: neither none nor the 0 of backspace and
// delete.
bool Typed(const TWidgetEvent& event) {
  return event.character != TKEY_NO_CHARACTER && event.character != 0;
}

bool IsKey(const TWidgetEvent* event) { return event != nullptr && event->kind == TWIDGETEVENT_KEY; }

}  // namespace

int32_t TextBoxBehavior(TWnd* wnd, TWidgetEvent* event) {
  TextBox* box = As<TextBox>(wnd);
  if (box == nullptr || !IsKey(event)) return 0;
  if (event->code == TKEY_SELECT) return 1;  // the application toggles editing with it
  if (!box->editing()) {
    // A character typed into a box starts its editing; every other key is the page's.
    if (event->code != TKEY_CHARACTER || !Typed(*event) || !box->enabled || box->readOnly) {
      return 0;
    }
    box->SetEditing(true);
  }
  switch (event->code) {
    case TKEY_LEFT:
    case TKEY_RIGHT:
      return box->MoveCaret(event->code == TKEY_LEFT ? -1 : 1) ? 1 : 0;
    case TKEY_UP:
    case TKEY_DOWN:
      return box->MoveLine(event->code == TKEY_UP ? -1 : 1) ? 1 : 0;
    case TKEY_ENTER:
      if (box->type() == TTEXTBOXCOMPO_MULTI_LINE) return box->Insert('\n') ? 1 : 0;
      if (box->owner() != nullptr) box->owner()->ControlEnter(box);
      return 1;
    case TKEY_BACKSPACE:
    case TKEY_DELETE:
      return box->Remove(event->code == TKEY_BACKSPACE) ? 1 : 0;
    case TKEY_ESCAPE:
      // Escape lets the keys go back to the page.
      box->SetEditing(false);
      return 1;
    case TKEY_PAGE_UP:
    case TKEY_PAGE_DOWN:
    case TKEY_TAB:
    case TKEY_HOME:
    case TKEY_END:
      return 0;
    default:
      if (!Typed(*event)) return 0;
      return box->Insert(static_cast<uint32_t>(event->character)) ? 1 : 0;
  }
}

int32_t ButtonBehavior(TWnd* wnd, TWidgetEvent* event) {
  Button* button = As<Button>(wnd);
  if (button == nullptr || !IsKey(event) || !button->enabled) return 0;
  if (event->code != TKEY_ENTER && event->code != TKEY_SELECT) return 0;
  if (button->owner() != nullptr) button->owner()->ControlPressed(button);
  return 1;
}

int32_t ListBehavior(TWnd* wnd, TWidgetEvent* event) {
  Select* list = AsClass(wnd, ControlClass::List);
  if (list == nullptr || !IsKey(event) || !list->selecting()) return 0;
  switch (event->code) {
    case TKEY_UP:
    case TKEY_DOWN:
      return list->MoveActive(event->code == TKEY_UP ? -1 : 1) ? 1 : 0;
    case TKEY_ENTER:
    case TKEY_SELECT:
    case TKEY_SPACE:
      return list->enabled && list->SelectActive() ? 1 : 0;
    case TKEY_ESCAPE:
      list->SetSelecting(false);
      return 1;
    default:
      return event->character == ' ' && list->enabled && list->SelectActive() ? 1 : 0;
  }
}

int32_t ChoiceBehavior(TWnd* wnd, TWidgetEvent* event) {
  Select* choice = AsClass(wnd, ControlClass::Choice);
  if (choice == nullptr || !IsKey(event) || !choice->enabled) return 0;
  const bool enter = event->code == TKEY_ENTER || event->code == TKEY_SELECT;
  if (!choice->open()) {
    if (!enter || choice->options().empty()) return 0;
    choice->SetOpen(true);
    return 1;
  }
  switch (event->code) {
    case TKEY_UP:
    case TKEY_DOWN:
      choice->MoveHighlight(event->code == TKEY_UP ? -1 : 1);
      return 1;  // an open list keeps the arrows even at its ends
    case TKEY_ESCAPE:
      choice->SetOpen(false);
      return 1;
    default:
      if (!enter) return 1;  // nothing else reaches the page while the list is open
      const int32_t chosen = choice->highlighted();
      choice->SetOpen(false);
      if (chosen >= 0 && choice->owner() != nullptr) {
        choice->owner()->ControlOptionChosen(choice, static_cast<size_t>(chosen));
      }
      return 1;
  }
}

}  // namespace nfkit::widgets

using nfkit::widgets::As;
using nfkit::widgets::AsClass;
using nfkit::widgets::Button;
using nfkit::widgets::Control;
using nfkit::widgets::ControlClass;
using nfkit::widgets::Select;
using nfkit::widgets::TextBox;
using nfkit::widgets::TextBoxBehavior;

extern "C" {

int32_t TWnd_SendEvent(TWnd* wnd, TWidgetEvent* event) {
  Control* control = Control::Live(wnd);
  if (control == nullptr || event == nullptr) return 0;
  TWaveBehaviorProc proc = Control::ClassRecord(control->controlClass())->behaviorProc;
  if (proc == nullptr) return 0;
  return proc(wnd, event);
}

TWaveClass* TWave_RegisterTextBoxCompoClass(void) {
  TWaveClass* record = Control::ClassRecord(ControlClass::TextBox);
  // Always the kit's own: a second start-up must not take the forwarder it installed the first
  // time for the behaviour to forward to.
  record->behaviorProc = TextBoxBehavior;
  return record;
}

int32_t netfront_wave_initialize(void) {
  TWaveClass* record = TWave_RegisterTextBoxCompoClass();
  if (record == nullptr) return NF_E_FAILED;
  if (TNetFront* app = NF_getApp()) {
    app->savedTextBoxBehaviorProc = reinterpret_cast<void*>(record->behaviorProc);
  }
  record->behaviorProc = NetFront_TextBoxCompoCustomBehaviorProc;
  return NF_OK;
}

int32_t NetFront_TextBoxCompoCustomBehaviorProc(TWnd* wnd, TWidgetEvent* event) {
  TNetFront* app = NF_getApp();
  auto kept = app != nullptr ? reinterpret_cast<TWaveBehaviorProc>(app->savedTextBoxBehaviorProc)
                             : nullptr;
  // Never itself: a record that kept the forwarder would call it for ever.
  if (kept == nullptr || kept == NetFront_TextBoxCompoCustomBehaviorProc) kept = TextBoxBehavior;
  return kept(wnd, event);
}

int32_t TWnd_Flags(TWnd* wnd) {
  Button* button = As<Button>(wnd);
  return button != nullptr && button->kind() != TBUTTONCOMPO_PUSH ? TWND_FLAG_TOGGLE : 0;
}

TWnd* TWnd_PreviousSibling(TWnd* wnd) {
  Control* control = Control::Live(wnd);
  if (control == nullptr || control->owner() == nullptr) return nullptr;
  return control->owner()->ControlSibling(control, -1);
}

TWnd* TWnd_NextSibling(TWnd* wnd) {
  Control* control = Control::Live(wnd);
  if (control == nullptr || control->owner() == nullptr) return nullptr;
  return control->owner()->ControlSibling(control, 1);
}

int32_t TTextBoxCompo_IsEditing(TWnd* wnd) {
  TextBox* box = As<TextBox>(wnd);
  return box != nullptr && box->editing() ? 1 : 0;
}

int32_t TTextBoxCompo_EnterEdit(TWnd* wnd, int32_t enter, int32_t) {
  TextBox* box = As<TextBox>(wnd);
  if (box == nullptr || (enter != 0 && (!box->enabled || box->readOnly))) return NF_E_FAILED;
  box->SetEditing(enter != 0);
  return NF_OK;
}

int32_t TTextBoxCompo_CaretPos(TWnd* wnd) {
  TextBox* box = As<TextBox>(wnd);
  return box != nullptr ? box->caret() : -1;
}

int32_t TChoiceCompo_IsOpen(TWnd* wnd) {
  Select* choice = AsClass(wnd, ControlClass::Choice);
  return choice != nullptr && choice->open() ? 1 : 0;
}

}  // extern "C"
