// The browser library, its browser object, windows and panes: what an application drives.
//
// One library holds one browser; the browser shows its windows through a browser component and
// a window component. Everything that can reach Java as an int is a 32-bit id (TBrowserWindow,
// TElement): the kit looks ids up in a table and refuses a stale one; 0 is never a valid id.
// Records the application reads are plain structs here; pointers to them (panes, display items,
// requests) are valid only during the call that returned them, or, for panes, until the next pass
// of the kit's loop.
//
// The kit calls the application back only through the procedures and hooks installed here and in
// nf_app.h, always nested inside a call the application made into the kit.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/app/nf_app.h"
#include "platform/netfront/include/app/nf_base.h"
#include "platform/netfront/include/app/nf_net.h"
#include "platform/netfront/include/app/nf_prefs.h"
#include "platform/netfront/include/app/nf_requests.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t TBrowserWindow;  // id of a browser window; 0 none
typedef int32_t TElement;        // id of an element of a page; 0 none

typedef struct TBrowser TBrowser;
typedef struct TBrowserCompo TBrowserCompo;
typedef TWnd TWindowCompo;  // the window component is a widget window
typedef struct TContentChannel TContentChannel;
typedef struct TMIMETable TMIMETable;
typedef struct THelperApp THelperApp;
typedef struct TCertList TCertList;
typedef struct TFocusHandler TFocusHandler;
typedef struct TPageEditor TPageEditor;
typedef struct TPageDepot TPageDepot;
typedef struct TWWWImage TWWWImage;
typedef struct TEventTarget TEventTarget;
typedef struct TBrowserReply TBrowserReply;

// ---------------------------------------------------------------- requests and notifications
enum { TBROWSERLIB_CALLBACK_COUNT = 30 };

// One procedure of the request and notification table: (library, the request's record). The
// record belongs to the kit and lives until the request's reply function has been called.
typedef int32_t (*TBrowserLibRequestProc)(TBrowserLib* lib, void* request);
typedef struct TBrowserLibCallBacks {
  TBrowserLibRequestProc procs[TBROWSERLIB_CALLBACK_COUNT];
} TBrowserLibCallBacks;

// Slots of the request table that this kit raises so far.
enum {
  TBROWSERLIB_SLOT_NOTIFY_ERROR = 0,          // KitErrorNotice
  TBROWSERLIB_SLOT_NOTIFY_CONTENT_ERROR = 1,  // ContentErrorNotice
};

// General errors of the browser (KitErrorNotice.code).
enum {
  TKIT_ERROR_LOW_MEMORY = 0,        // a page does not fit the kit heap even alone
  TKIT_ERROR_IMAGE_LOW_MEMORY = 1,  // an image does not fit the kit heap
  TKIT_ERROR_BAD_URL = 5,           // an address that cannot be read as one
  TKIT_ERROR_BAD_MIMETYPE = 6,
};
// A general error, handed to slot 0. The kit goes on once the application acknowledged it with
// TBrowserLib_ReplyNotifyError (inside the procedure or later); the load it ended then ends as
// every load does (loading 0, navigating 0).
typedef struct KitErrorNotice {
  TBrowserWindow window;  // the window concerned, or 0
  int32_t code;           // TKIT_ERROR_*
  const char* url;        // the address concerned, NUL-terminated, or null
  const char* text;       // a description of the kit's, or null
} KitErrorNotice;

// Content errors (ContentErrorNotice.code): why a content could not be loaded.
enum {
  TCONTENT_ERROR_GENERIC = -1,  // anything else: a malformed response or address, an address of
                                // a scheme the browser does not fetch (a file: one too, while
                                // local files are off), a corrupt body
  TCONTENT_ERROR_NO_MEMORY = -6,
  TCONTENT_ERROR_TOO_MANY_CONTINUES = -174,
  TCONTENT_ERROR_RESPONSE_HEADER_TOO_BIG = -175,
  TCONTENT_ERROR_REQUEST_HEADER_TOO_BIG = -177,
  TCONTENT_ERROR_RESPONSE_TIMEOUT = -187,  // no byte of the response came in time
  TCONTENT_ERROR_REQUEST_TIMEOUT = -188,   // connecting and sending took too long
  TCONTENT_ERROR_SSL_WRITE = -189,
  TCONTENT_ERROR_SSL_READ = -190,
  TCONTENT_ERROR_SSL_HANDSHAKE = -191,     // also: the server's certificate was not trusted
  TCONTENT_ERROR_SSL_CONNECT = -192,
  TCONTENT_ERROR_TCP_WRITE = -193,
  TCONTENT_ERROR_TCP_READ = -194,          // also: the server closed before the response ended
  TCONTENT_ERROR_TCP_CONNECT = -195,       // refused, unreachable
  TCONTENT_ERROR_TCP_OPEN = -196,
  TCONTENT_ERROR_HOST_NOT_FOUND = -197,
  TCONTENT_ERROR_BAD_HOST_NAME = -200,
  TCONTENT_ERROR_FILE_READ = -299,
  TCONTENT_ERROR_FILE_OPEN = -300,         // also: a local file that is not there
  TCONTENT_ERROR_TOO_MANY_REDIRECTS = -598,
};
// What a content is to its page (ContentErrorNotice.role).
enum {
  TCONTENT_ROLE_DOCUMENT = 0,
  TCONTENT_ROLE_STYLE_SHEET = 1,
  TCONTENT_ROLE_IMAGE = 2,
  TCONTENT_ROLE_FRAME = 3,  // the document of a frame of the page (the page goes on without it)
};
// A content that could not be loaded, handed to slot 1: the document of a navigation (whose load
// then ends: loading 0 and navigating 0 follow once the notice is acknowledged), or a style sheet
// or image of a page (the page goes on without it). Acknowledged with
// TBrowserLib_ReplyNotifyContentError, inside the procedure or later; the record lives until then.
typedef struct ContentErrorNotice {
  TBrowserWindow window;
  TContent* content;     // the content that failed
  int32_t code;          // TCONTENT_ERROR_*
  int32_t role;          // TCONTENT_ROLE_*
  const char* url;       // the content's address, NUL-terminated; null when the kit has none
  int32_t streamStatus;  // as content->stream->status; 0 when the content has no stream
} ContentErrorNotice;

