#include "platform/netfront/widgets/control.h"

#include <unordered_set>

#include "platform/netfront/widgets/behavior.h"

namespace nfkit::widgets {
namespace {

// The controls alive now: a pointer the application hands back is looked up here first.
std::unordered_set<const TWnd*>& LiveControls() {
  static auto* live = new std::unordered_set<const TWnd*>();
  return *live;
}

// Where the running kit keeps the window that has the keyboard focus, or null.
TWnd** gKeyboardFocus = nullptr;

// The class records, in the order of ControlClass, with the kit's own behaviour procedures. The
// text box's is put back whenever its class is registered.
TWaveClass gClasses[] = {{"TextBox", TextBoxBehavior},
                         {"Button", ButtonBehavior},
                         {"List", ListBehavior},
                         {"Choice", ChoiceBehavior}};

}  // namespace

Control::Control(ControlClass controlClass) : TWnd(Kind::Control), class_(controlClass) {
  LiveControls().insert(this);
}

Control::~Control() {
  LiveControls().erase(this);
  // A control that goes never keeps the keyboard focus: a new one could be made at its address.
  if (gKeyboardFocus != nullptr && *gKeyboardFocus == this) *gKeyboardFocus = nullptr;
}

void Control::TrackKeyboardFocus(TWnd** focusedWindow) { gKeyboardFocus = focusedWindow; }

Control* Control::Live(TWnd* wnd) {
  if (wnd == nullptr || LiveControls().count(wnd) == 0) return nullptr;
  return static_cast<Control*>(wnd);
}

TWaveClass* Control::ClassRecord(ControlClass controlClass) {
  return &gClasses[static_cast<int>(controlClass)];
}

const TWaveClass* Control::ClassHandle(ControlClass controlClass) {
  return ClassRecord(controlClass);
}

void Control::Changed() {
  if (owner_ != nullptr) owner_->ControlChanged(this);
}

}  // namespace nfkit::widgets
