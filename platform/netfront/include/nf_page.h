// What a page holds beyond its paint, as the application reads it: event targets, labels, layout
// boxes, the page outline (elements and text), form-control nodes, and what makes a page act
// (a click, a pressed button, a selected option).
//
// Ids. Every node of a page's document that can reach the application is a 32-bit id of the
// page's element table (TElement, nf_browser.h): elements, text nodes of the outline, and the
// form-control nodes, which are the ids of the elements they stand for. An id is never 0 and is
// not given out again while the process runs; an id of a document that is gone (the page was
// built again, or closed) is refused with the neutral result.
//
// Records handed out as pointers (targets, listeners, boxes, name-map entries) belong to the page
// and are good within one call of the application: the next pass of the kit's loop may lay the
// page out again, and lets go of the boxes and entries made for the application's questions.
#pragma once

#include <stdint.h>

#include "platform/netfront/include/nf_base.h"
#include "platform/netfront/include/nf_browser.h"
#include "platform/netfront/include/nf_widgets.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------- event targets
// What the user can act on, in document order. Flags beside TTARGET_FLAG_* of nf_browser.h:
enum {
  TEVENTTARGET_KIND_ELEMENT = 2,  // a target that stands for an element (every target here)
  TTARGET_FLAG_EXCLUDED = 0x8000, // the focus passes it over: a disabled control, or a target
                                  // with nothing shown
  TTARGET_FLAG_LABEL = 0x10000,   // a label: not focusable itself; its listener binds it to a
                                  // control (TEVENTLISTENER_LABEL)
  TTARGET_FLAG_FIXED = 0x40000,   // stays on the screen while the page scrolls: its rectangle
                                  // counts against the pane's content rectangle
  // A target that can start a direction chain: (flags & mask) == TTARGET_FLAG_LINK.
  TTARGET_CHAIN_START_MASK = 0x1028003,
};
struct TEventTarget {
  int32_t kind;      // TEVENTTARGET_KIND_ELEMENT
  int32_t flags;     // TTARGET_FLAG_*: 0x1 link, 0x8 image-map area, 0x20 form control, 0x200
                     // inline frame, 0x10000 label
  TElement element;  // the element it stands for: its layout box and form control; also the id
                     // the application keeps for the target
  TElement node;     // its document node (attributes and text): the same element
  TRect rect;        // content coordinates: a link's first line, an area's shape's bounds; empty
                     // when it has no box of its own
  int32_t exLeft;    // the left edge of its first box
  int32_t exBottom;  // the smallest bottom edge among its boxes (the bottom of its first line)
  int32_t tabIndex;  // its tabindex attribute; 0 when it has none
};
// The number of the page's targets; 0 for a page that is gone.
int32_t TPageDepot_EventTargetCount(TPageDepot* depot);
// The target at `index` in document order, or null.
const TEventTarget* TPageDepot_EventTargetAt(TPageDepot* depot, int32_t index);
// The target that stands for `element`, or null.
const TEventTarget* TPageDepot_FindEventTarget(TPageDepot* depot, TElement element);

// Direction chains. The page keeps, for each focus direction (TFOCUS_DIRECTION_*), a chain of its
// targets: RIGHT runs in document order and LEFT backwards; DOWN runs from the top of the page
// (by the rectangles' top, then left edge) and UP backwards.
// The first target of the direction's chain, or null (no targets, a page that is gone).
const TEventTarget* TPageDepot_FirstEventTarget(TPageDepot* depot, int32_t direction);
// The next target after `target` in the direction's chain, or null at the chain's end.
const TEventTarget* TPageDepot_NeighborEventTarget(TPageDepot* depot, const TEventTarget* target,
                                                   int32_t direction);
// 1 when the target shows something on the page (it is displayed, has a box and is not clipped
// away wholly), else 0.
int32_t TPageDepot_IsFocusTargetVisible(TPageDepot* depot, const TEventTarget* target);
// The rectangle the focus outlines for the target (content coordinates; the rectangle of its
// focus-move information). 1, or 0 and out empty.
int32_t TPageDepot_FocusTargetRectX(TPageDepot* depot, const TEventTarget* target, TRect* out);
// The kit's own neighbour search of its first-focus choice: as TPageDepot_FindNeighborEventTargetX
// _Vantor of the application, with overlapping in place of lying wholly inside (see there).
const TEventTarget* TPageDepot_FindNeighborEventTargetX(TPageDepot* depot,
                                                        const TEventTarget* start,
                                                        int32_t direction, int32_t x, int32_t y,
                                                        const TRect* area, int32_t* viewable,
                                                        TRect* rect);