// Acknowledge the notice the kit raised: 0, or -1 (nothing changes) when `notice` is not the
// notice of that kind the kit waits for.
int32_t TBrowserLib_ReplyNotifyError(TBrowserLib* lib, KitErrorNotice* notice);
int32_t TBrowserLib_ReplyNotifyContentError(TBrowserLib* lib, ContentErrorNotice* notice);

// Kinds of TBrowserStateNotice.
enum {
  TBROWSER_STATE_LOADING = 0,     // value 1 loading started, 0 ended
  TBROWSER_STATE_NAVIGATING = 1,  // value 1 navigation started, 0 finished
  TBROWSER_STATE_SECURE = 3,      // value 1 the root document is secure, 0 not
};
typedef struct TBrowserStateNotice {
  TBrowserWindow window;
  int32_t kind;
  int32_t value;
} TBrowserStateNotice;

// ---------------------------------------------------------------- browser commands
enum {
  TBROWSER_COMMAND_SET_LOCATION = 0,
  TBROWSER_COMMAND_REPAINT = 18,
  TBROWSER_COMMAND_PANE_STATE = 25,
};
// Kinds of a set-location command.
enum {
  TBROWSER_SETLOCATION_PLAIN = 0,    // the application asked for an address, or the user
                                     // followed a link of the page
  TBROWSER_SETLOCATION_HISTORY = 2,  // a move in the history
  TBROWSER_SETLOCATION_RELOAD = 3,
  TBROWSER_SETLOCATION_FORM = 4,     // a form was sent
  TBROWSER_SETLOCATION_PULL = 5,     // a meta refresh
};
// What a command hook returns.
enum {
  TBROWSER_HOOK_PROCEED = 2,  // the kit carries the command out
  TBROWSER_HOOK_HOLD = 3,     // the command stays the library's current command until the
                              // application carries it out or drops it
};

typedef struct TBrowserCommand {
  int32_t command;      // TBROWSER_COMMAND_*
  int32_t kind;         // set location: TBROWSER_SETLOCATION_*
  TBrowserWindow window;
  TBrowserPane* pane;   // the target pane
  const char* address;  // set location: the absolute address, NUL-terminated; may be null
  // Pane state: 1 the pane shows a new document, to be painted; 0 the pane's old content was
  // given up for a load that starts.
  int32_t paneState;
} TBrowserCommand;

// (library, command) → TBROWSER_HOOK_PROCEED or TBROWSER_HOOK_HOLD.
typedef int32_t (*TBrowserCommandHook)(TBrowserLib* lib, TBrowserCommand* command);

// ---------------------------------------------------------------- the library
typedef int32_t (*TBrowserLibProgressProc)(TBrowserLib* lib);  // ms to wait; -1 none asked
typedef void (*TBrowserLibNotifyProc)(TBrowserLib* lib, void* data);
typedef int32_t (*TBrowserLibStateChangeProc)(TBrowserLib* lib, const TBrowserStateNotice* notice);
typedef void (*TBrowserLibFocusMoveProc)(TBrowserLib* lib, TBrowserWindow window);
// (character, context, out text, out length) → 1 when the character is to be shown as the text.
typedef int32_t (*TBrowserLibSubstituteUnicodeProc)(int32_t character, int32_t context,
                                                    const char** text, int32_t* length);
// The context in which the kit asks for a substitute: text of a page being laid out.
enum { TBROWSER_SUBSTITUTE_PAGE_TEXT = 4 };
// (library, active pane, kit key code, character, modifier bits) → 1 when the key was used.
typedef int32_t (*TBrowserLibKeyProc)(TBrowserLib* lib, TBrowserPane* pane, int32_t code,
                                      int32_t character, int32_t modifiers);

typedef struct TSmartFocusHandler {
  TFocusHandler* standard;
  TFocusHandler* vertical;
} TSmartFocusHandler;

