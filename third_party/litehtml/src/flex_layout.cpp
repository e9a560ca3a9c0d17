// tessar: flex rows; see include/litehtml/flex_layout.h. Not part of upstream litehtml 0.6.
#include "html.h"
#include "flex_layout.h"
#include "html_tag.h"
#include "document.h"
#include "ranged_numbers.h"
#include <algorithm>

namespace litehtml
{
namespace
{
	// Passes of the loops that freeze items at their least or most size: each pass freezes one
	// item at least, and a few settle every real row; what is left then overflows.
	const int max_flex_passes = 8;

	// A factor (flex-grow, flex-shrink) from the page: a number within range, never negative.
	double read_factor(const tstring& text, double def)
	{
		tchar_t* end = nullptr;
		double value = t_strtod(text.c_str(), &end);
		if(end == text.c_str() || *end) return def;
		value = clamp_length(value);
		return value < 0 ? def : value;
	}

	bool is_number(const tstring& text)
	{
		tchar_t* end = nullptr;
		t_strtod(text.c_str(), &end);
		return end != text.c_str() && !*end;
	}

	tstring lower(const tchar_t* text)
	{
		tstring value = text ? text : _t("");
		lcase(value);
		trim(value);
		return value;
	}

	flex_align read_align(const tstring& value, flex_align def)
	{
		if(value == _t("stretch")) return flex_align_stretch;
		if(value == _t("center")) return flex_align_center;
		if(value == _t("flex-end") || value == _t("end") || value == _t("self-end")) return flex_align_end;
		if(value == _t("flex-start") || value == _t("start") || value == _t("self-start") ||
			value == _t("baseline") || value == _t("first baseline") || value == _t("last baseline"))
		{
			return flex_align_start;
		}
		return def;
	}

	flex_justify read_justify(const tstring& value)
	{
		if(value == _t("flex-end") || value == _t("end") || value == _t("right")) return flex_justify_end;
		if(value == _t("center")) return flex_justify_center;
		if(value == _t("space-between")) return flex_justify_space_between;
		if(value == _t("space-around")) return flex_justify_space_around;
		if(value == _t("space-evenly")) return flex_justify_space_evenly;
		return flex_justify_start;
	}

}

// The steps of laying a row out; a member, so that it reads the elements' boxes.
struct flex_layout::pass
{
	struct flex_item
	{
		element::ptr	el;					// holds the item (an anonymous one lives only in the row)
		html_tag*		tag = nullptr;
		double			grow = 0;
		double			shrink = 1;
		int				order = 0;
		flex_align		align = flex_align_stretch;
		bool			auto_left = false;	// margins on the main axis that take free space
		bool			auto_right = false;
		int				outer = 0;			// margins, borders and padding on the main axis
		int				base = 0;			// the content-box main size before growing or shrinking
		int				least = 0;			// the least content-box main size
		int				most = max_length_px;	// the most (its max-width)
		int				size = 0;			// the content-box main size it gets
		bool			frozen = false;
	};

	// Auto margins on the main axis are the row's to give: the block layout's centring is undone.
	static void clear_auto_margins(flex_item& item)
	{
		if(item.auto_left) item.tag->m_margins.left = 0;
		if(item.auto_right) item.tag->m_margins.right = 0;
	}

	// The item's content-box width when nothing bounds it (`narrowest`: when everything does),
	// measured once a layout: an auto-width item is laid out as if on an endless line (or one
	// pixel wide), which its row within a row would otherwise do again for each width tried.
	static int content_width(html_tag& tag, bool narrowest)
	{
		flex_box& own = tag.m_flex;
		const unsigned layout = tag.get_document()->layout_number();
		if(own.measured_in != layout)
		{
			own.measured_in = layout;
			own.max_content = -1;
			own.min_content = -1;
		}
		int& width = narrowest ? own.min_content : own.max_content;
		if(width < 0)
		{
			css_length given = tag.m_css_width;
			css_length none;
			none.predef(0);
			tag.m_css_width = none;
			int whole = tag.render(0, 0, narrowest ? 1 : max_length_px);
			tag.m_css_width = given;
			width = std::max(0, whole - tag.content_margins_left() - tag.content_margins_right());
		}
		return width;
	}

