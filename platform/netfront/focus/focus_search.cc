// Seeking the next focus: the smart handler's geometric search in four directions, the first
// target from an edge, the walk along the direction chains, and tab-index navigation.
//
// A search is one pass over the page's targets (two for up and down: the nearest row, then the
// best in it); a target's rectangles are built only once it may lie in the direction of the
// move.
#include <algorithm>
#include <cstdlib>

#include "platform/netfront/base/clamp.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/focus/focus_internal.h"
#include "platform/netfront/page/page_impl.h"

namespace nfkit::focus {
namespace {

int64_t Right(const TRect& r) { return int64_t{r.x} + r.width; }
int64_t Bottom(const TRect& r) { return int64_t{r.y} + r.height; }

bool IsVertical(int32_t direction) {
  return direction == TFOCUS_DIRECTION_UP || direction == TFOCUS_DIRECTION_DOWN;
}

// The last tie-break, across the move. Up and down: how far the left edges lie apart, so that of
// the controls of a row that all lie straight below (or above) the first one is reached, as
// a reader reads the row. Left and right: how far the centres lie apart.
int64_t CrossOffset(int32_t direction, const TRect& a, const TRect& b) {
  return IsVertical(direction)
             ? std::llabs(int64_t{a.x} - b.x)
             : std::llabs((2 * int64_t{a.y} + a.height) - (2 * int64_t{b.y} + b.height));
}

// Whether any part of a candidate whose whole rectangle is `b` can lie in the direction of the
// move from the target whose whole rectangle is `a`.
bool MayLieThatWay(int32_t direction, const TRect& a, const TRect& b) {
  switch (direction) {
    case TFOCUS_DIRECTION_UP: return b.y < Bottom(a);
    case TFOCUS_DIRECTION_DOWN: return Bottom(b) > a.y;
    case TFOCUS_DIRECTION_LEFT: return b.x < Right(a);
    default: return Right(b) > a.x;
  }
}

// How a candidate lies: its best rating over the pairs of rectangles, the distance and offset of
// the pair that gave it, and for up and down whether that pair lies wholly past the target's
// edge (`beyond`), and where its near and far edges lie along the move (down: its top and its
// bottom; up: its bottom and its top, negated so that the nearer is the smaller).
struct Placement {
  int32_t rating = 0;
  int64_t distance = 0;
  int64_t offset = 0;
  bool beyond = false;
  int64_t nearEdge = 0;
  int64_t farEdge = 0;
};

// Higher rating first, then the nearer, then the smaller offset.
bool Better(const Placement& a, const Placement& b) {
  if (a.rating != b.rating) return a.rating > b.rating;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.offset < b.offset;
}

Placement Place(TFocusHandler* handler, int32_t direction, const TRect* from, int32_t fromCount,
                const TRect* rects, int32_t count) {
  const bool vertical = IsVertical(direction);
  const bool down = direction == TFOCUS_DIRECTION_DOWN;
  Placement best;
  for (int32_t i = 0; i < fromCount; ++i) {
    for (int32_t j = 0; j < count; ++j) {
      Placement p;
      if (!vertical) {
        p.rating = HorizontalRating(direction, from[i], rects[j]);
      } else {
        TSmartStandardFocusHandler_AxisOverlapDirection(handler, down ? 1 : 0, &from[i],
                                                        &rects[j], &p.rating, nullptr);
      }
      if (p.rating <= 0) continue;
      p.distance = GapDistance(from[i], rects[j]);
      p.offset = CrossOffset(direction, from[i], rects[j]);
      if (vertical) {
        p.beyond = down ? rects[j].y >= Bottom(from[i]) : Bottom(rects[j]) <= from[i].y;
        p.nearEdge = down ? rects[j].y : -Bottom(rects[j]);
        p.farEdge = down ? Bottom(rects[j]) : -int64_t{rects[j].y};
      }
      // A pair wholly past the edge speaks for the candidate before one beside the target.
      if (best.rating <= 0 || p.beyond > best.beyond ||
          (p.beyond == best.beyond && Better(p, best))) {
        best = p;
      }
    }
  }
  return best;
}

// The best candidate so far, by Better; the first met of equals stays.
struct Best {
  const page::Target* target = nullptr;
  Placement placed;

