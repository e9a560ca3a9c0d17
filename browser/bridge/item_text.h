// The texts of active items, read from the page outline: a link's first run of text, the text
// beside a check box or radio button, the text of a label bound to a control.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/netfront/include/app/nf_page.h"

namespace nfbridge {

// A label of the page and what it is bound to: a `for` value, or the control it wraps.
struct LabelBinding {
  TElement label = 0;
  std::optional<std::string> forValue;
  TElement control = 0;
};
// The label bindings of the page, in the page's target order.
std::vector<LabelBinding> PageLabelBindings(TPageDepot* depot);

// The first run of adjacent text nodes found depth-first from `node`'s first child (`fromNode`:
// from `node` itself, then its following siblings), scripts left out, trimmed at both ends unless
// its white space is kept. Nothing when no text is found; empty when the walk ended on a text of
// one blank.
std::optional<std::string> CollectElementText(TPageOutline* outline, TElement node, bool fromNode);
// CollectElementText of the node, else of its following siblings, else of the text inside them,
// else of the text inside its parent's next sibling.
std::optional<std::string> ElementTextWithSiblings(TPageOutline* outline, TElement node);
// The text of the label bound to the control's element: the first label whose `for` names the
// element's id, else the last label that wraps it. Nothing without one.
std::optional<std::string> LabelText(TPageDepot* depot, TElement element,
                                     const std::vector<LabelBinding>& bindings);

}  // namespace nfbridge
