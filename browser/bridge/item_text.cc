/*
 * Reads the texts the browser shows for active items from the page outline and the label
 * listeners. Walk goes depth-first over a node and its following siblings, skipping script
 * elements, and stops at the first text node that holds more than a single blank. Run then joins
 * that text node with the text nodes right after it, trimming the outer ends unless white space is
 * kept. ElementTextWithSiblings widens the search step by step, and LabelText picks a binding made
 * by PageLabelBindings and takes its label's text from the outline.
 */
#include "browser/bridge/item_text.h"

#include <string.h>

#include <string_view>

namespace nfbridge {
namespace {

// Nesting followed at most when looking for text: far deeper than pages go.
constexpr int kMaxDepth = 256;

// Space, tab, line feed, carriage return and form feed count as blanks; a vertical tab does not.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view Text(const TOutlineNodeInfo& info) {
  // A missing text or a length of zero or less reads as empty.
  if (info.text == nullptr || info.textLength <= 0) return {};
  return std::string_view(info.text, static_cast<size_t>(info.textLength));
}

// The text node at `node` and the text nodes that follow it directly, trimmed.
std::string Run(TPageOutline* outline, TElement node) {
  std::string out;
  TOutlineNodeInfo info;
  // The run ends at the first node that is not text or cannot be read.
  for (TElement n = node; n != 0 && TPageOutline_NodeInfo(outline, n, &info) != 0 &&
                          info.kind == TOUTLINE_NODE_TEXT;) {
    std::string_view piece = Text(info);
    const TElement next = info.nextSibling;
    TOutlineNodeInfo following;
    // `last` is true when no text node follows, so only the very end of the run is trimmed at the
    // back.
    const bool last = next == 0 || TPageOutline_NodeInfo(outline, next, &following) == 0 ||
                      following.kind != TOUTLINE_NODE_TEXT;
    if (!info.keepWhiteSpace) {
      // Leading blanks are cut only while nothing has been gathered. Example: pieces " a" and "b "
      // give "ab".
      if (out.empty()) {
        while (!piece.empty() && IsSpace(piece.front())) piece.remove_prefix(1);
      }
      if (last) {
        while (!piece.empty() && IsSpace(piece.back())) piece.remove_suffix(1);
      }
    }
    out += piece;
    n = next;
  }
  return out;
}

// The walk of CollectElementText over `first` and its following siblings. `found` is set when a
// run began; otherwise the result says whether the walk ended on a one-blank text.
std::optional<std::string> Walk(TPageOutline* outline, TElement first, int depth, bool* found) {
  bool lastWasBlank = false;
  TOutlineNodeInfo info;
  for (TElement n = first; n != 0 && TPageOutline_NodeInfo(outline, n, &info) != 0;
       n = info.nextSibling) {
    if (info.kind == TOUTLINE_NODE_TEXT) {
      const std::string_view text = Text(info);
      // Two or more bytes, or one byte other than a space, count as content; a lone space or an
      // empty text is passed over.
      if (text.size() > 1 || (text.size() == 1 && text[0] != ' ')) {
        *found = true;
        return Run(outline, n);
      }
      // A one-byte text reaching this line is a space, so this records that the last text was a
      // lone blank.
      lastWasBlank = text.size() == 1;
      continue;
    }
    // Any element in between resets the flag, so only a lone space at the very end of the sibling
    // list counts.
    lastWasBlank = false;
    // Script elements and everything inside them are skipped.
    if (info.tag != nullptr && strcmp(info.tag, "script") == 0) continue;
    // Below kMaxDepth levels the children are not looked into, which bounds the recursion.
    if (depth < kMaxDepth) {
      std::optional<std::string> inside = Walk(outline, info.firstChild, depth + 1, found);
      // A run found below ends the whole walk; otherwise the child walk's result is dropped and
      // the siblings are tried.
      if (*found) return inside;
    }
  }
  // An empty string, unlike nothing, tells the caller that the siblings ended on a lone space.
  if (lastWasBlank) return std::string();
  return std::nullopt;
}

TElement FirstChild(TPageOutline* outline, TElement node) {
  TOutlineNodeInfo info;
  // Returns 0 when the node cannot be read, which CollectElementText treats as no text.
  return TPageOutline_NodeInfo(outline, node, &info) != 0 ? info.firstChild : 0;
}

}  // namespace

