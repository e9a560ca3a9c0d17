#include "platform/netfront/widgets/control.h"

#include <unordered_set>

struct TWaveClass {
  nfkit::widgets::ControlClass controlClass;
};

namespace nfkit::widgets {
namespace {

// The controls alive now: a pointer the application hands back is looked up here first.
std::unordered_set<const TWnd*>& LiveControls() {
  static auto* live = new std::unordered_set<const TWnd*>();
  return *live;
}

constexpr TWaveClass kClasses[] = {
    {ControlClass::TextBox}, {ControlClass::Button}, {ControlClass::List}, {ControlClass::Choice}};

}  // namespace

Control::Control(ControlClass controlClass) : TWnd(Kind::Control), class_(controlClass) {
  LiveControls().insert(this);
}

Control::~Control() { LiveControls().erase(this); }

Control* Control::Live(TWnd* wnd) {
  if (wnd == nullptr || LiveControls().count(wnd) == 0) return nullptr;
  return static_cast<Control*>(wnd);
}

const TWaveClass* Control::ClassHandle(ControlClass controlClass) {
  return &kClasses[static_cast<int>(controlClass)];
}

void Control::Changed() {
  if (owner_ != nullptr) owner_->ControlChanged(this);
}

}  // namespace nfkit::widgets
