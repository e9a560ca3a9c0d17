// A select element's control: a list box (several rows shown) or a drop-down (the chosen entry
// shown). Its entries are the select's options in document order, those inside option groups
// included.
//
// A select of one entry at a time keeps at most one selected: selecting an entry deselects the
// others. A drop-down of one entry at a time always shows one: when none is left selected, its
// first entry that is not disabled is (as the page's own rule for such a select says).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "platform/netfront/base/heap.h"
#include "platform/netfront/widgets/control.h"

namespace nfkit::widgets {

struct Option {
  std::string text;   // what the entry shows
  std::string value;  // what a form sends for it
  bool selected = false;
  bool defaultSelected = false;  // what a reset gives back
  bool disabled = false;         // its own or its option group's
};

class Select : public Control {
 public:
  static bool Is(ControlClass controlClass) {
    return controlClass == ControlClass::List || controlClass == ControlClass::Choice;
  }
  // A list box (ControlClass::List) or drop-down (ControlClass::Choice); null when the kit heap is
  // full.
  static KitPtr<Select> Make(ControlClass controlClass, bool multiple);

  Select(ControlClass controlClass, bool multiple)
      : Control(controlClass), multiple_(multiple) {}

  bool multiple() const { return multiple_; }
  const std::vector<Option>& options() const { return options_; }
  // Takes the entries with their default selection (the rule above applied). False when the kit
  // heap cannot hold them (the control then has none).
  bool SetOptions(std::vector<Option> options);
  // Selects or deselects entry `index` (out of range: nothing) by the rule above; the owner hears
  // of a change.
  void SetSelected(size_t index, bool selected);
  // Every entry back to its default selection.
  void ResetSelection();
  // The first selected entry, or -1.
  int32_t FirstSelected() const;

  // A list box's selection mode, whose active row shows; the owner hears of a change.
  bool selecting() const { return selecting_; }
  void SetSelecting(bool selecting);

  // A list box's active row, which its selection mode moves and selects; the owner hears of a
  // move.
  int32_t active() const { return active_; }
  bool MoveActive(int step);
  // Selects the active row (a list of several at a time: toggles it).
  bool SelectActive();

  // A drop-down's list of entries, open over the page, and the entry highlighted in it (the
  // selected one when it opens). The owner hears of each change.
  bool open() const { return open_; }
  int32_t highlighted() const { return highlighted_; }
  void SetOpen(bool open);
  bool MoveHighlight(int step);

 private:
  // A drop-down of one entry at a time with none selected: its first entry not disabled is.
  void KeepOneShown();

  // The entry `step` away from `from` that is not disabled, or -1.
  int32_t NextEnabled(int32_t from, int step) const;

  const bool multiple_;
  bool selecting_ = false;
  int32_t active_ = 0;
  bool open_ = false;
  int32_t highlighted_ = -1;
  std::vector<Option> options_;
  Reservation hold_;  // what the entries hold, against the kit heap
};

// `wnd` as a live select of exactly `controlClass` (a list box or a drop-down), or null.
inline Select* AsClass(TWnd* wnd, ControlClass controlClass) {
  Select* select = As<Select>(wnd);
  return select != nullptr && select->controlClass() == controlClass ? select : nullptr;
}

}  // namespace nfkit::widgets
