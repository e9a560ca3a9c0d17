/*
 * Builds the list of what the user can act on in one screen region, and frees it.
 * NF_GetActiveItems releases the previous list, stamps the new one with the root element of the
 * shown page, and walks the active pane's event targets through CollectPane. For each shown
 * element target, CollectTarget walks into a frame, appends a link or form-control record, or
 * hands off to AddRadioGroup or AddSelect, which give the record children. Each record owns its
 * texts, one use of its URL and its children; ReleaseItemContents and NF_FreeActiveItems give
 * these back. ActiveItemsStillShown compares the stamp with the page now shown.
 */
#include "browser/bridge/active_items.h"

#include <stdlib.h>
#include <string.h>

#include <optional>
#include <string>
#include <vector>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/item_text.h"
#include "browser/bridge/page_targets.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/regions.h"

extern "C" {
TSpecList gActiveItems;
// Set to 1 once gActiveItems has been initialised, so that it may be freed; NF_DropActiveItems
// sets it back to 0.
int32_t gActiveItemsInitialized = 0;
}

namespace {

using nfbridge::LabelBinding;
using nfbridge::PaneView;

// The page the list was collected from: the id of its root element, never given out again.
TElement gActiveItemsPage = 0;

// Releases what the item owns, not the record itself.
void ReleaseItemContents(NF_ActiveItem* item) {
  String_Delete(item->text);
  String_Delete(item->value);
  // Gives back the one use of the URL the record holds, as taken by LinkURL.
  TFixedString_Use(item->url, -1);
  // The record no longer points at anything it gave back.
  item->text = item->value = nullptr;
  item->url = nullptr;
  // Each child's contents are released in turn by NF_FreeActiveItems, so nested records are freed
  // too.
  NF_FreeActiveItems(&item->children);
}

TString* NewText(const std::optional<std::string>& text) {
  // An absent text becomes null; the length is passed rather than relying on a terminator.
  return text ? String_NewCSLength(text->data(), static_cast<int32_t>(text->size())) : nullptr;
}

// Every list here is initialised with sizeof(NF_ActiveItem) as its spec size, so a node's spec is
// read as an item record.
NF_ActiveItem* ItemOf(TListNode* node) { return static_cast<NF_ActiveItem*>(TBag_Spec(node)); }

// Appends the record; on failure releases what it owns.
void Append(TSpecList* list, NF_ActiveItem* item) {
  // A null position inserts at the end. On success the list holds the item's texts and children,
  // so the caller must not release them; on failure they are released here.
  if (TSpecList_InsertBefore(list, item, nullptr) != NF_OK) ReleaseItemContents(item);
}

// A new child record of a radio group or a select.
NF_ActiveItem Child(const NF_ActiveItem& parent, int32_t type, TFormNode node) {
  // A child takes its parent's owner and region but keeps zero screen coordinates; the caller
  // fills its text and value.
  NF_ActiveItem child{};
  child.owner = parent.owner;
  child.element = node;
  child.type = type;
  child.region = parent.region;
  child.regionX = parent.regionX;
  child.regionY = parent.regionY;
  child.regionWidth = parent.regionWidth;
  child.regionHeight = parent.regionHeight;
  TSpecList_Initialize(&child.children, sizeof(NF_ActiveItem));
  return child;
}

// What one pane's walk needs.
struct Walk {
  TSpecList* list;
  TBrowserPane* root;
  PaneView view;
  // Filled by CollectPane at the start of each pane, since each frame has its own labels.
  std::vector<LabelBinding> labels;
};

// The check or radio button's text: its label, else the text beside it.
std::optional<std::string> ButtonText(const Walk& walk, const TFormNodeInfo& node) {
  if (std::optional<std::string> label = nfbridge::LabelText(walk.view.pane->depot, node.element,
                                                             walk.labels)) {
    // The label bound to the button wins; only without one is the text beside it used.
    return label;
  }
  return nfbridge::ElementTextWithSiblings(TPageDepot_PageOutline(walk.view.pane->depot),
                                           node.element);
}

// True when an earlier group of the list already holds the radio button.
bool RadioListed(TSpecList* list, TFormNode radio) {
  // Each radio button of a group is its own event target, so this check keeps the group from being
  // added once per button.
  for (TListNode* node = TSpecList_Head(list); node != nullptr; node = TSpecList_Next(list, node)) {
    NF_ActiveItem* item = ItemOf(node);
    if (item->type != NF_ITEM_RADIO_GROUP) continue;
    for (TListNode* c = TSpecList_Head(&item->children); c != nullptr;
         c = TSpecList_Next(&item->children, c)) {
      if (ItemOf(c)->element == radio) return true;
    }
  }
  return false;
}

// A radio group in place of its first listed radio button: every input of the button's form with
// its name (any case) that is a radio button of a group, in order.
void AddRadioGroup(Walk& walk, NF_ActiveItem* item, TFormNode radio) {
  TPageDepot* depot = walk.view.pane->depot;
  TFormNodeInfo info;
  TFormNodeInfo form;
  // If the button is already listed, or its info or its form's info cannot be read, the record
  // never reaches the list and is released here.
  if (RadioListed(walk.list, radio) || !TPageDepot_FormNodeInfo(depot, radio, &info) ||
      !TPageDepot_FormNodeInfo(depot, info.parent, &form)) {
    ReleaseItemContents(item);
    return;
  }
  const std::string name = info.name != nullptr ? info.name : "";
  item->type = NF_ITEM_RADIO_GROUP;
  // The group has no element or rectangle of its own; handles and positions belong to its radio
  // children.
  item->element = 0;
  item->x = item->y = item->width = item->height = 0;
  TFormNodeInfo c;
  // The loop stops at the first child whose info cannot be read, because nextSibling would then be
  // unset.
  for (TFormNode n = form.firstChild; n != 0 && TPageDepot_FormNodeInfo(depot, n, &c) != 0;
       n = c.nextSibling) {
    if (c.kind != TFORMNODE_INPUT || !nfbridge::SameControlName(c.name, name.c_str()) ||
        (c.flags & (TFORMNODE_FLAG_DISABLED | TFORMNODE_FLAG_NOT_RADIO)) != 0) {
      continue;
    }
    NF_ActiveItem child = Child(*item, NF_ITEM_RADIO, n);
    child.text = NewText(ButtonText(walk, c));
    // Only the checked button gets the value "1"; the others keep a null value.
    if (c.flags & TFORMNODE_FLAG_CHECKED) child.value = String_NewCS("1");
    Append(&item->children, &child);
  }
  // A group with no enabled radio buttons of that name is dropped.
  if (TSpecList_Count(&item->children) == 0) {
    ReleaseItemContents(item);
    return;
  }
  Append(walk.list, item);
}

// Appends one option child per enabled option of the select (those of option groups too).
void AddOptions(Walk& walk, NF_ActiveItem* item, TFormNode parent, int depth) {
  TPageDepot* depot = walk.view.pane->depot;
  TFormNodeInfo info;
  if (!TPageDepot_FormNodeInfo(depot, parent, &info)) return;
  TFormNodeInfo c;
  for (TFormNode n = info.firstChild; n != 0 && TPageDepot_FormNodeInfo(depot, n, &c) != 0;
       n = c.nextSibling) {
    // Only one level of option group is followed; an option group inside another (depth 1) is
    // skipped like any other non-option.
    if (c.kind == TFORMNODE_OPTGROUP && depth == 0) {
      AddOptions(walk, item, n, 1);
      continue;
    }
    if (c.kind != TFORMNODE_OPTION || (c.flags & TFORMNODE_FLAG_OPTION_DISABLED) != 0) continue;
    NF_ActiveItem child = Child(*item, NF_ITEM_OPTION, n);
    std::optional<std::string> text = nfbridge::LabelText(depot, c.element, walk.labels);
    if (!text) {
      // Without a label, the option's own trimmed text is used.
      TString* own = TPageOutline_CatTextChildren(TPageDepot_PageOutline(depot), c.element,
                                                  TOUTLINE_TEXT_TRIM);
      child.text = own;
    } else {
      child.text = NewText(text);
    }
    if (c.flags & TFORMNODE_FLAG_SELECTED) child.value = String_NewCS("1");
    Append(&item->children, &child);
  }
}

void AddSelect(Walk& walk, NF_ActiveItem* item, TFormNode select) {
  TFormNodeInfo info;
  if (!TPageDepot_FormNodeInfo(walk.view.pane->depot, select, &info)) {
    ReleaseItemContents(item);
    return;
  }
  item->type = NF_ITEM_SELECT;
  // The value tells the receiver, as text, whether several options may be selected.
  item->value = String_NewCS((info.flags & TFORMNODE_FLAG_MULTIPLE) ? "multiple" : "single");
  AddOptions(walk, item, select, 0);
  // A select with no enabled options is dropped.
  if (TSpecList_Count(&item->children) == 0) {
    ReleaseItemContents(item);
    return;
  }
  Append(walk.list, item);
}

// The address and text of a link or area.
void LinkDetails(const Walk& walk, NF_ActiveItem* item, TElement node) {
  TBrowserPane* pane = walk.view.pane;
  item->url = nfbridge::LinkURL(pane, node);
  // The element's own text is preferred; without it, the alt of an image inside the link, else the
  // link's own alt.
  if (std::optional<std::string> text =
          nfbridge::CollectElementText(TPageDepot_PageOutline(pane->depot), node, false)) {
    item->text = NewText(text);
    return;
  }
  item->text = nfbridge::LinkAltText(pane, node);
}

// CollectPane and CollectTarget call each other to walk into frames.
void CollectPane(Walk& walk, int32_t index, const TRect& region, int depth);

// One target of the pane: skipped, a frame walked, or an item appended.
void CollectTarget(Walk& walk, const TEventTarget& target, int32_t index, const TRect& region,
                   int depth) {
  // Only element targets carrying one of the walked flags are considered.
  if (target.kind != TEVENTTARGET_KIND_ELEMENT || (target.flags & nfbridge::kWalkedTargetFlags) == 0) {
    return;
  }
  TRect own;
  TRect moved;
  // A target whose rectangle cannot be worked out, or that is not shown in the view, is skipped.
  if (!nfbridge::TargetRect(walk.view, target.element, target.rect, &own, &moved) ||
      !nfbridge::IsShown(walk.view, target.element, own, moved)) {
    return;
  }
  if (target.flags & TTARGET_FLAG_FRAME) {
    // A frame gets a fresh Walk that shares the list and root pane; its items keep the outer
    // region's index and rectangle.
    Walk frame{walk.list, walk.root, {}, {}};
    if (depth < nfbridge::kMaxFrameDepth &&
        nfbridge::FrameView(walk.view, target.element, moved, &frame.view)) {
      CollectPane(frame, index, region, depth + 1);
    }
    return;
  }
  TBrowserPane* pane = walk.view.pane;
  // Coordinates are made relative to the root pane, so items from frames share one screen space.
  const TRect screen = nfbridge::ToScreen(walk.root, moved);
  NF_ActiveItem item{};
  item.owner = pane->depot;
  item.element = target.element;
  item.type = NF_ITEM_LINK;
  item.x = screen.x;
  item.y = screen.y;
  item.width = screen.width;
  item.height = screen.height;
  item.region = index;
  item.regionX = region.x;
  item.regionY = region.y;
  item.regionWidth = region.width;
  item.regionHeight = region.height;
  TSpecList_Initialize(&item.children, sizeof(NF_ActiveItem));

  TFormNode node = 0;
  // For a form control, this also sets node to its form node, which the radio, check box and
  // select branches need.
  if (TWnd* control = TPageEditor_ElementAWSControl(pane->editor, target.element, &node)) {
    const TWaveClass* kind = TWnd_Class(control);
    if (kind == TWave_TextBoxCompo_ClassHandle()) {
      // A disabled or read-only text box is left out; nothing owned has been allocated yet.
      if (!TWnd_IsEnabled(control) || TTextBoxCompo_IsReadOnly(control)) return;
      item.type = TTextBoxCompo_Type(control) == TTEXTBOXCOMPO_MULTI_LINE ? NF_ITEM_TEXT_AREA
                  : TTextBoxCompo_IsPassword(control)                       ? NF_ITEM_PASSWORD
                                                                            : NF_ITEM_TEXT;
      if (const TString* text = TTextBoxCompo_TString(control)) item.value = String_Copy(text);
    } else if (kind == TWave_ButtonCompo_ClassHandle()) {
      const int32_t button = TButtonCompo_Kind(control);
      // Radio buttons are handled before the enabled test, because AddRadioGroup filters disabled
      // buttons one by one.
      if (button == TBUTTONCOMPO_RADIO) {
        AddRadioGroup(walk, &item, node);
        return;
      }
      if (!TWnd_IsEnabled(control)) return;
      if (button == TBUTTONCOMPO_PUSH) {
        item.type = NF_ITEM_BUTTON;
        if (const char* title = TButtonCompo_Title(control)) item.text = String_NewCS(title);
      } else {
        TFormNodeInfo info;
        if (!TPageDepot_FormNodeInfo(pane->depot, node, &info)) return;
        item.type = NF_ITEM_CHECK_BOX;
        item.text = NewText(ButtonText(walk, info));
        if (info.flags & TFORMNODE_FLAG_CHECKED) item.value = String_NewCS("1");
      }
    } else if (kind == TWave_ListCompo_ClassHandle() || kind == TWave_ChoiceCompo_ClassHandle()) {
      // A choice shows its chosen entry's text as the item text; a list gets none.
      if (kind == TWave_ChoiceCompo_ClassHandle()) {
        const int32_t chosen = TChoiceCompo_CurrentSelectedItemIndex(control);
        const char* text = chosen >= 0 ? TChoiceCompo_ItemText(control, chosen) : nullptr;
        if (text != nullptr) item.text = String_NewCS(text);
      }
      AddSelect(walk, &item, node);
      return;
    }
  }
  // Only plain links, with no control behind them, get a URL and text.
  if (item.type == NF_ITEM_LINK && target.node != 0) LinkDetails(walk, &item, target.node);
  Append(walk.list, &item);
}

void CollectPane(Walk& walk, int32_t index, const TRect& region, int depth) {
  TPageDepot* depot = walk.view.pane->depot;
  walk.labels = nfbridge::PageLabelBindings(depot);
  const int32_t count = TPageDepot_EventTargetCount(depot);
  for (int32_t i = 0; i < count; ++i) {
    // A copy: the record is the page's, good only until the page changes.
    const TEventTarget* target = TPageDepot_EventTargetAt(depot, i);
    if (target != nullptr) CollectTarget(walk, TEventTarget(*target), index, region, depth);
  }
}

// The root element of the page the pane shows: what the list is stamped with.
TElement PageStamp(const TBrowserPane* pane) {
  // 0 means no page: ActiveItemsStillShown then fails.
  if (pane == nullptr) return 0;
  for (int32_t i = 0; i < pane->displayItemCount; ++i) {
    if (pane->displayItems[i].isRoot) return pane->displayItems[i].element;
  }
  return 0;
}

}  // namespace

