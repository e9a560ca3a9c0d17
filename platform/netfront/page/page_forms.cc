// A page's forms at work: the form tree set up with each document, clicks and what follows them
// (a link followed, a check box toggled, a radio button chosen, a form sent or reset), options
// selected, and controls repainted in place when what they show changes.
#include <string.h>
#include <strings.h>

#include <litehtml.h>

#include "platform/netfront/base/url.h"
#include "platform/netfront/page/charset.h"
#include "platform/netfront/page/element_children.h"
#include "platform/netfront/page/element_kinds.h"
#include "platform/netfront/page/form_controls.h"
#include "platform/netfront/page/form_submission.h"
#include "platform/netfront/page/html4_elements.h"
#include "platform/netfront/page/page_impl.h"
#include "platform/netfront/widgets/button.h"
#include "platform/netfront/widgets/select.h"
#include "platform/netfront/widgets/text_box.h"

namespace nfkit::page {
namespace {

using litehtml::element;

// Sent as the POST body's content type; GET forms put the same encoding in the query.
constexpr char kFormContentType[] = "application/x-www-form-urlencoded";
// Elements searched at the most for a label's control.
constexpr size_t kMostWalked = 1 << 20;

// A missing attribute reads as an empty string, so a link without href and one with href="" are
// treated alike.
std::string Attribute(const element* el, const char* name) {
  const char* value = el->get_attr(name);
  return value != nullptr ? std::string(value) : std::string();
}

// Any element with control state can be labelled except hidden inputs and inline frames.
bool Labelable(element* el) {
  const ControlState* state = ControlStateOf(el);
  return state != nullptr && state->kind != ControlKind::Hidden && state->kind != ControlKind::IFrame;
}

// Null for a missing state or a widget of another type, so callers can try each widget type in
// turn and only the matching one acts.
template <class T>
T* WidgetOf(const ControlState* state) {
  return state != nullptr ? dynamic_cast<T*>(state->widget.get()) : nullptr;
}

// The address with its query (and nothing else) replaced by `query`.
std::string WithQuery(const std::string& address, const std::string& query) {
  const size_t hash = address.find('#');
  const std::string fragment = hash == std::string::npos ? std::string() : address.substr(hash);
  std::string rest = address.substr(0, hash);
  rest = rest.substr(0, rest.find('?'));
  return rest + "?" + query + fragment;
}

}  // namespace

// Depth-first over a stack of children, not testing the label itself. After kMostWalked elements
// have been popped it gives up and answers null, so a huge label costs a bounded walk.
element* FirstLabelableInside(element* el) {
  if (el == nullptr) return nullptr;
  std::vector<element*> walk;
  PushChildren(&walk, el);
  for (size_t walked = 0; !walk.empty() && walked < kMostWalked; ++walked) {
    element* at = walk.back();
    walk.pop_back();
    if (Labelable(at)) return at;
    PushChildren(&walk, at);
  }
  return nullptr;
}

// A `for` attribute decides alone: if it names no labelable element, the answer is null even when
// a control lies inside the label. byId holds the first element of each id.
element* Page::Impl::LabeledControl(element* label) {
  if (const char* forValue = label->get_attr("for")) {
    auto found = byId.find(forValue);
    return found != byId.end() && Labelable(found->second) ? found->second : nullptr;
  }
  return FirstLabelableInside(label);
}

// ---------------------------------------------------------------- a new document
void Page::Impl::KeepControlValues() {
  // Snapshots every control's user-changed value in forms.controls() order, for SetUpForms to
  // restore into the next document built.
  keptValues.clear();
  for (const FormNode* node : forms.controls()) {
    const ControlState* state = ControlStateOf(node->element);
    KeptValue kept;
    kept.kind = static_cast<int32_t>(state->kind);
    kept.name = state->name;
    if (auto* box = WidgetOf<widgets::TextBox>(state)) kept.text = box->text();
    if (auto* button = WidgetOf<widgets::Button>(state)) kept.checked = button->checked();
    if (auto* select = WidgetOf<widgets::Select>(state)) {
      for (const widgets::Option& option : select->options()) kept.selected.push_back(option.selected);
    }
    keptValues.push_back(std::move(kept));
  }
}

// Builds the form tree and the id index for a new document. A failed form build reports NoMemory,
// but the index and restored values are still set up.
void Page::Impl::SetUpForms() {
  if (!document || !document->root()) return;
  element* root = document->root().get();
  if (!forms.Build(root, container.MadeFormsOrControls())) NoMemory();
  try {
    // Until every element made with an id is found.
    std::vector<element*> walk;
    // MadeWithId counts the elements made with an id attribute, so the walk can stop as soon as
    // that many are found instead of visiting the whole tree.
    if (container.MadeWithId() > 0) walk.push_back(root);
    for (int64_t left = container.MadeWithId(); !walk.empty() && left > 0;) {
      element* at = walk.back();
      walk.pop_back();
      if (const char* id = at->get_attr("id")) {
        byId.emplace(id, at);  // the first of an id counts
        --left;
      }
      PushChildren(&walk, at);
    }
  } catch (const std::bad_alloc&) {
    // On an allocation failure the index is dropped whole; lookups by id, such as a label's `for`,
    // then find nothing.
    byId.clear();
  }
  // The index is charged against the page's heap budget at 96 bytes an entry. If the hold is
  // refused, the shortfall is added to refusedBytes, the index is dropped and NoMemory is told.
  if (!indexHold.Resize(static_cast<int64_t>(byId.size()) * 96)) {
    refusedBytes += static_cast<int64_t>(byId.size()) * 96;
    byId.clear();
    NoMemory();
  }
  // What the user had changed in the document built before stays: the controls are matched in
  // document order by kind and name.
  const std::vector<FormNode*>& controls = forms.controls();
  // Matching is by position: the i-th control of the new document takes the i-th kept value only
  // if both kind and name agree. One control inserted earlier therefore stops the restore for
  // every control after it.
  for (size_t i = 0; i < controls.size(); ++i) {
    ControlState* state = ControlStateOf(controls[i]->element);
    if (i < keptValues.size() && keptValues[i].kind == static_cast<int32_t>(state->kind) &&
        keptValues[i].name == state->name) {
      const KeptValue& kept = keptValues[i];
      if (auto* box = WidgetOf<widgets::TextBox>(state)) box->SetText(kept.text);
      if (auto* button = WidgetOf<widgets::Button>(state)) button->SetChecked(kept.checked);
      auto* select = WidgetOf<widgets::Select>(state);
      // A selection is restored only when the new select has exactly as many options as the kept
      // one.
      if (select != nullptr && select->options().size() == kept.selected.size()) {
        for (size_t k = 0; k < kept.selected.size(); ++k) select->SetSelected(k, kept.selected[k]);
      }
    }
    // Ties the widget to this page and its element id; the control handlers below read the element
    // id back from the widget's userData.
    if (state->widget != nullptr) state->widget->SetOwner(this, IdOf(controls[i]->element));
  }
  // Cleared so the values are never applied to a later document.
  keptValues.clear();
}

// ---------------------------------------------------------------- controls shown
void Page::Impl::ControlChanged(widgets::Control* control) {
  // Marks the display list stale so RecordAgainIfStale records the control's new look, and
  // invalidates only the areas that change on screen.
  const TElement id = static_cast<TElement>(control->userData());
  element* el = ElementOf(id);
  displayStale = true;
  // Exactly what the control shows: its own box (where its frame lies), and a drop-down's list
  // where it was and where it is now.
  TRect box;
  if (el != nullptr && ElementBox(el, &box)) host->InvalidateDocument(box);
  // The list's old area is repainted even when the list has closed, so no stale entries stay on
  // screen.
  if (openList == id && !TRect_IsEmpty(&openListBox)) {
    host->InvalidateDocument(openListBox);
    openList = 0;
    openListBox = TRect{};
  }
  // Still open, or newly opened, lists are remembered so the next change, or PaintDropDownList,
  // knows where the list lies.
  const TRect list = el != nullptr ? DropDownListBox(el) : TRect{};
  if (!TRect_IsEmpty(&list)) {
    openList = id;
    openListBox = list;
    host->InvalidateDocument(list);
  }
}

// Empty when the element is not a form control or has no list open.
TRect Page::Impl::DropDownListBox(element* el) {
  auto* control = dynamic_cast<FormControl*>(el);
  return control != nullptr ? control->OpenListBox() : TRect{};
}

void Page::Impl::PaintDropDownList(const TRect& screenArea, int32_t dx, int32_t dy) {
  // Paints only when openList names an element that is a form control, so with no list open
  // nothing is drawn.
  auto* control = dynamic_cast<FormControl*>(ElementOf(openList));
  if (control != nullptr) control->PaintOpenList(screenArea, dx, dy);
}

void Page::Impl::ControlEnter(widgets::Control* control) {
  const TElement id = static_cast<TElement>(control->userData());
  if (ElementOf(id) == nullptr) return;
  // The browser's page-event default action sees the key first; 0 leaves the page's own action.
  TPageEvent event{};
  event.flags = TPAGEEVENT_FLAG_CANCELABLE;
  event.kind = TPAGEEVENT_KEY;
  event.keyCode = TKEY_ENTER;
  event.character = '\n';
  TBrowser* browser = host->Browser();
  if (browser != nullptr && browser->pageEventDefaultAction != nullptr &&
      browser->pageEventDefaultAction(&editor, &event, id) != 0) {
    return;
  }
  // The procedure may have changed the page: the element is looked up again.
  if (ElementOf(id) != nullptr) SubmitImplicitly(id);
}

// A pressed widget goes through Click, so an onclick handler on it or an ancestor runs before the
// control acts.
void Page::Impl::ControlPressed(widgets::Control* control) {
  Click(static_cast<TElement>(control->userData()), 0, 0);
}

// The widget's option index maps to the select's option elements; an index out of range is
// ignored.
void Page::Impl::ControlOptionChosen(widgets::Control* control, size_t index) {
  element* el = ElementOf(static_cast<TElement>(control->userData()));
  auto* select = dynamic_cast<FormControl*>(el);
  if (select == nullptr || index >= select->optionElements().size()) return;
  SetOptionSelected(IdOf(select->optionElements()[index].get()), true);
}

// Finds the control's position, then the nearest control with a widget in the step's direction.
// Any step of 0 or more moves forward. A control not found, or no widget beyond it, gives null.
widgets::Control* Page::Impl::ControlSibling(widgets::Control* control, int step) {
  const std::vector<FormNode*>& controls = forms.controls();
  // The controls with a widget, in document order.
  auto widgetAt = [&](size_t i) { return ControlStateOf(controls[i]->element)->widget.get(); };
  for (size_t i = 0; i < controls.size(); ++i) {
    if (widgetAt(i) != control) continue;
    if (step < 0) {
      // Counts k down from i - 1 to 0 without wrapping the unsigned index.
      for (size_t k = i; k-- > 0;) {
        if (widgetAt(k) != nullptr) return widgetAt(k);
      }
    } else {
      for (size_t k = i + 1; k < controls.size(); ++k) {
        if (widgetAt(k) != nullptr) return widgetAt(k);
      }
    }
    return nullptr;
  }
  return nullptr;
}

// Only an enabled control whose form node's parent is a form submits; no submitter is passed, and
// the answer is false otherwise.
bool Page::Impl::SubmitImplicitly(TElement id) {
  element* el = ElementOf(id);
  FormNode* node = el != nullptr ? forms.Find(el) : nullptr;
  FormNode* form = node != nullptr && node->parent != nullptr &&
                           node->parent->kind == TFORMNODE_FORM
                       ? node->parent
                       : nullptr;
  const ControlState* state = ControlStateOf(el);
  if (form == nullptr || state == nullptr || state->disabled) return false;
  Submit(form, nullptr, 0, 0);
  return true;
}

// Skipped while a layout is pending or none exists, since a layout records the list itself;
// displayStale then stays set for a later call.
void Page::Impl::RecordAgainIfStale() {
  if (!displayStale || !document || !laidOut || needLayout) return;
  displayStale = false;
  litehtml::size canvas;
  canvas.width = contentWidth;
  canvas.height = contentHeight;
  container.Record(document.get(), canvas, &displayList);
  // A list that cannot be finished within the heap is reported as NoMemory.
  if (!displayList.Finish()) NoMemory();
}

// Widget frames are recomputed only when the screen offset differs from the last placement. A
// control without a box gets an empty frame, so it takes no screen area.
void Page::Impl::PlaceControls(int32_t dx, int32_t dy) {
  if (controlsPlaced && dx == placedDx && dy == placedDy) return;
  controlsPlaced = true;
  placedDx = dx;
  placedDy = dy;
  for (const FormNode* node : forms.controls()) {
    ControlState* state = ControlStateOf(node->element);
    if (state->widget == nullptr) continue;
    TRect box{};
    if (ElementBox(node->element, &box)) {
      box.x += dx;
      box.y += dy;
    }
    state->widget->frame = box;
  }
}

// ---------------------------------------------------------------- form-control nodes
bool Page::Impl::FormNodeInfo(TElement id, TFormNodeInfo* out) {
  *out = TFormNodeInfo{};
  // The node's place in the form tree: parent, neighbours found by its index among the parent's
  // children, and first child. `name` points into attribute or control-state storage, so it stays
  // good only while the element does.
  element* el = ElementOf(id);
  const FormNode* node = el != nullptr ? forms.Find(el) : nullptr;
  if (node == nullptr) return false;
  out->kind = node->kind;
  out->element = id;
  out->name = "";
  if (node->parent != nullptr) {
    out->parent = IdOf(node->parent->element);
    const std::vector<FormNode*>& siblings = node->parent->children;
    if (node->index > 0) out->previousSibling = IdOf(siblings[node->index - 1]->element);
    if (node->index + 1 < siblings.size()) out->nextSibling = IdOf(siblings[node->index + 1]->element);
  }
  if (!node->children.empty()) out->firstChild = IdOf(node->children.front()->element);
  // A form's name comes from its attribute; controls take their state's name below; options keep
  // "".
  if (node->kind == TFORMNODE_FORM) {
    if (const char* name = el->get_attr("name")) out->name = name;
  }
  // An option's flags come from the owning select widget's entry at optionIndex, skipped if that
  // index is out of range.
  if (node->kind == TFORMNODE_OPTION) {
    auto* select = WidgetOf<widgets::Select>(ControlStateOf(node->select->element));
    if (select != nullptr && node->optionIndex < select->options().size()) {
      const widgets::Option& option = select->options()[node->optionIndex];
      if (option.disabled) out->flags |= TFORMNODE_FLAG_OPTION_DISABLED;
      if (option.selected) out->flags |= TFORMNODE_FLAG_SELECTED;
    }
  }
  const ControlState* state = ControlStateOf(el);
  if (state != nullptr && node->kind != TFORMNODE_OPTION) {
    out->name = state->name.c_str();
    if (state->disabled) out->flags |= TFORMNODE_FLAG_DISABLED;
    if (state->multiple && node->kind == TFORMNODE_SELECT) out->flags |= TFORMNODE_FLAG_MULTIPLE;
    if (node->kind == TFORMNODE_INPUT) {
      TRect box;
      // A radio button without a name, or not shown, belongs to no group.
      if (state->kind != ControlKind::Radio || state->name.empty() || !ElementBox(el, &box) ||
          el->get_visibility() != litehtml::visibility_visible) {
        // Flags that the input takes part in no radio group: it is not a radio button, is unnamed,
        // has no box, or is not visible.
        out->flags |= TFORMNODE_FLAG_NOT_RADIO;
      }
      auto* button = WidgetOf<widgets::Button>(state);
      if (button != nullptr && button->checked()) out->flags |= TFORMNODE_FLAG_CHECKED;
    }
  }
  return true;
}

// Only option nodes are accepted; the selection is set on the owning select's widget, and false
// means no such option or widget.
bool Page::Impl::SetOptionSelected(TElement option, bool selected) {
  element* el = ElementOf(option);
  const FormNode* node = el != nullptr ? forms.Find(el) : nullptr;
  if (node == nullptr || node->kind != TFORMNODE_OPTION) return false;
  auto* select = WidgetOf<widgets::Select>(ControlStateOf(node->select->element));
  if (select == nullptr) return false;
  select->SetSelected(node->optionIndex, selected);
  return true;
}

// ---------------------------------------------------------------- clicks
bool Page::Impl::RunHandler(element* el, const char* body, std::function<void()> act) {
  // `act` runs only if the handler was not cancelled. False means the host runs no handler and the
  // caller acts at once. An allocation failure while wrapping the callback counts the same way, so
  // the click is never lost.
  try {
    return host->RunEventHandler(IdOf(el), body, [act = std::move(act)](bool cancelled) {
      if (!cancelled) act();
    });
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Only the nearest onclick on the way up to the first element that acts on clicks runs. Handlers
// above a link, control or label are not considered. The answer is true for any known element,
// whether it acted now or later.
bool Page::Impl::Click(TElement id, int32_t x, int32_t y) {
  element* clicked = ElementOf(id);
  if (clicked == nullptr) return false;
  // The nearest handler on the click's way up to the element that acts on it runs first.
  for (element* el = clicked; el != nullptr; el = el->parent().get()) {
    if (const char* onclick = el->get_attr("onclick")) {
      // By id: the document may be built again before the handler is done.
      if (RunHandler(el, onclick, [this, id, x, y] { ActOnClick(id, x, y); })) return true;
      // The host declined the handler, so the search stops here and the click acts at once.
      break;
    }
    if (IsLink(el) ||
        ControlStateOf(el) != nullptr || IsTag(el, "label")) {
      break;
    }
  }
  ActOnClick(id, x, y);
  return true;
}

// The first link, control or label on the way up acts, and nothing above it does. A disabled
// control stops the click. A label activates its control at (0, 0).
void Page::Impl::ActOnClick(TElement id, int32_t x, int32_t y) {
  element* clicked = ElementOf(id);
  if (clicked == nullptr) return;
  // The click goes up from the element; the first element on its way that acts on a click does.
  for (element* el = clicked; el != nullptr; el = el->parent().get()) {
    if (IsLink(el)) {
      FollowLink(el);
      return;
    }
    if (ControlState* state = ControlStateOf(el)) {
      if (!state->disabled) Activate(el, state, x, y);
      return;
    }
    if (IsTag(el, "label")) {
      element* control = LabeledControl(el);
      ControlState* state = control != nullptr ? ControlStateOf(control) : nullptr;
      if (state != nullptr && !state->disabled) Activate(control, state, 0, 0);
      return;
    }
  }
}

// `form` is set only when the control's node hangs directly under a form node.
void Page::Impl::Activate(element* el, ControlState* state, int32_t x, int32_t y) {
  FormNode* node = forms.Find(el);
  FormNode* form = node != nullptr && node->parent != nullptr && node->parent->kind == TFORMNODE_FORM
                       ? node->parent
                       : nullptr;
  switch (state->kind) {
    case ControlKind::Checkbox:
      if (auto* button = WidgetOf<widgets::Button>(state)) button->SetChecked(!button->checked());
      break;
    case ControlKind::Radio: {
      auto* chosen = WidgetOf<widgets::Button>(state);
      if (chosen == nullptr) break;
      chosen->SetChecked(true);
      // The others of its group: radio buttons of the same form (or of no form) and name.
      if (node == nullptr || node->parent == nullptr || state->name.empty()) break;
      for (FormNode* other : node->parent->children) {
        const ControlState* otherState = ControlStateOf(other->element);
        if (other == node || otherState == nullptr || otherState->kind != ControlKind::Radio ||
            strcasecmp(otherState->name.c_str(), state->name.c_str()) != 0) {
          continue;
        }
        if (auto* button = WidgetOf<widgets::Button>(otherState)) button->SetChecked(false);
      }
      break;
    }
    case ControlKind::Submit:
    case ControlKind::Image:
      // An image button passes the click point along with the form's data.
      if (form != nullptr) Submit(form, el, x, y);
      break;
    case ControlKind::Reset:
      if (form != nullptr) Reset(form);
      break;
    default:  // text boxes, selects, plain buttons: a click alone changes nothing
      break;
  }
}

// href is resolved against the base address; one that does not resolve is sent as written, and an
// empty target means none was named.
void Page::Impl::FollowLink(element* link) {
  const std::string href = Attribute(link, "href");
  NavigationRequest request;
  request.url = url::Resolve(baseUrl, href).value_or(href);
  request.target = Attribute(link, "target");
  host->NavigationRequested(request);
}

// With an onsubmit handler the send is deferred, and the form and submitter are found again by id,
// since the document may be rebuilt meanwhile. A form that is gone by then is not sent.
void Page::Impl::Submit(FormNode* form, element* submitter, int32_t x, int32_t y) {
  if (const char* onsubmit = form->element->get_attr("onsubmit")) {
    const TElement formId = IdOf(form->element), submitterId = IdOf(submitter);
    auto send = [this, formId, submitterId, x, y] {
      element* formElement = ElementOf(formId);
      FormNode* node = formElement != nullptr ? forms.Find(formElement) : nullptr;
      if (node != nullptr) SendForm(node, ElementOf(submitterId), x, y);
    };
    if (RunHandler(form->element, onsubmit, send)) return;
  }
  SendForm(form, submitter, x, y);
}

void Page::Impl::SendForm(FormNode* form, element* submitter, int32_t x, int32_t y) {
  element* el = form->element;
  // The encoding is chosen from accept-charset and the charset the document was decoded from.
  const std::string charset = FormCharset(Attribute(el, "accept-charset"), decoder.charset());
  const std::string data = EncodeFormEntries(FormEntries(*form, submitter, x, y), charset);
  const std::string action = Attribute(el, "action");
  std::string address = url;
  // An action that is missing or all whitespace sends to the page's own address, not to <base>.
  if (action.find_first_not_of(" \t\r\n\f") != std::string::npos) {
    address = url::Resolve(baseUrl, action).value_or(action);
  }
  std::string method = Attribute(el, "method");
  NavigationRequest request;
  request.kind = TBROWSER_SETLOCATION_FORM;
  request.target = Attribute(el, "target");
  // The method is compared case-insensitively. Anything but "post", including none, is a GET whose
  // data replaces the address's query.
  if (strcasecmp(method.c_str(), "post") == 0) {
    request.method = "POST";
    request.url = address;
    request.body = data;
    request.contentType = kFormContentType;
  } else {
    request.url = WithQuery(address, data);
  }
  host->NavigationRequested(request);
}

// Only the form node's own children are reset. Text goes back to the state's value, check marks to
// defaultChecked, and selects to their initial selection.
void Page::Impl::Reset(FormNode* form) {
  for (const FormNode* node : form->children) {
    ControlState* state = ControlStateOf(node->element);
    if (state == nullptr) continue;
    if (auto* box = WidgetOf<widgets::TextBox>(state)) box->SetText(state->value);
    if (auto* button = WidgetOf<widgets::Button>(state)) button->SetChecked(state->defaultChecked);
    if (auto* select = WidgetOf<widgets::Select>(state)) select->ResetSelection();
  }
}

}  // namespace nfkit::page