  void Offer(const page::Target* candidate, const Placement& p) {
    if (p.rating <= 0 || (target != nullptr && !Better(p, placed))) return;
    target = candidate;
    placed = p;
  }
};

// One pass over the targets of `page` in the order of the move (backwards for LEFT and UP): each
// focusable one that meets `area` (null: anywhere), placed against `from`, is given to `visit`.
template <typename Visit>
void ForEachCandidate(TFocusHandler* handler, TBrowserPane* pane, page::Page* page,
                      const TFocusMoveInfo& from, int32_t direction, const TRect* area,
                      Visit visit) {
  TRect fromRects[2];
  const int32_t fromCount = CandidateRects(handler, from, fromRects);
  const std::vector<page::Target>& targets = page->Targets();
  const bool backwards = direction == TFOCUS_DIRECTION_LEFT || direction == TFOCUS_DIRECTION_UP;
  for (size_t n = 0; n < targets.size(); ++n) {
    const page::Target& target = targets[backwards ? targets.size() - 1 - n : n];
    if (&target == from.target || !Focusable(target)) continue;
    TFocusMoveInfo info;
    FillInfo(pane, &target, &info);
    if (TRect_IsEmpty(&info.rect) || (area != nullptr && !TRect_Intersects(&info.rect, area)) ||
        !MayLieThatWay(direction, from.rect, info.rect)) {
      continue;
    }
    TRect rects[2];
    const int32_t count = CandidateRects(handler, info, rects);
    const Placement placed = Place(handler, direction, fromRects, fromCount, rects, count);
    if (placed.rating > 0) visit(target, placed);
  }
}

// The target a move in `direction` reaches. Left and right: the best by Better. Up and down go
// row by row: of the candidates wholly past the target's edge, the nearest row wins, whatever
// lies straight or aside in rows further on (a diagonal neighbour on the next row before a
// straight one two rows away), and within it the best by Better; the row is that of the
// candidate whose near edge is nearest, with every candidate that starts before it ends. Only
// when nothing lies wholly past the edge does a candidate beside the target (overlapping it
// across the move, reaching further) count.
Best Search(TFocusHandler* handler, TBrowserPane* pane, page::Page* page,
            const TFocusMoveInfo& from, int32_t direction, const TRect* area) {
  Best best;
  if (!IsVertical(direction)) {
    ForEachCandidate(handler, pane, page, from, direction, area,
                     [&](const page::Target& t, const Placement& p) { best.Offer(&t, p); });
    return best;
  }
  bool anyBeyond = false;
  int64_t rowNear = 0, rowFar = 0;
  ForEachCandidate(handler, pane, page, from, direction, area,
                   [&](const page::Target& t, const Placement& p) {
                     if (!p.beyond) {
                       best.Offer(&t, p);
                       return;
                     }
                     if (!anyBeyond || p.nearEdge < rowNear ||
                         (p.nearEdge == rowNear && p.farEdge < rowFar)) {
                       rowNear = p.nearEdge;
                       rowFar = p.farEdge;
                     }
                     anyBeyond = true;
                   });
  if (!anyBeyond) return best;
  Best row;
  ForEachCandidate(handler, pane, page, from, direction, area,
                   [&](const page::Target& t, const Placement& p) {
                     if (p.beyond && p.nearEdge < rowFar) row.Offer(&t, p);
                   });
  return row;
}

// The target's rectangle as the chains' visibility tests see it; false when it shows nothing.
bool ShownRect(TPageDepot* depot, const TEventTarget* target, TRect* rect) {
  return Focusable(*target) && TPageDepot_IsFocusTargetVisible(depot, target) != 0 &&
         TPageDepot_FocusTargetRectX(depot, target, rect) != 0;
}

bool Whole(const TRect& r, const TRect& area) {
  const TRect in = TRect_Intersect(&r, &area);
  return in.x == r.x && in.y == r.y && in.width == r.width && in.height == r.height;
}

bool ValidDirection(int32_t direction) {
  return direction >= TFOCUS_DIRECTION_UP && direction <= TFOCUS_DIRECTION_RIGHT;
}

// Whether the handler may move that way: the vertical ones move up and down only.
bool HandlerMoves(const TFocusHandler* handler, int32_t direction) {
  HandlerOwner owner{};
  if (!OwnerOf(handler, &owner)) return false;
  return !owner.vertical || direction == TFOCUS_DIRECTION_UP ||
         direction == TFOCUS_DIRECTION_DOWN;
}

}  // namespace

const page::Target* SmartNeighbor(TFocusHandler* handler, TBrowserPane* pane,
                                  const TFocusMoveInfo& from, int32_t direction,
                                  const TRect& area) {
  page::Page* page = PageOf(pane);
  if (page == nullptr || !ValidDirection(direction) || !HandlerMoves(handler, direction)) {
    return nullptr;
  }
  return Search(handler, pane, page, from, direction, &area).target;
}

const page::Target* EdgeTarget(TBrowserPane* pane, int32_t direction, const TRect& area) {
  page::Page* page = PageOf(pane);
  if (page == nullptr) return nullptr;
  const page::Target* best = nullptr;
  int64_t bestKey[2] = {0, 0};
  for (const page::Target& target : page->Targets()) {
    if (!Focusable(target)) continue;
    const TRect whole = page::WholeRect(target);
    if (TRect_IsEmpty(&whole) || !TRect_Intersects(&whole, &area)) continue;
    // Met first from the edge: the smallest key, then the smallest second key.
    int64_t key[2];
    switch (direction) {
      case TFOCUS_DIRECTION_DOWN: key[0] = whole.y; key[1] = whole.x; break;
      case TFOCUS_DIRECTION_UP: key[0] = -Bottom(whole); key[1] = whole.x; break;
      case TFOCUS_DIRECTION_RIGHT: key[0] = whole.x; key[1] = whole.y; break;
      default: key[0] = -Right(whole); key[1] = whole.y; break;
    }
    if (best == nullptr || key[0] < bestKey[0] || (key[0] == bestKey[0] && key[1] < bestKey[1])) {
      best = &target;
      bestKey[0] = key[0];
      bestKey[1] = key[1];
    }
  }
  return best;
}

const page::Target* FirstShowing(TBrowserPane* pane, const TRect& area) {
  page::Page* page = PageOf(pane);
  if (page == nullptr) return nullptr;
  TPageDepot* depot = pane->depot;
  const TEventTarget* partly = nullptr;
  // Along the document-order chain, no further than the page has targets.
  size_t steps = page->Targets().size();
  for (const TEventTarget* t = TPageDepot_FirstEventTarget(depot, TFOCUS_DIRECTION_RIGHT);
       t != nullptr && steps > 0;
       t = TPageDepot_NeighborEventTarget(depot, t, TFOCUS_DIRECTION_RIGHT), --steps) {
    TRect shown{};
    if (!ShownRect(depot, t, &shown) || !TRect_Intersects(&shown, &area)) continue;
    if (Whole(shown, area)) return page::KnownTarget(page, t);
    if (partly == nullptr) partly = t;
  }
  return partly != nullptr ? page::KnownTarget(page, partly) : nullptr;
}

}  // namespace nfkit::focus

