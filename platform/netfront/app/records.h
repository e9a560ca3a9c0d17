// The kit's own state behind the records of include/: the application record's, the library's,
// the browser's, and the small objects they own (components, focus handlers, the MIME table, the
// download helper's registrations, content channels, the certificate database, held commands).
#pragma once

#include <stdint.h>

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/netfront/app/history.h"
#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/nf_browser.h"
#include "platform/netfront/loop/screen.h"
#include "platform/netfront/loop/timers.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/store/cookie_jar.h"
#include "platform/netfront/store/http_cache.h"

namespace nfkit::app {
class Window;
class WindowCompo;
}  // namespace nfkit::app

struct TNetFrontImpl {
  TNetFront* record = nullptr;
  TWaveScreen screen;
  nfkit::loop::Timers timers;
  int32_t fontSizes[9] = {48, 32, 24, 18, 16, 14, 13, 12, 12};
  void* dnsTickets = nullptr;
};

struct TBrowserCompo {
  TBrowserLib* lib = nullptr;
  TRect frame{0, 0, 0, 0};
  bool active = false;
  nfkit::app::WindowCompo* windowCompo = nullptr;
};

struct TFocusHandler {
  int32_t movementKind = 1;
  int32_t adjustScroll = 0;
  int32_t adjustX = 0;
  int32_t adjustY = 0;
};

struct TMIMETable {
  struct Entry {
    std::string name;  // lower case
    int32_t id;
  };
  std::vector<Entry> entries;
  int32_t nextId = 1000;
};

// What goes to the download helper instead of being shown.
struct THelperApp {
  std::set<int32_t> types;           // MIME type identifiers
  std::set<std::string> extensions;  // file name extensions, lower case, without "."
};

struct TContentChannel {
  int32_t number;
  const char* scheme;  // the scheme it serves, without ":"
};

struct TCertList {
  using Der = std::vector<uint8_t, nfkit::KitAllocator<uint8_t>>;
  struct Entry {
    TCertEntry entry;
    Der der;
  };
  std::vector<Entry> entries;
};

// The browser's settings, as the preference sets leave them; each window has its own copy, which
// the window's preference sets change.
struct BrowserSettings {
  int32_t media = TPREF_MEDIA_SCREEN;
  TSlimIPAddress nameServers[2]{};
  std::string userAgent = "NetFront/3.4";
  int32_t proxyEnabled = 0;
  std::string proxyHost;
  int32_t proxyPort = 8080;
  int32_t proxySecondPort = 8080;
  int32_t cacheSize = 0x500000;
  int32_t cacheSize2 = 0x500000;
  int32_t cacheEntries = 500;
  int32_t cacheLimits[3] = {0, 0, 0};
  int32_t cookieMode = TPREF_COOKIE_MODE_ACCEPT;
  int32_t cookieTotal = 20480;
  int32_t displayWidth = 0;
  int32_t displayHeight = 0;
  int32_t connectTimeout = 30000;
  int32_t requestTimeout = 30000;
  int32_t responseTimeout = 30000;
  int32_t stays[6] = {1000, 1000, 1000, 1000, 200, 150};
  int32_t maxStreams = 4;
  int32_t imageBound = -1;
  int32_t imageDisables = 0;
  int32_t scriptEngine = 1;
  int32_t scriptDisables = 0;
  int32_t historyLength = 50;
  int32_t localFilesOff = 0;
  std::string defaultStyleSheet;
};

struct TBrowserImpl {
  TBrowserLib* lib = nullptr;
  BrowserSettings settings;
  TMIMETable mime;
  THelperApp helper;
  std::set<int32_t> removedContentKinds;
  std::vector<TContentChannel*> channels;
  TContentChannel about{TCONTENT_CHANNEL_ABOUT, "about"};
};

enum { kHookedCommands = 32 };

// An error notice of the kit, queued until it is raised and then kept until it is acknowledged.
struct PendingNotice {
  int32_t slot = TBROWSERLIB_SLOT_NOTIFY_ERROR;
  bool raised = false;
  std::string url;
  TStream stream{};
  TContent content{};
  KitErrorNotice error{};
  ContentErrorNotice contentError{};
};

struct TBrowserLibImpl {
  TBrowserLib* lib = nullptr;
  TNetFront* app = nullptr;
  TBrowser browser{};
  TBrowserImpl browserImpl;

