// The kit's own behaviour of each class of control: what a control does with the events that
// reach it (TWnd_SendEvent). The class records hold these procedures until something installs
// another in their place.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_widgets.h"

namespace nfkit::widgets {

int32_t TextBoxBehavior(TWnd* wnd, TWidgetEvent* event);
int32_t ButtonBehavior(TWnd* wnd, TWidgetEvent* event);
int32_t ListBehavior(TWnd* wnd, TWidgetEvent* event);
int32_t ChoiceBehavior(TWnd* wnd, TWidgetEvent* event);

// A key event for `wnd` as its own source and target.
inline TWidgetEvent KeyEvent(TWnd* wnd, int32_t code, int32_t character) {
  TWidgetEvent event{};
  event.kind = TWIDGETEVENT_KEY;
  event.source = event.target = wnd;
  event.code = code;
  event.character = character;
  return event;
}

}  // namespace nfkit::widgets
