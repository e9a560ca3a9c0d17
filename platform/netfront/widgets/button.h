// A button: a push button (submit, reset, a plain or image button), a check box or a radio button.
#pragma once

#include <stdint.h>

#include <string>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/widgets/control.h"

namespace nfkit::widgets {

class Button : public Control {
 public:
  static bool Is(ControlClass controlClass) { return controlClass == ControlClass::Button; }
  // A button of the kind TBUTTONCOMPO_*; null when the kit heap is full.
  static KitPtr<Button> Make(int32_t kind);

  explicit Button(int32_t kind) : Control(ControlClass::Button), kind_(kind) {}

  int32_t kind() const { return kind_; }
  bool checked() const { return checked_; }
  // Checks or unchecks a check box or radio button; its owner hears of a change.
  void SetChecked(bool checked);

  std::string title;  // a push button's label; empty: none

 private:
  const int32_t kind_;
  bool checked_ = false;
};

}  // namespace nfkit::widgets