struct TBrowserLib {
  TBrowserLib* next;                        // the application's chain of libraries
  TBrowserLibProgressProc progressProc;     // the kit's; called by the application when idle
  TBrowserLibCallBacks* callBacks;          // allocated and freed by the application; may be null
  TBrowserLibNotifyProc notifyUiGuidanceProc;
  TBrowserLibNotifyProc wakeUpProc;
  TBrowserLibStateChangeProc notifyStateChangeProc;
  int32_t startupHook;                      // the library's own start-up hook word

  // A command held for the application's answer (a set-location hook returned HOLD, or a helper
  // request waits for its reply). The application drops it with TBrowserReply_Finalize,
  // TBrowserCommand_Abort and TBrowserCommand_Finalize and then clears these three fields.
  int32_t commandHeld;
  TBrowserCommand* currentCommand;
  TBrowserReply* currentReply;

  TSmartFocusHandler smartFocusHandlers[3];
  // The key procedures; null while the kit takes no keys.
  TBrowserLibKeyProc keyPressProc;
  TBrowserLibKeyProc keyReleaseProc;
  TBrowserLibKeyProc keyCharProc;

  struct TBrowserLibImpl* impl;
};

// Key codes the kit's key procedures and widgets understand (the application's key code + 0x10000
// for the keys it maps), and modifier bits.
enum {
  TKEY_CHARACTER = 0x10000,  // a typed character: the character word holds it (UTF-32)
  TKEY_BACKSPACE = 0x10008,
  TKEY_TAB = 0x10009,
  TKEY_ENTER = 0x1000A,      // character 10
  TKEY_ESCAPE = 0x1001B,
  TKEY_SPACE = 0x10020,
  TKEY_PAGE_UP = 0x10021,
  TKEY_PAGE_DOWN = 0x10022,
  TKEY_END = 0x10023,
  TKEY_HOME = 0x10024,
  TKEY_LEFT = 0x10025,
  TKEY_UP = 0x10026,
  TKEY_RIGHT = 0x10027,
  TKEY_DOWN = 0x10028,
  TKEY_DELETE = 0x1007F,
  TKEY_SELECT = 0x1F00B,     // the device's select key
};
enum { TKEY_NO_CHARACTER = 0xFFFF };
enum {
  TKEYMOD_SHIFT = 0x01,
  TKEYMOD_CTRL = 0x02,
  TKEYMOD_META = 0x04,
  TKEYMOD_ALT = 0x08,
};
// The library's own key procedures, which a new library has in its three key slots. With the
// window's active pane:
// - key press: the arrows move the focus one step in their direction (the smart handler while the
//   smart focus is on, else the direction chains), scrolling a line when no target lies that way
//   and the page goes on; page up and down scroll a screen (property 14) and, while the window's
//   focus handler moves by TFOCUS_MOVEMENT_PAGE, give the focus to the first target showing;
//   1 when the key was used;
// - key character: Enter (TKEY_ENTER, 10, or typed: TKEY_CHARACTER with a line feed or carriage
//   return) acts on the focus: a link or area is followed, a push
//   button pressed, a check box toggled, a radio button chosen (a click, nf_page.h), a text box
//   starts editing, a list box enters its selection mode, a drop-down opens its entries; 1 when
//   it acted;
// - key release: nothing; 0.
int32_t TBrowserLib_DefaultKeyPress(TBrowserLib* lib, TBrowserPane* pane, int32_t code,
                                    int32_t character, int32_t modifiers);
int32_t TBrowserLib_DefaultKeyRelease(TBrowserLib* lib, TBrowserPane* pane, int32_t code,
                                      int32_t character, int32_t modifiers);
int32_t TBrowserLib_DefaultKeyChar(TBrowserLib* lib, TBrowserPane* pane, int32_t code,
                                   int32_t character, int32_t modifiers);
// The window's active pane: the pane whose target has the focus (a frame's), else the root pane.
// Null for an unknown window.
TBrowserPane* TBrowserLib_WindowActiveBrowserPane(TBrowserLib* lib, TBrowserWindow window);

// Creates the library with its browser and a browser component for `viewport`; the library
// starts without a request table. Null when the kit refuses (no memory, or the test switch).
TBrowserLib* TNetFront_BrowserLib_New(TNetFront* app, const TRect* viewport,
                                      TBrowserCompo** browserCompo);
// Deletes the library, its browser, windows and components. The request table is the
// application's and is not freed.
void TNetFront_BrowserLib_Delete(TNetFront* app, TBrowserLib* lib);
TBrowser* TBrowserLib_Browser(TBrowserLib* lib);

int32_t TBrowserLib_HookBrowserCommand(TBrowserLib* lib, int32_t command, TBrowserCommandHook hook,
                                       void* data);
void TBrowserLib_SetNotifyFocusMoveProc(TBrowserLib* lib, TBrowserLibFocusMoveProc proc);
void TBrowserLib_SetSubstituteUnicodeProc(TBrowserLib* lib, TBrowserLibSubstituteUnicodeProc proc);
// The kit's own procedure for slot 10 of the request table (a page script asks to start): it lets
// the script start. 0.
int32_t TBrowserLib_DefaultRequestStartScript(TBrowserLib* lib, void* request);