using nfkit::focus::Focusable;
using nfkit::focus::ShownRect;
using nfkit::page::LivePageOf;

extern "C" {

int32_t TSmartStandardFocusHandler_ScanDisplayList(TFocusHandler* handler, TBrowserPane* pane,
                                                   const TFocusMoveInfo* from, int32_t direction,
                                                   TFocusMoveInfo* best) {
  if (best != nullptr) *best = TFocusMoveInfo{};
  nfkit::page::Page* page = nfkit::focus::PageOf(pane);
  // An information kept from before the page changed names a target that is gone.
  if (from == nullptr || page == nullptr || nfkit::focus::WindowOfPane(pane) == nullptr ||
      (from->target != nullptr && nfkit::page::KnownTarget(page, from->target) == nullptr) ||
      (from->pane != nullptr && from->pane != pane) ||
      (direction != TFOCUS_DIRECTION_LEFT && direction != TFOCUS_DIRECTION_RIGHT) ||
      !nfkit::focus::HandlerMoves(handler, direction)) {
    return 0;
  }
  const nfkit::focus::Best found =
      nfkit::focus::Search(handler, pane, page, *from, direction, nullptr);
  if (found.target != nullptr && best != nullptr) nfkit::focus::FillInfo(pane, found.target, best);
  return found.target != nullptr ? found.placed.rating : 0;
}

int32_t SmartFocusHandler_AutoSetFocus(TFocusHandler* handler, TBrowserPane* pane,
                                       const TRect* frame, int32_t direction) {
  nfkit::app::Window* window = nfkit::focus::WindowOfPane(pane);
  if (window == nullptr || !nfkit::focus::ValidDirection(direction) ||
      !nfkit::focus::HandlerMoves(handler, direction)) {
    return 0;
  }
  TRect area = nfkit::focus::VisibleContent(pane);
  if (frame != nullptr && pane == &window->paneRecord && window->compo) {
    // The frame is given on the screen; the pane's visible area starts at its window's origin.
    const TRect onContent{
        nfkit::Clamp32(int64_t{frame->x} - window->compo->frame.x + pane->scrollX),
        nfkit::Clamp32(int64_t{frame->y} - window->compo->frame.y + pane->scrollY), frame->width,
        frame->height};
    area = TRect_Intersect(&area, &onContent);
  }
  const nfkit::page::Target* target = nfkit::focus::EdgeTarget(pane, direction, area);
  if (target == nullptr) return 0;
  nfkit::focus::SetFocus(window, pane, target);
  return 1;
}

const TEventTarget* TPageDepot_FindNeighborEventTargetX(TPageDepot* depot,
                                                        const TEventTarget* start,
                                                        int32_t direction, int32_t x, int32_t y,
                                                        const TRect* area, int32_t* viewable,
                                                        TRect* rect) {
  if (viewable != nullptr) *viewable = 0;
  if (rect != nullptr) *rect = TRect{0, 0, 0, 0};
  nfkit::page::Page* page = LivePageOf(depot);
  if (page == nullptr || !nfkit::focus::ValidDirection(direction)) return nullptr;
  const TEventTarget* target = nullptr;
  TRect shown{};
  if (start != nullptr) {
    if (nfkit::page::KnownTarget(page, start) == nullptr) return nullptr;
    target = TPageDepot_NeighborEventTarget(depot, start, direction);
  } else {
    // The first target of the chain that shows in the area.
    for (target = TPageDepot_FirstEventTarget(depot, direction); target != nullptr;
         target = TPageDepot_NeighborEventTarget(depot, target, direction)) {
      if (ShownRect(depot, target, &shown) && (area == nullptr || TRect_Intersects(&shown, area))) {
        break;
      }
    }
  }
  TPageLayout* layout = TPageDepot_PageLayout(depot);
  const TRect page_bounds{0, 0, TPageLayout_Width(layout), TPageLayout_Height(layout)};
  TRect content{0, 0, 0, 0};
  TBrowserPane_ContentRect(TPageDepot_Pane(depot), &content);
  for (; target != nullptr; target = TPageDepot_NeighborEventTarget(depot, target, direction)) {
    if (!ShownRect(depot, target, &shown)) continue;
    const TRect& within = (target->flags & TTARGET_FLAG_FIXED) != 0 ? content : page_bounds;
    if (TRect_Intersects(&shown, &within)) break;
  }
  if (target == nullptr) return nullptr;
  if (rect != nullptr) *rect = shown;
  if (viewable != nullptr) *viewable = TPageEditor_RectIsViewable(layout, &shown, x, y);
  return target;
}

int32_t TPageDepot_TabIndexNavigation(TPageDepot* depot) {
  nfkit::app::Window* window = nfkit::focus::WindowOfPane(TPageDepot_Pane(depot));
  TBrowserLibImpl* impl = window != nullptr ? nfkit::app::LibImpl(window->lib) : nullptr;
  return impl != nullptr && impl->tabIndexNavigation ? 1 : 0;
}

const TEventTarget* TPageDepot_FindLowestTabIndex(TPageDepot* depot) {
  nfkit::page::Page* page = LivePageOf(depot);
  if (page == nullptr) return nullptr;
  const TEventTarget* lowest = nullptr;
  for (const nfkit::page::Target& target : page->Targets()) {
    if (Focusable(target) && target.tabIndex >= 1 &&
        (lowest == nullptr || target.tabIndex < lowest->tabIndex)) {
      lowest = &target;
    }
  }
  return lowest;
}

void TPageDepot_AutoSetFocus(TPageDepot* depot) {
  TBrowserPane* pane = TPageDepot_Pane(depot);
  nfkit::app::Window* window = nfkit::focus::WindowOfPane(pane);
  if (window == nullptr) return;
  nfkit::page::Page* page = LivePageOf(depot);
  TPageLayout* layout = TPageDepot_PageLayout(depot);
  const TEventTarget* target = nullptr;
  if (TPageDepot_TabIndexNavigation(depot)) {
    const TElement current =
        pane->focusTarget != 0 ? pane->focusTarget : pane->previousFocusTarget;
    const TEventTarget* from = TPageDepot_FindEventTarget(depot, current);
    const TEventTarget* candidate = nullptr;
    if (from == nullptr) {
      candidate = TPageDepot_FindLowestTabIndex(depot);
    } else if (from->tabIndex >= 1) {
      candidate = TPageDepot_NeighborEventTarget(depot, from, TFOCUS_DIRECTION_RIGHT);
      if (candidate != nullptr && candidate->tabIndex < 1) candidate = nullptr;
    }
    TRect shown;
    if (candidate != nullptr && ShownRect(depot, candidate, &shown) &&
        TPageEditor_RectIsViewable(layout, &shown, 0, 0)) {
      target = candidate;
    }
  }
  bool scroll = true;
  if (target == nullptr) {
    // The first target in document order that shows (whole, if one does) in the pane, given
    // where it stands: the view stays where the page key or the scroll put it.
    target = nfkit::focus::FirstShowing(pane, nfkit::focus::VisibleContent(pane));
    scroll = false;
  }
  // A focus already where it would go is left alone: nothing to repaint or report.
  if (target == nullptr || target->element == pane->focusTarget) return;
  if (TBrowserPane_IsActive(pane)) {
    nfkit::focus::SetFocus(window, pane, nfkit::page::KnownTarget(page, target), scroll);
    return;
  }
  nfkit::focus::RecordFocus(pane, target->element);
}

}  // extern "C"
