// The record that describes the focused element: its kind, text, value, address and rectangle,
// as the active items describe theirs, with what sets the focus apart (disabled and read-only
// controls are described too, a radio button stands alone, a link broken over lines is outlined
// on its first line).
#include <stdlib.h>

#include <optional>
#include <string>

#include "browser/bridge/active_items.h"
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/focus_common.h"
#include "browser/bridge/item_text.h"
#include "browser/bridge/link_style.h"
#include "platform/netfront/include/app/nf_page.h"
#include "platform/netfront/include/app/nf_widgets.h"
#include "platform/netfront/include/port/nf_config.h"

namespace {

TString* NewText(const std::optional<std::string>& text) {
  return text ? String_NewCSLength(text->data(), static_cast<int32_t>(text->size())) : nullptr;
}

// Describes the focused form control. True when the record is complete (the control is a radio
// button, a list box or a drop-down), false when a link's details may still follow.
bool DescribeControl(TBrowserPane* pane, TElement element, NF_ActiveItem* item) {
  TFormNode node = 0;
  TWnd* control = TPageEditor_ElementAWSControl(pane->editor, element, &node);
  if (control == nullptr) return false;
  const TWaveClass* kind = TWnd_Class(control);
  if (kind == TWave_TextBoxCompo_ClassHandle()) {
    item->type = TTextBoxCompo_Type(control) == TTEXTBOXCOMPO_MULTI_LINE ? NF_ITEM_TEXT_AREA
                 : TTextBoxCompo_IsPassword(control)                       ? NF_ITEM_PASSWORD
                                                                           : NF_ITEM_TEXT;
    if (const TString* text = TTextBoxCompo_TString(control)) item->value = String_Copy(text);
    return false;
  }
  if (kind == TWave_ButtonCompo_ClassHandle()) {
    switch (TButtonCompo_Kind(control)) {
      case TBUTTONCOMPO_RADIO:
        item->type = NF_ITEM_RADIO_GROUP;
        return true;
      case TBUTTONCOMPO_PUSH:
        item->type = NF_ITEM_BUTTON;
        if (const char* title = TButtonCompo_Title(control)) item->text = String_NewCS(title);
        return false;
      case TBUTTONCOMPO_CHECK: {
        item->type = NF_ITEM_CHECK_BOX;
        TFormNodeInfo info;
        if (TPageDepot_FormNodeInfo(pane->depot, node, &info)) {
          item->text = NewText(nfbridge::ElementTextWithSiblings(
              TPageDepot_PageOutline(pane->depot), info.element));
          if (info.flags & TFORMNODE_FLAG_CHECKED) item->value = String_NewCS("1");
        }
        return false;
      }
      default:
        return false;
    }
  }
  if (kind == TWave_ListCompo_ClassHandle()) {
    item->type = NF_ITEM_SELECT;
    return true;
  }
  if (kind == TWave_ChoiceCompo_ClassHandle()) {
    item->type = NF_ITEM_SELECT;
    const int32_t chosen = TChoiceCompo_CurrentSelectedItemIndex(control);
    const char* text = chosen >= 0 ? TChoiceCompo_ItemText(control, chosen) : nullptr;
    if (text != nullptr) item->text = String_NewCS(text);
    return true;
  }
  return false;
}

// A link's address and text. A text link is outlined on its first line only (unless
// `textlinks_usefullfocus` asks for the whole): from its first box's left edge to the right edge,
// down to the first line's bottom and the highlight under it.
void DescribeLink(const TFocusMoveInfo& info, const TEventTarget& target, NF_ActiveItem* item,
                  TRect* rect) {
  TBrowserPane* pane = info.pane;
  item->url = nfbridge::LinkURL(pane, target.node);
  std::optional<std::string> text =
      nfbridge::CollectElementText(TPageDepot_PageOutline(pane->depot), target.node, false);
  if (!text) {
    item->text = nfbridge::LinkAltText(pane, target.node);
    return;
  }
  item->text = NewText(text);
  if (NF_IniInt("textlinks_usefullfocus", 0) != 0 || target.exLeft == rect->x) return;
  const int64_t right = int64_t{rect->x} + rect->width;
  const int64_t bottom = int64_t{target.exBottom} + NF_GetHighlightLinkSize(&info);
  const int64_t width = right - target.exLeft;
  const int64_t height = bottom - rect->y;
  if (width < INT32_MIN || width > INT32_MAX || height < INT32_MIN || height > INT32_MAX) return;
  *rect = TRect{target.exLeft, rect->y, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// Content coordinates of the pane to screen coordinates: less its scroll position, plus where its
// window stands on the screen.
TRect ToScreen(const TBrowserPane* pane, const TRect& rect) {
  TRect frame{};
  TWnd_FrameRectX(gNFBridge.windowCompo, &frame);
  return nfbridge::HeldRect(int64_t{rect.x} - pane->scrollX + frame.x,
                            int64_t{rect.y} - pane->scrollY + frame.y, rect.width, rect.height);
}

}  // namespace

NF_ActiveItem* NF_GetCurrentFocus(TBrowserWindow, int32_t screen) {
  auto* item = static_cast<NF_ActiveItem*>(calloc(1, sizeof(NF_ActiveItem)));
  if (item == nullptr) return nullptr;
  TSpecList_Initialize(&item->children, sizeof(NF_ActiveItem));
  TFocusMoveInfo info{};
  if (!NF_HasBrowserWindow() ||
      !TBrowser_FocusMoveInfo(TBrowserLib_Browser(gNFBridge.lib), gNFBridge.window, &info, 0, 0) ||
      info.target == nullptr || info.pane == nullptr ||
      (info.target->flags & TTARGET_FOCUSABLE_MASK) == 0) {
    NF_ActiveItem_Delete(item);
    return nullptr;
  }
  // A copy: the record is the page's, good only within this call.
  const TEventTarget target = *info.target;
  item->element = target.element;
  item->type = NF_ITEM_LINK;
  TRect rect = info.rect;
  if (target.kind == TEVENTTARGET_KIND_ELEMENT &&
      !DescribeControl(info.pane, target.element, item) && item->type == NF_ITEM_LINK &&
      target.node != 0) {
    DescribeLink(info, target, item, &rect);
  }
  if (screen) rect = ToScreen(info.pane, rect);
  item->x = rect.x;
  item->y = rect.y;
  item->width = rect.width;
  item->height = rect.height;
  return item;
}

int32_t NF_GetHighlightLinkSize(const TFocusMoveInfo* info) {
  if (info != nullptr && info->target != nullptr && info->pane != nullptr &&
      info->target->kind == TEVENTTARGET_KIND_ELEMENT &&
      (info->target->flags & TTARGET_FOCUSABLE_MASK) != 0) {
    // Form controls are outlined whole: nothing below them is highlight.
    TWnd* control = TPageEditor_ElementAWSControl(info->pane->editor, info->target->element,
                                                  nullptr);
    const TWaveClass* controlClass = TWnd_Class(control);
    if (controlClass != nullptr &&
        (controlClass == TWave_TextBoxCompo_ClassHandle() ||
         controlClass == TWave_ButtonCompo_ClassHandle() ||
         controlClass == TWave_ListCompo_ClassHandle() ||
         controlClass == TWave_ChoiceCompo_ClassHandle())) {
      return 0;
    }
  }
  return NF_GetUnderlineLinkThickness();
}