// Tab-index navigation (off unless switched on): the first focus follows the tabindex attributes.
void TBrowserLib_SetTabIndexNavigation(TBrowserLib* lib, int32_t on);
int32_t TPageDepot_TabIndexNavigation(TPageDepot* depot);
// The target with the lowest tab index of at least 1 (the first of equals), or null.
const TEventTarget* TPageDepot_FindLowestTabIndex(TPageDepot* depot);
// The pane that shows the page, or null for a page that is gone.
TBrowserPane* TPageDepot_Pane(TPageDepot* depot);
// 1 when the pane is its window's active pane (TBrowserLib_WindowActiveBrowserPane).
int32_t TBrowserPane_IsActive(TBrowserPane* pane);
// The pane's content rectangle: its visible area in its own coordinates (0, 0, visible width,
// visible height).
void TBrowserPane_ContentRect(TBrowserPane* pane, TRect* out);

// The layout of a page: its size and its scroll position (the pane's).
typedef struct TPageLayout TPageLayout;
TPageLayout* TPageDepot_PageLayout(TPageDepot* depot);  // null for a page that is gone
int32_t TPageLayout_Width(TPageLayout* layout);
int32_t TPageLayout_Height(TPageLayout* layout);
// The content position of the pane's point (x, y): (x + scroll x, y + scroll y).
void TPageLayout_CalcScrolledPosition(TPageLayout* layout, int32_t x, int32_t y, int32_t* outX,
                                      int32_t* outY);
// 1 when `rect` (content coordinates) overlaps the pane's visible area placed at the scrolled
// position of (x, y), else 0.
int32_t TPageEditor_RectIsViewable(TPageLayout* layout, const TRect* rect, int32_t x, int32_t y);

// What a target listens for.
enum { TEVENTLISTENER_LABEL = 5 };
typedef struct TEventListener {
  int32_t kind;          // TEVENTLISTENER_LABEL
  TElement label;        // the label element
  const char* forValue;  // its `for` attribute (UTF-8, NUL-terminated), or null when it has none
  TElement control;      // a label without `for`: the first control inside it, else 0
} TEventListener;
// The target's listener of `kind`, or null (no such listener, or not a target of this page).
const TEventListener* TPageDepot_FindEventListenerByType(TPageDepot* depot,
                                                         const TEventTarget* target, int32_t kind);

// The page's name map: elements by their `id`.
typedef struct TNamedMapEntry {
  const char* key;   // the element's id (UTF-8, NUL-terminated)
  TElement element;
} TNamedMapEntry;
// The entry of `element`, or null when it has no id.
const TNamedMapEntry* TPageDepot_FindNamedMapByElement(TPageDepot* depot, TElement element);

// ---------------------------------------------------------------- the page's document
// The address the page's links resolve against: its <base href>, else the document's own address.
// A fixed string of which the caller holds one use (TFixedString_Use(s, -1)); null for a page that
// is gone or when memory runs out.
TFixedString* TPageDepot_BaseURL(TPageDepot* depot);
// The character set the page's document was decoded from, as its IANA number (TCHARSET_*):
// what its forms and addresses are written in. TCHARSET_UTF8 for UTF-8 and for a set the kit has
// no number for; 0 for a page that is gone.
int32_t TPageDepot_Charset(TPageDepot* depot);

// ---------------------------------------------------------------- frames
// The pane that shows the document of the page's frame `frame` (an inline frame, or a frame of
// the frameset that stands for the body): its own page (editor, depot, display items) and scroll
// position. The frame's target (flag TTARGET_FLAG_FRAME) gives where the pane shows on this page.
// Null for an element that is no frame of this page, or while nothing is shown in it.
TBrowserPane* TPageDepot_FindPageFrameByElement(TPageDepot* depot, TElement frame);

// ---------------------------------------------------------------- layout boxes
// Kinds of boxes, and what an application walking out from an element finds in them.
enum {
  TBOX_INLINE = 5,      // an inline element: its rectangle is the bounds of its line fragments
  TBOX_BLOCK = 13,      // a block (also an inline block, a table, a table cell, a list item)
  TBOX_REPLACED = 21,   // an image, a form control, an inline frame; an image-map area (its
                        // shape's bounds, inside its image's box)
  TBOX_WRAPPER = 22,    // stands for the element's own box (`content`) to say how the element is
                        // shown as a whole (`style`)
  TBOX_TABLE_ROW = 32,  // a table row or row group
};
enum { TBOX_FLAG_CLIP = 0x2000 };  // a block that clips what overflows it (overflow: hidden...)
enum { TBOX_STYLE_HIDDEN = 57 };   // a wrapper's style: the element is not shown (visibility:
                                   // hidden or collapse); it keeps its place in the layout
