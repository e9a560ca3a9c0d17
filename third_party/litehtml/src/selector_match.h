#ifndef LH_SELECTOR_MATCH_H
#define LH_SELECTOR_MATCH_H

// tessar: whether a whole selector reaches an element, each of its parts tried on each element at
// most once. The engine's own matching walked up from every ancestor that matched a part for the
// parts to its left, again for every such ancestor: a chain of n descendant parts over a page d
// deep cost up to d^n (".x > div div div div div div span" over twelve divs: 924 ways each).

#include "css_selector.h"

namespace litehtml
{
	class element;

	// Whether `selector` reaches `el`: select_no_match, or select_match with the flags of the
	// pseudo-classes and pseudo-elements met on the way, as the engine's recursive walk found
	// them (from the nearest ancestor that fits, the sibling it took).
	int select_whole(element& el, const css_selector& selector, bool apply_pseudo);
}

#endif  // LH_SELECTOR_MATCH_H