	static int box_extras(const html_tag& tag)
	{
		return tag.m_padding.width() + tag.m_borders.width();
	}

	// A width the page gives the item (its width, or its flex-basis), as a content-box width.
	static int given_width(const html_tag& tag, const css_length& length, int max_width)
	{
		css_length value = length;
		int width = value.units() == css_units_percentage ? value.calc_percent(max_width) :
			tag.get_document()->cvt_units(value, tag.get_font_size());
		if(tag.m_box_sizing == box_sizing_border_box)
		{
			width -= box_extras(tag);
		}
		return std::max(0, width);
	}

	// Whether the page gives the item a min-width: the engine reads a missing one as 0, where an
	// item's is automatic (its content's least width).
	static bool given_min_width(html_tag& tag)
	{
		return tag.get_style_property(_t("min-width"), false, nullptr) != nullptr;
	}

	// The item's main size before flexing: its flex-basis, else its width, else its content
	// (its max-content width, bounded by the row), within its min- and max-width.
	static int measure(flex_item& item, const flex_box& props, int max_width)
	{
		html_tag& tag = *item.tag;
		clear_auto_margins(item);
		item.outer = tag.m_margins.left + tag.m_margins.right + box_extras(tag);
		if(!tag.m_css_max_width.is_predefined())
		{
			item.most = given_width(tag, tag.m_css_max_width, max_width);
		}
		const int least = given_min_width(tag) ? given_width(tag, tag.m_css_min_width, max_width) : 0;
		int base;
		if(!props.basis.is_predefined())
		{
			base = given_width(tag, props.basis, max_width);
		} else if(!tag.m_css_width.is_predefined())
		{
			base = given_width(tag, tag.m_css_width, max_width);
		} else
		{
			base = std::min(content_width(tag, false), std::max(0, max_width - item.outer));
		}
		return std::max(least, std::min(base, item.most));
	}

	// The least content-box width the item's content takes (CSS's automatic minimum size); an
	// item that clips its overflow may shrink to nothing.
	static int least_size(flex_item& item, int max_width)
	{
		html_tag& tag = *item.tag;
		if(given_min_width(tag))
		{
			return given_width(tag, tag.m_css_min_width, max_width);
		}
		if(tag.m_overflow > overflow_visible)
		{
			return 0;
		}
		int content = content_width(tag, true);
		if(!tag.m_css_width.is_predefined())
		{
			// a given width is also a bound on the automatic minimum
			content = std::min(content, item.base);
		}
		return content;
	}

	// Renders the item at the width it gets, its own width, min- and max-width set aside.
	static void render_at(flex_item& item, int max_width)
	{
		html_tag& tag = *item.tag;
		const css_length width = tag.m_css_width, least = tag.m_css_min_width, most = tag.m_css_max_width;
		css_length forced, none;
		none.predef(0);
		int value = item.size;
		if(tag.m_box_sizing == box_sizing_border_box)
		{
			value += box_extras(tag);
		}
		forced.set_value((float) value, css_units_px);
		tag.m_css_width = forced;
		tag.m_css_min_width = none;
		tag.m_css_max_width = none;
		tag.render(0, 0, max_width);
		tag.m_css_width = width;
		tag.m_css_min_width = least;
		tag.m_css_max_width = most;
		clear_auto_margins(item);
	}