TSpecList* NF_GetActiveItems(int32_t index) {
  // Frees the previous collection before the list is set up again.
  if (gActiveItemsInitialized) NF_FreeActiveItems(&gActiveItems);
  TSpecList_Initialize(&gActiveItems, sizeof(NF_ActiveItem));
  gActiveItemsInitialized = 1;
  TBrowserPane* pane = nfbridge::ActivePane();
  // Stamped before the early returns, so an empty list is also tied to the page.
  gActiveItemsPage = PageStamp(pane);
  if (pane == nullptr || pane->depot == nullptr || !gRegionsInitialized || index < 0) {
    return &gActiveItems;
  }
  // Regions are looked up by position in gRegions; an index past the end returns the empty list.
  TListNode* node = TSpecList_At(&gRegions, index);
  if (node == nullptr) return &gActiveItems;
  TRect region;
  TBag_GetSpec(node, &region);
  Walk walk{&gActiveItems, pane, nfbridge::RootView(pane, region), {}};
  // Depth 0 is the root pane; frames below it count up towards the depth limit.
  CollectPane(walk, index, region, 0);
  return &gActiveItems;
}

void NF_DropActiveItems(void) {
  // Dropping resets both the flag and the stamp, so the stamp check fails until the next
  // collection.
  if (gActiveItemsInitialized) NF_FreeActiveItems(&gActiveItems);
  gActiveItemsInitialized = 0;
  gActiveItemsPage = 0;
}

