/*
 * Builds a FormTree from a litehtml element tree by walking it with an explicit stack. Forms hang
 * under the document node, controls under the node of the form their state names (or under the
 * document), and a select's options and option groups under the select. Nodes live in a deque, so
 * pointers to them stay valid as more are added, and byElement_ maps each element to its node for
 * Find. Every node is charged against the Reservation hold_; when it cannot grow, Add throws
 * bad_alloc, and Build clears everything and returns false.
 */
#include "platform/netfront/page/form_tree.h"

#include <string.h>

#include "platform/netfront/page/element_children.h"
#include "platform/netfront/page/form_controls.h"

namespace nfkit::page {
namespace {

// What the kit holds for one node besides the node, for its account.
constexpr int64_t kNodeOverhead = 64;

// A <button> is a button node whatever its kind; an element of any other tag that is neither
// select nor text area, such as an iframe, gets -1 and is left out of the tree.
int32_t KindOf(const litehtml::element* element, const ControlState& state) {
  if (state.isButtonElement) return TFORMNODE_BUTTON;
  if (state.kind == ControlKind::Select) return TFORMNODE_SELECT;
  if (state.kind == ControlKind::TextArea) return TFORMNODE_TEXTAREA;
  return strcmp(element->get_tagName(), "input") == 0 ? TFORMNODE_INPUT : -1;
}

}  // namespace

void FormTree::Clear() {
  controls_.clear();
  byElement_.clear();
  nodes_.clear();
  // Resizing to zero gives back all that the tree held against the kit heap.
  hold_.Resize(0);
}

FormNode* FormTree::Add(int32_t kind, litehtml::element* element, FormNode* parent) {
  // The bytes are reserved before the node is made, so a failure leaves nodes_ and the maps as
  // they were.
  if (!hold_.Resize(hold_.Bytes() + static_cast<int64_t>(sizeof(FormNode)) + kNodeOverhead)) {
    throw std::bad_alloc();
  }
  FormNode& node = nodes_.emplace_back();
  node.kind = kind;
  node.element = element;
  node.parent = parent;
  if (parent != nullptr) {
    // The position among the parent's children at the time it was added.
    node.index = parent->children.size();
    parent->children.push_back(&node);
  }
  // emplace keeps an existing entry, so an element already in the map stays mapped to its first
  // node.
  byElement_.emplace(element, &node);
  return &node;
}

// Option elements are matched in step with the control's optionElements(): the counter advances
// only when the next expected element turns up, so each option node's optionIndex is its entry in
// the widget, and other option elements get no node.
void FormTree::AddOptions(FormNode* select) {
  auto* control = dynamic_cast<FormControl*>(select->element);
  if (control == nullptr) return;
  size_t entry = 0;
  auto addOption = [&](const litehtml::element::ptr& option, FormNode* parent) {
    const auto& entries = control->optionElements();
    if (entry >= entries.size() || entries[entry] != option) return;  // not one of its entries
    FormNode* node = Add(TFORMNODE_OPTION, option.get(), parent);
    node->optionIndex = entry++;
    node->select = select;
  };
  for (const litehtml::element::ptr& child : control->keptChildren()) {
    if (strcmp(child->get_tagName(), "option") == 0) {
      addOption(child, select);
    } else if (strcmp(child->get_tagName(), "optgroup") == 0) {
      // A group gets a node even when none of its options match an entry.
      FormNode* group = Add(TFORMNODE_OPTGROUP, child.get(), select);
      group->select = select;
      // Only direct children of the group are looked at.
      for (size_t i = 0; i < child->get_children_count(); ++i) {
        litehtml::element::ptr option = child->get_child(static_cast<int>(i));
        if (strcmp(option->get_tagName(), "option") == 0) addOption(option, group);
      }
    }
  }
}

bool FormTree::Build(litehtml::element* root, bool formsOrControls) {
  Clear();
  // A null root leaves the tree empty and still succeeds.
  if (root == nullptr) return true;
  try {
    FormNode* document = Add(TFORMNODE_DOCUMENT, root, nullptr);
    std::vector<litehtml::element*> walk;
    // Without forms or controls nothing is pushed, and the tree is the document node alone.
    if (formsOrControls) PushChildren(&walk, root);
    while (!walk.empty()) {
      litehtml::element* element = walk.back();
      walk.pop_back();
      const char* tag = element->get_tagName();
      // Text and comments are neither forms nor controls, and hold no elements.
      if (tag[0] == '\0') continue;
      // A form is added only when it has no node yet.
      if (strcmp(tag, "form") == 0 && byElement_.count(element) == 0) {
        Add(TFORMNODE_FORM, element, document);
      } else if (const ControlState* state = ControlStateOf(element)) {
        const int32_t kind = KindOf(element, *state);
        if (kind >= 0) {
          auto form = state->form.lock();
          // A control whose form has no node yet, or no form at all, goes under the document node.
          FormNode* owner = form ? Find(form.get()) : nullptr;
          FormNode* node = Add(kind, element, owner != nullptr ? owner : document);
          controls_.push_back(node);
          if (kind == TFORMNODE_SELECT) AddOptions(node);
        }
      }
      PushChildren(&walk, element);
    }
  } catch (const std::bad_alloc&) {
    // On failure no partial tree is left behind.
    Clear();
    return false;
  }
  return true;
}

FormNode* FormTree::Find(const litehtml::element* element) const {
  auto found = byElement_.find(element);
  return found != byElement_.end() ? found->second : nullptr;
}

}  // namespace nfkit::page
