// Active items: what the user can act on within one region of the screen (links, form controls,
// radio groups, select elements with their options), and the record that also describes the
// focused element.
//
// The list of the last collection is stamped with the page it came from; an activation while
// another page is shown does nothing, and the list is dropped when a page starts loading.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_base.h"
#include "platform/netfront/include/app/nf_browser.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NF_ActiveItem {
  TPageDepot* owner;   // the page the item belongs to
  int32_t element;     // its identity for Java
  int32_t spare;       // always 0
  int32_t type;        // 0 link ... 9 radio group (NF3_ACTIVEITEM)
  TString* text;       // owned, or null
  TString* value;      // owned, or null
  TFixedString* url;   // one use held, or null
  int32_t x, y, width, height;  // screen coordinates
  int32_t region;
  int32_t regionX, regionY, regionWidth, regionHeight;
  TSpecList children;  // of NF_ActiveItem: a group's radio buttons or a select's options
} NF_ActiveItem;

// The items of the last collection, and whether the list exists.
extern TSpecList gActiveItems;
extern int32_t gActiveItemsInitialized;

// Item types.
enum {
  NF_ITEM_LINK = 0,
  NF_ITEM_TEXT = 1,
  NF_ITEM_PASSWORD = 2,
  NF_ITEM_TEXT_AREA = 3,
  NF_ITEM_RADIO = 4,
  NF_ITEM_CHECK_BOX = 5,
  NF_ITEM_BUTTON = 6,
  NF_ITEM_OPTION = 7,
  NF_ITEM_SELECT = 8,
  NF_ITEM_RADIO_GROUP = 9,
};

// Rebuilds gActiveItems with the items of region `index` of gRegions; empty without a page, the
// regions, or that region.
TSpecList* NF_GetActiveItems(int32_t index);
// Activates the item of the current list whose handle is `element` (a radio button of a group by
// its own handle): follows a link, sets a text box's text (the first of `texts`), presses a
// button, toggles a check box, chooses a radio button, or selects the options among `selected`.
// Nothing for a handle not in the list, or when the list's page is no longer shown.
void NF_ActivateItem(int32_t element, const int32_t* selected, int32_t selectedCount,
                     TString* const* texts, int32_t textCount);
// Drops the list (a page starts loading).
void NF_DropActiveItems(void);

// Frees one separately allocated item: its texts, its URL use, its children, then the record.
void NF_ActiveItem_Delete(NF_ActiveItem* item);
// Frees every item of the list as above and finalises the list.
void NF_FreeActiveItems(TSpecList* list);

#ifdef __cplusplus
}  // extern "C"

namespace nfbridge {
// The list exists and the page it was collected from is the one shown.
bool ActiveItemsStillShown();
// The `href` of a link or area resolved against its page's base in the page's character set (one
// use for the caller), or null when it has none or it cannot be resolved.
TFixedString* LinkURL(TBrowserPane* pane, TElement node);
// The `alt` of the first image inside the link, else the link's own (a new string), or null.
TString* LinkAltText(TBrowserPane* pane, TElement node);
}  // namespace nfbridge
#endif