void NF_ActiveItem_Delete(NF_ActiveItem* item) {
  if (item == nullptr) return;
  ReleaseItemContents(item);
  free(item);
}

void NF_FreeActiveItems(TSpecList* list) {
  if (list == nullptr || list->specSize == 0) return;  // never initialised
  for (TListNode* node = TSpecList_Head(list); node != nullptr; node = TSpecList_Next(list, node)) {
    ReleaseItemContents(ItemOf(node));
  }
  // Zeroing the list after finalising sets specSize to 0, so freeing it again returns at the check
  // above.
  TSpecList_Finalize(list);
  *list = TSpecList{};
}

namespace nfbridge {

TFixedString* LinkURL(TBrowserPane* pane, TElement node) {
  TString* href = TBrowserPane_ElementAttrValToString(pane, node, "href");
  if (href == nullptr) return nullptr;
  TFixedString* url = nullptr;
  // Without a base address the result is null; the base's use is given back once the address is
  // resolved.
  if (TFixedString* base = TPageDepot_BaseURL(pane->depot)) {
    if (slim_www_make_html_url(String_Lock(href), String_Length(href), base,
                               TPageDepot_Charset(pane->depot), &url) != NF_OK) {
      // A failed resolution returns null rather than a partial result.
      url = nullptr;
    }
    String_Unlock(href);
    TFixedString_Use(base, -1);
  }
  String_Delete(href);
  return url;
}

TString* LinkAltText(TBrowserPane* pane, TElement node) {
  // Finds the first image inside the link or area.
  const TElement image = TPageOutline_FindElementByX(TPageDepot_PageOutline(pane->depot), node,
                                                     "img");
  TString* alt = image != 0 ? TBrowserPane_ElementAttrValToString(pane, image, "alt") : nullptr;
  return alt != nullptr ? alt : TBrowserPane_ElementAttrValToString(pane, node, "alt");
}

bool ActiveItemsStillShown() {
  // An empty stamp never matches, so a list collected without a page counts as not shown.
  return gActiveItemsInitialized && gActiveItemsPage != 0 &&
         PageStamp(nfbridge::ActivePane()) == gActiveItemsPage;
}

}  // namespace nfbridge