// Library and window properties. Values are numbers, except the two directories, which are
// TString* (the kit copies the text).
enum {
  TBROWSERLIB_PROP_CACHE_DIRECTORY = 2,   // TString*: folder of the HTTP cache
  TBROWSERLIB_PROP_COOKIE_FILE = 7,       // TString*: full path of the cookie file
  TBROWSERLIB_PROP_PAGE_SCROLL_X = 12,    // how far a page key scrolls across
  TBROWSERLIB_PROP_LINE_SCROLL_X = 13,    // how far a line key scrolls across
  TBROWSERLIB_PROP_PAGE_SCROLL_Y = 14,    // how far a page key scrolls down
  TBROWSERLIB_PROP_LINE_SCROLL_Y = 15,    // how far the focus may scroll the page at a time
  TBROWSERLIB_PROP_SMART_FOCUS_WRAP = 30, // 1: the smart focus wraps at the page's ends
};
int32_t TBrowserLib_SetProperty(TBrowserLib* lib, int32_t property, intptr_t value);
int32_t TBrowserLib_WindowSetProperty(TBrowserLib* lib, TBrowserWindow window, int32_t property,
                                      intptr_t value);

// ---------------------------------------------------------------- the browser
// The page maker of a page being built: what a client pull (a meta refresh) is registered in.
// The kit fills `charset`, `base` and `documentAddress` before it calls the browser's client-pull
// procedure, and reads `pullAddress`, `pullDelay` and `flags` after it: the page goes to
// `pullAddress` once `pullDelay` seconds have passed, or at the next pass of the loop when
// TPAGEMAKER_FLAG_PULL_NOW is set. The strings are the maker's: one use each, which the maker
// drops when it goes; a procedure that puts a new pull address in drops the use of the old one.
enum { TPAGEMAKER_FLAG_PULL_NOW = 0x10000 };
typedef struct TPageMaker {
  int32_t charset;                // the page's character set (IANA number, TCHARSET_*)
  TFixedString* base;             // the page's own base (<base href>), or null when it set none
  TFixedString* documentAddress;  // the document's address
  TFixedString* pullAddress;      // where the pull goes; null: no pull registered
  int32_t pullDelay;              // seconds
  int32_t flags;                  // TPAGEMAKER_FLAG_*
  struct TPageMakerImpl* impl;
} TPageMaker;
// (page maker, address text as the page wrote it (UTF-8), its length, delay in seconds) → 1
// registered, 0 no memory. Called for a meta refresh of the page being built; the kit's own
// procedure resolves the text as the application's must (see TPageMaker).
typedef int32_t (*TPageMakerClientPullProc)(TPageMaker* maker, const char* address,
                                            int32_t length, int32_t delay);
typedef struct TPageEvent TPageEvent;
// (editor, event, element) → 1 handled, 0 the kit performs its own default action.
typedef int32_t (*TPageEditorEventDefaultActionProc)(TPageEditor* editor, TPageEvent* event,
                                                     TElement element);
typedef struct TElementStyle TElementStyle;
// (page maker, value, element, style) → the result of the kit's own default style.
typedef int32_t (*THTMLDefaultStyleProc)(TPageMaker* maker, int32_t value, TElement element,
                                         TElementStyle* style);
typedef struct TContentDeterminer TContentDeterminer;
// (determiner, kit value, final) → result.
typedef int32_t (*TContentDeterminerAdoptMIMETypeProc)(TContentDeterminer* determiner,
                                                        int32_t value, int32_t final);

// The browser object. The application may replace the procedures here; the kit installs its own
// in each slot when the browser is made and calls whatever the slot holds.
struct TBrowser {
  THTTPChannelCacheMaintenanceProc httpCacheMaintenanceProc;
  TPageMakerClientPullProc clientPullProc;
  TPageEditorEventDefaultActionProc pageEventDefaultAction;
  THTTPStreamPool streamPool;
  THTMLDefaultStyleProc defaultStyleProc;
  THTTPRequestHeaderHook requestHeaderHook;
  void* requestHeaderHookData;
  TContentDeterminerAdoptMIMETypeProc adoptMIMETypeProc;
  THelperApp* helperApp;
  TMIMETable* mimeTable;
  int32_t cookieFlags;        // TCOOKIE_FLAGS_STRICT: the stricter cookie rules
  TContentChannel* aboutChannel;
  int32_t prefs[8];           // the preference block; prefs[5] is 1: a ready page also reports
                              // its focus
  struct TBrowserImpl* impl;
};
enum { TCOOKIE_FLAGS_STRICT = 86 };

// ---------------------------------------------------------------- components and windows
// Creates the window component that shows the browser's window; the window's id goes to
// `window` when it is not null. Null when the kit refuses.
TWindowCompo* TBrowserLib_NewWindowCompo(TBrowserLib* lib, TBrowserCompo* browserCompo,
                                         TBrowserWindow* window);
TBrowserWindow TWindowCompo_BrowserWindow(TWindowCompo* compo);
typedef int32_t (*TWindowCompoKeyProc)(TWindowCompo* compo, int32_t code, int32_t character,
                                       int32_t modifiers);
