/*
 * Keeps the per-site view modes in a global list of ViewModeDomain entries, oldest first, and
 * turns a mode into window settings. NF_SetViewMode removes an exact match, appends the new entry
 * under the maxviewdomains cap, re-applies the shown page's mode through NF_ApplyViewModeForURL
 * and may save. ModeForURL scans the whole list, so the last matching entry wins. NF_InitViewModes
 * must run first; each list function checks gDomainViewModesInitialized before touching the list.
 */
#include "browser/bridge/view_modes.h"

#include <ctype.h>
#include <stdlib.h>

#include <string>
#include <string_view>

#include "browser/bridge/bridge_state.h"
#include "browser/bridge/focus.h"
#include "browser/bridge/link_style.h"
#include "browser/bridge/painting.h"
#include "browser/bridge/view_mode_file.h"
#include "common/log/log.h"
#include "platform/netfront/include/port/nf_config.h"
#include "platform/netfront/include/port/nf_viewport.h"
#include "platform/netfront/include/port/slim_file_peers.h"

extern "C" {
int32_t gCurrentViewMode = 2;
int32_t gDefaultViewMode = 2;
// Starts at 1, so each list change is saved at once unless set to 0.
int32_t gDomainViewModeImmediate = 1;
TSpecList gDomainViewModes;
int32_t gDomainViewModesInitialized = 0;
}

