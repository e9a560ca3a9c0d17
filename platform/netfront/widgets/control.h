// A form control as a widget window of the kit. The control keeps what the user can change; the
// page that shows it draws it among its own content (it is never put on a screen by itself) and
// hears from it, through its owner, whenever what it shows changed.
//
//   KitPtr<Button> box = Button::Make(TBUTTONCOMPO_CHECK);
//   box->SetOwner(&page, element);      // the page repaints the element when it changes
//   box->SetChecked(true);              // -> page.ControlChanged(box.get())
//   Button* same = As<Button>(wnd);     // null unless wnd is a live button
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/netfront/include/app/nf_widgets.h"
#include "platform/netfront/loop/screen.h"

namespace nfkit::widgets {

class Control;

// Who shows controls.
class ControlOwner {
 public:
  // What `control` shows changed: it is to be drawn again.
  virtual void ControlChanged(Control* control) = 0;
  // Enter in a single-line text box: the page fires its key event at the control's element, and
  // sends the form unless the event's default action was taken elsewhere.
  virtual void ControlEnter(Control*) {}
  // A button pressed from the keyboard: the page acts as on a click of its element.
  virtual void ControlPressed(Control*) {}
  // The drop-down's entry `index` chosen from its open list.
  virtual void ControlOptionChosen(Control*, size_t /*index*/) {}
  // The owner's control before (`step` -1) or after (1) `control` in document order, or null.
  virtual Control* ControlSibling(Control*, int /*step*/) { return nullptr; }

 protected:
  ~ControlOwner() = default;
};

enum class ControlClass { TextBox, Button, List, Choice };

class Control : public TWnd {
 public:
  ~Control() override;

  // The live control behind `wnd`, or null (a window of another kind, a control that is gone).
  static Control* Live(TWnd* wnd);
  // Where the running kit keeps the window that has the keyboard focus (TNetFront.focusedWindow),
  // or null: a control that goes is taken out of it.
  static void TrackKeyboardFocus(TWnd** focusedWindow);
  static const TWaveClass* ClassHandle(ControlClass controlClass);
  // The class's record, whose behaviour procedure may be replaced.
  static TWaveClass* ClassRecord(ControlClass controlClass);

  ControlClass controlClass() const { return class_; }
  const TWaveClass* classHandle() const { return ClassHandle(class_); }
  void SetOwner(ControlOwner* owner, intptr_t userData) {
    owner_ = owner;
    userData_ = userData;
  }
  intptr_t userData() const { return userData_; }
  ControlOwner* owner() const { return owner_; }
  // Its page draws it.
  void Paint(const TRect&) override {}

  bool enabled = true;

 protected:
  explicit Control(ControlClass controlClass);
  // Tells the owner that the control is to be drawn again.
  void Changed();

 private:
  const ControlClass class_;
  ControlOwner* owner_ = nullptr;
  intptr_t userData_ = 0;
};

// `wnd` as a live control of class T, or null.
template <class T>
T* As(TWnd* wnd) {
  Control* control = Control::Live(wnd);
  return control != nullptr && T::Is(control->controlClass()) ? static_cast<T*>(control) : nullptr;
}

}  // namespace nfkit::widgets