typedef int32_t (*TWindowCompoBrowseProc)(TWindowCompo* compo, void* data);
void TWindowCompo_SetHandleKeyProc(TWindowCompo* compo, TWindowCompoKeyProc proc);
void TWindowCompo_SetFileControlBrowseProc(TWindowCompo* compo, TWindowCompoBrowseProc proc,
                                           void* data);
void TWindowCompo_SetNotifyUiGuidanceProc(TWindowCompo* compo, TBrowserLibNotifyProc proc);
// 0 activated, non-zero refused.
int32_t TBrowserCompo_Activate(TBrowserCompo* compo);
// Moves and sizes the browser on the screen: its windows' visible area becomes the rectangle.
void TBrowserCompo_Reshape(TBrowserCompo* compo, const TRect* frame);

// ---------------------------------------------------------------- panes
// Flags of a pane's documents.
// A move in the history marks the incoming document with both, and the document shown keeps them
// once it replaced the one before, until it is scrolled or the next navigation starts. A reload
// marks nothing: the kit keeps the position itself.
enum {
  TDOCUMENT_FROM_HISTORY = 0x4000,     // reached by a move in the history
  TDOCUMENT_RESTORE_POSITION = 0x8000, // the position its history entry kept is restored
  TDOCUMENT_HISTORY_MASK = 0xc000,
};

// A display item: something the page's layout shows, in document order.
enum {
  TDISPLAYITEM_CONTENT = 0,  // a box that paints: the root, text, an image, a control
  TDISPLAYITEM_REGION = 2,   // a focusable target or a frame, for dividing the screen
};
enum {
  TDISPLAYITEM_FLAG_PENDING = 0x2,  // its content is not laid out yet, or is about to be replaced
  TTARGET_FLAG_LINK = 0x1,
  TTARGET_FLAG_AREA = 0x8,
  TTARGET_FLAG_CONTROL = 0x20,
  TTARGET_FLAG_FRAME = 0x200,
  TTARGET_FOCUSABLE_MASK = 0x4000c69,
};
typedef struct TDisplayItem {
  int32_t kind;        // TDISPLAYITEM_*
  int32_t flags;
  TRect rect;          // document coordinates; width 0 when it has no box of its own
  TElement element;    // the element it shows
  TWWWImage* image;    // its image, or null
  int32_t isRoot;      // it shows the layout's root element
} TDisplayItem;

// A pane: one document shown in a window (the root pane) or in a frame. The kit keeps these
// fields current; the application only reads them.
struct TBrowserPane {
  TBrowserWindow window;
  int32_t contentWidth;   // layout size of the document
  int32_t contentHeight;
  int32_t scrollX;        // scroll position in content coordinates
  int32_t scrollY;
  int32_t visibleWidth;   // size of the pane's visible area
  int32_t visibleHeight;
  int32_t incomingDocumentFlags;  // the document being loaded (TDOCUMENT_*)
  int32_t currentDocumentFlags;   // the document shown
  const TDisplayItem* displayItems;
  int32_t displayItemCount;
  TPageEditor* editor;    // null while the pane shows no page
  TPageDepot* depot;
  // The focus, by the element of its target (0: none). An application that sets the focus itself
  // (TPageDepot_AutoSetFocus_Vantor) may write these three for a pane that is not active.
  TElement focusTarget;
  TElement previousFocusTarget;  // the focus before the last move
  TElement pendingFocusTarget;   // a target that takes the focus once it shows (kit's own use)
  struct TBrowserPaneImpl* impl;
};

// The window's root pane, or null.
TBrowserPane* TBrowser_WindowRootPane(TBrowser* browser, TBrowserWindow window);
// Sets the pane's title (what TBrowser_WindowMakeRootPaneTitle gives); the kit copies the text.
// `charset` is the title's character set as the pane-title hook received it.
void TPaneCompo_SetTitle(TBrowserPane* pane, const char* title, int32_t charset);

// Scrolling, clamped to the content: the position stays within 0 .. content - visible.
void TBrowserLib_PaneScrollBy(TBrowserLib* lib, TBrowserPane* pane, int32_t dx, int32_t dy);
void TBrowserLib_PaneScrollTo(TBrowserLib* lib, TBrowserPane* pane, int32_t x, int32_t y);
void TBrowser_PaneScrollBy(TBrowser* browser, TBrowserPane* pane, int32_t dx, int32_t dy);
void TBrowser_PaneScrollTo(TBrowser* browser, TBrowserPane* pane, int32_t x, int32_t y);

