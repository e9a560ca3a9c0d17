/*
 * Makes buttons on the kit heap; SetChecked ignores push buttons and unchanged states, otherwise
 * tells the owner.
 */
#include "platform/netfront/widgets/button.h"

namespace nfkit::widgets {

KitPtr<Button> Button::Make(int32_t kind) { return KitPtr<Button>(New<Button>(kind)); }

void Button::SetChecked(bool checked) {
  if (kind_ == TBUTTONCOMPO_PUSH || checked == checked_) return;
  checked_ = checked;
  Changed();
}

}  // namespace nfkit::widgets
