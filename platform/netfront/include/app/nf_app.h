// The kit's application record, its start and end, its event loop and its screen.
//
// The application allocates the TNetFront record and the heap, starts the kit in them with
// TNetFront_Initialize, creates its browser library (nf_browser.h), and then gives the kit control
// in passes: one TWave_Event_GetNextEvent + TWave_Event_DeliverEvent, or, when no event waits, one
// call of each library's progress procedure. The kit creates no thread and never blocks longer
// than a peer does (at most 100 ms for a socket readiness check).
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_base.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TNetFront TNetFront;
typedef struct TBrowserLib TBrowserLib;
typedef struct TBrowserPane TBrowserPane;
typedef struct TWnd TWnd;              // a widget window: the window component, form controls
typedef struct TWaveScreen TWaveScreen;

// ---------------------------------------------------------------- events
enum {
  TWAVE_EVENT_NIL = 0,
  TWAVE_EVENT_PAINT = 10,  // paint the area {x, y, width, height} of the screen now
  TWAVE_EVENT_TIMER = 11,  // a timer of the kit is due (`code` = its number)
  TWAVE_EVENT_KEY = 20,    // reserved for key input
};

// One event of the kit's queue, or one the application hands to TNetFront_ProcessEvent. Words the
// event's type does not use are 0.
typedef struct TWaveEvent {
  int32_t type;
  int32_t x, y, width, height;
  int32_t code;
  int32_t character;
  int32_t modifiers;
} TWaveEvent;

// ---------------------------------------------------------------- the application record
// (pane, title, character set): a pane got its title (from <title> or a script); the text is the
// kit's UTF-8, valid during the call, and the character set TCHARSET_UTF8.
typedef void (*TNetFrontPaneTitleProc)(TBrowserPane* pane, const char* title, int32_t charset);
enum { TCHARSET_UTF8 = 106 };  // character sets by their IANA numbers
typedef int32_t (*TNetFrontCommandProc)(TNetFront* app, int32_t command, void* data);

struct TNetFront {
  // Installed by the application.
  TNetFrontPaneTitleProc paneTitleHook;
  TNetFrontCommandProc commandProc;  // the kit's application commands (none are sent here)
  void* userData;                    // TNetFront_SetUserData

  // Kept by the kit, read by the application.
  int32_t quit;               // the kit asks the application to stop (never set here)
  TBrowserLib* libraries;     // chain of browser libraries, through TBrowserLib.next
  TWnd* focusedWindow;        // the widget window that has the keyboard focus, or null
  void* savedTextBoxBehaviorProc;  // the text box's own behaviour, saved at graphics start-up

  struct TNetFrontImpl* impl;  // the kit's own state; null unless TNetFront_Initialize succeeded
};

// Starts the kit in `app` (which the caller allocated and zeroed or not: every field is set here)
// with `heap`, a block of `heapLimit` bytes that the caller owns and frees after
// TNetFront_Finalize. The kit accounts everything it holds against `heapLimit`. `screen` is the
// screen the kit draws on (1); `screenKind` is the kit's own screen argument (3). Starts the
// system, network, name-lookup and graphics peers. 0 started, -1 refused (see netfront_testing.h
// for the switch that makes it refuse).
int32_t TNetFront_Initialize(TNetFront* app, void* heap, int32_t heapLimit, int32_t screen,
                             int32_t screenKind);
// Ends the kit. Safe on a record whose start was refused and on one already finalized; the
// application frees the record and the heap afterwards.
void TNetFront_Finalize(TNetFront* app);

// The nine font sizes in pixels the kit maps its text sizes onto, largest first.
int32_t TNetFront_SetFontSize(TNetFront* app, const int32_t sizes[9]);
void TNetFront_SetHandleCommandProc(TNetFront* app, TNetFrontCommandProc proc);
void TNetFront_SetUserData(TNetFront* app, void* data);

// Processes one event now: a paint event draws the area through the drawing peers before this
// returns; a nil event does nothing. 0, or -1 for an event the kit does not know.
int32_t TNetFront_ProcessEvent(TNetFront* app, const TWaveEvent* event);

// ---------------------------------------------------------------- the event loop
// Takes the kit's next pending event into `event`: a paint event for the screen's invalid area
// (which it takes off the screen), else a due timer. 1 when an event was taken, 0 when none is
// pending. The kit's events come only from the kit itself, so it never waits: `wait` is ignored.
int32_t TWave_Event_GetNextEvent(TNetFront* app, TWaveEvent* event, int32_t wait);
// Delivers an event taken by TWave_Event_GetNextEvent. 0, or -1 for an unknown event.
int32_t TWave_Event_DeliverEvent(TNetFront* app, const TWaveEvent* event);
// Paints every invalid area of the screen now (`all` 1), through the drawing peers.
void TWave_Event_FlushPaintEventX(TWaveScreen* screen, int32_t all);

// ---------------------------------------------------------------- widget windows
// The screen a widget window lies on.
TWaveScreen* TWnd_ScreenX(TWnd* wnd);
// The window's frame relative to its screen.
void TWnd_FrameRectX(TWnd* wnd, TRect* out);
// Marks `rect` (in the window's own coordinates) for painting at the next flush or pass.
void TWnd_InvalRectX(TWnd* wnd, const TRect* rect);

#ifdef __cplusplus
}  // extern "C"
#endif
