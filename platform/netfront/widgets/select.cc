/*
 * Keeps a select's entries and which of them are selected, charges their memory to the kit heap
 * through hold_, and moves a list box's active row or a drop-down's highlight over entries that
 * are not disabled. ResetSelection and SetSelected both run KeepOneShown before Changed, so the
 * owner is told only after the drop-down rule has been applied.
 */
#include "platform/netfront/widgets/select.h"

namespace nfkit::widgets {

KitPtr<Select> Select::Make(ControlClass controlClass, bool multiple) {
  return KitPtr<Select>(New<Select>(controlClass, multiple));
}

// The charge is the vector's capacity in Option records plus each entry's text and value capacity.
bool Select::SetOptions(std::vector<Option> options) {
  int64_t bytes = static_cast<int64_t>(options.capacity() * sizeof(Option));
  for (const Option& option : options) {
    bytes += static_cast<int64_t>(option.text.capacity() + option.value.capacity());
  }
  // On refusal the old entries go too and the reservation drops to zero, so the control is left
  // empty.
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
    // Walking from the end means the last default wins: with defaults at 0 and 2 in a single
    // select, 2 is selected first and 0 is then skipped.
    options_[i].selected = options_[i].defaultSelected && (multiple_ || !chosen);
    chosen |= options_[i].selected;
  }
  KeepOneShown();
  Changed();
}

void Select::SetSelected(size_t index, bool selected) {
  if (index >= options_.size()) return;
  // A single select clears every entry first, so at most one stays selected.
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

int32_t Select::NextEnabled(int32_t from, int step) const {
  // Counting in int64_t keeps from plus step from overflowing; from -1 (no highlight) with step 1
  // starts at entry 0.
  for (int64_t at = static_cast<int64_t>(from) + step;
       at >= 0 && at < static_cast<int64_t>(options_.size()); at += step) {
    if (!options_[static_cast<size_t>(at)].disabled) return static_cast<int32_t>(at);
  }
  return -1;
}

void Select::SetSelecting(bool selecting) {
  if (selecting == selecting_) return;
  selecting_ = selecting;
  Changed();
}

bool Select::MoveActive(int step) {
  const int32_t next = NextEnabled(active_, step);
  if (next < 0) return false;
  active_ = next;
  Changed();
  return true;
}

bool Select::SelectActive() {
  if (active_ < 0 || static_cast<size_t>(active_) >= options_.size() ||
      options_[static_cast<size_t>(active_)].disabled) {
    return false;
  }
  const size_t index = static_cast<size_t>(active_);
  // A multiple list flips the row; a single list always selects it.
  SetSelected(index, multiple_ ? !options_[index].selected : true);
  return true;
}

void Select::SetOpen(bool open) {
  if (open == open_) return;
  open_ = open;
  // Opening highlights the selected entry (-1 when there is none); closing clears the highlight.
  highlighted_ = open ? FirstSelected() : -1;
  Changed();
}

bool Select::MoveHighlight(int step) {
  if (!open_) return false;
  const int32_t next = NextEnabled(highlighted_, step);
  if (next < 0) return false;
  highlighted_ = next;
  Changed();
  return true;
}

void Select::KeepOneShown() {
  // Lists, multiple selects and drop-downs that already show an entry are left alone.
  if (multiple_ || controlClass() != ControlClass::Choice || FirstSelected() >= 0) return;
  for (Option& option : options_) {
    if (!option.disabled) {
      option.selected = true;
      return;
    }
  }
}

}  // namespace nfkit::widgets