typedef struct TLayoutBox TLayoutBox;
struct TLayoutBox {
  int32_t kind;               // TBOX_*
  int32_t flags;              // TBOX_FLAG_*
  int32_t style;              // a wrapper's TBOX_STYLE_*; 0 for other boxes
  TRect rect;                 // its border box in layout coordinates (TPageEditor_TransCoordToDoc)
  TElement element;
  const TLayoutBox* parent;   // the box of the nearest enclosing element; null for the root
  const TLayoutBox* content;  // a wrapper's: the element's own box; else null
};
// The element's box, or null when it has none (not displayed, a text node, an option of a select,
// an element of another page). The root element's box covers the whole document.
const TLayoutBox* TPageEditor_ElementBoxPix(TPageEditor* editor, TElement element);

// ---------------------------------------------------------------- the page outline
// The page's document as nodes: elements (with a tag) and text nodes (a run of text with a flag
// that says whether its white space is kept as written). A select's options and option groups are
// its children, a text area's text its child.
typedef struct TPageOutline TPageOutline;
TPageOutline* TPageDepot_PageOutline(TPageDepot* depot);

enum { TOUTLINE_NODE_ELEMENT = 1, TOUTLINE_NODE_TEXT = 2 };
typedef struct TOutlineNodeInfo {
  int32_t kind;            // TOUTLINE_NODE_*
  const char* tag;         // an element's tag name, lower case; null for text
  const char* text;        // a text node's characters (UTF-8, NUL-terminated); null for elements
  int32_t textLength;      // bytes
  int32_t keepWhiteSpace;  // text: 1 when its white space is kept as written (pre), else 0
  TElement parent;         // 0 for the root
  TElement firstChild;     // 0 when none
  TElement nextSibling;    // 0 when none
} TOutlineNodeInfo;
// Fills `out` for `node` (strings kit-owned: good within the call). 1, or 0 for an unknown node
// (out zeroed).
int32_t TPageOutline_NodeInfo(TPageOutline* outline, TElement node, TOutlineNodeInfo* out);
enum {
  TOUTLINE_TEXT_TRIM = 0x1,     // white space cut from both ends
  TOUTLINE_TEXT_SQUEEZE = 0x2,  // runs of white space become one blank (kept text aside)
};
// A new string (the caller deletes it) of the text inside `node` in document order (the text of
// scripts and style sheets left out), shaped by `flags` (TOUTLINE_TEXT_*); null for an unknown
// node or when memory runs out.
TString* TPageOutline_CatTextChildren(TPageOutline* outline, TElement node, int32_t flags);
// The first element with tag `tag` (lower case) inside `node`, in document order; 0 when none.
TElement TPageOutline_FindElementByX(TPageOutline* outline, TElement node, const char* tag);
// A new string (the caller deletes it) of the element's attribute `attribute`, as written; null
// when it has none or the element is not the pane's.
TString* TBrowserPane_ElementAttrValToString(TBrowserPane* pane, TElement element,
                                             const char* attribute);

// ---------------------------------------------------------------- form-control nodes
// The page's forms as a tree: the document holds its forms and the controls outside every form,
// a form its controls, a select its options and option groups, an option group its options; all
// in document order. A node's id is its element's (the document's: the root element's).
typedef TElement TFormNode;
enum {
  TFORMNODE_DOCUMENT = 0,
  TFORMNODE_FORM = 1,
  TFORMNODE_INPUT = 3,      // every <input>: text, password, check box, radio, buttons, hidden...
  TFORMNODE_BUTTON = 5,     // a <button>
  TFORMNODE_SELECT = 10,
  TFORMNODE_TEXTAREA = 11,
  TFORMNODE_OPTION = 12,
  TFORMNODE_OPTGROUP = 13,
};
enum {
  TFORMNODE_FLAG_DISABLED = 0x8,      // a control (not an option): disabled
  TFORMNODE_FLAG_NOT_RADIO = 0x10,    // input: no radio button of a group (another type, or not
                                      // displayed)
  TFORMNODE_FLAG_CHECKED = 0x20,      // input: a checked check box or radio button
  TFORMNODE_FLAG_MULTIPLE = 0x100,    // select: several options may be selected
  TFORMNODE_FLAG_OPTION_DISABLED = 0x10,  // option: disabled (itself or its group)
  TFORMNODE_FLAG_SELECTED = 0x200,    // option: selected
};
typedef struct TFormNodeInfo {
  int32_t kind;           // TFORMNODE_*
  int32_t flags;          // TFORMNODE_FLAG_* as they stand now
  const char* name;       // a control's name (UTF-8, NUL-terminated; "" when it has none);
                          // kit-owned, good within the call
  TFormNode parent;       // 0 for the document
  TFormNode firstChild;   // 0 when none
  TFormNode previousSibling;
  TFormNode nextSibling;
  TElement element;       // the element it stands for (0 for none)
} TFormNodeInfo;
// Fills `out` for `node`. 1, or 0 for a node the page does not know (out zeroed).
int32_t TPageDepot_FormNodeInfo(TPageDepot* depot, TFormNode node, TFormNodeInfo* out);
// The element's control and, through `node` (may be null), its form-control node; null (and node
// 0) when the element has none: no form control, or one without a control of its own (a hidden
// or file input).
TWnd* TPageEditor_ElementAWSControl(TPageEditor* editor, TElement element, TFormNode* node);

