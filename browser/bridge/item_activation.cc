// Activating an active item of the current list.
#include "browser/bridge/active_items.h"
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/page_targets.h"
#include "browser/bridge/painting.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/include/app/nf_widgets.h"

namespace {

// Nodes of gActiveItems and of an item's children both carry their item as the bag's payload.
NF_ActiveItem* ItemOf(TListNode* node) { return static_cast<NF_ActiveItem*>(TBag_Spec(node)); }

// The live pane whose page is `depot`: the root pane or a frame's, found by walking the page
// shown (a depot of a page that is gone is never looked into).
TBrowserPane* LivePaneOf(TBrowserPane* pane, TPageDepot* depot, int depth) {
  // A pane without an editor has no page to act on, so it and any frames below it are skipped.
  if (pane == nullptr || pane->editor == nullptr) return nullptr;
  if (pane->depot == depot) return pane;
  // The descent stops at kMaxFrameDepth nested frames; a depot shown deeper is not found, and the
  // activation is dropped.
  if (depth >= nfbridge::kMaxFrameDepth) return nullptr;
  for (int32_t i = 0; i < pane->displayItemCount; ++i) {
    const TDisplayItem& item = pane->displayItems[i];
    // Only region display items flagged as frames can lead to a child pane.
    if (item.kind != TDISPLAYITEM_REGION || (item.flags & TTARGET_FLAG_FRAME) == 0) continue;
    // The frame view is built against the outer pane at origin zero with an empty rectangle; only
    // the resulting pane is used here.
    nfbridge::PaneView outer{pane, 0, 0, TRect{0, 0, 0, 0}};
    nfbridge::PaneView frame;
    if (nfbridge::FrameView(outer, item.element, item.rect, &frame)) {
      // The first match wins, searching frames depth-first in display order.
      if (TBrowserPane* found = LivePaneOf(frame.pane, depot, depth + 1)) return found;
    }
  }
  return nullptr;
}

// A count of 0 never matches, so SelectOptions then deselects every option.
bool IsAmong(int32_t handle, const int32_t* handles, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    if (handles[i] == handle) return true;
  }
  return false;
}

// Selects each option under `parent` (also disabled ones and those of option groups) that is
// among the handles, and deselects the others.
void SelectOptions(TPageDepot* depot, TFormNode parent, const int32_t* selected, int32_t count,
                   int depth) {
  TFormNodeInfo info;
  // A parent the depot cannot describe leaves its options as they were.
  if (!TPageDepot_FormNodeInfo(depot, parent, &info)) return;
  TFormNodeInfo c;
  // The walk stops at the first sibling whose info cannot be read, so options after it stay
  // unchanged.
  for (TFormNode n = info.firstChild; n != 0 && TPageDepot_FormNodeInfo(depot, n, &c) != 0;
       n = c.nextSibling) {
    if (c.kind == TFORMNODE_OPTION) {
      // Every option is set either on or off, so the select ends up holding exactly the given
      // handles.
      TPageDepot_SetOptionSelected(depot, n, IsAmong(n, selected, count) ? 1 : 0,
                                   TSETOPTION_BY_USER);
    } else if (c.kind == TFORMNODE_OPTGROUP && depth == 0) {
      // Option groups are entered only at the top level; a group nested inside a group is not
      // walked.
      SelectOptions(depot, n, selected, count, 1);
    }
  }
}

// Sets the select's options to the handles; a single select heeds only the first handle.
void ActivateSelectGroup(TPageDepot* depot, TFormNode select, const int32_t* selected,
                         int32_t count) {
  TFormNodeInfo info;
  if (!TPageDepot_FormNodeInfo(depot, select, &info)) return;
  // Example: a single select given handles {7, 9} keeps a count of 1, so option 7 is selected and
  // 9 is deselected like the rest.
  if ((info.flags & TFORMNODE_FLAG_MULTIPLE) == 0 && count > 1) count = 1;
  SelectOptions(depot, select, selected, count, 0);
}

// Gives the box the text, cut to its maximum length.
void NF_SetTextBoxText(TWnd* box, const TString* text) {
  // The limit comes from the box's format restriction, and the cut counts characters in the box's
  // charset.
  const int32_t most = TTextBoxAWSRestriction_MaxLengthX(TTextBoxCompo_FormatRestriction(box));
  TString* cut = wave_aws_chop_string_by_character_length(text, most, TWnd_Charset(box));
  // When the cut cannot be made, the box keeps its old text.
  if (cut == nullptr) return;
  TTextBoxCompo_SetSS(box, cut);
  String_Delete(cut);
}

