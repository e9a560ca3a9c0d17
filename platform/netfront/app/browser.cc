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

// The kit keeps no HTTP cache yet: nothing to maintain.
void KitCacheMaintenance(THTTPChannelContent*, void*, int32_t) {}

// Page events have no default action of the kit's yet.
int32_t KitPageEventDefaultAction(TPageEditor*, TPageEvent*, TElement) { return 0; }
// Elements get the kit's default style from its style sheet; nothing more here.
int32_t KitDefaultStyle(TPageMaker*, int32_t, TElement, TElementStyle*) { return 0; }
// The type the response declares stands.
int32_t KitAdoptMIMEType(TContentDeterminer*, int32_t, int32_t) { return 0; }

struct KnownType {
  const char* name;
  int32_t id;
};
const KnownType kKnownTypes[] = {
    {"text/html", 1},        {"application/xhtml+xml", 2},
    {"text/css", 3},         {"image/png", 4},
    {"image/jpeg", 5},       {"image/gif", 6},
    {"text/javascript", 7},  {"application/javascript", 8},
    {"image/bmp", 9},        {"text/xml", 10},
    {"application/xml", 11}, {"text/plain", TCONTENT_KIND_TEXT},
    {"image/x-icon", 13},    {"application/octet-stream", TCONTENT_KIND_OCTET_STREAM},
};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool IsTokenChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("!#$&-^_.+").find(c) != std::string_view::npos;
}

// "type/subtype", both made of token characters.
bool IsMimeName(std::string_view name) {
  size_t slash = name.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (i != slash && !IsTokenChar(name[i])) return false;
  }
  return true;
}

bool KnownMedia(int32_t media) {
  return media == TPREF_MEDIA_HANDHELD || media == TPREF_MEDIA_PRINT ||
         media == TPREF_MEDIA_PROJECTION || media == TPREF_MEDIA_SCREEN;
}

}  // namespace

void InstallBrowserDefaults(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  TBrowser& browser = impl->browser;
  browser.httpCacheMaintenanceProc = KitCacheMaintenance;
  browser.clientPullProc = KitRegisterClientPull;
  browser.pageEventDefaultAction = KitPageEventDefaultAction;
  browser.streamPool.keepAliveProc[0] = nfkit::net::DefaultKeepAliveCheck;
  browser.streamPool.keepAliveProc[1] = nfkit::net::DefaultKeepAliveCheck;
  browser.defaultStyleProc = KitDefaultStyle;
  browser.adoptMIMETypeProc = KitAdoptMIMEType;
  browser.helperApp = &impl->browserImpl.helper;
  browser.mimeTable = &impl->browserImpl.mime;
  browser.aboutChannel = &impl->browserImpl.about;
  browser.prefs[5] = 1;
  for (const KnownType& type : kKnownTypes)
    impl->browserImpl.mime.entries.push_back({type.name, type.id});
}

void ApplyNetSettings(TBrowserLib* lib) {
  TBrowserLibImpl* impl = LibImpl(lib);
  if (impl == nullptr || !impl->loader) return;
  const BrowserSettings& s = impl->browserImpl.settings;
  nfkit::net::NetSettings net;
  net.userAgent = s.userAgent;
  net.connectTimeout = s.connectTimeout;
  net.requestTimeout = s.requestTimeout;
  net.responseTimeout = s.responseTimeout;
  net.maxStreams = s.maxStreams;
  impl->loader->SetSettings(net);
}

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

void TBrowserPrefSet_Initialize(TBrowserPrefSet* set, int32_t) {
  if (set != nullptr) *set = TBrowserPrefSet{};
}

void TBrowserPrefSet_Finalize(TBrowserPrefSet* set) {
  if (set == nullptr) return;
  String_Delete(set->userAgent);
  TFixedString_Use(set->proxyHost, -1);
  String_Delete(set->defaultStyleSheet);
  *set = TBrowserPrefSet{};
}

