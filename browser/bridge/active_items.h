// Active items: what the user can act on within one region of the screen (links, form controls,
// radio groups, select elements with their options), and the record that also describes the
// focused element. Collecting and activating them come with the region and item natives; this
// holds the record and its release.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_base.h"
#include "platform/netfront/include/nf_browser.h"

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

// Frees one separately allocated item: its texts, its URL use, its children, then the record.
void NF_ActiveItem_Delete(NF_ActiveItem* item);
// Frees every item of the list as above and finalises the list.
void NF_FreeActiveItems(TSpecList* list);

#ifdef __cplusplus
}  // extern "C"
#endif
