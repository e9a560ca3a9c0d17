// The kit's own state behind the records of include/: the application record's, the library's,
// the browser's, and the small objects they own (components, focus handlers, the MIME table, the
// download helper's registrations, content channels, the certificate database, held commands).
#pragma once

#include <stdint.h>

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/netfront/app/history.h"
#include "platform/netfront/base/heap.h"
#include "platform/netfront/include/app/nf_browser.h"
#include "platform/netfront/loop/screen.h"
#include "platform/netfront/loop/timers.h"
#include "platform/netfront/net/cert_list.h"
#include "platform/netfront/net/fetch.h"
#include "platform/netfront/script/script_page.h"
#include "platform/netfront/store/cookie_jar.h"
#include "platform/netfront/store/http_cache.h"
#include "platform/netfront/store/login_store.h"

namespace nfkit::app {
class Window;
class WindowCompo;
struct Download;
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

// Which handler a focus handler record is.
struct TFocusHandlerImpl {
  TBrowserLib* lib = nullptr;
  bool vertical = false;  // moves up and down only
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
  TBrowserLib* lib = nullptr;
  std::set<int32_t> types;           // MIME type identifiers
  std::set<std::string> extensions;  // file name extensions, lower case, without "."
};

struct TContentChannel {
  int32_t number;
  const char* scheme;  // the scheme it serves, without ":"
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

// A request of the kit (slots 2 to 19), queued until it is raised and then kept until its reply
// (app/requests.h).
// The application's answer, as its reply function gave it.
struct RequestAnswer {
  int32_t value = 0;    // 1/0 of a confirmation; the helper's 1/-1; a data piece's length
  int32_t value2 = 0;   // the redirect's mode, the auth flags
  bool hasText = false; // prompt: a text came (result non-zero)
  std::string text;     // prompt text, log-in user name
  std::string text2;    // log-in password
};
using RequestDone = std::function<void(const RequestAnswer&)>;

struct PendingRequest {
  int32_t slot = 0;
  TBrowserWindow window = 0;
  bool raised = false;
  RequestDone done;
  // The texts the record points into.
  std::string url;
  std::string text;   // message, realm, redirect target, window name, header lines
  std::string text2;  // prompt default
  std::vector<uint8_t, nfkit::KitAllocator<uint8_t>> data;  // a helper data piece
  int32_t number = 0;  // status, offset, id, success
  int32_t number2 = 0; // redirect flag, helper success
  int32_t number3 = 0; // redirect mode
  uint32_t failures = 0;
  TCertList* certs = nullptr;
  union {
    ConnectionRequest connection;
    ExSchemeRequest exScheme;
    HTTPAuthRequest auth;
    RedirectConfirmRequest redirect;
    HistoryConfirmRequest history;
    ServerCertConfirmRequest cert;
    JSDialogRequest dialog;
    WindowRequest windowRequest;
    HelperRequest helper;
    HelperDataRequest helperData;
    HelperDoneRequest helperDone;
  } record{};
  void* external = nullptr;  // a record of a test's own, raised in place of `record`

  // Points the slot's record at the texts and numbers above; call once they are set.
  void FillRecord();
  // What the slot's procedure gets.
  void* Record() { return external != nullptr ? external : &record; }
};

struct TBrowserLibImpl {
  TBrowserLib* lib = nullptr;
  TNetFront* app = nullptr;
  TBrowser browser{};
  TBrowserImpl browserImpl;
  // The script dialog that waits for its answer: one for the library's pages, which it outlives.
  nfkit::script::DialogGate dialogs;
  // The script time of the loop's pass, shared by the library's pages likewise.
  nfkit::script::PassSlice scriptPass;

  TBrowserCommandHook hooks[kHookedCommands]{};
  void* hookData[kHookedCommands]{};
  TBrowserLibFocusMoveProc focusMoveProc = nullptr;
  TBrowserLibSubstituteUnicodeProc substituteProc = nullptr;

  std::string cookieFile;                      // property 7 (property 2 lives in the cache)
  int32_t scrollProperties[4] = {0, 0, 0, 0};  // properties 12 to 15
  int32_t smartFocusWrap = 0;                  // property 30
  bool smartFocusEnabled = false;
  bool tabIndexNavigation = false;
  TFocusHandler focusHandlers[6];  // standard and vertical of each smart focus handler
  TFocusHandlerImpl focusHandlerImpls[6];

  nfkit::KitPtr<TBrowserCompo> compo;
  std::vector<nfkit::KitPtr<nfkit::app::Window>> windows;
  nfkit::KitPtr<nfkit::net::Loader> loader;
  TCertList certs;
  nfkit::store::CookieJar cookies;
  nfkit::store::HttpCache cache;
  nfkit::store::LoginStore logins;  // in memory only
  // The content offered to the download helper, and the download under way (app/downloads.h).
  nfkit::KitPtr<nfkit::app::Download> offer;
  nfkit::KitPtr<nfkit::app::Download> download;
  std::deque<nfkit::KitPtr<PendingNotice>> notices;
  std::deque<nfkit::KitPtr<PendingRequest>> requests;
  // Requests taken off the queue while a slot procedure runs: kept until the outermost one
  // returns, since it may still read the record it was given (app/requests.cc).
  int32_t requestProcedures = 0;
  std::vector<nfkit::KitPtr<PendingRequest>> retiredRequests;
  std::set<int32_t> deferred;  // timers of work deferred to the next pass (app/requests.h)
  // An address the application took (ex-scheme reply 1) whose command it has still to end.
  bool addressTaken = false;
  // The application brought the network connection up (app/connection.h).
  bool connected = false;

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
  bool helper = false;  // it holds an offer to the download helper
};

struct TBrowserReply {
  TBrowserLib* lib = nullptr;
  CommandRecord* command = nullptr;
};

namespace nfkit::app {

// The application whose kit runs, or null.
TNetFrontImpl* RunningKit();
// Set by the kit's start and end (run/).
void SetRunningKit(TNetFrontImpl* kit);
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
// Makes `command` (with `reply`) the command the library holds for the application: false when
// the library holds one already (nothing is taken over then).
bool HoldCommand(TBrowserLib* lib, CommandRecord* command, TBrowserReply* reply);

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