int32_t TBrowser_SetPref(TBrowser* browser, const TBrowserPrefSet* set, int32_t relayout) {
  TBrowserLib* lib = LibOf(browser);
  if (lib == nullptr || set == nullptr) return NF_E_FAILED;
  BrowserSettings& s = browser->impl->settings;
  auto has = [set](TBrowserPrefKey key) { return (set->isSet & TPREF_BIT(key)) != 0; };
  auto text = [](TString* string) {
    const char* chars = String_Lock(string);
    std::string copy = chars == nullptr ? std::string() : std::string(chars, String_Length(string));
    String_Unlock(string);
    return copy;
  };
  bool pagesChange = false;
  if (has(TPREF_MEDIA) && nfkit::app::KnownMedia(set->media) && set->media != s.media) {
    s.media = set->media;
    pagesChange = true;
  }
  if (has(TPREF_NAME_SERVERS)) std::copy(set->nameServers, set->nameServers + 2, s.nameServers);
  if (has(TPREF_USER_AGENT)) s.userAgent = text(set->userAgent);
  if (has(TPREF_PROXY)) {
    s.proxyEnabled = set->proxyEnabled;
    // The host and both ports go together, and only when both ports can be used.
    if (set->proxyPort >= 1 && set->proxySecondPort >= 1) {
      s.proxyHost = set->proxyHost == nullptr
                        ? std::string()
                        : std::string(TFixedString_Chars(set->proxyHost),
                                      static_cast<size_t>(set->proxyHost->length));
      s.proxyPort = set->proxyPort;
      s.proxySecondPort = set->proxySecondPort;
    }
  }
  if (has(TPREF_CACHE_LIMITS)) {
    s.cacheSize = set->cacheSize;
    s.cacheSize2 = set->cacheSize2;
    s.cacheEntries = set->cacheEntries;
    std::copy(set->cacheLimits, set->cacheLimits + 3, s.cacheLimits);
  }
  if (has(TPREF_COOKIE_MODE)) s.cookieMode = set->cookieMode;
  if (has(TPREF_COOKIE_TOTAL)) s.cookieTotal = set->cookieTotal;
  if (has(TPREF_DISPLAY_SIZE)) {
    s.displayWidth = set->displayWidth;
    s.displayHeight = set->displayHeight;
  }
  if (has(TPREF_TIMEOUTS)) {
    if (set->connectTimeout > 0) s.connectTimeout = set->connectTimeout;
    if (set->requestTimeout > 0) s.requestTimeout = set->requestTimeout;
    if (set->responseTimeout > 0) s.responseTimeout = set->responseTimeout;
  }
  if (has(TPREF_STAYS)) {
    for (int32_t i = 0; i < 6; ++i) {
      if (set->stays[i] > 0) s.stays[i] = set->stays[i];
    }
  }
  if (has(TPREF_MAX_STREAMS) && set->maxStreams >= 1 && set->maxStreams <= 3)
    s.maxStreams = set->maxStreams;
  if (has(TPREF_IMAGE_BOUND)) {
    s.imageBound = set->imageBound;
    for (auto& window : lib->impl->windows) window->imageBound = set->imageBound;
  }
  if (has(TPREF_IMAGE_DISABLES) && set->imageDisables != s.imageDisables) {
    s.imageDisables = set->imageDisables;
    pagesChange = true;
  }
  if (has(TPREF_SCRIPT_ENGINE)) s.scriptEngine = set->scriptEngine;
  if (has(TPREF_SCRIPT_DISABLES)) s.scriptDisables = set->scriptDisables;
  if (has(TPREF_HISTORY_LENGTH)) s.historyLength = set->historyLength;
  if (has(TPREF_LOCAL_FILES_OFF)) s.localFilesOff = set->localFilesOff;
  if (has(TPREF_DEFAULT_STYLE_SHEET)) {
    std::string sheet = text(set->defaultStyleSheet);
    pagesChange = pagesChange || sheet != s.defaultStyleSheet;
    s.defaultStyleSheet = std::move(sheet);
  }
  nfkit::app::ApplyNetSettings(lib);
  if (pagesChange && relayout != 0) {
    for (auto& window : lib->impl->windows) window->pane->SettingsChanged();
  }
  return NF_OK;
}