// Selects (1) or deselects (0) an option, by its select's rule: a select of one option at a time
// deselects the others, a drop-down of one at a time keeps one shown. The select is shown again
// at once. `how` is TSETOPTION_BY_USER (the kit takes any value so). NF_OK, or NF_E_FAILED for a
// node that is not an option of the page.
enum { TSETOPTION_BY_USER = 7 };
int32_t TPageDepot_SetOptionSelected(TPageDepot* depot, TFormNode option, int32_t selected,
                                     int32_t how);

// ---------------------------------------------------------------- page events
// An event the page fires at an element, as the browser's page-event default action procedure
// (TBrowser.pageEventDefaultAction) sees it before the kit's own default action.
enum {
  TPAGEEVENT_KEY = 27,                  // a key pressed in a form control: keyCode, character
  TPAGEEVENT_FLAG_CANCELABLE = 0x2,
  TPAGEEVENT_FLAG_DEFAULT_PREVENTED = 0x8,  // a script cancelled it: no default action
};
struct TPageEvent {
  int32_t flags;    // TPAGEEVENT_FLAG_*
  int32_t kind;     // TPAGEEVENT_*
  int32_t keyCode;  // TKEY_* for a key event
  int32_t character;
  void* data;       // the event's data, handed on to TPageDepot_SubmitForm
};
// The editor's page depot, or null.
TPageDepot* TPageEditor_PageDepot(TPageEditor* editor);
// What kind of control an element is, as the page editor tells them apart; -1 for an element
// that is no form control.
enum {
  TELEMENT_KIND_TEXT = 0,      // a single-line text input (text, search, email, number, ...)
  TELEMENT_KIND_PASSWORD = 1,  // a password input
  TELEMENT_KIND_TEXTAREA = 2,
  TELEMENT_KIND_BUTTON = 3,    // submit, reset, image, button
  TELEMENT_KIND_TOGGLE = 4,    // check box, radio button
  TELEMENT_KIND_SELECT = 5,
};
int32_t TPageEditor_ElementKindValue(TPageEditor* editor, TElement element);
// Sends the form of `element` (a control of it) as an implicit submission: with no button
// pressed. `data` is the event's data (may be null). 1 when a form was sent, else 0.
int32_t TPageDepot_SubmitForm(TPageDepot* depot, TElement element, void* data);

// ---------------------------------------------------------------- acting on the page
// Page event types.
enum { TPAGEEVENT_CLICK = 1 };  // "click": bubbles, can be cancelled
// Fires an event at the element; then the page's own action follows: a link or area is followed
// (the page asks its host for the navigation), a check box toggled, a radio button chosen within
// its group, a label passes the click to its control, a submit button sends its form, a reset
// button resets it. Disabled controls do nothing. 1 when the event was fired, 0 for an unknown
// element or type.
int32_t TPageEditor_FireEventAtElement(TPageEditor* editor, TElement element, int32_t type);
// A push button pressed through its control's user data (TWnd_UserData): a submit button (or an
// image button, pressed at x, y inside it) sends its form, a reset button resets it. The browser
// is not consulted: the page asks its host for the navigation. The four words after x and y are 0.
// 1 when the page knew the button, else 0.
int32_t TBrowser_PageInputNotifyClickWithParam(TBrowser* browser, TPageDepot* page,
                                               intptr_t userData, int32_t x, int32_t y,
                                               int32_t reserved1, int32_t reserved2,
                                               int32_t reserved3, int32_t reserved4);

#ifdef __cplusplus
}  // extern "C"
#endif
