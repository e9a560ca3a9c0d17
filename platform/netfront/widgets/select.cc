#include "platform/netfront/widgets/select.h"

namespace nfkit::widgets {

KitPtr<Select> Select::Make(ControlClass controlClass, bool multiple) {
  return KitPtr<Select>(New<Select>(controlClass, multiple));
}

bool Select::SetOptions(std::vector<Option> options) {
  int64_t bytes = static_cast<int64_t>(options.capacity() * sizeof(Option));
  for (const Option& option : options) {
    bytes += static_cast<int64_t>(option.text.capacity() + option.value.capacity());
  }
  if (!hold_.Resize(bytes)) {
    options_.clear();
    hold_.Resize(0);
    return false;
  }
  options_ = std::move(options);
  ResetSelection();
  return true;
}

void Select::ResetSelection() {
  bool chosen = false;
  // Of several defaults in a select of one entry at a time the last counts.
  for (size_t i = options_.size(); i-- > 0;) {
    options_[i].selected = options_[i].defaultSelected && (multiple_ || !chosen);
    chosen |= options_[i].selected;
  }
  KeepOneShown();
  Changed();
}

void Select::SetSelected(size_t index, bool selected) {
  if (index >= options_.size()) return;
  if (selected && !multiple_) {
    for (Option& option : options_) option.selected = false;
  }
  options_[index].selected = selected;
  KeepOneShown();
  Changed();
}

int32_t Select::FirstSelected() const {
  for (size_t i = 0; i < options_.size(); ++i) {
    if (options_[i].selected) return static_cast<int32_t>(i);
  }
  return -1;
}

void Select::KeepOneShown() {
  if (multiple_ || controlClass() != ControlClass::Choice || FirstSelected() >= 0) return;
  for (Option& option : options_) {
    if (!option.disabled) {
      option.selected = true;
      return;
    }
  }
}

}  // namespace nfkit::widgets
