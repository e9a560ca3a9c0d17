// What the files of the focus module share: finding a pane among the live ones, a target's
// focus-move information and its rectangles for the smart search, the scroll steps, and the moves
// the key procedures make.
//
// A pane's focus is the element id of one of its page's targets (TBrowserPane.focusTarget); it is
// looked up again at every use, so a page laid out again or replaced leaves no pointer behind.
#pragma once

#include <stdint.h>

#include <functional>

#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/include/app/nf_page.h"

namespace nfkit::app {
class Window;
}
namespace nfkit::page {
class Page;
struct Target;
}  // namespace nfkit::page

namespace nfkit::focus {

// ---------------------------------------------------------------- panes (focus_panes.cc)
// Calls `visit` for the window's root pane and then every frame's pane, depth first, until it
// returns true; true when it did.
bool ForEachPane(app::Window* window, const std::function<bool(TBrowserPane*)>& visit);
// The window of a live pane of any library, or null.
app::Window* WindowOfPane(TBrowserPane* pane);
// The window's active pane: the frame's pane that has the focus, else the root pane.
TBrowserPane* ActivePane(app::Window* window);
// The live page the pane shows, or null.
page::Page* PageOf(TBrowserPane* pane);
// Marks the target's area of the pane for painting again (content coordinates).
void InvalidateContent(TBrowserPane* pane, const TRect& area);
// The pane's visible area in content coordinates.
TRect VisibleContent(const TBrowserPane* pane);

// ---------------------------------------------------------------- targets (focus_state.cc)
// A target that can have the focus: focusable, not passed over.
bool Focusable(const TEventTarget& target);
// Fills `info` for `target` (null: no target) of `pane`.
void FillInfo(TBrowserPane* pane, const page::Target* target, TFocusMoveInfo* info);
// The focused target of the pane, or null.
const page::Target* FocusedTarget(TBrowserPane* pane);
// The pane's focus target becomes `next`: a different former one is kept as its previous target,
// and its pending target is dropped when it was that former one. Nothing else happens.
void RecordFocus(TBrowserPane* pane, TElement next);
// Gives the focus to `target` (null: none) of `pane` of `window`: TBrowserWindow_SetFocusX.
// `scroll`: the pane scrolls to show the target when the handler adjusts the scroll; a focus
// that follows the view (FirstShowing) leaves the view where it is.
void SetFocus(app::Window* window, TBrowserPane* pane, const page::Target* target,
              bool scroll = true);
// The handler record's library and kind; null for a record that is no library's handler.
struct HandlerOwner {
  TBrowserLib* lib;
  bool vertical;
};
bool OwnerOf(const TFocusHandler* handler, HandlerOwner* out);

// ---------------------------------------------------------------- the smart search
// (focus_geometry.cc, focus_search.cc)
// The rectangles of a target in which neighbours are sought: the whole one, or the first line
// from the first box's left edge and the rest below it. Returns how many (1 or 2).
int32_t CandidateRects(TFocusHandler* handler, const TFocusMoveInfo& info, TRect out[2]);
// The horizontal rating of candidate `b` against the reference `a` for a move in `direction`
// (LEFT or RIGHT): 7, 6, 4 for a candidate wholly on that side; 2 for one reaching further that
// way while overlapping vertically; 0 when it does not lie that way.
int32_t HorizontalRating(int32_t direction, const TRect& a, const TRect& b);
// How far apart two rectangles lie (the squares of the gaps between them), for tie-breaks.
int64_t GapDistance(const TRect& a, const TRect& b);
// The best target of `pane` for a move in `direction` from `from` among the targets that meet
// `area` (content coordinates), or null.
const page::Target* SmartNeighbor(TFocusHandler* handler, TBrowserPane* pane,
                                  const TFocusMoveInfo& from, int32_t direction,
                                  const TRect& area);
// The first target met from the edge that a move in `direction` starts at, among those meeting
// `area`; null when none.
const page::Target* EdgeTarget(TBrowserPane* pane, int32_t direction, const TRect& area);
// The focus that follows the view after a page key or a scroll: the first target in document
// order that shows whole in `area` (content coordinates), else the first that shows in it at
// all; null when none shows. Given without scrolling, it never moves the view back.
const page::Target* FirstShowing(TBrowserPane* pane, const TRect& area);

// ---------------------------------------------------------------- steps (focus_keys.cc)
// How far a line and a page scroll the pane down (vertical) or across.
int32_t LineStep(TBrowserLib* lib, app::Window* window, const TBrowserPane* pane, bool vertical);
int32_t PageStep(TBrowserLib* lib, app::Window* window, const TBrowserPane* pane);

// ---------------------------------------------------------------- the kit's own calls
// After a page of the window was replaced or laid out again: the focus that is gone is dropped,
// and the keyboard focus follows the focused control (the application calls it through the
// procedure the kit's start installs, app/focus_procs.h).
void SyncWindowFocus(app::Window* window);

}  // namespace nfkit::focus
