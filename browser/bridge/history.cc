// The window's history as Java reads and walks it. A move in the history remembers the scroll
// position the target page had when it was left; the end of its load scrolls back there.
#include "browser/bridge/bridge_state.h"
#include "browser/bridge/navigation.h"

namespace {

// The saved-state value of the entry last remembered; the bridge only compares it with -1.
int32_t historyEntryValue = -1;

// The entry's address (one use for the caller) and title (the caller's), each only when asked
// for; false when there is no entry.
bool Entry(int32_t offset, TFixedString** address, TString** title) {
  if (!NF_HasBrowserWindow()) return false;
  return TBrowserLib_WindowHistoryCanBackForw(gNFBridge.lib, gNFBridge.window, offset, address,
                                              title, 0) != 0;
}

}  // namespace

TFixedString* NF_GetHistoryURL(int32_t offset) {
  TFixedString* address = nullptr;
  TString* title = nullptr;
  if (!Entry(offset, &address, &title)) return nullptr;
  String_Delete(title);
  return address;
}

TString* NF_GetHistoryTitle(int32_t offset) {
  TFixedString* address = nullptr;
  TString* title = nullptr;
  if (!Entry(offset, &address, &title)) return nullptr;
  TFixedString_Use(address, -1);
  return title;
}

TString* NF_GetHistory(int32_t offset) {
  TFixedString* address = nullptr;
  TString* title = nullptr;
  if (!Entry(offset, &address, &title)) return nullptr;
  if (title == nullptr && address != nullptr) {
    title = String_NewCSLength(TFixedString_Chars(address), address->length);
  }
  TFixedString_Use(address, -1);
  return title;
}

void NF_RememberHistoryScroll(int32_t offset) {
  if (!NF_HasBrowserWindow()) return;
  TBrowserHistory* history = TBrowserLib_WindowHistory(gNFBridge.lib, gNFBridge.window);
  const TBrowserHistoryEntry* entry =
      history != nullptr ? TBrowserHistory_BackForwPix(history, offset) : nullptr;
  if (entry == nullptr || entry->savedState == nullptr) return;
  historyEntryValue = entry->savedState->value;
  gNFBridge.historyScrollY = entry->savedState->scrollY;
  gNFBridge.historyScrollX = entry->savedState->scrollX;
}

int32_t NF_HistoryNavigate(int32_t offset) {
  if (!NF_HasBrowserWindow()) return 0;
  if (TBrowserLib_WindowHistoryCanBackForw(gNFBridge.lib, gNFBridge.window, offset, nullptr,
                                           nullptr, 0) != 0) {
    NF_RememberHistoryScroll(offset);
    if (offset == -1 && historyEntryValue == -1 && gNFBridge.historyScrollX == 0 &&
        gNFBridge.historyScrollY == 0) {
      NF_RememberHistoryScroll(0);
    }
  }
  return TBrowserLib_WindowHistoryBackForw(gNFBridge.lib, gNFBridge.window, offset) == 0 ? 1 : 0;
}

int32_t NF_ClearHistory(void) {
  if (!NF_HasBrowserWindow()) return NF_E_FAILED;
  return TBrowserLib_WindowClearHistory(gNFBridge.lib, gNFBridge.window, 1, 1);
}
