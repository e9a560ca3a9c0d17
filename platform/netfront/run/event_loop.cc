// The kit's event queue: paint events for the screen's invalid area and timer events, handed out
// one at a time and delivered, or processed at once when the application hands one in.
#include "platform/netfront/app/records.h"
#include "platform/netfront/include/port/slim_clock_peers.h"
#include "platform/netfront/loop/screen.h"

namespace {

// Delivering and processing an event both come here. Nil succeeds with no work, and paint repaints
// the rectangle the event carries. Timer runs the timer its code names and fails if that run
// fails. Any other type, or a missing application, kit or event, fails.
int32_t Process(TNetFront* app, const TWaveEvent* event) {
  if (app == nullptr || app->impl == nullptr || event == nullptr) return NF_E_FAILED;
  TNetFrontImpl* kit = app->impl;
  switch (event->type) {
    case TWAVE_EVENT_NIL:
      return NF_OK;
    case TWAVE_EVENT_PAINT:
      kit->screen.Paint(TRect{event->x, event->y, event->width, event->height});
      return NF_OK;
    case TWAVE_EVENT_TIMER:
      return kit->timers.Run(event->code) ? NF_OK : NF_E_FAILED;
    default:
      return NF_E_FAILED;
  }
}

}  // namespace

extern "C" {

// Hands out at most one event per call, paint before timers. Returns 1 when `event` was filled and
// 0 when nothing is pending; the last argument is ignored.
int32_t TWave_Event_GetNextEvent(TNetFront* app, TWaveEvent* event, int32_t) {
  if (app == nullptr || app->impl == nullptr || event == nullptr) return 0;
  TNetFrontImpl* kit = app->impl;
  if (!TRect_IsEmpty(&kit->screen.invalid)) {
    *event = TWaveEvent{TWAVE_EVENT_PAINT,
                        kit->screen.invalid.x,
                        kit->screen.invalid.y,
                        kit->screen.invalid.width,
                        kit->screen.invalid.height,
                        0,
                        0,
                        0};
    // Clearing the invalid area once it is handed out keeps the same paint from going out again on
    // the next call.
    kit->screen.invalid = TRect{0, 0, 0, 0};
    return 1;
  }
  if (!kit->timers.Empty()) {
    // TakeDue is asked only when a timer exists; a code of 0 is taken as nothing due at the
    // current tick count.
    if (int32_t due = kit->timers.TakeDue(slimGetTickCountPeer()); due != 0) {
      *event = TWaveEvent{TWAVE_EVENT_TIMER, 0, 0, 0, 0, due, 0, 0};
      return 1;
    }
  }
  return 0;
}

int32_t TWave_Event_DeliverEvent(TNetFront* app, const TWaveEvent* event) {
  return Process(app, event);
}

int32_t TNetFront_ProcessEvent(TNetFront* app, const TWaveEvent* event) {
  return Process(app, event);
}

void TWave_Event_FlushPaintEventX(TWaveScreen* screen, int32_t) {
  if (screen != nullptr) screen->Flush();
}

TWaveScreen* TWnd_ScreenX(TWnd* wnd) { return wnd == nullptr ? nullptr : wnd->screen; }

void TWnd_FrameRectX(TWnd* wnd, TRect* out) {
  if (out == nullptr) return;
  *out = wnd == nullptr ? TRect{0, 0, 0, 0} : wnd->frame;
}

void TWnd_InvalRectX(TWnd* wnd, const TRect* rect) {
  if (wnd != nullptr && rect != nullptr) wnd->Invalidate(*rect);
}

}  // extern "C"