namespace {

constexpr tessar::Logger kLog{0};
constexpr char kFileName[] = "viewmode.dat";
constexpr size_t kPathMax = 120;  // directory, "/" and the file name, with its NUL

ViewModeDomain* EntryOf(TListNode* node) { return static_cast<ViewModeDomain*>(TBag_Spec(node)); }

// The length comes from String_Length rather than a NUL search, so the view covers exactly the
// stored bytes; a null domain gives an empty view.
std::string_view DomainText(const ViewModeDomain* entry) {
  if (entry->domain == nullptr) return {};
  const char* text = String_Lock(entry->domain);
  const std::string_view view(text, static_cast<size_t>(String_Length(entry->domain)));
  String_Unlock(entry->domain);
  return view;
}

// Each entry owns its domain string, so every string is deleted before the list itself is
// finalized.
void FreeEntries(TSpecList* list) {
  for (TListNode* node = TSpecList_Head(list); node != nullptr; node = TSpecList_Next(list, node)) {
    String_Delete(EntryOf(node)->domain);
  }
  TSpecList_Finalize(list);
}

// A domain that stands for the default mode.
bool IsDefaultDomain(const char* domain) {
  // Null, the empty string and a single blank all select the default, so SetViewMode(1, " ")
  // changes the default rather than storing a domain.
  return domain == nullptr || domain[0] == '\0' || (domain[0] == ' ' && domain[1] == '\0');
}

// Compares bytes exactly, case included, and returns the oldest node whose domain matches.
TListNode* FindExact(TSpecList* list, std::string_view domain) {
  for (TListNode* node = TSpecList_Head(list); node != nullptr; node = TSpecList_Next(list, node)) {
    if (EntryOf(node)->domain != nullptr && DomainText(EntryOf(node)) == domain) return node;
  }
  return nullptr;
}

void RemoveEntry(TSpecList* list, TListNode* node) {
  String_Delete(EntryOf(node)->domain);
  TList_Remove(list, node);
}

// Makes room under `maxviewdomains` (read now) by dropping the oldest entries, then appends a copy
// of the domain. NF_OK or NF_E_NOMEMORY.
int32_t AppendCapped(TSpecList* list, std::string_view domain, int32_t mode) {
  // Example: cap 3 with 4 entries gives excess 4-3+1 = 2, so the two oldest go and the append
  // leaves 3. Cap 0 gives count+1; the Count > 0 test stops the loop at an empty list, and the
  // append leaves just the newest entry.
  const int64_t cap = NF_IniInt("maxviewdomains", 50);
  for (int64_t excess = TSpecList_Count(list) - cap + 1; excess > 0 && TSpecList_Count(list) > 0;
       --excess) {
    RemoveEntry(list, TSpecList_Head(list));
  }
  ViewModeDomain entry{String_NewCSLength(domain.data(), static_cast<int32_t>(domain.size())), mode};
  if (entry.domain == nullptr) return NF_E_NOMEMORY;
  // Inserting before no node puts the entry at the newest end. On failure the new string is
  // deleted so it does not leak.
  if (TSpecList_InsertBefore(list, &entry, nullptr) != NF_OK) {
    String_Delete(entry.domain);
    return NF_E_NOMEMORY;
  }
  return NF_OK;
}

// The path of viewmode.dat, or nothing while there is no persistent directory (the file would
// land at the top of the file system) or the path does not fit.
bool FilePath(std::string* path) {
  const char* directory = NF_GetDirectory(NF_DIR_PERSISTENT_FILES);
  if (directory == nullptr || directory[0] == '\0') return false;
  *path = std::string(directory) + "/" + kFileName;
  // kPathMax counts the NUL, so the string may hold at most 119 characters, hence the strict
  // comparison.
  return path->size() < kPathMax;
}

// Loops because a write may take fewer bytes than asked; a result of zero counts as failure, so a
// stalled write cannot loop forever.
bool WriteAll(int32_t fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const int32_t written = slimFileWritePeer(fd, bytes.data(), static_cast<int32_t>(bytes.size()));
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The whole file, or nothing when it cannot be opened or read to its end.
bool ReadWhole(const std::string& path, std::string* text) {
  // A read of 0 ends the file and a negative read marks it incomplete. The close result also
  // counts, so a partial read returns false and NF_LoadViewModes keeps the current list.
  const int32_t fd = slimFileOpenPeer(path.c_str(), SLIM_FILE_READ);
  if (fd < 0) return false;
  bool whole = true;
  char buffer[4096];
  for (;;) {
    const int32_t got = slimFileReadPeer(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      whole = false;
      break;
    }
    text->append(buffer, static_cast<size_t>(got));
  }
  return slimFileClosePeer(fd) == 0 && whole;
}

bool ContainsIgnoringCase(std::string_view host, std::string_view domain) {
  if (domain.size() > host.size()) return false;
  for (size_t at = 0; at + domain.size() <= host.size(); ++at) {
    size_t i = 0;
    while (i < domain.size() && tolower(static_cast<unsigned char>(host[at + i])) ==
                                    tolower(static_cast<unsigned char>(domain[i]))) {
      ++i;
    }
    if (i == domain.size()) return true;
  }
  return false;
}

// The mode of the URL's host: the default, or that of the newest entry whose domain the host
// holds.
int32_t ModeForURL(const char* url) {
  int32_t mode = gDefaultViewMode;
  TSlimURLParts parts;
  if (!gDomainViewModesInitialized || slim_split_url_ss(url, &parts) != NF_OK) return mode;
  if (parts.host != nullptr) {
    const std::string host(String_Lock(parts.host), static_cast<size_t>(String_Length(parts.host)));
    String_Unlock(parts.host);
    for (TListNode* node = TSpecList_Head(&gDomainViewModes); node != nullptr;
         node = TSpecList_Next(&gDomainViewModes, node)) {
      const ViewModeDomain* entry = EntryOf(node);
      if (entry->domain != nullptr && ContainsIgnoringCase(host, DomainText(entry))) {
        mode = entry->mode;
      }
    }
  }
  TSlimURLParts_Finalize(&parts);
  return mode;
}

// The window changes of a mode: fitted into the pane with tables as the page sizes them (2) or
// fitted too (1); simple view (3); the page's own widths (4).
void ChangeWindowMode(int32_t mode) {
  TBrowser* browser = TBrowserLib_Browser(gNFBridge.lib);
  const TBrowserWindow window = gNFBridge.window;
  if (mode == 4) {
    TBrowser_WindowSetFitIntoPane(browser, window, 0);
    TBrowserLib_WindowSetRenderingMode(gNFBridge.lib, window, TRENDERING_MODE_STANDARD);
    return;
  }
  TBrowser_WindowSetFitIntoPane(browser, window, 1);
  if (mode == 3) {
    TBrowser_WindowSetBrowsingMode(browser, window, TBROWSING_MODE_SIMPLE);
    return;
  }
  TBrowserWindowView* view = TBrowser_WindowView(browser, window);
  if (view == nullptr) return;
  // Only mode 3 sets simple browsing, so modes 1 and 2 switch back to normal here when leaving it.
  if (view->browsingMode != TBROWSING_MODE_NORMAL) {
    TBrowser_WindowSetBrowsingMode(browser, window, TBROWSING_MODE_NORMAL);
  }
  view->tableLayout = mode == 1 ? TTABLE_LAYOUT_FITTED : TTABLE_LAYOUT_AS_WRITTEN;
}

}  // namespace

// Sets the flag that every list function checks before using gDomainViewModes.
int32_t NF_InitViewModes(void) {
  if (TSpecList_Initialize(&gDomainViewModes, sizeof(ViewModeDomain)) != NF_OK) {
    return NF_E_NOMEMORY;
  }
  gDomainViewModesInitialized = 1;
  return NF_OK;
}

void NF_FinalizeViewModes(void) {
  if (!gDomainViewModesInitialized) return;
  // With viewmodeflush 0 changes live only in memory, so the list is written before it is freed.
  // Clearing the flag makes a second call do nothing.
  if (gDomainViewModeImmediate == 0) NF_SaveViewModes();
  FreeEntries(&gDomainViewModes);
  gDomainViewModesInitialized = 0;
}

int32_t NF_ApplyViewMode(int32_t mode, int32_t makeDefault, int32_t relayout) {
  int32_t changed = 0;
  // A missing window or a mode outside 1 to 4, such as 9, leaves both the default and the current
  // mode untouched and returns 0.
  if (NF_HasBrowserWindow() && mode >= 1 && mode <= 4) {
    // The default is updated even when the window already shows this mode, so the result can be 0
    // while the default changed.
    if (makeDefault) gDefaultViewMode = mode;
    if (gCurrentViewMode != mode) {
      gCurrentViewMode = mode;
      NF_ApplyLinkStyleSheet(NF_GetUnderlineLinkEnable(), NF_GetUnderlineLinkThickness());
      ChangeWindowMode(mode);
      if (relayout) {
        TBrowser_WindowRenovate(TBrowserLib_Browser(gNFBridge.lib), gNFBridge.window, 1, 0);
      }
      changed = 1;
    }
  }
  // The scroll properties follow the mode.
  const TRect* frame = NF_ViewPortFrame();
  NF_SetBounds(frame->x, frame->y, frame->width, frame->height);
  return changed;
}

int32_t NF_ApplyViewModeForURL(const char* url, int32_t relayout) {
  const int32_t mode = ModeForURL(url);
  // Returns early when the mode already applies, which avoids the bounds reset that
  // NF_ApplyViewMode performs in every case.
  if (mode == gCurrentViewMode) return 0;
  return NF_ApplyViewMode(mode, 0, relayout);
}

int32_t NF_SetViewMode(int32_t mode, const char* domain) {
  // Captured first because setting the default overwrites it; for a domain without an entry this
  // is also the value returned.
  const int32_t previous = gDefaultViewMode;
  if (IsDefaultDomain(domain)) {
    NF_ApplyViewMode(mode, 1, 0);
    NF_SetupSmartFocus(gNFBridge.lib, gNFBridge.window);
    return previous;
  }
  // A refused domain or a missing list returns before any change, so neither the list nor the file
  // is touched.
  if (!gDomainViewModesInitialized || !nfbridge::IsStorableDomain(domain)) return previous;
  int32_t result = previous;
  // Removing and then re-appending moves a re-set domain to the newest end, so it wins in
  // ModeForURL again; mode 0 only removes the entry.
  if (TListNode* old = FindExact(&gDomainViewModes, domain); old != nullptr) {
    result = EntryOf(old)->mode;
    RemoveEntry(&gDomainViewModes, old);
  }
  if (mode != 0) AppendCapped(&gDomainViewModes, domain, mode);
  // The shown page's root URL is evaluated again with relayout, so a change to its host's entry
  // shows at once.
  if (NF_HasBrowserWindow()) {
    TFixedString* url = TBrowser_WindowMakeRootPaneURL(TBrowserLib_Browser(gNFBridge.lib),
                                                       gNFBridge.window);
    if (url != nullptr) NF_ApplyViewModeForURL(TFixedString_Chars(url), 1);
    TFixedString_Use(url, -1);
  }
  if (gDomainViewModeImmediate != 0) NF_SaveViewModes();
  NF_SetupSmartFocus(gNFBridge.lib, gNFBridge.window);
  return result;
}

int32_t NF_GetViewMode(const char* domain) {
  // The lookup here is exact, unlike the case-insensitive containment used for pages, so
  // "SHOP.example" finds nothing and yields the default.
  if (IsDefaultDomain(domain) || !gDomainViewModesInitialized) return gDefaultViewMode;
  const TListNode* node = FindExact(&gDomainViewModes, domain);
  return node != nullptr ? EntryOf(const_cast<TListNode*>(node))->mode : gDefaultViewMode;
}

TString* NF_EnumViewModeDomain(int32_t index) {
  if (!gDomainViewModesInitialized) return nullptr;
  TListNode* node = TSpecList_At(&gDomainViewModes, index);
  if (node == nullptr || EntryOf(node)->domain == nullptr) return nullptr;
  // Hands out a copy, so the caller can delete it while the entry keeps its own string.
  return String_Copy(EntryOf(node)->domain);
}

int32_t NF_SaveViewModes(void) {
  std::string path;
  if (!gDomainViewModesInitialized || !FilePath(&path)) return -1;
  std::string text;
  for (TListNode* node = TSpecList_Head(&gDomainViewModes); node != nullptr;
       node = TSpecList_Next(&gDomainViewModes, node)) {
    if (EntryOf(node)->domain != nullptr) {
      text += nfbridge::ViewModeLine(EntryOf(node)->mode, DomainText(EntryOf(node)));
    }
  }
  // The temporary is renamed over viewmode.dat only after a full write and close. After a failure
  // it is deleted, so no ".new" file is left beside the old one.
  const std::string temporary = path + ".new";
  const int32_t fd = slimFileOpenPeer(temporary.c_str(),
                                      SLIM_FILE_WRITE | SLIM_FILE_CREATE | SLIM_FILE_TRUNCATE);
  if (fd < 0) {
    kLog.Warning("nf:NF_SaveViewModes:cannot create \"%s\"", temporary.c_str());
    return -1;
  }
  const bool written = WriteAll(fd, text);
  const bool closed = slimFileClosePeer(fd) == 0;
  if (!written || !closed || slimFileRenamePeer(temporary.c_str(), path.c_str()) != 0) {
    slimFileDeletePeer(temporary.c_str());
    kLog.Warning("nf:NF_SaveViewModes:\"%s\" not written, the old file stays", path.c_str());
    return -1;
  }
  return 0;
}

int32_t NF_LoadViewModes(void) {
  std::string path;
  if (!gDomainViewModesInitialized || !FilePath(&path)) return -1;
  std::string text;
  if (!ReadWhole(path, &text)) return -1;
  // Entries go into a separate list with the cap applied as they are read, so 4 lines under cap 3
  // keep the last 3. After the first allocation failure no more entries are added, and the global
  // list stays as it was.
  TSpecList fresh;
  if (TSpecList_Initialize(&fresh, sizeof(ViewModeDomain)) != NF_OK) return -1;
  bool complete = true;
  nfbridge::ReadViewModeLines(text, [&](std::string_view domain, int32_t mode) {
    if (complete && AppendCapped(&fresh, domain, mode) != NF_OK) complete = false;
  });
  if (!complete) {
    FreeEntries(&fresh);
    return -1;
  }
  FreeEntries(&gDomainViewModes);
  gDomainViewModes = fresh;
  return 0;
}