  TBrowserCommandHook hooks[kHookedCommands]{};
  void* hookData[kHookedCommands]{};
  TBrowserLibFocusMoveProc focusMoveProc = nullptr;
  TBrowserLibSubstituteUnicodeProc substituteProc = nullptr;

  std::string cookieFile;                      // property 7 (property 2 lives in the cache)
  int32_t scrollProperties[4] = {0, 0, 0, 0};  // properties 12 to 15
  int32_t smartFocusWrap = 0;                  // property 30
  bool smartFocusEnabled = false;
  TFocusHandler focusHandlers[6];

  nfkit::KitPtr<TBrowserCompo> compo;
  std::vector<nfkit::KitPtr<nfkit::app::Window>> windows;
  nfkit::KitPtr<nfkit::net::Loader> loader;
  TCertList certs;
  nfkit::store::CookieJar cookies;
  nfkit::store::HttpCache cache;
  std::deque<nfkit::KitPtr<PendingNotice>> notices;

  // Something is under way (a command waits, a load runs, a page has work): the progress
  // procedure looks. Cleared by the progress procedure when it finds nothing.
  bool workPending = false;
};

// A command of the library: carried out at once, or held for the application.
// What a form sends with a navigation by POST.
struct PostData {
  std::string body;
  std::string contentType;
};

struct CommandRecord : TBrowserCommand {
  TBrowserLib* lib = nullptr;
  std::string addressText;
  int32_t documentFlags = 0;  // TDOCUMENT_* of the document it loads
  TBrowserHistory::Target target;  // a move in the history: where it goes
  bool unreadable = false;         // the address cannot be read as one
  nfkit::net::CacheUse cache = nfkit::net::CacheUse::kNormal;
  std::optional<PostData> post;    // a form sent by POST
  bool aborted = false;
};

struct TBrowserReply {
  TBrowserLib* lib = nullptr;
  CommandRecord* command = nullptr;
};

namespace nfkit::app {

// The application whose kit runs, or null.
TNetFrontImpl* RunningKit();
inline TBrowserLibImpl* LibImpl(TBrowserLib* lib) { return lib == nullptr ? nullptr : lib->impl; }
TBrowserLib* LibOf(TBrowser* browser);
// The window `id` of the library, or null (0, stale, or another library's).
Window* FindWindow(TBrowserLib* lib, TBrowserWindow id);
// The window `id` of any library, or null.
Window* WindowById(TBrowserWindow id);
// The pane if it belongs to a window of the library, else null.
Window* WindowOfPane(TBrowserLib* lib, TBrowserPane* pane);

// Calls the library's notify-state-change procedure.
void NotifyState(TBrowserLib* lib, TBrowserWindow window, int32_t kind, int32_t value);
// Passes the command through its hook: true when the kit is to carry it out now.
bool CommandProceeds(TBrowserLib* lib, TBrowserCommand* command);
// Issues command 18 or 25 for the window's pane through its hook.
void IssuePaneCommand(TBrowserLib* lib, Window* window, int32_t command, int32_t paneState);
// Starts a navigation as a set-location command of `kind` through the command-0 hook (a move in
// the history: to `target`). An address that cannot be read makes a navigation that ends with
// the general error TKIT_ERROR_BAD_URL. A form sent by POST comes with its `post` data. 0 started
// or held, NF_E_NOMEMORY.
int32_t RequestNavigation(TBrowserLib* lib, Window* window, const std::string& address,
                          int32_t kind, const TBrowserHistory::Target& target = {},
                          nfkit::net::CacheUse cache = nfkit::net::CacheUse::kNormal,
                          const PostData* post = nullptr);
// Drops every command the library holds.
void DropHeldCommand(TBrowserLib* lib);

// The library's loader, made when first needed; null when no memory.
nfkit::net::Loader* LoaderOf(TBrowserLib* lib);
// Fills the browser's slots with the kit's own procedures and its MIME table with the known types.
void InstallBrowserDefaults(TBrowserLib* lib);
// Hands the network settings to the loader, when there is one, and the store settings to the
// cookie jar and the cache.
void ApplyNetSettings(TBrowserLib* lib);
// The time the stores work with: seconds since 1970 UTC.
int64_t StoreNow();
// Whether the browser fetches addresses of the scheme (lower case, without ":").
bool SchemeAvailable(TBrowserLib* lib, const std::string& scheme);
// The identifier of a MIME type name, -1 when the table does not know it.
int32_t FindMimeType(const TMIMETable& table, const std::string& name);
void MarkWorkPending(TBrowserLib* lib);

}  // namespace nfkit::app