void ActivateTarget(TBrowserPane* pane, const NF_ActiveItem& item, const int32_t* selected,
                    int32_t selectedCount, TString* const* texts, int32_t textCount) {
  // Only an element target leads to a control; any other kind of target does nothing.
  const TEventTarget* target = TPageDepot_FindEventTarget(pane->depot, item.element);
  if (target == nullptr || target->kind != TEVENTTARGET_KIND_ELEMENT || target->element == 0) {
    return;
  }
  TFormNode node = 0;
  // `node` receives the control's form node, which the select branch below needs.
  TWnd* control = TPageEditor_ElementAWSControl(pane->editor, target->element, &node);
  if (control == nullptr) {
    // An element without a widget is activated by a click event fired at it.
    TPageEditor_FireEventAtElement(pane->editor, target->element, TPAGEEVENT_CLICK);
    return;
  }
  const TWaveClass* kind = TWnd_Class(control);
  if (kind == TWave_TextBoxCompo_ClassHandle()) {
    // Only the first text is used; without one the box is left unchanged.
    if (textCount >= 1 && texts != nullptr && texts[0] != nullptr) {
      NF_SetTextBoxText(control, texts[0]);
      TTextBoxCompo_SetSelectedRange(control, 0, 0, 0);
    }
  } else if (kind == TWave_ButtonCompo_ClassHandle()) {
    const int32_t button = TButtonCompo_Kind(control);
    if (button == TBUTTONCOMPO_PUSH) {
      // A push button goes through the browser's click notification, using the control's user
      // data.
      TBrowser_PageInputNotifyClickWithParam(TBrowserLib_Browser(gNFBridge.lib), pane->depot,
                                             TWnd_UserData(control), 0, 0, 0, 0, 0, 0);
    } else if (button == TBUTTONCOMPO_CHECK) {
      TPageEditor_FireEventAtElement(pane->editor, target->element, TPAGEEVENT_CLICK);
    }  // a radio button is chosen through its group's children
  } else if (kind == TWave_ListCompo_ClassHandle() || kind == TWave_ChoiceCompo_ClassHandle()) {
    // List boxes and drop-downs are both set through the select's form node.
    ActivateSelectGroup(pane->depot, node, selected, selectedCount);
  }
}

}  // namespace

void NF_ActivateItem(int32_t element, const int32_t* selected, int32_t selectedCount,
                     TString* const* texts, int32_t textCount) {
  // A list that is no longer shown is ignored, so handles from an earlier page are not used.
  if (!NF_HasBrowserWindow() || element == 0 || !nfbridge::ActiveItemsStillShown()) return;
  // A null array counts as empty, so no element of it is read.
  if (selected == nullptr) selectedCount = 0;
  if (texts == nullptr) textCount = 0;
  for (TListNode* node = TSpecList_Head(&gActiveItems); node != nullptr;
       node = TSpecList_Next(&gActiveItems, node)) {
    const NF_ActiveItem* item = ItemOf(node);
    const NF_ActiveItem* radio = nullptr;
    // An item that is not the element may still own it as a radio child; the first such child in
    // list order is taken.
    if (item->element != element) {
      for (TListNode* c = TSpecList_Head(&item->children); c != nullptr && radio == nullptr;
           c = TSpecList_Next(&item->children, c)) {
        if (ItemOf(c)->type == NF_ITEM_RADIO && ItemOf(c)->element == element) radio = ItemOf(c);
      }
      if (radio == nullptr) continue;
    }
    // The item's owner is the depot it was collected from; the pane showing that depot is searched
    // from the active pane.
    TBrowserPane* pane = LivePaneOf(nfbridge::ActivePane(), item->owner, 0);
    // When that page is no longer live, nothing is done and the search ends.
    if (pane == nullptr) return;
    if (radio != nullptr) {
      TFormNodeInfo info;
      // The radio's handle is a form node; its info gives the page element that receives the
      // click.
      if (TPageDepot_FormNodeInfo(pane->depot, radio->element, &info) && info.element != 0) {
        TPageEditor_FireEventAtElement(pane->editor, info.element, TPAGEEVENT_CLICK);
      }
    } else {
      ActivateTarget(pane, *item, selected, selectedCount, texts, textCount);
    }
    // Only the first matching item is acted on.
    return;
  }
}
