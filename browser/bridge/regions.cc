/*
 * Finds which horizontal bands of the viewport show something usable, and computes the page
 * numbers. Each band becomes a PaneView of the root pane. ViewHasActiveItem walks the pane's
 * display items, follows frames into their own panes up to kMaxFrameDepth, and asks ControlUsable
 * about form controls. The bands are kept in the global gRegions list, which each call finalizes
 * and rebuilds, so a pointer from an earlier call sees the new contents.
 */
#include "browser/bridge/regions.h"

#include <algorithm>
#include <string>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/page_targets.h"
#include "browser/bridge/painting.h"
#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"

extern "C" {
// NF_GetRegions finalizes the list before initializing it again; gRegionsInitialized tells whether
// there is anything to finalize.
TSpecList gRegions;
int32_t gRegionsInitialized = 0;
}

namespace {

using nfbridge::PaneView;

// A form control the user can use: an enabled button or check box, a radio button with a group
// to stand in, a list or drop-down with an enabled option, any other control.
bool ControlUsable(TPageDepot* depot, TWnd* control, TFormNode node) {
  const TWaveClass* kind = TWnd_Class(control);
  if (kind == TWave_ButtonCompo_ClassHandle()) {
    // A radio button counts as usable when any input of its form with the same name, itself
    // included, is neither disabled nor flagged as not a radio; a nameless radio matches nothing.
    if (TButtonCompo_Kind(control) != TBUTTONCOMPO_RADIO) return TWnd_IsEnabled(control) != 0;
    TFormNodeInfo radio;
    TFormNodeInfo form;
    if (!TPageDepot_FormNodeInfo(depot, node, &radio) ||
        !TPageDepot_FormNodeInfo(depot, radio.parent, &form)) {
      return false;
    }
    const std::string name = radio.name != nullptr ? radio.name : "";
    for (TFormNode child = form.firstChild; child != 0;) {
      TFormNodeInfo c;
      // A sibling whose information cannot be read ends the search with false.
      if (!TPageDepot_FormNodeInfo(depot, child, &c)) break;
      if (c.kind == TFORMNODE_INPUT && nfbridge::SameControlName(c.name, name.c_str()) &&
          (c.flags & (TFORMNODE_FLAG_DISABLED | TFORMNODE_FLAG_NOT_RADIO)) == 0) {
        return true;
      }
      child = c.nextSibling;
    }
    return false;
  }
  if (kind == TWave_ListCompo_ClassHandle() || kind == TWave_ChoiceCompo_ClassHandle()) {
    return NF_SelectHasEnabledOption(depot, node) != 0;
  }
  return true;
}

bool ViewHasActiveItem(const PaneView& view, int depth) {
  const TBrowserPane* pane = view.pane;
  for (int32_t i = 0; i < pane->displayItemCount; ++i) {
    const TDisplayItem& item = pane->displayItems[i];
    // Only region items that carry a focusable or frame flag are looked at.
    if (item.kind != TDISPLAYITEM_REGION || (item.flags & nfbridge::kWalkedTargetFlags) == 0) continue;
    TRect own;
    TRect moved;
    if (!nfbridge::TargetRect(view, item.element, item.rect, &own, &moved) ||
        !nfbridge::IsShown(view, item.element, own, moved)) {
      continue;
    }
    // A frame counts only through the items inside it; past the depth limit, or without a pane, it
    // adds nothing and the walk goes on.
    if (item.flags & TTARGET_FLAG_FRAME) {
      PaneView frame;
      if (depth < nfbridge::kMaxFrameDepth &&
          nfbridge::FrameView(view, item.element, moved, &frame) &&
          ViewHasActiveItem(frame, depth + 1)) {
        return true;
      }
      continue;
    }
    TFormNode node = 0;
    TWnd* control = TPageEditor_ElementAWSControl(pane->editor, item.element, &node);
    // An element with no form control counts as usable at once.
    if (control == nullptr || ControlUsable(pane->depot, control, node)) return true;
  }
  return false;
}

}  // namespace

int32_t NF_RegionHasActiveItem(TBrowserPane* pane, const TRect* region) {
  if (pane == nullptr || pane->editor == nullptr || region == nullptr) return 0;
  return ViewHasActiveItem(nfbridge::RootView(pane, *region), 0) ? 1 : 0;
}

TSpecList* NF_GetRegions(void) {
  const TRect viewport = *NF_ViewPort();
  const int64_t screen = viewport.height;
  // The tenth is at least 1, so even a very short viewport gets bands that move on.
  const int64_t tenth = std::max<int64_t>(screen / 10, 1);
  const int64_t band = NF_IniInt("regionheight", static_cast<int32_t>(tenth));
  const int64_t first = NF_IniInt("regionoffset", 0);
  const bool keepEmpty = NF_IniInt("regionempty", 0) != 0;

  NF_FinalizeRegions();
  TSpecList_Initialize(&gRegions, sizeof(TRect));
  gRegionsInitialized = 1;

  TBrowserPane* pane = nfbridge::ActivePane();
  if (pane == nullptr || screen <= 0) return &gRegions;
  const int64_t top0 = viewport.y;
  const int64_t end =
      top0 + std::min<int64_t>(screen, int64_t{pane->contentHeight} - pane->scrollY);
  // Heights of 0 or less would never move on: such settings mean the default height.
  for (int64_t top = top0; top < end;) {
    const int64_t left = end - top;
    int64_t h;
    if (top == top0 && first != 0) {
      // The first band is regionoffset plus the viewport's y high; an offset of 30 at y 0 gives
      // 30, capped by what is left.
      h = std::min(left, first + viewport.y);
    } else if (band <= 0) {
      h = std::min(left, tenth);
    } else {
      h = std::min(band, left);
    }
    if (h <= 0) h = std::min(left, tenth);
    const TRect region{viewport.x, static_cast<int32_t>(top), viewport.width,
                       static_cast<int32_t>(h)};
    if (keepEmpty || NF_RegionHasActiveItem(pane, &region)) {
      TSpecList_InsertBefore(&gRegions, &region, nullptr);  // a region not stored is left out
    }
    top += h;
  }
  return &gRegions;
}

void NF_GetPage(int32_t* current, int32_t* count) {
  int64_t page = 0;
  int64_t pages = 0;
  const int64_t screen = NF_ViewPort()->height;
  const TBrowserPane* pane = nfbridge::ActivePane();
  if (pane != nullptr && screen > 0) {
    const int64_t scroll = std::max<int64_t>(pane->scrollY, 0);
    // The page count rounds up: content 2000 high on an 800 screen gives 3 pages.
    pages = (int64_t{pane->contentHeight} + screen - 1) / screen;
    if (pages > 0) {
      // By default a partly scrolled screen counts as the next page (scroll 100 gives page 2);
      // with pagenumtop the page is the one at the top (page 1).
      page = NF_IniInt("pagenumtop", 0) == 0 ? (scroll + screen - 1) / screen + 1
                                              : scroll / screen + 1;
    }
  }
  if (current != nullptr) *current = static_cast<int32_t>(page);
  if (count != nullptr) *count = static_cast<int32_t>(pages);
}

void NF_FinalizeRegions(void) {
  // The flag keeps a second call from finalizing the list twice.
  if (!gRegionsInitialized) return;
  TSpecList_Finalize(&gRegions);
  gRegionsInitialized = 0;
}
