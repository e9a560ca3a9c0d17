// tessar: flex containers laid out as one row (display: flex and inline-flex, flex-direction row
// or row-reverse, no wrapping). Not part of upstream litehtml 0.6; the algorithm follows CSS's
// (and litehtml 0.10's render_flex), written over this tree's elements.
#ifndef LH_FLEX_LAYOUT_H
#define LH_FLEX_LAYOUT_H

#include <functional>
#include <memory>
#include <vector>
#include "css_length.h"

namespace litehtml
{
	class element;
	class html_tag;

	enum flex_justify
	{
		flex_justify_start,
		flex_justify_end,
		flex_justify_center,
		flex_justify_space_between,
		flex_justify_space_around,
		flex_justify_space_evenly,
	};

	// Cross-axis alignment; baseline is read as flex_start.
	enum flex_align
	{
		flex_align_auto,
		flex_align_stretch,
		flex_align_start,
		flex_align_end,
		flex_align_center,
	};

	// What an element's style says of flex layout, as a container and as an item.
	struct flex_box
	{
		bool			row = false;		// a container this engine lays out as one row
		bool			reverse = false;	// row-reverse
		bool			item = false;		// an item of such a row
		flex_justify	justify = flex_justify_start;
		flex_align		align_items = flex_align_stretch;

		double			grow = 0;
		double			shrink = 1;
		css_length		basis;				// predefined: auto (the width, else the content)
		int				order = 0;
		flex_align		align_self = flex_align_auto;

		// The anonymous items that hold the runs of text directly in the row, made again at
		// each layout.
		std::vector<std::shared_ptr<element>> anonymous;

		// As an item: its content's widths on one line and at its narrowest, measured once a
		// layout of the document (its layout_number), so that rows within rows measure each
		// item once rather than once for each width the rows around it try.
		unsigned		measured_in = 0;
		int				max_content = 0;
		int				min_content = -1;	// -1: not measured in this layout
	};

	class flex_layout
	{
	public:
		// The `flex` and `flex-flow` shorthands as their longhands; false when `name` is neither.
		static bool expand_shorthand(const tchar_t* name, const tstring& value,
			const std::function<void(const tchar_t*, const tstring&)>& add);

		// Reads el's flex properties once its display, float and position are read: a flex
		// container becomes a block (inline-flex an inline block), and a child of a row is
		// blockified and loses its float.
		static void read_styles(html_tag& el);

		// Lays the children of `row` out in a line `max_width` wide, sets the row's content
		// height, and returns the width the items would take (the row's shrink-to-fit width).
		static int lay_out(html_tag& row, int max_width);

	private:
		struct pass;
	};
}

#endif  // LH_FLEX_LAYOUT_H