// ---------------------------------------------------------------- page elements and images
// How an element is bound into the layout.
enum {
  TELEMENT_BIND_NONE = 0,   // no box
  TELEMENT_BIND_BOX = 1,    // a layout box of its own
  TELEMENT_BIND_IMAGE = 2,  // an image box (its rectangle comes from the page depot)
};
// Flags of an element.
enum {
  TELEMENT_FLAG_NO_IMAGE = 0x4,     // draws no image: nothing to wait for
  TELEMENT_FLAG_HIDDEN = 0x8,       // not displayed
  TELEMENT_FLAG_TEXT_ONLY = 0x100,  // text and borders only
  TELEMENT_FLAGS_READY_MASK = 0x10c,
};
int32_t TPageEditor_ElementBindType(TPageEditor* editor, TElement element);
int32_t TPageEditor_ElementFlags(TPageEditor* editor, TElement element);
// The element's box in the layout's own coordinates; 1 when it has one, else 0 and out empty.
int32_t TPageEditor_ElementRectForInval(TPageEditor* editor, TElement element, TRect* out);
// Turns a rectangle of the layout's coordinates into document coordinates, in place.
void TPageEditor_TransCoordToDoc(TPageEditor* editor, TRect* rect);
// The element's own image (an <img>, an image input, a background), or null.
TWWWImage* TPageEditor_ElementImage(TPageEditor* editor, TElement element);
// The image box of an image-bound element: its image and, through `rect`, its box in the
// layout's coordinates. Null when the element has none.
TWWWImage* TPageDepot_PageImageBoxPix(TPageDepot* depot, TElement element, TRect* rect);

// An image's pixels as far as they are decoded: rows 0 .. decodedRows - 1 are final. Once decoded
// the map is the image at the size the page draws it, in grey.
typedef struct TPixelMap {
  int32_t width;
  int32_t height;
  int32_t decodedRows;
  const uint8_t* pixels;  // 1 byte a pixel, 0 black to 255 white; NF_GREY_TRANSPARENT (nf_grey.h)
                          // for a transparent one; null until decoded
} TPixelMap;
// Null when the image has no pixel map yet (its header has not arrived).
const TPixelMap* TWWWImage_LockPixelMap(TWWWImage* image);
void TWWWImage_UnlockPixelMap(TWWWImage* image);

// ---------------------------------------------------------------- focus
// The focus is one event target of a pane (nf_page.h); the pane records it by the target's
// element (TBrowserPane.focusTarget). The arrow keys move it through the library's key procedures
// with the window's focus handler; every move ends with the library's focus-move procedure
// (TBrowserLib_SetNotifyFocusMoveProc). The kit draws no focus highlight of its own: the
// application draws what it wants around TFocusMoveInfo.rect.
//
// Directions of a move, and the edge a first focus is sought from: a move "down" from no target
// starts at the top edge.
enum {
  TFOCUS_DIRECTION_UP = 0,
  TFOCUS_DIRECTION_DOWN = 1,
  TFOCUS_DIRECTION_LEFT = 2,
  TFOCUS_DIRECTION_RIGHT = 3,
};
// The value of an extra target position that stands for no target.
enum { TFOCUS_NO_TARGET = 0x7fffffff };

typedef struct TFocusMoveInfo {
  TBrowserPane* pane;    // the pane that has the focus (the window's root pane when none has)
  TEventTarget* target;  // the focused target, or null; good within the call
  TRect rect;            // the focused target's rectangle, content coordinates of `pane`
  TElement candidate;    // the element the window records as its focus target, or 0
} TFocusMoveInfo;
// Fills `info` for the window's focus. 1 when the window exists, else 0 and `info` zeroed.
int32_t TBrowser_FocusMoveInfo(TBrowser* browser, TBrowserWindow window, TFocusMoveInfo* info,
                               int32_t a, int32_t b);
// Fills `info` for `target` of `pane` as if it had the focus. 1, or 0 (info zeroed) for a null
// pane or a target that is not one of the pane's page.
int32_t TBrowser_FocusMoveInfoByTarget(TBrowser* browser, TBrowserPane* pane,
                                       const TEventTarget* target, TFocusMoveInfo* info);
// Gives the focus to the target of `element` in the window's active pane, as
// TBrowserWindow_SetFocusX does. NF_OK, or NF_E_NOTFOUND (unknown window, no such target).
int32_t TBrowser_SetFocus(TBrowser* browser, TBrowserWindow window, TElement element, int32_t a,
                          int32_t b, int32_t c);
// Moves the window's focus to `target` of `pane` (null: the pane loses its focus): the pane's
// focus target becomes it and the one before is kept as its previous target; the control of a
// form-control target takes the keyboard focus (TNetFront.focusedWindow), any other target leaves
// no window focused; the page marks both targets' areas for repainting; when the window's focus
// handler adjusts scrolling the pane scrolls so that the target shows. Then the library's
// focus-move procedure is called. The three words after the target are 0. NF_OK, or
// NF_E_NOTFOUND for an unknown window or pane, or a target not of the pane's page.
int32_t TBrowserWindow_SetFocusX(TBrowserWindow window, TBrowserPane* pane,
                                 const TEventTarget* target, int32_t a, int32_t b, int32_t c);