std::vector<LabelBinding> PageLabelBindings(TPageDepot* depot) {
  std::vector<LabelBinding> bindings;
  const int32_t count = TPageDepot_EventTargetCount(depot);
  for (int32_t i = 0; i < count; ++i) {
    const TEventTarget* target = TPageDepot_EventTargetAt(depot, i);
    if (target == nullptr) continue;
    // Each event target with a label listener yields one binding, kept in target order.
    const TEventListener* listener =
        TPageDepot_FindEventListenerByType(depot, target, TEVENTLISTENER_LABEL);
    if (listener == nullptr) continue;
    LabelBinding binding;
    binding.label = listener->label;
    // A null `for` value leaves forValue empty, and an empty one never equals an id.
    if (listener->forValue != nullptr) binding.forValue = listener->forValue;
    binding.control = listener->control;
    bindings.push_back(std::move(binding));
  }
  return bindings;
}

std::optional<std::string> CollectElementText(TPageOutline* outline, TElement node, bool fromNode) {
  // With `fromNode` the walk starts at the node itself; otherwise it starts at its first child.
  const TElement first = fromNode ? node : FirstChild(outline, node);
  if (first == 0) return std::nullopt;
  bool found = false;
  return Walk(outline, first, 0, &found);
}

std::optional<std::string> ElementTextWithSiblings(TPageOutline* outline, TElement node) {
  // The node's own children come first; an empty-string result also counts as found.
  if (std::optional<std::string> own = CollectElementText(outline, node, false)) return own;
  TOutlineNodeInfo info;
  if (TPageOutline_NodeInfo(outline, node, &info) == 0) return std::nullopt;
  // The walk from the next sibling covers every sibling after it.
  if (info.nextSibling != 0) {
    // The walk from the next sibling also descends into each of those siblings.
    if (std::optional<std::string> next = CollectElementText(outline, info.nextSibling, true)) {
      return next;
    }
  }
  TOutlineNodeInfo sibling;
  for (TElement n = info.nextSibling; n != 0 && TPageOutline_NodeInfo(outline, n, &sibling) != 0;
       n = sibling.nextSibling) {
    // Each following sibling's own children are then walked in turn; the first that yields a
    // result is returned.
    if (std::optional<std::string> inside = CollectElementText(outline, n, false)) return inside;
  }
  TOutlineNodeInfo parent;
  // Last, the children of the parent's next sibling are tried; nothing higher up is searched.
  if (info.parent != 0 && TPageOutline_NodeInfo(outline, info.parent, &parent) != 0 &&
      parent.nextSibling != 0) {
    return CollectElementText(outline, parent.nextSibling, false);
  }
  return std::nullopt;
}

std::optional<std::string> LabelText(TPageDepot* depot, TElement element,
                                     const std::vector<LabelBinding>& bindings) {
  if (element == 0) return std::nullopt;
  const TNamedMapEntry* named = TPageDepot_FindNamedMapByElement(depot, element);
  // The element's id, when the depot has a named-map entry with a key for it.
  const std::optional<std::string> id =
      named != nullptr && named->key != nullptr ? std::optional<std::string>(named->key)
                                                : std::nullopt;
  const LabelBinding* chosen = nullptr;
  for (const LabelBinding& binding : bindings) {
    // A `for` match wins at once, and a later wrapping label replaces an earlier one. Example:
    // bindings [wraps element, for=id] return the second.
    if (id && binding.forValue == id) {
      chosen = &binding;
      break;
    }
    if (binding.control == element) chosen = &binding;
  }
  if (chosen == nullptr) return std::nullopt;
  // The outline itself joins and trims the label's text children.
  TString* text = TPageOutline_CatTextChildren(TPageDepot_PageOutline(depot), chosen->label,
                                               TOUTLINE_TEXT_TRIM);
  if (text == nullptr) return std::nullopt;
  // The characters are copied by length, so the kit string can be deleted right after.
  std::string result(String_Lock(text), static_cast<size_t>(String_Length(text)));
  String_Unlock(text);
  String_Delete(text);
  return result;
}

}  // namespace nfbridge
