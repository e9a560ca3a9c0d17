#ifndef LH_TREE_MAKER_H
#define LH_TREE_MAKER_H

// tessar: document::create_node's walk over the parser's tree, kept between the slices of a build
// (document_builder.h). An element whose children are being made joins its parent once they are
// all in, as elements may read their children when they are added (a select its options).

#include <vector>
#include "document.h"

struct litehtml::document::tree_maker
{
	struct open_element
	{
		void*			node;				// GumboNode
		unsigned int	next_child;
		element::ptr	el;
		element::ptr	parent;				// null: one of `elements`
		element::ptr	children_parent;	// the element itself, or its parent at the deepest depth
		int				children_depth;
		bool			parse_text;
	};
	std::vector<open_element>	open;
	elements_vector				made;
	elements_vector*			elements = nullptr;

	void join(const element::ptr& el, const element::ptr& parent)
	{
		if (parent)
		{
			parent->appendChild(el);
		} else
		{
			elements->push_back(el);
		}
	}
};

#endif  // LH_TREE_MAKER_H