	// Grows or shrinks the items to fill `max_width` as CSS resolves flexible lengths; returns
	// the space left.
	static long long resolve(std::vector<flex_item>& items, int max_width)
	{
		long long used = 0;
		for(auto& item : items)
		{
			used += item.outer + item.base;
			item.size = item.base;
		}
		long long free = max_width - used;
		for(int pass = 0; pass < max_flex_passes && free > 0; pass++)
		{
			double grow = 0;
			for(const auto& item : items)
			{
				if(!item.frozen) grow += item.grow;
			}
			if(grow <= 0) break;
			// factors below 1 in sum take their share of the space only
			double share = grow < 1 ? free * grow : (double) free;
			long long given = 0;
			bool froze = false;
			for(auto& item : items)
			{
				if(item.frozen || item.grow <= 0) continue;
				long long size = item.size + (long long) (share * item.grow / grow);
				if(size >= item.most)
				{
					size = std::max<long long>(item.most, item.size);
					item.frozen = true;
					froze = true;
				}
				given += size - item.size;
				item.size = clamp_extent(size);
			}
			free -= given;
			if(!froze) break;
		}
		if(free >= 0) return free;

		for(int pass = 0; pass < max_flex_passes && free < 0; pass++)
		{
			double weights = 0;
			for(auto& item : items)
			{
				if(!item.frozen) weights += item.shrink * item.base;
			}
			if(weights <= 0) break;
			long long taken = 0;
			bool froze = false;
			for(auto& item : items)
			{
				if(item.frozen) continue;
				long long less = (long long) (-free * (item.shrink * item.base / weights));
				long long size = item.size - less;
				if(size <= item.least)
				{
					size = item.least;
					item.frozen = true;
					froze = true;
				}
				taken += item.size - size;
				item.size = (int) size;
			}
			free += taken;
			if(!froze) break;
		}
		return free;
	}

	// Where each item starts on the main axis, the free space given by auto margins first, then
	// by justify-content; sets each item's m_pos.x.
	static void place_on_main_axis(std::vector<flex_item>& items, long long free, flex_justify justify)
	{
		long long autos = 0;
		for(const auto& item : items)
		{
			autos += item.auto_left + item.auto_right;
		}
		long long start = 0;
		long long gap = 0;
		long long edge = 0;	// space-around's half gap, space-evenly's whole gap, at the ends
		long long count = (long long) items.size();
		if(free > 0 && autos == 0)
		{
			switch(justify)
			{
			case flex_justify_end:				start = free; break;
			case flex_justify_center:			start = free / 2; break;
			case flex_justify_space_between:	gap = count > 1 ? free / (count - 1) : 0; break;
			case flex_justify_space_around:		gap = free / count; edge = gap / 2; break;
			case flex_justify_space_evenly:		gap = free / (count + 1); edge = gap; break;
			default: break;
			}
		} else if(free < 0 && justify == flex_justify_end)
		{
			start = free;
		} else if(free < 0 && justify == flex_justify_center)
		{
			start = free / 2;
		}
		long long per_auto = free > 0 && autos ? free / autos : 0;
		long long x = start + edge;
		for(auto& item : items)
		{
			html_tag& tag = *item.tag;
			if(item.auto_left) tag.m_margins.left = (int) per_auto;
			if(item.auto_right) tag.m_margins.right = (int) per_auto;
			tag.m_pos.x = clamp_extent(x + tag.content_margins_left());
			x = add_extent(x, tag.width() + gap);
		}
	}

	static void mirror_margins(flex_item& item)
	{
		std::swap(item.auto_left, item.auto_right);
		std::swap(item.tag->m_margins.left, item.tag->m_margins.right);
	}

