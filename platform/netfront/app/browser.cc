// The browser object: its slots with the kit's own procedures, its preferences, the MIME table,
// the download helper's registrations and the content channels.
#include <algorithm>
#include <cctype>

#include "platform/netfront/app/pane.h"
#include "platform/netfront/app/records.h"
#include "platform/netfront/app/window.h"
#include "platform/netfront/net/fetch.h"

namespace nfkit::app {
namespace {

// The loader keeps the HTTP cache itself as each response comes; the slot is where the
// application listens to the channel's states.
void KitCacheMaintenance(THTTPChannelContent*, void*, int32_t) {}

// The kit's own default actions follow every page event (Enter in a single-line text box sends
// its form): the slot only lets the application take one over.
int32_t KitPageEventDefaultAction(TPageEditor*, TPageEvent*, TElement) { return 0; }

// A built-in MIME name with its content id.
struct KnownType {
  const char* name;
  int32_t id;
};
// Names are stored in lower case, because FindMimeType lowers only the query before comparing
// exactly.
const KnownType kKnownTypes[] = {
    {"text/html", 1},        {"application/xhtml+xml", 2},
    {"text/css", 3},         {"image/png", 4},
    {"image/jpeg", 5},       {"image/gif", 6},
    {"text/javascript", 7},  {"application/javascript", 8},
    {"image/bmp", 9},        {"text/xml", 10},
    {"application/xml", 11}, {"text/plain", TCONTENT_KIND_TEXT},
    {"image/x-icon", 13},    {"application/octet-stream", TCONTENT_KIND_OCTET_STREAM},
};

// Lowers byte by byte through unsigned char, so bytes above 127 stay unchanged instead of reaching
// tolower as negative values.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Alphanumerics plus the listed marks; '/' is not among them.
bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$&-^_.+").find(c) != std::string_view::npos;
}

// "type/subtype", both made of token characters.
bool IsMimeName(std::string_view name) {
  // Rejects a name with no slash, a leading slash or a trailing slash. A second slash fails the
  // token check below.
  size_t slash = name.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (i != slash && !IsTokenChar(name[i])) return false;
  }
  return true;
}


}  // namespace

// Fills the browser's procedure slots with the kit's own. It links the helper and the MIME and
// about channels to the library's record, and appends the built-in types after any entries already
// in the table.
void InstallBrowserDefaults(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  TBrowser& browser = impl->browser;
  browser.httpCacheMaintenanceProc = KitCacheMaintenance;
  browser.clientPullProc = KitRegisterClientPull;
  browser.pageEventDefaultAction = KitPageEventDefaultAction;
  browser.streamPool.keepAliveProc[0] = nfkit::net::DefaultKeepAliveCheck;
  browser.streamPool.keepAliveProc[1] = nfkit::net::DefaultKeepAliveCheck;
  browser.defaultStyleProc = THTMLPageMaker_CallDefaultStyleProc;
  browser.adoptMIMETypeProc = TContentDeterminer_Default_AdoptMIMEType;
  browser.helperApp = &impl->browserImpl.helper;
  impl->browserImpl.helper.lib = lib;
  browser.mimeTable = &impl->browserImpl.mime;
  browser.aboutChannel = &impl->browserImpl.about;
  browser.prefs[5] = 1;
  for (const KnownType& type : kKnownTypes)
    impl->browserImpl.mime.entries.push_back({type.name, type.id});
}

// http and https are always available, and file only while local files are not switched off. Any
// other scheme must equal a registered channel's scheme exactly, with case kept.
bool SchemeAvailable(TBrowserLib* lib, const std::string& scheme) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr) return false;
  if (scheme == "http" || scheme == "https") return true;
  if (scheme == "file") return impl->browserImpl.settings.localFilesOff == 0;
  for (const TContentChannel* channel : impl->browserImpl.channels) {
    if (scheme == channel->scheme) return true;
  }
  return false;
}

// The first entry equal to the lowered name wins; -1 when none matches.
int32_t FindMimeType(const TMIMETable& table, const std::string& name) {
  std::string lower = Lower(name);
  for (const TMIMETable::Entry& entry : table.entries) {
    if (entry.name == lower) return entry.id;
  }
  return -1;
}

}  // namespace nfkit::app

using nfkit::app::LibImpl;
using nfkit::app::LibOf;

extern "C" {

// Drops any channel already registered under `number`, then stores the given pointer itself, so
// the channel must outlive its registration.
int32_t TBrowser_RegisterChannel(TBrowser* browser, int32_t number, TContentChannel* channel) {
  if (LibOf(browser) == nullptr || channel == nullptr) return NF_E_FAILED;
  auto& channels = browser->impl->channels;
  channels.erase(std::remove_if(channels.begin(), channels.end(),
                                [number](const TContentChannel* c) { return c->number == number; }),
                 channels.end());
  channel->number = number;
  channels.push_back(channel);
  return NF_OK;
}

// Kept in a set, so removing a kind twice has no further effect.
void TBrowser_RemoveContentHandler(TBrowser* browser, int32_t kind) {
  if (LibOf(browser) != nullptr) browser->impl->removedContentKinds.insert(kind);
}

int32_t MIMEInfo_IDFindByX(TMIMETable* table, const char* name) {
  if (table == nullptr || name == nullptr) return -1;
  return nfkit::app::FindMimeType(*table, name);
}

// The four trailing arguments are ignored. A known name, in any case, returns its existing id. A
// new name is stored lowered under nextId, which then advances.
int32_t MIMEInfo_RegisterX(TMIMETable* table, const char* name, int32_t, int32_t, int32_t,
                           int32_t) {
  if (table == nullptr || name == nullptr || !nfkit::app::IsMimeName(name)) return -1;
  int32_t known = nfkit::app::FindMimeType(*table, name);
  if (known >= 0) return known;
  // No id is handed out once nextId has reached INT32_MAX.
  if (table->nextId == INT32_MAX) return -1;
  table->entries.push_back({nfkit::app::Lower(name), table->nextId});
  return table->nextId++;
}

int32_t TBrowser_HelperAppRegisterCommandTypeAvail(TBrowser* browser, int32_t type,
                                                   const char* extensions) {
  if (LibOf(browser) == nullptr) return NF_E_FAILED;
  THelperApp& helper = browser->impl->helper;
  // A non-negative type registers a content type, -2 registers an extension list, and any other
  // negative fails.
  if (type >= 0) {
    helper.types.insert(type);
    return NF_OK;
  }
  if (type != -2 || extensions == nullptr) return NF_E_FAILED;
  // The list is split at single spaces, leading dots are stripped and empty words are skipped. For
  // example, ".PDF  ..doc" yields "pdf" and "doc".
  std::string_view list(extensions);
  while (!list.empty()) {
    size_t blank = list.find(' ');
    std::string_view word = list.substr(0, blank);
    while (!word.empty() && word.front() == '.') word.remove_prefix(1);
    if (!word.empty()) helper.extensions.insert(nfkit::app::Lower(word));
    list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
  }
  return NF_OK;
}

}  // extern "C"