// Focus handlers. The library has three smart focus handlers, each with a standard handler (all
// four directions, geometric: it seeks the nearest target lying in the direction of the move) and
// a vertical one (up and down only); while the smart focus is off a window moves its focus along
// the targets' direction chains (TPageDepot_NeighborEventTarget) instead. Handler 0 serves a
// window's panes; 1 and 2 are kept for frames and dialogs and configured alike.
enum {
  TFOCUS_MOVEMENT_NORMAL = 1,  // an arrow key moves the focus, scrolling only as far as needed
  TFOCUS_MOVEMENT_PAGE = 4,    // a page key: the view moves a screen and the focus follows it
};
struct TFocusHandler {
  int32_t movementKind;  // TFOCUS_MOVEMENT_*; TFOCUS_MOVEMENT_NORMAL after start-up
  int32_t mode;          // the smart handler's mode word: 0 after start-up
  int32_t adjustScroll;  // 1: a move scrolls the pane to show the new focus (the default)
  int32_t adjustX;       // extra room left on each side when scrolling for the focus
  int32_t adjustY;
  struct TFocusHandlerImpl* impl;
};
void TBrowserLib_EnableSmartFocusHandler(TBrowserLib* lib, int32_t enable);
int32_t TBrowserLib_IsSmartFocusHandlerEnabled(TBrowserLib* lib);
void TFocusHandler_SetAdjustScrollAmount(TFocusHandler* handler, int32_t adjust, int32_t x,
                                         int32_t y);
// The handler that moves the window's focus: the standard handler of smart focus handler 0 (also
// while the smart focus is off: its movement kind is the window's). Null for an unknown window.
TFocusHandler* TBrowserLib_WindowFocusHandler(TBrowserLib* lib, TBrowserWindow window);
// Focuses the first target of `pane` met from the edge that a move in `direction` starts at
// (DOWN: the top edge, UP: the bottom edge, RIGHT: the left edge, LEFT: the right edge) among
// the targets showing in `frame` (screen coordinates of the pane's window; null: the pane's whole
// visible area). 1 when a target got the focus, 0 when none showed (the focus stays).
int32_t SmartFocusHandler_AutoSetFocus(TFocusHandler* handler, TBrowserPane* pane,
                                       const TRect* frame, int32_t direction);
// The kit's own choice of a first focus: the first target in document order that shows in the
// pane's visible area, given to the pane as TPageDepot_AutoSetFocus_Vantor's step 3 gives it.
void TPageDepot_AutoSetFocus(TPageDepot* depot);

// The focus geometry the smart handler uses. A target's bottom for the move leaves out the link
// highlight the device draws (NF_GetHighlightLinkSize, nf_device.h).
// y + height - highlight of the target in `info` (info's rectangle).
int32_t TFocusMoveInfo_Bottom(const TFocusMoveInfo* info);
// The left edge of the target's first box and the bottom of its first line less the highlight;
// both TFOCUS_NO_TARGET when `info` has no pane or no target. Each out may be null.
void SmartFocusHandler_TargetExInfo(TFocusHandler* handler, const TFocusMoveInfo* info,
                                    int32_t* left, int32_t* bottom);
// Classifies candidate rectangle `b` against reference `a` for an upward (downward 0) or
// downward search: `code` 0 rejects it, 8 overlaps the reference's span across, 7 lies straight
// in the direction, 4 lies aside; `side` -1, 0 or 1. Returns the vertical overlap of the two.
int32_t TSmartStandardFocusHandler_AxisOverlapDirection(TFocusHandler* handler, int32_t downward,
                                                        const TRect* a, const TRect* b,
                                                        int32_t* code, int32_t* side);
// Seeks the best candidate of a leftward or rightward move from `from` among the pane's display
// items; `best` gets the chosen target's information. The rating of the chosen one (7 straight
// across, 6 diagonal but in the direction, 4 aside, lower ratings the kit's own for partly
// overlapping candidates), or 0 when none qualifies (best zeroed).
int32_t TSmartStandardFocusHandler_ScanDisplayList(TFocusHandler* handler, TBrowserPane* pane,
                                                   const TFocusMoveInfo* from, int32_t direction,
                                                   TFocusMoveInfo* best);

// ---------------------------------------------------------------- navigation
// Starts loading `address` (absolute, or relative to the window's page) into the window as a
// set-location command of kind TBROWSER_SETLOCATION_PLAIN; the command-0 hook sees it first. The
// load itself runs in later passes of the loop. An address that cannot be read as one still makes
// a navigation, which ends with the general error TKIT_ERROR_BAD_URL. 0 started (or held),
// NF_E_FAILED for an unknown window or a null or empty address, NF_E_NOMEMORY.
int32_t TBrowserLib_WindowSetLocation(TBrowserLib* lib, const char* address, TBrowserWindow window,
                                      int32_t a, int32_t b, int32_t c, int32_t d, int32_t e,
                                      int32_t f);
