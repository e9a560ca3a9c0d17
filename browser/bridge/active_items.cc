#include "browser/bridge/active_items.h"

#include <stdlib.h>

extern "C" {
TSpecList gActiveItems;
int32_t gActiveItemsInitialized = 0;
}

namespace {

// Releases what the item owns, not the record itself.
void ReleaseItemContents(NF_ActiveItem* item) {
  String_Delete(item->text);
  String_Delete(item->value);
  TFixedString_Use(item->url, -1);
  item->text = item->value = nullptr;
  item->url = nullptr;
  NF_FreeActiveItems(&item->children);
}

}  // namespace

void NF_ActiveItem_Delete(NF_ActiveItem* item) {
  if (item == nullptr) return;
  ReleaseItemContents(item);
  free(item);
}

void NF_FreeActiveItems(TSpecList* list) {
  if (list == nullptr || list->specSize == 0) return;  // never initialised
  for (TListNode* node = TSpecList_Head(list); node != nullptr; node = TSpecList_Next(list, node)) {
    ReleaseItemContents(static_cast<NF_ActiveItem*>(TBag_Spec(node)));
  }
  TSpecList_Finalize(list);
  *list = TSpecList{};
}