	// Puts each item on the cross axis of a line `line` high.
	static void place_on_cross_axis(std::vector<flex_item>& items, int line)
	{
		for(auto& item : items)
		{
			html_tag& tag = *item.tag;
			int room = line - tag.height();
			int y = 0;
			switch(item.align)
			{
			case flex_align_stretch:
				if(tag.m_css_height.is_predefined() && room > 0)
				{
					tag.m_pos.height += room;
				}
				break;
			case flex_align_end:	y = room; break;
			case flex_align_center:	y = room / 2; break;
			default: break;
			}
			tag.m_pos.y = clamp_extent((long long) y + tag.content_margins_top());
		}
	}
};

bool flex_layout::expand_shorthand(const tchar_t* name, const tstring& value,
	const std::function<void(const tchar_t*, const tstring&)>& add)
{
	tstring text = lower(value.c_str());
	string_vector tokens;
	split_string(text, tokens, _t(" \t\n\r"));
	tokens.erase(std::remove(tokens.begin(), tokens.end(), tstring()), tokens.end());
	if(!t_strcmp(name, _t("flex")))
	{
		// what the shorthand leaves out is 1, 1 and 0
		tstring grow = _t("1"), shrink = _t("1"), basis = _t("0%");
		if(text == _t("none"))
		{
			grow = shrink = _t("0");
			basis = _t("auto");
		} else if(text == _t("auto"))
		{
			basis = _t("auto");
		} else if(text == _t("initial"))
		{
			grow = _t("0");
			basis = _t("auto");
		} else if(!tokens.empty() && tokens.size() <= 3)
		{
			int numbers = 0;
			bool has_basis = false;
			for(const auto& token : tokens)
			{
				if(is_number(token) && numbers < 2 && (numbers == 0 || !has_basis))
				{
					(numbers == 0 ? grow : shrink) = token;
					numbers++;
				} else if(!has_basis)
				{
					basis = token;
					has_basis = true;
				} else
				{
					return true;	// invalid: dropped
				}
			}
			if(numbers == 0 && !has_basis) return true;
		} else
		{
			return true;
		}
		add(_t("flex-grow"), grow);
		add(_t("flex-shrink"), shrink);
		add(_t("flex-basis"), basis);
		return true;
	}
	if(!t_strcmp(name, _t("flex-flow")))
	{
		for(const auto& token : tokens)
		{
			if(value_index(token, _t("row;row-reverse;column;column-reverse")) >= 0)
			{
				add(_t("flex-direction"), token);
			} else if(value_index(token, _t("nowrap;wrap;wrap-reverse")) >= 0)
			{
				add(_t("flex-wrap"), token);
			}
		}
		return true;
	}
	return false;
}

void flex_layout::read_styles(html_tag& el)
{
	auto anonymous = std::move(el.m_flex.anonymous);
	el.m_flex = flex_box();
	el.m_flex.anonymous = std::move(anonymous);

	tstring display = lower(el.get_style_property(_t("display"), false, _t("inline")));
	if(display == _t("flex") || display == _t("inline-flex"))
	{
		el.m_display = display == _t("flex") ? display_block : display_inline_block;
		tstring direction = lower(el.get_style_property(_t("flex-direction"), false, _t("row")));
		tstring wrap = lower(el.get_style_property(_t("flex-wrap"), false, _t("nowrap")));
		// wrapping rows and columns keep the block layout
		el.m_flex.row = (direction == _t("row") || direction == _t("row-reverse")) && wrap == _t("nowrap");
		el.m_flex.reverse = direction == _t("row-reverse");
		el.m_flex.justify = read_justify(lower(el.get_style_property(_t("justify-content"), false, _t("flex-start"))));
		el.m_flex.align_items = read_align(lower(el.get_style_property(_t("align-items"), false, _t("stretch"))), flex_align_stretch);
	}

	auto parent = std::dynamic_pointer_cast<html_tag>(el.parent());
	if(!parent || !parent->m_flex.row ||
		el.m_el_position == element_position_absolute || el.m_el_position == element_position_fixed)
	{
		return;
	}
	el.m_flex.item = true;
	el.m_float = float_none;
	switch(el.m_display)
	{
	case display_inline:
	case display_inline_block:
	case display_inline_text:
		el.m_display = display_block;
		break;
	case display_inline_table:
		el.m_display = display_table;
		break;
	default:
		break;
	}
	el.m_flex.grow = read_factor(lower(el.get_style_property(_t("flex-grow"), false, _t("0"))), 0);
	el.m_flex.shrink = read_factor(lower(el.get_style_property(_t("flex-shrink"), false, _t("1"))), 1);
	el.m_flex.basis.fromString(lower(el.get_style_property(_t("flex-basis"), false, _t("auto"))), _t("auto;content"), 0);
	el.m_flex.order = html_int(el.get_style_property(_t("order"), false, _t("0")), 0, -1000000000, 1000000000);
	el.m_flex.align_self = read_align(lower(el.get_style_property(_t("align-self"), false, _t("auto"))), flex_align_auto);
}

int flex_layout::lay_out(html_tag& row, int max_width)
{
	const flex_box& props = row.m_flex;
	std::vector<pass::flex_item> items;
	items.reserve(row.m_children.size());
	row.m_flex.anonymous.clear();

	std::shared_ptr<html_tag> run;	// the anonymous item that takes the text being read
	for(const auto& el : row.m_children)
	{
		if(el->get_display() == display_none) continue;
		element_position position = el->get_element_position();
		if(position == element_position_absolute || position == element_position_fixed)
		{
			row.place_element(el, max_width);
			continue;
		}
		auto tag = std::dynamic_pointer_cast<html_tag>(el);
		if(tag && tag->m_flex.item)
		{
			run.reset();
			pass::flex_item item;
			item.el = el;
			item.tag = tag.get();
			item.grow = tag->m_flex.grow;
			item.shrink = tag->m_flex.shrink;
			item.order = tag->m_flex.order;
			item.align = tag->m_flex.align_self == flex_align_auto ? props.align_items : tag->m_flex.align_self;
			item.auto_left = tag->m_css_margins.left.is_predefined();
			item.auto_right = tag->m_css_margins.right.is_predefined();
			items.push_back(item);
			continue;
		}
		// text directly in the row: white space between items is dropped, other runs become an
		// anonymous item that lays their lines out
		if(!run)
		{
			if(el->is_white_space()) continue;
			run = std::make_shared<html_tag>(row.get_document());
			run->parent(row.shared_from_this());
			run->parse_own_styles();
			run->m_display = display_block;
			run->m_float = float_none;
			run->m_flex = flex_box();
			run->m_flex.basis.predef(0);	// auto: its content
			run->m_flex.item = true;
			row.m_flex.anonymous.push_back(run);
			pass::flex_item item;
			item.el = run;
			item.tag = run.get();
			item.align = props.align_items;
			items.push_back(item);
		}
		run->m_children.push_back(el);
	}

	std::stable_sort(items.begin(), items.end(),
		[](const pass::flex_item& a, const pass::flex_item& b) { return a.order < b.order; });

	long long wanted = 0;
	for(auto& item : items)
	{
		const flex_box& own = item.tag->m_flex;
		item.base = pass::measure(item, own, max_width);
		wanted += item.outer + item.base;
	}
	if(wanted > max_width)
	{
		for(auto& item : items)
		{
			item.least = item.shrink > 0 ? pass::least_size(item, max_width) : item.base;
		}
	}
	long long free = pass::resolve(items, max_width);
	for(auto& item : items)
	{
		pass::render_at(item, max_width);
	}
	if(props.reverse)
	{
		// laid out from the left with the margins swapped, then mirrored: the row starts at the right
		for(auto& item : items) pass::mirror_margins(item);
	}
	pass::place_on_main_axis(items, free, props.justify);
	if(props.reverse)
	{
		for(auto& item : items)
		{
			html_tag& tag = *item.tag;
			long long left = tag.m_pos.x - tag.content_margins_left();
			pass::mirror_margins(item);
			tag.m_pos.x = clamp_extent(max_width - left - tag.width() + tag.content_margins_left());
		}
	}

	int line = 0;
	if(!row.get_predefined_height(line))
	{
		line = 0;
		for(const auto& item : items)
		{
			line = std::max(line, item.tag->height());
		}
	}
	pass::place_on_cross_axis(items, line);
	row.m_pos.height = line;

	// the text of an anonymous item is drawn by the row, where it is a child
	for(const auto& anonymous : row.m_flex.anonymous)
	{
		for(const auto& text : std::static_pointer_cast<html_tag>(anonymous)->m_children)
		{
			text->get_position().x += anonymous->get_position().x;
			text->get_position().y += anonymous->get_position().y;
		}
	}
	return clamp_extent(std::min<long long>(wanted, max_width));
}
}