// Carries out the library's held set-location command. 0, or NF_E_FAILED when none is held.
int32_t TBrowserLib_ProcessSetLocation(TBrowserLib* lib);
// Dropping a held command: its reply, then the command itself.
void TBrowserReply_Finalize(TBrowserReply* reply);
void TBrowserCommand_Abort(TBrowserCommand* command);
void TBrowserCommand_Finalize(TBrowserCommand* command);
// Loads the window's root page again, as a set-location command of kind
// TBROWSER_SETLOCATION_RELOAD: with `fromServer` 1 every content is asked of its server again (a
// kept copy only when the server says it is still good), with 0 the cache may answer. The
// position in the page is kept. 0 started (or held), NF_E_FAILED when the window shows no page.
int32_t TBrowser_WindowReload(TBrowser* browser, TBrowserWindow window, int32_t fromServer);
// Stops whatever the window loads: the navigation waiting to start, the document and every
// content of the page on their way, and a client pull still to come. The page shown stays, with
// what came of it. A load under way ends as every load does (loading 0, then navigating 0, at the
// next pass), without an error notice. 0, or NF_E_FAILED for an unknown window.
int32_t TBrowserLib_WindowAbort(TBrowserLib* lib, TBrowserWindow window);

// ---------------------------------------------------------------- history
// Each window keeps the pages it showed, oldest first, at most the history length of its
// preferences (TPREF_HISTORY_LENGTH); the entry of the page shown is the current one. Offsets
// count from it: -1 the page before, 1 the page after, 0 the page shown. A navigation to a new
// address drops the entries after the current one; a client pull, and the address of the page
// shown asked for again, take the current entry's place.
typedef struct TBrowserHistory TBrowserHistory;
// What the page of an entry looked like when it was left, kept in its entry until the page is
// shown again.
typedef struct TBrowserHistorySavedState {
  int32_t value;    // the number of the page's target that had the focus, in document order; -1
                    // none
  int32_t scrollY;  // the scroll position, content coordinates
  int32_t scrollX;
} TBrowserHistorySavedState;
typedef struct TBrowserHistoryEntry {
  const char* address;                  // NUL-terminated
  const char* title;                    // NUL-terminated; null when the page had none
  TBrowserHistorySavedState* savedState;  // null while the page was not left
} TBrowserHistoryEntry;

// The window's history, or null for an unknown window.
TBrowserHistory* TBrowserLib_WindowHistory(TBrowserLib* lib, TBrowserWindow window);
// The entry at `offset` from the current one, or null when there is none. Kit-owned: valid until
// the history changes (a page is shown, the history is cleared) or the window goes.
TBrowserHistoryEntry* TBrowserHistory_BackForwPix(TBrowserHistory* history, int32_t offset);
// 1 when the window's history has an entry at `offset` (for -1 and 1: a move there is possible),
// else 0. Through `address` (one use for the caller) and `title` (a new string for the caller;
// null when the page had no title) the entry's address and title, when asked for and there is an
// entry; otherwise they are set to null. `reserved` is 0.
int32_t TBrowserLib_WindowHistoryCanBackForw(TBrowserLib* lib, TBrowserWindow window,
                                             int32_t offset, TFixedString** address,
                                             TString** title, int32_t reserved);
// Moves `offset` entries through the history (-1 back, 1 forward; further as asked): a
// set-location command of kind TBROWSER_SETLOCATION_HISTORY whose document comes marked
// TDOCUMENT_FROM_HISTORY | TDOCUMENT_RESTORE_POSITION, from the cache when it holds a copy. The
// entry becomes the current one when its page shows; the position it kept is restored then and at
// the end of the load. 0 started (or held), NF_E_FAILED when there is no such entry.
int32_t TBrowserLib_WindowHistoryBackForw(TBrowserLib* lib, TBrowserWindow window, int32_t offset);
// Forgets the window's history; with `keepCurrent` 1 the entry of the page shown stays (it then has
// no entry before or after it). `reserved` is ignored. 0, or NF_E_FAILED for an unknown window.
int32_t TBrowserLib_WindowClearHistory(TBrowserLib* lib, TBrowserWindow window,
                                       int32_t keepCurrent, int32_t reserved);
// The address of the window's root pane (caller drops its use), or null when nothing is shown.
TFixedString* TBrowser_WindowMakeRootPaneURL(TBrowser* browser, TBrowserWindow window);
// The title of the window's root pane (caller deletes it), or null when it has none.
TString* TBrowser_WindowMakeRootPaneTitle(TBrowser* browser, TBrowserWindow window);

// How far the contents of the window's panes that are not yet done have come (asked for by the
// bridge's getPageLoadingInfo). Nine words; the kit writes all five counts whatever the other
// words hold, so that none of them is left as the application prepared it.
typedef struct TBrowserWindowProgressInfo {
  int32_t head;             // the application's; -1
  int32_t reserved[3];      // the application's; 0
  int32_t knownContents;    // contents whose total length is known
  int32_t knownReceived;    // bytes received of those
  int32_t knownTotal;       // their total length in bytes
  int32_t unknownContents;  // contents whose total length is not known
  int32_t unknownReceived;  // bytes received of those
} TBrowserWindowProgressInfo;
void TBrowserWindow_CalcProgressInfo(TBrowserWindow window, TBrowserWindowProgressInfo* info);

// The largest image (in bytes) the window loads by itself; -1 no limit.
int32_t TBrowser_WindowAutoLoadImageBound(TBrowser* browser, TBrowserWindow window);
void TBrowser_WindowSetAutoLoadImageBound(TBrowser* browser, TBrowserWindow window, int32_t bound);

#ifdef __cplusplus
}  // extern "C"
#endif