int32_t TBrowser_GetPref(TBrowser* browser, TBrowserPrefSet* set) {
  if (LibOf(browser) == nullptr || set == nullptr) return NF_E_FAILED;
  const BrowserSettings& s = browser->impl->settings;
  TBrowserPrefSet_Initialize(set, 0);
  set->isSet = TPREF_BIT(TPREF_KEY_COUNT) - 1;
  set->media = s.media;
  std::copy(s.nameServers, s.nameServers + 2, set->nameServers);
  set->userAgent = String_NewCSLength(s.userAgent.data(), static_cast<int32_t>(s.userAgent.size()));
  set->proxyEnabled = s.proxyEnabled;
  set->proxyHost = s.proxyHost.empty() ? nullptr
                                       : TFixedString_New(s.proxyHost.data(),
                                                          static_cast<int32_t>(s.proxyHost.size()));
  set->proxyPort = s.proxyPort;
  set->proxySecondPort = s.proxySecondPort;
  set->cacheSize = s.cacheSize;
  set->cacheSize2 = s.cacheSize2;
  set->cacheEntries = s.cacheEntries;
  std::copy(s.cacheLimits, s.cacheLimits + 3, set->cacheLimits);
  set->cookieMode = s.cookieMode;
  set->cookieTotal = s.cookieTotal;
  set->displayWidth = s.displayWidth;
  set->displayHeight = s.displayHeight;
  set->connectTimeout = s.connectTimeout;
  set->requestTimeout = s.requestTimeout;
  set->responseTimeout = s.responseTimeout;
  std::copy(s.stays, s.stays + 6, set->stays);
  set->maxStreams = s.maxStreams;
  set->imageBound = s.imageBound;
  set->imageDisables = s.imageDisables;
  set->scriptEngine = s.scriptEngine;
  set->scriptDisables = s.scriptDisables;
  set->historyLength = s.historyLength;
  set->localFilesOff = s.localFilesOff;
  set->defaultStyleSheet = String_NewCSLength(s.defaultStyleSheet.data(),
                                              static_cast<int32_t>(s.defaultStyleSheet.size()));
  if (set->userAgent == nullptr || set->defaultStyleSheet == nullptr ||
      (set->proxyHost == nullptr && !s.proxyHost.empty())) {
    TBrowserPrefSet_Finalize(set);
    return NF_E_NOMEMORY;
  }
  return NF_OK;
}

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

void TBrowser_RemoveContentHandler(TBrowser* browser, int32_t kind) {
  if (LibOf(browser) != nullptr) browser->impl->removedContentKinds.insert(kind);
}

int32_t MIMEInfo_IDFindByX(TMIMETable* table, const char* name) {
  if (table == nullptr || name == nullptr) return -1;
  return nfkit::app::FindMimeType(*table, name);
}

int32_t MIMEInfo_RegisterX(TMIMETable* table, const char* name, int32_t, int32_t, int32_t,
                           int32_t) {
  if (table == nullptr || name == nullptr || !nfkit::app::IsMimeName(name)) return -1;
  int32_t known = nfkit::app::FindMimeType(*table, name);
  if (known >= 0) return known;
  if (table->nextId == INT32_MAX) return -1;
  table->entries.push_back({nfkit::app::Lower(name), table->nextId});
  return table->nextId++;
}

int32_t TBrowser_HelperAppRegisterCommandTypeAvail(TBrowser* browser, int32_t type,
                                                   const char* extensions) {
  if (LibOf(browser) == nullptr) return NF_E_FAILED;
  THelperApp& helper = browser->impl->helper;
  if (type >= 0) {
    helper.types.insert(type);
    return NF_OK;
  }
  if (type != -2 || extensions == nullptr) return NF_E_FAILED;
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
