/*
 * The element class for HTML tags. It holds children, attributes and class values, and takes the
 * matching style sheet rules into m_style. It turns the resulting properties into layout fields,
 * lays out children as line and block boxes around floats, lays out tables through a grid, and
 * draws and hit-tests itself in stacking order. Rules are added by apply_stylesheet before
 * parse_styles reads them, and init builds table grids from the displays parse_styles set. Float
 * lists live only on a floats holder: other elements convert their coordinates and forward to it
 * through floats_answer. Table cells reuse what they measured earlier in the same layout through
 * cell_measures.
 */
#include "html.h"
#include "html_tag.h"
#include "document.h"
#include "iterators.h"
#include "stylesheet.h"
#include "table.h"
#include <algorithm>
#include "selector_index.h"	// tessar: sheets applied through an index
#include "selector_match.h"	// tessar: each part tried once an element
#include <locale>
#include "el_before_after.h"
#include "num_cvt.h"

// The defaults before any style is parsed describe an inline, statically positioned, visible box
// with no font yet (handle 0, size 0); parse_own_styles overwrites most of them.
litehtml::html_tag::html_tag(const std::shared_ptr<litehtml::document>& doc) : litehtml::element(doc)
{
	m_box_sizing			= box_sizing_content_box;
	m_z_index				= 0;
	m_overflow				= overflow_visible;
	m_box					= nullptr;
	m_text_align			= text_align_left;
	m_el_position			= element_position_static;
	m_display				= display_inline;
	m_vertical_align		= va_baseline;
	m_list_style_type		= list_style_type_none;
	m_list_style_position	= list_style_position_outside;
	m_float					= float_none;
	m_clear					= clear_none;
	m_font					= 0;
	m_font_size				= 0;
	m_white_space			= white_space_normal;
	m_lh_predefined			= false;
	m_line_height			= 0;
	m_visibility			= visibility_visible;
	m_border_spacing_x		= 0;
	m_border_spacing_y		= 0;
	m_border_collapse		= border_collapse_separate;
}

// Sets the child's parent to this element and appends it; a null child is refused with false. A
// child that already has another parent is not taken out of that parent's list.
bool litehtml::html_tag::appendChild(const element::ptr &el)
{
	if(el)
	{
		el->parent(shared_from_this());
		m_children.push_back(el);
		return true;
	}
	return false;
}

// Only a child whose parent is this element is removed. std::remove drops every copy of it from
// the list, and its parent link is cleared.
bool litehtml::html_tag::removeChild(const element::ptr &el)
{
	if(el && el->parent() == shared_from_this())
	{
		el->parent(nullptr);
		m_children.erase(std::remove(m_children.begin(), m_children.end(), el), m_children.end());
		return true;
	}
	return false;
}

// Clears depth first, so each subtree is emptied before its root's parent link is cut. Afterwards
// no child holds a link back to this element.
void litehtml::html_tag::clearRecursive()
{
	for(auto& el : m_children)
	{
		el->clearRecursive();
		el->parent(nullptr);
	}
	m_children.clear();
}


const litehtml::tchar_t* litehtml::html_tag::get_tagName() const
{
	return m_tag.c_str();
}

// Names are stored lower-cased with the classic locale; values are kept as given. Setting class
// also splits the value again at spaces into m_class_values, replacing the old list. A null name
// or value does nothing.
void litehtml::html_tag::set_attr( const tchar_t* name, const tchar_t* val )
{
	if(name && val)
	{
		tstring s_val = name;
		for(tchar_t& i : s_val)
		{
			i = std::tolower(i, std::locale::classic());
		}
		m_attrs[s_val] = val;

		if( t_strcasecmp( name, _t("class") ) == 0 )
		{
			m_class_values.resize( 0 );
			split_string( val, m_class_values, _t(" ") );
		}
	}
}

// Looks the name up exactly as given and returns def, which may be null, when the attribute is
// absent.
const litehtml::tchar_t* litehtml::html_tag::get_attr( const tchar_t* name, const tchar_t* def ) const
{
	auto attr = m_attrs.find(name);
	if(attr != m_attrs.end())
	{
		return attr->second.c_str();
	}
	return def;
}

// Parses the text as a selector with no media query and an empty base URL, then collects the
// matches.
litehtml::elements_vector litehtml::html_tag::select_all( const tstring& selector )
{
	css_selector sel(media_query_list::ptr(nullptr), _t(""));
	sel.parse(selector);
	
	return select_all(sel);
}

litehtml::elements_vector litehtml::html_tag::select_all( const css_selector& selector )
{
	litehtml::elements_vector res;
	select_all(selector, res);
	return res;
}

// Walks in pre-order, this element before its descendants and children in list order, so the
// results come in document order.
void litehtml::html_tag::select_all(const css_selector& selector, elements_vector& res)
{
	if(select(selector))
	{
		res.push_back(shared_from_this());
	}
	
	for(auto& el : m_children)
	{
		el->select_all(selector, res);
	}
}


litehtml::element::ptr litehtml::html_tag::select_one( const tstring& selector )
{
	css_selector sel(media_query_list::ptr(nullptr), _t(""));
	sel.parse(selector);

	return select_one(sel);
}

// Returns the first match in pre-order, and this element itself can be that match.
litehtml::element::ptr litehtml::html_tag::select_one( const css_selector& selector )
{
	if(select(selector))
	{
		return shared_from_this();
	}

	for(auto& el : m_children)
	{
		element::ptr res = el->select_one(selector);
		if(res)
		{
			return res;
		}
	}
	return nullptr;
}

// tessar: the walk starts with what the elements above hold
void litehtml::html_tag::apply_stylesheet( const litehtml::css& stylesheet )
{
	// Ancestor keys are entered from the parent upward to the root. Ancestors that are not
	// html_tag have no keys and are passed over.
	style_walk walk(stylesheet);
	for (element::ptr el = parent(); el; el = el->parent())
	{
		if (html_tag* tag = dynamic_cast<html_tag*>(el.get()))
		{
			walk.enter(tag->style_keys());
		}
	}
	apply_stylesheet(walk);
}

// tessar: what the rules of a sheet can find this element by
litehtml::element_keys litehtml::html_tag::style_keys() const
{
	// The id is null when the element has no id attribute.
	return element_keys{m_tag, get_attr(_t("id")), m_class_values};
}

void litehtml::html_tag::apply_stylesheet( style_walk& walk )
{
	// Drops the ::before and ::after children from an earlier apply, so the rules below build them
	// again from nothing.
	remove_before_after();

	// tessar: only the rules that may reach this element, in the sheet's order
	const litehtml::css& stylesheet = walk.sheet();
	// candidates gives indices into the sheet's selectors. Each one is matched first with
	// apply_pseudo false, which only flags a pseudo-class part instead of testing it.
	for(int at : walk.candidates(style_keys()))
	{
		const css_selector::ptr& sel = stylesheet.selectors()[at];
		int apply = select(*sel, false);

		// Every rule that matches apart from pseudo classes is recorded in m_used_styles, even
		// when its media is not valid now, so that find_styles_changes and refresh_styles can test
		// it again later. m_used records whether its style went to this element itself.
		if(apply != select_no_match)
		{
			used_selector::ptr us = std::unique_ptr<used_selector>(new used_selector(sel, false));

			if(sel->is_media_valid())
			{
				// A rule that has a pseudo class is tested again with pseudo classes checked, and
				// its style is added only if that test passes.
				if(apply & select_match_pseudo_class)
				{
					if(select(*sel, true))
					{
						// Styles for ::after and ::before go to a generated child that is made on
						// demand. The element's own style is untouched and m_used stays false.
						if(apply & select_match_with_after)
						{
							element::ptr el = get_element_after();
							if(el)
							{
								el->add_style(sel->m_style, sel->m_baseurl);
							}
						} else if(apply & select_match_with_before)
						{
							element::ptr el = get_element_before();
							if(el)
							{
								el->add_style(sel->m_style, sel->m_baseurl);
							}
						}
						else
						{
							add_style(sel->m_style, sel->m_baseurl);
							us->m_used = true;
						}
					}
				} else if(apply & select_match_with_after)
				{
					element::ptr el = get_element_after();
					if(el)
					{
						el->add_style(sel->m_style, sel->m_baseurl);
					}
				} else if(apply & select_match_with_before)
				{
					element::ptr el = get_element_before();
					if(el)
					{
						el->add_style(sel->m_style, sel->m_baseurl);
					}
				} else
				{
					add_style(sel->m_style, sel->m_baseurl);
					us->m_used = true;
				}
			}
			m_used_styles.push_back(std::move(us));
		}
	}

	// This element's keys are on the walk only while its children take their styles. They come off
	// afterwards, so a later sibling sees the same ancestors as this element did.
	walk.enter(style_keys());	// tessar: the ancestors' keys
	for(auto& el : m_children)
	{
		// Text nodes take no rules.
		if(el->get_display() != display_inline_text)
		{
			// tessar: the children go on with the walk
			if (html_tag* tag = dynamic_cast<html_tag*>(el.get()))
			{
				tag->apply_stylesheet(walk);
			} else
			{
				// Children that are not html_tag start a walk of their own from the sheet.
				el->apply_stylesheet(stylesheet);
			}
		}
	}
	walk.leave();	// tessar: the ancestors' keys
}

// A block fills max_width and any other display reports zero width; the height is always zero
// here.
void litehtml::html_tag::get_content_size( size& sz, int max_width )
{
	sz.height	= 0;
	if(m_display == display_block)
	{
		sz.width	= max_width;
	} else
	{
		sz.width	= 0;
	}
}

// Draws only this element's own background, borders and list marker; draw_children draws the
// children. When overflow is not visible, the marker is clipped to pos with radii reduced by the
// borders and the padding, and the clip is removed after it is drawn.
void litehtml::html_tag::draw( uint_ptr hdc, int x, int y, const position* clip )
{
	position pos = m_pos;
	pos.x	+= x;
	pos.y	+= y;

	draw_background(hdc, x, y, clip);

	if(m_display == display_list_item && m_list_style_type != list_style_type_none)
	{
		if(m_overflow > overflow_visible)
		{
			position border_box = pos;
			border_box += m_padding;
			border_box += m_borders;

			border_radiuses bdr_radius = m_css_borders.radius.calc_percents(border_box.width, border_box.height);

			bdr_radius -= m_borders;
			bdr_radius -= m_padding;

			get_document()->container()->set_clip(pos, bdr_radius, true, true);
		}

		draw_list_marker(hdc, pos);

		if(m_overflow > overflow_visible)
		{
			get_document()->container()->del_clip();
		}
	}
}

// The metrics are copied only when fm is given. The handle is 0 until init_font has run.
litehtml::uint_ptr litehtml::html_tag::get_font(font_metrics* fm)
{
	if(fm)
	{
		*fm = m_font_metrics;
	}
	return m_font;
}

// Reads this element's own property. An absent inherited property, or the value inherit, is asked
// of the parent with the same def, and so on up the tree. While this element's children parse,
// m_inherited_cache is set and an inherited look-up here is answered from the list of names
// already seen. The first time a name is asked, its found pointer is stored, null if there was
// none, so def is applied on each call and never cached.
const litehtml::tchar_t* litehtml::html_tag::get_style_property( const tchar_t* name, bool inherited, const tchar_t* def /*= 0*/ ) const
{
	// tessar: while the children take their styles, what they inherit from here is found once:
	// each look-up used to walk up to the root, and the wide levels of a deep page (the tree
	// holds what lies deeper at its deepest level) made that the square of the page
	if(inherited && m_inherited_cache && name)
	{
		for(const auto& known : *m_inherited_cache)
		{
			if(known.first == name)
			{
				return known.second ? known.second : def;
			}
		}
		// Taking the list out makes the nested call below compute the value instead of searching
		// the same list again; the list is put back after the call.
		auto cache = std::move(m_inherited_cache);
		const tchar_t* found = get_style_property(name, true, nullptr);
		cache->emplace_back(name, found);
		m_inherited_cache = std::move(cache);
		return found ? found : def;
	}

	const tchar_t* ret = m_style.get_property(name);
	element::ptr el_parent = parent();
	if (el_parent)
	{
		// On the root, the value inherit stays as the literal string, because there is no parent
		// to ask.
		if ( ( ret && !t_strcasecmp(ret, _t("inherit")) ) || (!ret && inherited) )
		{
			ret = el_parent->get_style_property(name, inherited, def);
		}
	}

	if(!ret)
	{
		ret = def;
	}

	return ret;
}

// tessar: how much of the content an overflow value lets show: visible, then the scrolling
// values, then hidden and the values that show nothing
static int overflow_strictness(litehtml::overflow value)
{
	// Ranks the overflow values for the merge of overflow-x and overflow-y; any value other than
	// the four named ranks highest, at 4.
	switch(value)
	{
	case litehtml::overflow_visible:	return 0;
	case litehtml::overflow_auto:		return 1;
	case litehtml::overflow_scroll:		return 2;
	case litehtml::overflow_hidden:		return 3;
	default:							return 4;
	}
}

// With is_reparse only this element's own properties are parsed; otherwise every child is parsed
// too, recursively. The scope guard resets m_inherited_cache on any exit, an exception from a
// child included, so no cached answer outlives this pass into a parse made after the styles
// change.
void litehtml::html_tag::parse_styles(bool is_reparse)
{
	// tessar: the element's own styles are taken in a function of their own, so that the walk
	// down the tree keeps only this small frame on the stack for each level (the other one is
	// large: 8 KB unoptimised and instrumented)
	parse_own_styles();

	if(!is_reparse)
	{
		// tessar: see get_style_property
		struct cache_while_children
		{
			const html_tag* tag;
			~cache_while_children() { tag->m_inherited_cache.reset(); }
		} scope{this};
		// A leaf makes no cache, because nothing below it would read one.
		if(!m_children.empty())
		{
			m_inherited_cache.reset(new std::vector<std::pair<tstring, const tchar_t*>>());
		}
		for(auto& el : m_children)
		{
			el->parse_styles();
		}
	}
}

// The inline style attribute is added to m_style after the rules apply_stylesheet added. init_font
// runs first, since the lengths below convert with m_font_size. Further down the order matters:
// display is read after position and float, and it is then changed to block where those require
// it.
void litehtml::html_tag::parse_own_styles()
{
	const tchar_t* style = get_attr(_t("style"));

	if(style)
	{
		m_style.add(style, nullptr, this);
	}

	init_font();
	document::ptr doc = get_document();

	// Each enum field takes the position of its value in its list of names; a value not in the
	// list falls back to the last argument.
	m_el_position	= (element_position)	value_index(get_style_property(_t("position"),		false,	_t("static")),		element_position_strings,	element_position_fixed);
	m_text_align	= (text_align)			value_index(get_style_property(_t("text-align"),	true,	_t("left")),		text_align_strings,			text_align_left);
	// With overflow visible, overflow-x auto and overflow-y hidden, the loop below first raises
	// m_overflow to auto (rank 1 beats 0), then to hidden (rank 3 beats 1).
	m_overflow		= (overflow)			value_index(get_style_property(_t("overflow"),		false,	_t("visible")),		overflow_strings,			overflow_visible);
	// tessar: overflow-x and overflow-y clip as overflow does (the engine clips both axes or
	// none); the stricter value wins
	for(const tchar_t* axis : {_t("overflow-x"), _t("overflow-y")})
	{
		overflow value = (overflow) value_index(get_style_property(axis, false, _t("visible")), overflow_strings, overflow_visible);
		if(overflow_strictness(value) > overflow_strictness(m_overflow))
		{
			m_overflow = value;
		}
	}
	m_white_space	= (white_space)			value_index(get_style_property(_t("white-space"),	true,	_t("normal")),		white_space_strings,		white_space_normal);
	m_display		= (style_display)		value_index(get_style_property(_t("display"),		false,	_t("inline")),		style_display_strings,		display_inline);
	m_visibility	= (visibility)			value_index(get_style_property(_t("visibility"),	true,	_t("visible")),		visibility_strings,			visibility_visible);
	m_box_sizing	= (box_sizing)			value_index(get_style_property(_t("box-sizing"),	false,	_t("content-box")),	box_sizing_strings,			box_sizing_content_box);

	// z-index is read only for positioned elements. A static element keeps the value m_z_index
	// already held, which is 0 from the constructor.
	if(m_el_position != element_position_static)
	{
		const tchar_t* val = get_style_property(_t("z-index"), false, nullptr);
		if(val)
		{
			m_z_index = html_int(val, 0, INT_MIN, INT_MAX);	// tessar: within int
		}
	}

	const tchar_t* va	= get_style_property(_t("vertical-align"), true,	_t("baseline"));
	m_vertical_align = (vertical_align) value_index(va, vertical_align_strings, va_baseline);

	const tchar_t* fl	= get_style_property(_t("float"), false,	_t("none"));
	m_float = (element_float) value_index(fl, element_float_strings, float_none);

	m_clear = (element_clear) value_index(get_style_property(_t("clear"), false, _t("none")), element_clear_strings, clear_none);
	// read_styles fills m_flex, which is_floats_holder and render_box read.
	flex_layout::read_styles(*this);	// tessar: flex containers and their items

	// Floats and absolute or fixed boxes become block, while none, table and inline-table keep
	// their display.
	if (m_display != display_none &&
		m_display != display_table &&
		m_display != display_inline_table)
	{
		// reset display into block for floating elements
		if (m_float != float_none)
		{
			m_display = display_block;
		}
		// fix elements with absolute/fixed positions
		else if (m_el_position == element_position_absolute || m_el_position == element_position_fixed)
		{
			m_display = display_block;
		}
	}

	// Every table-part display is registered with the document through add_tabular.
	if (m_display == display_table ||
		m_display == display_inline_table ||
		m_display == display_table_caption ||
		m_display == display_table_cell ||
		m_display == display_table_column ||
		m_display == display_table_column_group ||
		m_display == display_table_footer_group ||
		m_display == display_table_header_group ||
		m_display == display_table_row ||
		m_display == display_table_row_group)
	{
		doc->add_tabular(shared_from_this());
	}

	m_css_text_indent.fromString(	get_style_property(_t("text-indent"),	true,	_t("0")),	_t("0"));

	// Width and height are converted with m_font_size, the size init_font has just set.
	m_css_width.fromString(			get_style_property(_t("width"),			false,	_t("auto")), _t("auto"));
	m_css_height.fromString(		get_style_property(_t("height"),		false,	_t("auto")), _t("auto"));

	doc->cvt_units(m_css_width, m_font_size);
	doc->cvt_units(m_css_height, m_font_size);

	// min-width and min-height have no keyword list, while max-width and max-height take none as
	// theirs.
	m_css_min_width.fromString(		get_style_property(_t("min-width"),		false,	_t("0")));
	m_css_min_height.fromString(	get_style_property(_t("min-height"),	false,	_t("0")));

	m_css_max_width.fromString(		get_style_property(_t("max-width"),		false,	_t("none")),	_t("none"));
	m_css_max_height.fromString(	get_style_property(_t("max-height"),	false,	_t("none")),	_t("none"));
	
	doc->cvt_units(m_css_min_width, m_font_size);
	doc->cvt_units(m_css_min_height, m_font_size);

	m_css_offsets.left.fromString(		get_style_property(_t("left"),				false,	_t("auto")), _t("auto"));
	m_css_offsets.right.fromString(		get_style_property(_t("right"),				false,	_t("auto")), _t("auto"));
	m_css_offsets.top.fromString(		get_style_property(_t("top"),				false,	_t("auto")), _t("auto"));
	m_css_offsets.bottom.fromString(	get_style_property(_t("bottom"),			false,	_t("auto")), _t("auto"));

	doc->cvt_units(m_css_offsets.left,		m_font_size);
	doc->cvt_units(m_css_offsets.right,		m_font_size);
	doc->cvt_units(m_css_offsets.top,		m_font_size);
	doc->cvt_units(m_css_offsets.bottom,	m_font_size);

	// Margins take auto as a keyword, which calc_auto_margins later looks for with is_predefined;
	// padding has no keyword.
	m_css_margins.left.fromString(		get_style_property(_t("margin-left"),		false,	_t("0")), _t("auto"));
	m_css_margins.right.fromString(		get_style_property(_t("margin-right"),		false,	_t("0")), _t("auto"));
	m_css_margins.top.fromString(		get_style_property(_t("margin-top"),		false,	_t("0")), _t("auto"));
	m_css_margins.bottom.fromString(	get_style_property(_t("margin-bottom"),		false,	_t("0")), _t("auto"));

	m_css_padding.left.fromString(		get_style_property(_t("padding-left"),		false,	_t("0")), _t(""));
	m_css_padding.right.fromString(		get_style_property(_t("padding-right"),		false,	_t("0")), _t(""));
	m_css_padding.top.fromString(		get_style_property(_t("padding-top"),		false,	_t("0")), _t(""));
	m_css_padding.bottom.fromString(	get_style_property(_t("padding-bottom"),	false,	_t("0")), _t(""));

	m_css_borders.left.width.fromString(	get_style_property(_t("border-left-width"),		false,	_t("medium")), border_width_strings);
	m_css_borders.right.width.fromString(	get_style_property(_t("border-right-width"),	false,	_t("medium")), border_width_strings);
	m_css_borders.top.width.fromString(		get_style_property(_t("border-top-width"),		false,	_t("medium")), border_width_strings);
	m_css_borders.bottom.width.fromString(	get_style_property(_t("border-bottom-width"),	false,	_t("medium")), border_width_strings);

	m_css_borders.left.color = web_color::from_string(get_style_property(_t("border-left-color"),	false,	_t("")), doc->container());
	m_css_borders.left.style = (border_style) value_index(get_style_property(_t("border-left-style"), false, _t("none")), border_style_strings, border_style_none);

    m_css_borders.right.color = web_color::from_string(get_style_property(_t("border-right-color"), false, _t("")), doc->container());
	m_css_borders.right.style = (border_style) value_index(get_style_property(_t("border-right-style"), false, _t("none")), border_style_strings, border_style_none);

    m_css_borders.top.color = web_color::from_string(get_style_property(_t("border-top-color"), false, _t("")), doc->container());
	m_css_borders.top.style = (border_style) value_index(get_style_property(_t("border-top-style"), false, _t("none")), border_style_strings, border_style_none);

    m_css_borders.bottom.color = web_color::from_string(get_style_property(_t("border-bottom-color"), false, _t("")), doc->container());
	m_css_borders.bottom.style = (border_style) value_index(get_style_property(_t("border-bottom-style"), false, _t("none")), border_style_strings, border_style_none);

	// The radii are read as separate x and y properties for each corner.
	m_css_borders.radius.top_left_x.fromString(get_style_property(_t("border-top-left-radius-x"), false, _t("0")));
	m_css_borders.radius.top_left_y.fromString(get_style_property(_t("border-top-left-radius-y"), false, _t("0")));

	m_css_borders.radius.top_right_x.fromString(get_style_property(_t("border-top-right-radius-x"), false, _t("0")));
	m_css_borders.radius.top_right_y.fromString(get_style_property(_t("border-top-right-radius-y"), false, _t("0")));

	m_css_borders.radius.bottom_right_x.fromString(get_style_property(_t("border-bottom-right-radius-x"), false, _t("0")));
	m_css_borders.radius.bottom_right_y.fromString(get_style_property(_t("border-bottom-right-radius-y"), false, _t("0")));

	m_css_borders.radius.bottom_left_x.fromString(get_style_property(_t("border-bottom-left-radius-x"), false, _t("0")));
	m_css_borders.radius.bottom_left_y.fromString(get_style_property(_t("border-bottom-left-radius-y"), false, _t("0")));

	doc->cvt_units(m_css_borders.radius.bottom_left_x,			m_font_size);
	doc->cvt_units(m_css_borders.radius.bottom_left_y,			m_font_size);
	doc->cvt_units(m_css_borders.radius.bottom_right_x,			m_font_size);
	doc->cvt_units(m_css_borders.radius.bottom_right_y,			m_font_size);
	doc->cvt_units(m_css_borders.radius.top_left_x,				m_font_size);
	doc->cvt_units(m_css_borders.radius.top_left_y,				m_font_size);
	doc->cvt_units(m_css_borders.radius.top_right_x,			m_font_size);
	doc->cvt_units(m_css_borders.radius.top_right_y,			m_font_size);

	doc->cvt_units(m_css_text_indent,							m_font_size);

	// The pixel margins, padding and borders set here are provisional: calc_outlines recomputes
	// everything except the top and bottom borders against the parent's width at render time.
	m_margins.left		= doc->cvt_units(m_css_margins.left,	m_font_size);
	m_margins.right		= doc->cvt_units(m_css_margins.right,	m_font_size);
	m_margins.top		= doc->cvt_units(m_css_margins.top,		m_font_size);
	m_margins.bottom	= doc->cvt_units(m_css_margins.bottom,	m_font_size);

	m_padding.left		= doc->cvt_units(m_css_padding.left,	m_font_size);
	m_padding.right		= doc->cvt_units(m_css_padding.right,	m_font_size);
	m_padding.top		= doc->cvt_units(m_css_padding.top,		m_font_size);
	m_padding.bottom	= doc->cvt_units(m_css_padding.bottom,	m_font_size);

	m_borders.left		= doc->cvt_units(m_css_borders.left.width,		m_font_size);
	m_borders.right		= doc->cvt_units(m_css_borders.right.width,		m_font_size);
	m_borders.top		= doc->cvt_units(m_css_borders.top.width,		m_font_size);
	m_borders.bottom	= doc->cvt_units(m_css_borders.bottom.width,	m_font_size);

	css_length line_height;
	line_height.fromString(get_style_property(_t("line-height"),	true,	_t("normal")), _t("normal"));
	// tessar: lines are spaced by the size the glyphs are drawn at: a line height from the style
	// sheets (px, em, % or a number) scales as the container scaled the font (text set smaller
	// than its smallest font, drawn at that, overlapped the lines around it)
	const int drawn_size = m_font_metrics.drawn_size > 0 ? m_font_metrics.drawn_size : m_font_size;
	// normal takes the font's own height and sets m_lh_predefined, so other code can tell a
	// font-derived height from a given one.
	if(line_height.is_predefined())
	{
		m_line_height = m_font_metrics.height;
		m_lh_predefined = true;
	} else if(line_height.units() == css_units_none)
	{
		m_line_height = to_px(line_height.val() * (double) drawn_size);	// tessar: within range
		m_lh_predefined = false;
	} else
	{
		m_line_height =  doc->cvt_units(line_height, m_font_size, m_font_size);
		// drawn_size falls back to m_font_size, so an unscaled font skips this step, and a font
		// size of 0 skips it rather than divide by zero.
		if(drawn_size != m_font_size && m_font_size > 0)
		{
			const double scaled = (double) m_line_height * drawn_size / m_font_size;
			m_line_height = round_d(clamp_length(scaled));
		}
		m_lh_predefined = false;
	}


	// List styles are read only for list items. Other elements keep the m_list_style_type they
	// already held (none from the constructor), which draw and new_box test.
	if(m_display == display_list_item)
	{
		const tchar_t* list_type = get_style_property(_t("list-style-type"), true, _t("disc"));
		m_list_style_type = (list_style_type) value_index(list_type, list_style_type_strings, list_style_type_disc);

		const tchar_t* list_pos = get_style_property(_t("list-style-position"), true, _t("outside"));
		m_list_style_position = (list_style_position) value_index(list_pos, list_style_position_strings, list_style_position_outside);

		// The marker image is requested from the container here, with its base URL, before the
		// marker is ever drawn.
		const tchar_t* list_image = get_style_property(_t("list-style-image"), true, nullptr);
		if(list_image && list_image[0])
		{
			tstring url;
			css::parse_css_url(list_image, url);

			const tchar_t* list_image_baseurl = get_style_property(_t("list-style-image-baseurl"), true, nullptr);
			doc->container()->load_image(url.c_str(), list_image_baseurl, true);
		}

	}

	// parse_background converts lengths with m_font_size, so it runs after init_font.
	parse_background();
	// tessar: the children take their styles in parse_styles
}

// Tables go through the grid in render_table; every other display is laid out as a box.
int litehtml::html_tag::render( int x, int y, int max_width, bool second_pass )
{
	if (m_display == display_table || m_display == display_inline_table)
	{
		return render_table(x, y, max_width, second_pass);
	}

	return render_box(x, y, max_width, second_pass);
}

bool litehtml::html_tag::is_white_space() const
{
	return false;
}

int litehtml::html_tag::get_font_size() const
{
	return m_font_size;
}

// Replaced elements report 0, and so does an element with no boxes. Otherwise the last box's
// baseline is moved down by the space below that box in the content and by the bottom content
// margin. Example: baseline 12, box bottom 16, content height 40 and 5 below the content give 12 +
// 24 + 5 = 41.
int litehtml::html_tag::get_base_line()
{
	if(is_replaced())
	{
		return 0;
	}
	int bl = 0;
	if(!m_boxes.empty())
	{
		// tessar: a box's baseline is read from its last line's bottom, which is not the content's
		// bottom when a height is given
		bl = m_boxes.back()->baseline() + (m_pos.height - m_boxes.back()->bottom()) + content_margins_bottom();
	}
	return bl;
}

// A table's grid is rebuilt on every call. Rows come from the iterator's selectors and each row's
// cells are added in order, captions are taken from direct children only, and finish is called
// last. All children are then initialised, nested tables included.
void litehtml::html_tag::init()
{
	if (m_display == display_table || m_display == display_inline_table)
	{
		if (m_grid)
		{
			m_grid->clear();
		}
		else
		{
			m_grid = std::unique_ptr<table_grid>(new table_grid());
		}

		go_inside_table 		table_selector;
		table_rows_selector		row_selector;
		table_cells_selector	cell_selector;

		elements_iterator row_iter(shared_from_this(), &table_selector, &row_selector);

		element::ptr row = row_iter.next(false);
		while (row)
		{
			m_grid->begin_row(row);

			elements_iterator cell_iter(row, &table_selector, &cell_selector);
			element::ptr cell = cell_iter.next();
			while (cell)
			{
				m_grid->add_cell(cell);

				cell = cell_iter.next(false);
			}
			row = row_iter.next(false);
		}

		for (auto& el : m_children)
		{
			if (el->get_display() == display_table_caption)
			{
				m_grid->captions().push_back(el);
			}
		}

		m_grid->finish();
	}

	for (auto& el : m_children)
	{
		el->init();
	}
}

int litehtml::html_tag::select(const css_selector& selector, bool apply_pseudo)
{
	// tessar: each part of the selector tried on each element once (selector_match.h); the walk
	// that was here tried the parts to the left again from every ancestor that matched
	return select_whole(*this, selector, apply_pseudo);
}

// Tests one compound part against this element alone. The result is a bit set: select_match alone,
// or with the ::after or ::before bit, or with select_match_pseudo_class when pseudo classes were
// skipped because apply_pseudo was false, in which case the caller must test again with true. Any
// failed condition returns select_no_match at once.
int litehtml::html_tag::select(const css_element_selector& selector, bool apply_pseudo)
{
	// Tag names compare with case against m_tag, which set_tagName stores lower-cased.
	if(!selector.m_tag.empty() && selector.m_tag != _t("*"))
	{
		if(selector.m_tag != m_tag)
		{
			return select_no_match;
		}
	}

	int res = select_match;
	element::ptr el_parent = parent();

	for(const auto& attr : selector.m_attrs)
	{
		const tchar_t* attr_value = get_attr(attr.attribute.c_str());
		switch(attr.condition)
		{
		case select_exists:
			if(!attr_value)
			{
				return select_no_match;
			}
			break;
		case select_equal:
			if(!attr_value)
			{
				return select_no_match;
			} else 
			{
				// For class, every class in the selector must be among the element's classes,
				// compared without case; order and extra classes on the element don't matter. .a.b
				// matches class "b x a".
				if(attr.attribute == _t("class"))
				{
					const string_vector & tokens1 = m_class_values;
					const string_vector & tokens2 = attr.class_val;
					bool found = true;
					for(const auto& str1 : tokens2)
					{
						bool f = false;
						for(const auto& str2 : tokens1)
						{
							if( !t_strcasecmp(str1.c_str(), str2.c_str()) )
							{
								f = true;
							}
						}
						if(!f)
						{
							found = false;
						}
					}
					if(!found)
					{
						return select_no_match;
					}
				} else
				{
					// Other equality tests ignore case.
					if( t_strcasecmp(attr.val.c_str(), attr_value) )
					{
						return select_no_match;
					}
				}
			}
			break;
		// The substring and prefix tests compare with case.
		case select_contain_str:
			if(!attr_value || !t_strstr(attr_value, attr.val.c_str()))
			{
				return select_no_match;
			}
			break;
		case select_start_str:
			if(!attr_value || t_strncmp(attr_value, attr.val.c_str(), attr.val.length()))
			{
				return select_no_match;
			}
			break;
		case select_end_str:
			if(!attr_value)
			{
				return select_no_match;
			} else if(t_strncmp(attr_value, attr.val.c_str(), attr.val.length()))
			{
				const tchar_t* s = attr_value + t_strlen(attr_value) - attr.val.length() - 1;
				if(s < attr_value)
				{
					return select_no_match;
				}
				if(attr.val != s)
				{
					return select_no_match;
				}
			}
			break;
		// Pseudo-elements other than ::after and ::before never match.
		case select_pseudo_element:
			if(attr.val == _t("after"))
			{
				res |= select_match_with_after;
			} else if(attr.val == _t("before"))
			{
				res |= select_match_with_before;
			} else
			{
				return select_no_match;
			}
			break;
		// The name is the text before the first parenthesis, trimmed, and the parameter is the
		// text inside the matching bracket, untrimmed. :nth-child( 2n+1 ) gives the name nth-child
		// and the parameter " 2n+1 ".
		case select_pseudo_class:
			if(apply_pseudo)
			{
				tstring selector_param;
				tstring	selector_name;

				tstring::size_type begin	= attr.val.find_first_of(_t('('));
				tstring::size_type end		= (begin == tstring::npos) ? tstring::npos : find_close_bracket(attr.val, begin);
				if(begin != tstring::npos && end != tstring::npos)
				{
					selector_param = attr.val.substr(begin + 1, end - begin - 1);
				}
				if(begin != tstring::npos)
				{
					selector_name = attr.val.substr(0, begin);
					litehtml::trim(selector_name);
				} else
				{
					selector_name = attr.val;
				}

				// A name not in pseudo_class_strings reaches the default case, where the whole
				// text must be one of the element's current pseudo classes, such as hover or
				// active set through set_pseudo_class.
				int pseudo_selector = value_index(selector_name, pseudo_class_strings);
				
				switch(pseudo_selector)
				{
				// Structural pseudo classes need a parent, so the root never matches them.
				case pseudo_class_only_child:
					if (!el_parent || !el_parent->is_only_child(shared_from_this(), false))
					{
						return select_no_match;
					}
					break;
				case pseudo_class_only_of_type:
					if (!el_parent || !el_parent->is_only_child(shared_from_this(), true))
					{
						return select_no_match;
					}
					break;
				case pseudo_class_first_child:
					if (!el_parent || !el_parent->is_nth_child(shared_from_this(), 0, 1, false))
					{
						return select_no_match;
					}
					break;
				case pseudo_class_first_of_type:
					if (!el_parent || !el_parent->is_nth_child(shared_from_this(), 0, 1, true))
					{
						return select_no_match;
					}
					break;
				case pseudo_class_last_child:
					if (!el_parent || !el_parent->is_nth_last_child(shared_from_this(), 0, 1, false))
					{
						return select_no_match;
					}
					break;
				case pseudo_class_last_of_type:
					if (!el_parent || !el_parent->is_nth_last_child(shared_from_this(), 0, 1, true))
					{
						return select_no_match;
					}
					break;
				case pseudo_class_nth_child:
				case pseudo_class_nth_of_type:
				case pseudo_class_nth_last_child:
				case pseudo_class_nth_last_of_type:
					{
						// An empty parameter, or one that parses to 0n+0, never matches.
						if(!el_parent || selector_param.empty()) return select_no_match;

						int num = 0;
						int off = 0;

						parse_nth_child_params(selector_param, num, off);
						if(!num && !off) return select_no_match;
						switch(pseudo_selector)
						{
						case pseudo_class_nth_child:
							if (!el_parent->is_nth_child(shared_from_this(), num, off, false))
							{
								return select_no_match;
							}
							break;
						case pseudo_class_nth_of_type:
							if (!el_parent->is_nth_child(shared_from_this(), num, off, true))
							{
								return select_no_match;
							}
							break;
						case pseudo_class_nth_last_child:
							if (!el_parent->is_nth_last_child(shared_from_this(), num, off, false))
							{
								return select_no_match;
							}
							break;
						case pseudo_class_nth_last_of_type:
							if (!el_parent->is_nth_last_child(shared_from_this(), num, off, true))
							{
								return select_no_match;
							}
							break;
						}

					}
					break;
				// The parameter is parsed as one compound part and matched with the same
				// apply_pseudo; any match of it rejects the element.
				case pseudo_class_not:
					{
						css_element_selector sel;
						sel.parse(selector_param);
						if(select(sel, apply_pseudo))
						{
							return select_no_match;
						}
					}
					break;
				// The document answers :lang, so every element of a document gets the same answer.
				case pseudo_class_lang:
					{
						trim( selector_param );

						if( !get_document()->match_lang( selector_param ) )
						{
							return select_no_match;
						}
					}
					break;
				default:
					if(std::find(m_pseudo_classes.begin(), m_pseudo_classes.end(), attr.val) == m_pseudo_classes.end())
					{
						return select_no_match;
					}
					break;
				}
			} else
			{
				// Without apply_pseudo the pseudo class is only flagged, and the other conditions
				// still decide.
				res |= select_match_pseudo_class;
			}
			break;
		}
	}
	return res;
}

// Returns the nearest ancestor that matches the whole selector, going up one call per level.
// is_pseudo tells whether that match was flagged as depending on a pseudo class.
litehtml::element::ptr litehtml::html_tag::find_ancestor(const css_selector& selector, bool apply_pseudo, bool* is_pseudo)
{
	element::ptr el_parent = parent();
	if (!el_parent)
	{
		return nullptr;
	}
	int res = el_parent->select(selector, apply_pseudo);
	if(res != select_no_match)
	{
		if(is_pseudo)
		{
			if(res & select_match_pseudo_class)
			{
				*is_pseudo = true;
			} else
			{
				*is_pseudo = false;
			}
		}
		return el_parent;
	}
	return el_parent->find_ancestor(selector, apply_pseudo, is_pseudo);
}

// Answers in this element's coordinates. With float_none it is the lowest bottom of all floats.
// With float_left or float_right it is the lowest top among floats whose clear covers that side,
// which get_cleared_top uses so that a new float does not go above a float that cleared its side.
int litehtml::html_tag::get_floats_height(element_float el_float) const
{
	// tessar: up to the floats holder in a loop, not a recursion (see floats_answer)
	if(!is_floats_holder())
	{
		// A non-holder asks its holder and moves the answer into its own coordinates by
		// subtracting the summed y offsets.
		holder_offsets off;
		element::ptr holder = floats_answer(off);
		return (int) ((holder ? holder->get_floats_height(el_float) : 0) - off.y);
	}
	if(is_floats_holder())
	{
		int h = 0;

		bool process = false;

		for(const auto& fb : m_floats_left)
		{
			process = false;
			switch(el_float)
			{
			case float_none:
				process = true;
				break;
			case float_left:
				if (fb.clear_floats == clear_left || fb.clear_floats == clear_both)
				{
					process = true;
				}
				break;
			case float_right:
				if (fb.clear_floats == clear_right || fb.clear_floats == clear_both)
				{
					process = true;
				}
				break;
			}
			if(process)
			{
				if(el_float == float_none)
				{
					h = std::max(h, fb.pos.bottom());
				} else
				{
					h = std::max(h, fb.pos.top());
				}
			}
		}


		for(const auto& fb : m_floats_right)
		{
			process = false;
			switch(el_float)
			{
			case float_none:
				process = true;
				break;
			case float_left:
				if (fb.clear_floats == clear_left || fb.clear_floats == clear_both)
				{
					process = true;
				}
				break;
			case float_right:
				if (fb.clear_floats == clear_right || fb.clear_floats == clear_both)
				{
					process = true;
				}
				break;
			}
			if(process)
			{
				if(el_float == float_none)
				{
					h = std::max(h, fb.pos.bottom());
				} else
				{
					h = std::max(h, fb.pos.top());
				}
			}
		}

		return h;
	}
	element::ptr el_parent = parent();
	if (el_parent)
	{
		int h = el_parent->get_floats_height(el_float);
		return h - m_pos.y;
	}
	return 0;
}

// The lowest bottom among left floats, 0 when there are none; a non-holder shifts the answer by
// off.y as get_floats_height does.
int litehtml::html_tag::get_left_floats_height() const
{
	// tessar: up to the floats holder in a loop, not a recursion (see floats_answer)
	if(!is_floats_holder())
	{
		holder_offsets off;
		element::ptr holder = floats_answer(off);
		return (int) ((holder ? holder->get_left_floats_height() : 0) - off.y);
	}
	if(is_floats_holder())
	{
		int h = 0;
		if(!m_floats_left.empty())
		{
			for (const auto& fb : m_floats_left)
			{
				h = std::max(h, fb.pos.bottom());
			}
		}
		return h;
	}
	element::ptr el_parent = parent();
	if (el_parent)
	{
		int h = el_parent->get_left_floats_height();
		return h - m_pos.y;
	}
	return 0;
}

// The lowest bottom among right floats, shifted as in get_left_floats_height for a non-holder.
int litehtml::html_tag::get_right_floats_height() const
{
	// tessar: up to the floats holder in a loop, not a recursion (see floats_answer)
	if(!is_floats_holder())
	{
		holder_offsets off;
		element::ptr holder = floats_answer(off);
		return (int) ((holder ? holder->get_right_floats_height() : 0) - off.y);
	}
	if(is_floats_holder())
	{
		int h = 0;
		if(!m_floats_right.empty())
		{
			for(const auto& fb : m_floats_right)
			{
				h = std::max(h, fb.pos.bottom());
			}
		}
		return h;
	}
	element::ptr el_parent = parent();
	if (el_parent)
	{
		int h = el_parent->get_right_floats_height();
		return h - m_pos.y;
	}
	return 0;
}

// On the holder, the left edge of a line at y is the rightmost right edge among left floats that
// cover y (top <= y < bottom), or 0 when none does. Example for a non-holder: the holder answers
// 50, off.x is 30 and least_x is 10; 50 > 20, so 20 is returned, while an answer of 15 gives 0.
int litehtml::html_tag::get_line_left( int y )
{
	// tessar: up to the floats holder in a loop, not a recursion (see floats_answer). Each level
	// below took what the one above gave less its x, and 0 once that was 0 or less: the holder's
	// answer less the sum of the x, unless one of the partial sums from the top reached it
	if(!is_floats_holder())
	{
		holder_offsets off;
		element::ptr holder = floats_answer(off);
		// y goes into holder coordinates by adding the summed y offsets.
		long long w = holder ? holder->get_line_left((int) (y + off.y)) : 0;
		return w > off.x - off.least_x ? (int) (w - off.x) : 0;
	}
	if(is_floats_holder())
	{
		// The answer for the last y asked is kept until add_float, update_floats or render_box
		// invalidates it.
		if(m_cache_line_left.is_valid && m_cache_line_left.hash == y)
		{
			return m_cache_line_left.val;
		}

		int w = 0;
		for(const auto& fb : m_floats_left)
		{
			if (y >= fb.pos.top() && y < fb.pos.bottom())
			{
				w = std::max(w, fb.pos.right());
				if (w < fb.pos.right())
				{
					break;
				}
			}
		}
		m_cache_line_left.set_value(y, w);
		return w;
	}
	element::ptr el_parent = parent();
	if (el_parent)
	{
		int w = el_parent->get_line_left(y + m_pos.y);
		if (w < 0)
		{
			w = 0;
		}
		return w - (w ? m_pos.x : 0);
	}
	return 0;
}

// On the holder, the right edge is the leftmost left edge among right floats covering y, capped by
// def_right, or def_right itself when no float covers y. A non-holder moves y and def_right into
// holder coordinates and takes off.x from the answer.
int litehtml::html_tag::get_line_right( int y, int def_right )
{
	// tessar: up to the floats holder in a loop, not a recursion (see floats_answer)
	if(!is_floats_holder())
	{
		holder_offsets off;
		element::ptr holder = floats_answer(off);
		return (int) ((holder ? holder->get_line_right((int) (y + off.y), (int) (def_right + off.x)) : 0) - off.x);
	}
	if(is_floats_holder())
	{
		// The cache remembers whether y had no covering float, so a later call with another
		// def_right still gets its own def_right; otherwise the cached edge is capped by the new
		// def_right.
		if(m_cache_line_right.is_valid && m_cache_line_right.hash == y)
		{
			if(m_cache_line_right.is_default)
			{
				return def_right;
			} else
			{
				return std::min(m_cache_line_right.val, def_right);
			}
		}

		int w = def_right;
		m_cache_line_right.is_default = true;
		for(const auto& fb : m_floats_right)
		{
			if(y >= fb.pos.top() && y < fb.pos.bottom())
			{
				w = std::min(w, fb.pos.left());
				m_cache_line_right.is_default = false;
				if(w > fb.pos.left())
				{
					break;
				}
			}
		}
		m_cache_line_right.set_value(y, w);
		return w;
	}
	element::ptr el_parent = parent();
	if (el_parent)
	{
		int w = el_parent->get_line_right(y + m_pos.y, def_right + m_pos.x);
		return w - m_pos.x;
	}
	return 0;
}


// Gives both edges of the free span of a line at y in this element's coordinates. A holder answers
// from its own float lists, and other elements either use the shortcut below or ask their parent.
void litehtml::html_tag::get_line_left_right( int y, int def_right, int& ln_left, int& ln_right )
{
	if(is_floats_holder())
	{
		ln_left		= get_line_left(y);
		ln_right	= get_line_right(y, def_right);
	} else
	{
		// tessar: a holder without floats leaves every line of what it holds its whole width,
		// and the walk up to it (for each element placed, as deep as the tree) is not made: the
		// wide deepest level of a deep page made it the square of the page
		const html_tag* holder = floats_holder(get_document()->layout_number());
		if(holder && holder->m_floats_left.empty() && holder->m_floats_right.empty())
		{
			ln_left		= 0;
			ln_right	= def_right;
			return;
		}
		element::ptr el_parent = parent();
		if (el_parent)
		{
			el_parent->get_line_left_right(y + m_pos.y, def_right + m_pos.x, ln_left, ln_right);
		}
		// Taking this element's x from the parent's answer and clamping the left edge at 0 keeps a
		// float edge to the left of this box from giving a negative indent. Parent left 40 with
		// this box at x 25 gives 15; at x 60 it would give -20, clamped to 0. A left edge of
		// exactly 0 is not shifted.
		ln_right -= m_pos.x;

		if(ln_left < 0)
		{
			ln_left = 0;
		} else if (ln_left > 0)
		{
			ln_left -= m_pos.x;
			if (ln_left < 0)
			{
				ln_left = 0;
			}
        }
	}
}

// tessar: see html_tag.h; the tree and the styles stay as they are through a layout. A loop, not
// a recursion, and the answer kept on each element walked, so that each is walked once a layout.
const litehtml::html_tag* litehtml::html_tag::floats_holder(unsigned layout) const
{
	const html_tag* holder = nullptr;
	for(const html_tag* el = this; el; )
	{
		if(el->is_floats_holder())
		{
			holder = el;
			break;
		}
		if(layout != 0 && el->m_floats_holder_layout == layout)
		{
			holder = el->m_floats_holder;
			break;
		}
		element::ptr el_parent = el->parent();
		el = dynamic_cast<const html_tag*>(el_parent.get());
	}
	for(const html_tag* el = this; el && el != holder; )
	{
		if(el->m_floats_holder_layout == layout && el->m_floats_holder == holder)
		{
			break;
		}
		el->m_floats_holder = holder;
		el->m_floats_holder_layout = layout;
		element::ptr el_parent = el->parent();
		el = dynamic_cast<const html_tag*>(el_parent.get());
	}
	return holder;
}

// tessar: see html_tag.h. A box without a parent is a floats holder: the walk ends at the
// holder, at an ancestor that is not an html_tag (its answer is element's), or at the top.
litehtml::element::ptr litehtml::html_tag::floats_answer(holder_offsets& offsets) const
{
	const html_tag* el = this;
	element::ptr el_parent = parent();
	bool first = true;
	while(el_parent)
	{
		offsets.x += el->m_pos.x;
		offsets.y += el->m_pos.y;
		// least_x starts as the first sum and then keeps the smallest running sum.
		offsets.least_x = first ? offsets.x : std::min(offsets.least_x, offsets.x);
		first = false;
		el = dynamic_cast<const html_tag*>(el_parent.get());
		if(!el || el->is_floats_holder())
		{
			return el_parent;
		}
		el_parent = el->parent();
	}
	return nullptr;
}

// After a float is added, the last box must fit a narrower line. If the first element of that box
// does not clear the float's side, the box is dropped and its elements are placed again from
// nothing; otherwise the box keeps its place, new_width trims it to the new edges, and the
// elements it gives back are placed again. Returns the widest width those placements reported, or
// 0 when nothing was placed.
int litehtml::html_tag::fix_line_width( int max_width, element_float flt )
{
	int ret_width = 0;
	if(!m_boxes.empty())
	{
		elements_vector els;
		m_boxes.back()->get_elements(els);
		bool was_cleared = false;
		if(!els.empty() && els.front()->get_clear() != clear_none)
		{
			if(els.front()->get_clear() == clear_both)
			{
				was_cleared = true;
			} else
			{
				if(	(flt == float_left	&& els.front()->get_clear() == clear_left) ||
					(flt == float_right	&& els.front()->get_clear() == clear_right) )
				{
					was_cleared = true;
				}
			}
		}

		if(!was_cleared)
		{
			m_boxes.pop_back();

			for(const auto& el : els)
			{
				int rw = place_element(el, max_width);
				if(rw > ret_width)
				{
					ret_width = rw;
				}
			}
		} else
		{
			// A line box is refitted at its top and a block box at its bottom.
			int line_top = 0;
			if(m_boxes.back()->get_type() == box_line)
			{
				line_top = m_boxes.back()->top();
			} else
			{
				line_top = m_boxes.back()->bottom();
			}

			int line_left	= 0;
			int line_right	= max_width;
			get_line_left_right(line_top, max_width, line_left, line_right);

			if(m_boxes.back()->get_type() == box_line)
			{
				// These are the same offsets new_box applied: the first box of an inside list item
				// leaves a gap of the font size for the marker, and the first line box gets the
				// text indent.
				if(m_boxes.size() == 1 && m_list_style_type != list_style_type_none && m_list_style_position == list_style_position_inside)
				{
					int sz_font = get_font_size();
					line_left += sz_font;
				}

				if(m_css_text_indent.val() != 0)
				{
					bool line_box_found = false;
					for(const auto& box : m_boxes)
					{
						if(box->get_type() == box_line)
						{
							line_box_found = true;
							break;
						}
					}
					if(!line_box_found)
					{
						line_left += m_css_text_indent.calc_percent(max_width);
					}
				}

			}

			els.clear();
			m_boxes.back()->new_width(line_left, line_right, els);
			for(auto& el : els)
			{
				int rw = place_element(el, max_width);
				if(rw > ret_width)
				{
					ret_width = rw;
				}
			}
		}
	}

	return ret_width;
}

// Records el's rectangle (its left and top plus x and y, in holder coordinates), its side and its
// clear value in the list for its side, and invalidates that side's line cache. Left floats are
// kept by descending right edge and right floats by ascending left edge. An element with
// float_none is not recorded.
void litehtml::html_tag::add_float(const element::ptr &el, int x, int y)
{
	// tessar: up to the floats holder in a loop, not a recursion (see floats_answer)
	if(!is_floats_holder())
	{
		// Coordinates relative to this element become holder coordinates by adding the summed
		// offsets.
		holder_offsets off;
		if(element::ptr holder = floats_answer(off))
		{
			holder->add_float(el, (int) (x + off.x), (int) (y + off.y));
		}
		return;
	}
	if(is_floats_holder())
	{
		floated_box fb;
		fb.pos.x		= el->left() + x;
		fb.pos.y		= el->top()  + y;
		fb.pos.width	= el->width();
		fb.pos.height	= el->height();
		fb.float_side	= el->get_float();
		fb.clear_floats	= el->get_clear();
		fb.el			= el;

		if(fb.float_side == float_left)
		{
			if(m_floats_left.empty())
			{
				m_floats_left.push_back(fb);
			} else
			{
				bool inserted = false;
				for(auto i = m_floats_left.begin(); i != m_floats_left.end(); i++)
				{
					if(fb.pos.right() > i->pos.right())
					{
						m_floats_left.insert(i, std::move(fb));
						inserted = true;
						break;
					}
				}
				if(!inserted)
				{
					m_floats_left.push_back(std::move(fb));
				}
			}
			m_cache_line_left.invalidate();
		} else if(fb.float_side == float_right)
		{
			if(m_floats_right.empty())
			{
				m_floats_right.push_back(std::move(fb));
			} else
			{
				bool inserted = false;
				for(auto i = m_floats_right.begin(); i != m_floats_right.end(); i++)
				{
					if(fb.pos.left() < i->pos.left())
					{
						m_floats_right.insert(i, std::move(fb));
						inserted = true;
						break;
					}
				}
				if(!inserted)
				{
					m_floats_right.push_back(fb);
				}
			}
			m_cache_line_right.invalidate();
		}
	} else
	{
		element::ptr el_parent = parent();
		if (el_parent)
		{
			el_parent->add_float(el, x + m_pos.x, y + m_pos.y);
		}
	}
}

// Finds the first y at or below top where a line of width fits between the floats. The candidates
// are the distinct float tops at or below top and the float bottoms at or below top, in ascending
// order, and the first whose free span is at least width wins. Floats [0,50) and [20,80) with top
// 10 give the candidates 20, 50 and 80.
int litehtml::html_tag::find_next_line_top( int top, int width, int def_right )
{
	// tessar: up to the floats holder in a loop, not a recursion (see floats_answer)
	if(!is_floats_holder())
	{
		holder_offsets off;
		element::ptr holder = floats_answer(off);
		return (int) ((holder ? holder->find_next_line_top((int) (top + off.y), width, (int) (def_right + off.x)) : 0) - off.y);
	}
	if(is_floats_holder())
	{
		int new_top = top;
		int_vector points;

		for(const auto& fb : m_floats_left)
		{
			if(fb.pos.top() >= top)
			{
				if(find(points.begin(), points.end(), fb.pos.top()) == points.end())
				{
					points.push_back(fb.pos.top());
				}
			}
			if (fb.pos.bottom() >= top)
			{
				if (find(points.begin(), points.end(), fb.pos.bottom()) == points.end())
				{
					points.push_back(fb.pos.bottom());
				}
			}
		}

		for (const auto& fb : m_floats_right)
		{
			if (fb.pos.top() >= top)
			{
				if (find(points.begin(), points.end(), fb.pos.top()) == points.end())
				{
					points.push_back(fb.pos.top());
				}
			}
			if (fb.pos.bottom() >= top)
			{
				if (find(points.begin(), points.end(), fb.pos.bottom()) == points.end())
				{
					points.push_back(fb.pos.bottom());
				}
			}
		}

		// When no candidate has room, the lowest candidate is used; with no candidates at all, top
		// itself is returned.
		if(!points.empty())
		{
			sort(points.begin(), points.end(), std::less<int>( ));
			new_top = points.back();

			for(auto pt : points)
			{
				int pos_left	= 0;
				int pos_right	= def_right;
				get_line_left_right(pt, def_right, pos_left, pos_right);

				if(pos_right - pos_left >= width)
				{
					new_top = pt;
					break;
				}
			}
		}
		return new_top;
	}
	element::ptr el_parent = parent();
	if (el_parent)
	{
		int new_top = el_parent->find_next_line_top(top + m_pos.y, width, def_right + m_pos.x);
		return new_top - m_pos.y;
	}
	return 0;
}

// Reads the background properties in turn, resolving the position keywords to percentages here so
// that painting only deals with lengths.
void litehtml::html_tag::parse_background()
{
	// parse background-color
	m_bg.m_color		= get_color(_t("background-color"), false, web_color(0, 0, 0, 0));

	// parse background-position
	const tchar_t* str = get_style_property(_t("background-position"), false, _t("0% 0%"));
	if(str)
	{
		string_vector res;
		split_string(str, res, _t(" \t"));
		if(!res.empty())
		{
			// With one value, a horizontal keyword (center included) or a length sets x and
			// centres y at 50%; a vertical keyword sets y and centres x.
			if(res.size() == 1)
			{
				if( value_in_list(res[0], _t("left;right;center")) )
				{
					m_bg.m_position.x.fromString(res[0], _t("left;right;center"));
					m_bg.m_position.y.set_value(50, css_units_percentage);
				} else if( value_in_list(res[0], _t("top;bottom;center")) )
				{
					m_bg.m_position.y.fromString(res[0], _t("top;bottom;center"));
					m_bg.m_position.x.set_value(50, css_units_percentage);
				} else
				{
					m_bg.m_position.x.fromString(res[0], _t("left;right;center"));
					m_bg.m_position.y.set_value(50, css_units_percentage);
				}
			} else
			{
				// With two values, the one that names a side decides the axes, so "top left" and
				// "left top" both give x left and y top; otherwise the first value is x and the
				// second is y.
				if(value_in_list(res[0], _t("left;right")))
				{
					m_bg.m_position.x.fromString(res[0], _t("left;right;center"));
					m_bg.m_position.y.fromString(res[1], _t("top;bottom;center"));
				} else if(value_in_list(res[0], _t("top;bottom")))
				{
					m_bg.m_position.x.fromString(res[1], _t("left;right;center"));
					m_bg.m_position.y.fromString(res[0], _t("top;bottom;center"));
				} else if(value_in_list(res[1], _t("left;right")))
				{
					m_bg.m_position.x.fromString(res[1], _t("left;right;center"));
					m_bg.m_position.y.fromString(res[0], _t("top;bottom;center"));
				}else if(value_in_list(res[1], _t("top;bottom")))
				{
					m_bg.m_position.x.fromString(res[0], _t("left;right;center"));
					m_bg.m_position.y.fromString(res[1], _t("top;bottom;center"));
				} else
				{
					m_bg.m_position.x.fromString(res[0], _t("left;right;center"));
					m_bg.m_position.y.fromString(res[1], _t("top;bottom;center"));
				}
			}

			// predef() is the keyword's index in the list it was parsed with, so left and top
			// become 0%, right and bottom 100%, and center 50%.
			if(m_bg.m_position.x.is_predefined())
			{
				switch(m_bg.m_position.x.predef())
				{
				case 0:
					m_bg.m_position.x.set_value(0, css_units_percentage);
					break;
				case 1:
					m_bg.m_position.x.set_value(100, css_units_percentage);
					break;
				case 2:
					m_bg.m_position.x.set_value(50, css_units_percentage);
					break;
				}
			}
			if(m_bg.m_position.y.is_predefined())
			{
				switch(m_bg.m_position.y.predef())
				{
				case 0:
					m_bg.m_position.y.set_value(0, css_units_percentage);
					break;
				case 1:
					m_bg.m_position.y.set_value(100, css_units_percentage);
					break;
				case 2:
					m_bg.m_position.y.set_value(50, css_units_percentage);
					break;
				}
			}
		} else
		{
			// An empty or all-space value leaves the position at 0% 0%.
			m_bg.m_position.x.set_value(0, css_units_percentage);
			m_bg.m_position.y.set_value(0, css_units_percentage);
		}
	} else
	{
		m_bg.m_position.y.set_value(0, css_units_percentage);
		m_bg.m_position.x.set_value(0, css_units_percentage);
	}

	// With one value it sets the width and the height stays auto.
	str = get_style_property(_t("background-size"), false, _t("auto"));
	if(str)
	{
		string_vector res;
		split_string(str, res, _t(" \t"));
		if(!res.empty())
		{
			m_bg.m_position.width.fromString(res[0], background_size_strings);
			if(res.size() > 1)
			{
				m_bg.m_position.height.fromString(res[1], background_size_strings);
			} else
			{
				m_bg.m_position.height.predef(background_size_auto);
			}
		} else
		{
			m_bg.m_position.width.predef(background_size_auto);
			m_bg.m_position.height.predef(background_size_auto);
		}
	}

	document::ptr doc = get_document();

	doc->cvt_units(m_bg.m_position.x,		m_font_size);
	doc->cvt_units(m_bg.m_position.y,		m_font_size);
	doc->cvt_units(m_bg.m_position.width,	m_font_size);
	doc->cvt_units(m_bg.m_position.height,	m_font_size);

	// parse background_attachment
	m_bg.m_attachment = (background_attachment) value_index(
		get_style_property(_t("background-attachment"), false, _t("scroll")), 
		background_attachment_strings, 
		background_attachment_scroll);

	// parse background_attachment
	m_bg.m_repeat = (background_repeat) value_index(
		get_style_property(_t("background-repeat"), false, _t("repeat")), 
		background_repeat_strings, 
		background_repeat_repeat);

	// parse background_clip
	m_bg.m_clip = (background_box) value_index(
		get_style_property(_t("background-clip"), false, _t("border-box")), 
		background_box_strings, 
		background_box_border);

	// parse background_origin
	m_bg.m_origin = (background_box) value_index(
		get_style_property(_t("background-origin"), false, _t("padding-box")), 
		background_box_strings, 
		background_box_content);

	// parse background-image
	css::parse_css_url(get_style_property(_t("background-image"), false, _t("")), m_bg.m_image);
	m_bg.m_baseurl = get_style_property(_t("background-image-baseurl"), false, _t(""));

	// The image is requested from the container as soon as it is known, and an empty base URL is
	// passed as null.
	if(!m_bg.m_image.empty())
	{
		doc->container()->load_image(m_bg.m_image.c_str(), m_bg.m_baseurl.empty() ? nullptr : m_bg.m_baseurl.c_str(), true);
	}
}

// A positioned element is kept by the nearest positioned ancestor, or by the root; static
// ancestors pass it further up.
void litehtml::html_tag::add_positioned(const element::ptr &el)
{
	if (m_el_position != element_position_static || (!have_parent()))
	{
		m_positioned.push_back(el);
	} else
	{
		element::ptr el_parent = parent();
		if (el_parent)
		{
			el_parent->add_positioned(el);
		}
	}
}

// Percentage margins and paddings, the vertical ones included, resolve against the parent's width.
// The left and right border widths are recomputed too, while the top and bottom ones keep what
// parse_own_styles set.
void litehtml::html_tag::calc_outlines( int parent_width )
{
	m_padding.left	= m_css_padding.left.calc_percent(parent_width);
	m_padding.right	= m_css_padding.right.calc_percent(parent_width);

	m_borders.left	= m_css_borders.left.width.calc_percent(parent_width);
	m_borders.right	= m_css_borders.right.width.calc_percent(parent_width);

	m_margins.left	= m_css_margins.left.calc_percent(parent_width);
	m_margins.right	= m_css_margins.right.calc_percent(parent_width);

	m_margins.top		= m_css_margins.top.calc_percent(parent_width);
	m_margins.bottom	= m_css_margins.bottom.calc_percent(parent_width);

	m_padding.top		= m_css_padding.top.calc_percent(parent_width);
	m_padding.bottom	= m_css_padding.bottom.calc_percent(parent_width);
}

// Only non-absolute, non-floating blocks and tables are handled. A box wider than the parent with
// both margins auto gets zero margins.
void litehtml::html_tag::calc_auto_margins(int parent_width)
{
	if ((m_display == display_block || m_display == display_table) &&
		get_element_position() != element_position_absolute &&
		m_float == float_none)
	{
		if (m_css_margins.left.is_predefined() && m_css_margins.right.is_predefined())
		{
			int el_width = m_pos.width + m_borders.left + m_borders.right + m_padding.left + m_padding.right;
			if (el_width <= parent_width)
			{
				// Both margins auto centre the box, the odd pixel going to the right: a parent of
				// 101 and a box of 50 give left 25 and right 26.
				m_margins.left = (parent_width - el_width) / 2;
				m_margins.right = (parent_width - el_width) - m_margins.left;
			}
			else
			{
				m_margins.left = 0;
				m_margins.right = 0;
			}
		}
		else if (m_css_margins.left.is_predefined() && !m_css_margins.right.is_predefined())
		{
			// With one margin auto, it takes what the other margin leaves, and never less than 0.
			int el_width = m_pos.width + m_borders.left + m_borders.right + m_padding.left + m_padding.right + m_margins.right;
			m_margins.left = parent_width - el_width;
			if (m_margins.left < 0) m_margins.left = 0;
		}
		else if (!m_css_margins.left.is_predefined() && m_css_margins.right.is_predefined())
		{
			int el_width = m_pos.width + m_borders.left + m_borders.right + m_padding.left + m_padding.right + m_margins.left;
			m_margins.right = parent_width - el_width;
			if (m_margins.right < 0) m_margins.right = 0;
		}
	}
}

// Nothing is read for this element itself; the call only goes on to the children.
void litehtml::html_tag::parse_attributes()
{
	for(auto& el : m_children)
	{
		el->parse_attributes();
	}
}

// Appends the text of all descendants, in order.
void litehtml::html_tag::get_text( tstring& text )
{
	for (auto& el : m_children)
	{
		el->get_text(text);
	}
}

// is_floats_holder and get_background ask this; it is false for html_tag.
bool litehtml::html_tag::is_body()  const
{
	return false;
}

// The argument is ignored.
void litehtml::html_tag::set_data( const tchar_t* /*data*/ )
{

}

// Builds one rectangle for each line an inline element spans. Consecutive children on the same
// line box (el->m_box) merge into one rectangle, and inline children without a line box of their
// own give their rectangles from a recursive call. The first rectangle grows left by this
// element's left padding and border and the last grows right by the right ones, so the rectangles
// reach the element's outer edges.
void litehtml::html_tag::get_inline_boxes( position::vector& boxes )
{
	litehtml::box* old_box = nullptr;
	position pos;
	for(auto& el : m_children)
	{
		if(!el->skip())
		{
			if(el->m_box)
			{
				if(el->m_box != old_box)
				{
					if(old_box)
					{
						if(boxes.empty())
						{
							pos.x		-= m_padding.left + m_borders.left;
							pos.width	+= m_padding.left + m_borders.left;
						}
						boxes.push_back(pos);
					}
					old_box		= el->m_box;
					pos.x		= el->left() + el->margin_left();
					// The top and height include this element's padding and border, making the
					// rectangle the border box on that line.
					pos.y		= el->top() - m_padding.top - m_borders.top;
					pos.width	= 0;
					pos.height	= 0;
				}
				pos.width	= el->right() - pos.x - el->margin_right() - el->margin_left();
				pos.height	= std::max(pos.height, el->height() + m_padding.top + m_padding.bottom + m_borders.top + m_borders.bottom);
			} else if(el->get_display() == display_inline)
			{
				// If nothing precedes a child's rectangles, a rectangle for this element's left
				// padding, border and the child's left margin is placed before them.
				position::vector sub_boxes;
				el->get_inline_boxes(sub_boxes);
				if(!sub_boxes.empty())
				{
					sub_boxes.rbegin()->width += el->margin_right();
					if(boxes.empty())
					{
						if(m_padding.left + m_borders.left > 0)
						{
							position padding_box = (*sub_boxes.begin());
							padding_box.x		-= m_padding.left + m_borders.left + el->margin_left();
							padding_box.width	= m_padding.left + m_borders.left + el->margin_left();
							boxes.push_back(padding_box);
						}
					}

					sub_boxes.rbegin()->width += el->margin_right();

					boxes.insert(boxes.end(), sub_boxes.begin(), sub_boxes.end());
				}
			}
		}
	}
	// The rectangle of the last line is still open after the loop and is pushed here.
	if(pos.width || pos.height)
	{
		if(boxes.empty())
		{
			pos.x		-= m_padding.left + m_borders.left;
			pos.width	+= m_padding.left + m_borders.left;
		}
		boxes.push_back(pos);
	}
	if(!boxes.empty())
	{
		if(m_padding.right + m_borders.right > 0)
		{
			boxes.back().width += m_padding.right + m_borders.right;
		}
	}
}

// Sets hover on this element and every ancestor, and returns true when any of them did not have it
// yet.
bool litehtml::html_tag::on_mouse_over()
{
	bool ret = false;

	element::ptr el = shared_from_this();
	while(el)
	{
		if(el->set_pseudo_class(_t("hover"), true))
		{
			ret = true;
		}
		el = el->parent();
	}

	return ret;
}

// Re-matches each recorded rule whose media is valid, with pseudo classes. Only a plain
// select_match counts as matching, so ::before and ::after rules never set apply. When a result
// disagrees with m_used, the element's area goes into redraw_boxes, its styles are rebuilt by
// refresh_styles and parsed again, and true is returned. Children are checked afterwards whether
// or not this element changed.
bool litehtml::html_tag::find_styles_changes( position::vector& redraw_boxes, int x, int y )
{
	if(m_display == display_inline_text)
	{
		return false;
	}

	bool ret = false;
	bool apply = false;
	for (const auto& used_style : m_used_styles)
	{
		if(used_style->m_selector->is_media_valid())
		{
			int res = select(*(used_style->m_selector), true);
			if( (res == select_no_match && used_style->m_used) || (res == select_match && !used_style->m_used) )
			{
				apply = true;
                break;
			}
		}
	}

	if(apply)
	{
		// Inline and table-row elements report one area per line; other displays report their
		// border box.
		if(m_display == display_inline ||  m_display == display_table_row)
		{
			position::vector boxes;
			get_inline_boxes(boxes);
			for(auto & box : boxes)
			{
                box.x	+= x;
                box.y	+= y;
				redraw_boxes.push_back(box);
			}
		} else
		{
			position pos = m_pos;
			// No offset is added to a fixed element's position.
			if(m_el_position != element_position_fixed)
			{
				pos.x += x;
				pos.y += y;
			}
			pos += m_padding;
			pos += m_borders;
			redraw_boxes.push_back(pos);
		}

		ret = true;
		refresh_styles();
		parse_styles();
	}
	for (auto& el : m_children)
	{
		if(!el->skip())
		{
			// Below a fixed element, children are offset from its own position only.
			if(m_el_position != element_position_fixed)
			{
				if(el->find_styles_changes(redraw_boxes, x + m_pos.x, y + m_pos.y))
				{
					ret = true;
				}
			} else
			{
				if(el->find_styles_changes(redraw_boxes, m_pos.x, m_pos.y))
				{
					ret = true;
				}
			}
		}
	}
	return ret;
}

// Clears hover and active up the whole ancestor chain.
bool litehtml::html_tag::on_mouse_leave()
{
	bool ret = false;

	element::ptr el = shared_from_this();
	while(el)
	{
		if(el->set_pseudo_class(_t("hover"), false))
		{
			ret = true;
		}
		if(el->set_pseudo_class(_t("active"), false))
		{
			ret = true;
		}
		el = el->parent();
	}

	return ret;
}

// Sets active on this element and all its ancestors.
bool litehtml::html_tag::on_lbutton_down()
{
    bool ret = false;

	element::ptr el = shared_from_this();
    while (el)
    {
        if (el->set_pseudo_class(_t("active"), true))
        {
            ret = true;
        }
        el = el->parent();
    }

    return ret;
}

// Clears active up the chain, then starts the click at this element; html_tag's own on_click only
// passes it to the parent.
bool litehtml::html_tag::on_lbutton_up()
{
	bool ret = false;

	element::ptr el = shared_from_this();
    while (el)
    {
        if (el->set_pseudo_class(_t("active"), false))
        {
            ret = true;
        }
        el = el->parent();
    }

    on_click();

	return ret;
}

void litehtml::html_tag::on_click()
{
	if (have_parent())
	{
		element::ptr el_parent = parent();
		if (el_parent)
		{
			el_parent->on_click();
		}
	}
}

// Inherited, and null when no element up the chain sets it.
const litehtml::tchar_t* litehtml::html_tag::get_cursor()
{
	return get_style_property(_t("cursor"), true, nullptr);
}

// Rows are indexed by the container's default font size minus 9 (sizes 9 to 16) and columns by the
// index of the font-size keyword.
static const int font_size_table[8][7] =
{
	{ 9,    9,     9,     9,    11,    14,    18},
	{ 9,    9,     9,    10,    12,    15,    20},
	{ 9,    9,     9,    11,    13,    17,    22},
	{ 9,    9,    10,    12,    14,    18,    24},
	{ 9,    9,    10,    13,    16,    20,    26},
	{ 9,    9,    11,    14,    17,    21,    28},
	{ 9,   10,    12,    15,    17,    23,    30},
	{ 9,   10,    13,    16,    18,    24,    32}
};


// With no font-size the parent's size is kept, or the container's default at the root. A keyword
// uses the table when the default size is 9 to 16, and a fraction of the default size otherwise: a
// default of 20 with x-large gives 20 * 3 / 2 = 30. A percentage scales the parent's size, a plain
// number keeps it, and other units convert against it.
void litehtml::html_tag::init_font()
{
	// initialize font size
	const tchar_t* str = get_style_property(_t("font-size"), false, nullptr);

	int parent_sz = 0;
	int doc_font_size = get_document()->container()->get_default_font_size();
	element::ptr el_parent = parent();
	if (el_parent)
	{
		parent_sz = el_parent->get_font_size();
	} else
	{
		parent_sz = doc_font_size;
	}


	if(!str)
	{
		m_font_size = parent_sz;
	} else
	{
		m_font_size = parent_sz;

		css_length sz;
		sz.fromString(str, font_size_strings, -1);
		if(sz.is_predefined())
		{
			int idx_in_table = doc_font_size - 9;
			if(idx_in_table >= 0 && idx_in_table <= 7)
			{
				if(sz.predef() >= fontSize_xx_small && sz.predef() <= fontSize_xx_large)
				{
					m_font_size = font_size_table[idx_in_table][sz.predef()];
				} else
				{
					m_font_size = parent_sz;
				}
			} else			
			{
				switch(sz.predef())
				{
				case fontSize_xx_small:
					m_font_size = doc_font_size * 3 / 5;
					break;
				case fontSize_x_small:
					m_font_size = doc_font_size * 3 / 4;
					break;
				case fontSize_small:
					m_font_size = doc_font_size * 8 / 9;
					break;
				case fontSize_large:
					m_font_size = doc_font_size * 6 / 5;
					break;
				case fontSize_x_large:
					m_font_size = doc_font_size * 3 / 2;
					break;
				case fontSize_xx_large:
					m_font_size = doc_font_size * 2;
					break;
				default:
					m_font_size = parent_sz;
					break;
				}
			}
		} else
		{
			// 150% of a parent size of 12 gives 18.
			if(sz.units() == css_units_percentage)
			{
				m_font_size = sz.calc_percent(parent_sz);
			} else if(sz.units() == css_units_none)
			{
				m_font_size = parent_sz;
			} else
			{
				m_font_size = get_document()->cvt_units(sz, parent_sz);
			}
		}
	}

	// initialize font
	const tchar_t* name			= get_style_property(_t("font-family"),		true,	_t("inherit"));
	const tchar_t* weight		= get_style_property(_t("font-weight"),		true,	_t("normal"));
	const tchar_t* style		= get_style_property(_t("font-style"),		true,	_t("normal"));
	const tchar_t* decoration	= get_style_property(_t("text-decoration"),	true,	_t("none"));

	// The family, weight, style and decoration are inherited, and together with the size they
	// choose the font and fill m_font_metrics, which parse_own_styles uses for line-height.
	m_font = get_document()->get_font(name, m_font_size, weight, style, decoration, &m_font_metrics);
}

bool litehtml::html_tag::is_break() const
{
	return false;
}

// The name is stored lower-cased, and selector tag tests compare exactly against it.
void litehtml::html_tag::set_tagName( const tchar_t* tag )
{
	m_tag = tag;
	for (tchar_t& i : m_tag)
	{
		i = std::tolower(i, std::locale::classic());
	}
}

// A block draws its background and borders once over its whole box when that box meets the clip.
// Inline and table-row elements paint each line rectangle from get_inline_boxes instead.
void litehtml::html_tag::draw_background( uint_ptr hdc, int x, int y, const position* clip )
{
	position pos = m_pos;
	pos.x	+= x;
	pos.y	+= y;

	position el_pos = pos;
	el_pos += m_padding;
	el_pos += m_borders;

	if(m_display != display_inline && m_display != display_table_row)
	{
		if(el_pos.does_intersect(clip))
		{
			// A table's background and borders start below its captions, whose height render_table
			// saved in the grid.
			if (m_grid)
			{
				int captions_height = m_grid->captions_height();
				pos.y += captions_height;
				pos.height -= captions_height;
			}

			const background* bg = get_background();
			if(bg)
			{
				background_paint bg_paint;
				init_background_paint(pos, bg_paint, bg);

				get_document()->container()->draw_background(hdc, bg_paint);
			}
			position border_box = pos;
			border_box += m_padding;
			border_box += m_borders;

			borders bdr = m_css_borders;
            if(bdr.is_visible())
            {
                bdr.radius = m_css_borders.radius.calc_percents(border_box.width, border_box.height);
                // !have_parent() tells the container that this is the root.
                get_document()->container()->draw_borders(hdc, bdr, border_box, !have_parent());
            }
		}
	} else
	{
		// The line rectangles come in this element's coordinates and are moved by x and y one at a
		// time below.
		const background* bg = get_background();

		position::vector boxes;
		get_inline_boxes(boxes);

		background_paint bg_paint;
		position content_box;

		for(auto box = boxes.begin(); box != boxes.end(); box++)
		{
			box->x	+= x;
			box->y	+= y;

			if(box->does_intersect(clip))
			{
				content_box = *box;
				content_box -= m_borders;
				content_box -= m_padding;

				if(bg)
				{
					init_background_paint(content_box, bg_paint, bg);
				}

				// Only the first rectangle gets the left border and the left radii, only the last
				// gets the right ones, and every rectangle gets the top and bottom borders.
				css_borders bdr;

				// set left borders radius for the first box
				if(box == boxes.begin())
				{
					bdr.radius.bottom_left_x	= m_css_borders.radius.bottom_left_x;
					bdr.radius.bottom_left_y	= m_css_borders.radius.bottom_left_y;
					bdr.radius.top_left_x		= m_css_borders.radius.top_left_x;
					bdr.radius.top_left_y		= m_css_borders.radius.top_left_y;
				}

				// set right borders radius for the last box
				if(box == boxes.end() - 1)
				{
					bdr.radius.bottom_right_x	= m_css_borders.radius.bottom_right_x;
					bdr.radius.bottom_right_y	= m_css_borders.radius.bottom_right_y;
					bdr.radius.top_right_x		= m_css_borders.radius.top_right_x;
					bdr.radius.top_right_y		= m_css_borders.radius.top_right_y;
				}

				
				bdr.top		= m_css_borders.top;
				bdr.bottom	= m_css_borders.bottom;
				if(box == boxes.begin())
				{
					bdr.left	= m_css_borders.left;
				}
				if(box == boxes.end() - 1)
				{
					bdr.right	= m_css_borders.right;
				}

				if(bg)
				{
					bg_paint.border_radius = bdr.radius.calc_percents(bg_paint.border_box.width, bg_paint.border_box.width);
					get_document()->container()->draw_background(hdc, bg_paint);
				}
                if(bdr.is_visible())
                {
                    borders b = bdr;
                    b.radius = bdr.radius.calc_percents(box->width, box->height);
                    get_document()->container()->draw_borders(hdc, b, *box, false);
                }
            }
		}
	}
}

// Places this inline element's children into container's boxes, not its own. When white space
// collapses (normal, nowrap, pre-line), a run of white-space children keeps only its first, and
// the rest are marked skip. Returns the widest width the placements reported.
int litehtml::html_tag::render_inline(const element::ptr &container, int max_width)
{
	int ret_width = 0;
	int rw = 0;

	white_space ws = get_white_space();
	bool skip_spaces = false;
	if (ws == white_space_normal ||
		ws == white_space_nowrap ||
		ws == white_space_pre_line)
	{
		skip_spaces = true;
	}
	bool was_space = false;

	for (auto& el : m_children)
	{
		// skip spaces to make rendering a bit faster
		if (skip_spaces)
		{
			if (el->is_white_space())
			{
				if (was_space)
				{
					el->skip(true);
					continue;
				}
				else
				{
					was_space = true;
				}
			}
			else
			{
				was_space = false;
			}
		}

		rw = container->place_element( el, max_width );
		if(rw > ret_width)
		{
			ret_width = rw;
		}
	}
	return ret_width;
}

// Adds one child to this element's flow and returns the width it needs, in this element's
// coordinates. display none takes nothing, and inline elements spread their children into this
// element's boxes. Absolute and fixed elements are rendered at the current line for their static
// position but take no space. Floats go to the first line with room and are registered with the
// holder, and everything else joins the last box or a new one.
int litehtml::html_tag::place_element(const element::ptr &el, int max_width)
{
	if(el->get_display() == display_none) return 0;

	if(el->get_display() == display_inline)
	{
		return el->render_inline(shared_from_this(), max_width);
	}

	element_position el_position = el->get_element_position();

	// The static position is the top of the current line, one line height lower if that line
	// already has content, or the bottom of a block box.
	if(el_position == element_position_absolute || el_position == element_position_fixed)
	{
		int line_top = 0;
		if(!m_boxes.empty())
		{
			if(m_boxes.back()->get_type() == box_line)
			{
				line_top = m_boxes.back()->top();
				if(!m_boxes.back()->is_empty())
				{
					line_top += line_height();
				}
			} else
			{
				line_top = m_boxes.back()->bottom();
			}
		}

		el->render(0, line_top, max_width);
		el->m_pos.x	+= el->content_margins_left();
		el->m_pos.y	+= el->content_margins_top();

		return 0;
	}

	int ret_width = 0;

	switch(el->get_float())
	{
	case float_left:
		{
			int line_top = 0;
			if(!m_boxes.empty())
			{
				if(m_boxes.back()->get_type() == box_line)
				{
					line_top = m_boxes.back()->top();
				} else
				{
					line_top = m_boxes.back()->bottom();
				}
			}
			// get_cleared_top moves the float below the floats its clear names, or below the tops
			// of floats that clear its own side.
			line_top		= get_cleared_top(el, line_top);
			int line_left	= 0;
			int line_right	= max_width;
			get_line_left_right(line_top, max_width, line_left, line_right);

			// The float is first rendered into the free span. If it ends past line_right, it moves
			// to the first line with room for its width, at that line's left edge.
			el->render(line_left, line_top, line_right);
			if(el->right() > line_right)
			{
				int new_top = find_next_line_top(el->top(), el->width(), max_width);
				el->m_pos.x = get_line_left(new_top) + el->content_margins_left();
				el->m_pos.y = new_top + el->content_margins_top();
			}
			// x and y are 0 because el's position is already in this element's coordinates.
			add_float(el, 0, 0);
			// Lines already started beside the float are refitted; when none are, the float's
			// right edge is the width used.
			ret_width = fix_line_width(max_width, float_left);
			if(!ret_width)
			{
				ret_width = el->right();
			}
		}
		break;
	case float_right:
		{
			int line_top = 0;
			if(!m_boxes.empty())
			{
				if(m_boxes.back()->get_type() == box_line)
				{
					line_top = m_boxes.back()->top();
				} else
				{
					line_top = m_boxes.back()->bottom();
				}
			}
			line_top		= get_cleared_top(el, line_top);
			int line_left	= 0;
			int line_right	= max_width;
			get_line_left_right(line_top, max_width, line_left, line_right);

			// A right float is rendered with line_right as its limit and then moved so that its
			// right edge meets line_right, or the right edge of a lower line when it does not fit.
			el->render(0, line_top, line_right);

			if(line_left + el->width() > line_right)
			{
				int new_top = find_next_line_top(el->top(), el->width(), max_width);
				el->m_pos.x = get_line_right(new_top, max_width) - el->width() + el->content_margins_left();
				el->m_pos.y = new_top + el->content_margins_top();
			} else
			{
				el->m_pos.x = line_right - el->width() + el->content_margins_left();
			}
			add_float(el, 0, 0);
			ret_width = fix_line_width(max_width, float_right);

			// With no line refitted, the width used is the space taken from the right by floats: a
			// max_width of 300 with line_right 220 gives 80.
			if(!ret_width)
			{
				line_left	= 0;
				line_right	= max_width;
				get_line_left_right(line_top, max_width, line_left, line_right);

				ret_width = ret_width + (max_width - line_right);
			}
		}
		break;
	default:
		{
			// line_ctx starts at the top of the last box, where fix_top and get_line_left_right
			// give the free span.
			line_context line_ctx = {0};
			line_ctx.top = 0;
			if (!m_boxes.empty())
			{
				line_ctx.top = m_boxes.back()->top();
			}
			line_ctx.left = 0;
			line_ctx.right = max_width;
			line_ctx.fix_top();
			get_line_left_right(line_ctx.top, max_width, line_ctx.left, line_ctx.right);

			switch(el->get_display())
			{
			case display_inline_block:
			case display_inline_table:
				ret_width = el->render(line_ctx.left, line_ctx.top, line_ctx.right);
				break;
			// A block only gets its outlines now and is rendered after its box is chosen and
			// margins collapse. Replaced elements and floats holders first take their CSS width
			// against the free span and their height against the parent's height.
			case display_block:		
				if(el->is_replaced() || el->is_floats_holder())
				{
					element::ptr el_parent = el->parent();
					el->m_pos.width = el->get_css_width().calc_percent(line_ctx.right - line_ctx.left);
					el->m_pos.height = el->get_css_height().calc_percent(el_parent ? el_parent->m_pos.height : 0);
				}
				el->calc_outlines(line_ctx.right - line_ctx.left);
				break;
			// Text gets its size now, so that can_hold can test it against the line.
			case display_inline_text:
				{
					litehtml::size sz;
					el->get_content_size(sz, line_ctx.right);
					el->m_pos = sz;
				}
				break;
			default:
				ret_width = 0;
				break;
			}

			// can_hold decides whether el joins the last box; otherwise new_box finishes that box
			// and opens one below it, cleared of floats as el requires.
			bool add_box = true;
			if(!m_boxes.empty())
			{
				if(m_boxes.back()->can_hold(el, m_white_space))
				{
					add_box = false;
				}
			}
			if(add_box)
			{
				new_box(el, max_width, line_ctx);
			} else if(!m_boxes.empty())
			{
				line_ctx.top = m_boxes.back()->top();
			}

			// The free span is computed again when the line top has moved since it was last fixed.
			if (line_ctx.top != line_ctx.calculatedTop)
			{
				line_ctx.left = 0;
				line_ctx.right = max_width;
				line_ctx.fix_top();
				get_line_left_right(line_ctx.top, max_width, line_ctx.left, line_ctx.right);
			}

			// Block-level boxes collapse vertical margins. The first box moves up by its top
			// margin when collapse_top_margin allows; a later one overlaps the previous box's
			// bottom margin by the smaller of the two. A previous bottom margin of 20 and a
			// margin-top of 12 move the box up 12, leaving 20 between them.
			if(!el->is_inline_box())
			{
				if(m_boxes.size() == 1)
				{
					if(collapse_top_margin())
					{
						int shift = el->margin_top();
						if(shift >= 0)
						{
							line_ctx.top -= shift;
							m_boxes.back()->y_shift(-shift);
						}
					}
				} else
				{
					int shift = 0;
					int prev_margin = m_boxes[m_boxes.size() - 2]->bottom_margin();

					if(prev_margin > el->margin_top())
					{
						shift = el->margin_top();
					} else
					{
						shift = prev_margin;
					}
					if(shift >= 0)
					{
						line_ctx.top -= shift;
						m_boxes.back()->y_shift(-shift);
					}
				}
			}

			switch(el->get_display())
			{
			case display_table:
			case display_list_item:
				ret_width = el->render(line_ctx.left, line_ctx.top, line_ctx.width());
				break;
			case display_block:
			case display_table_cell:
			case display_table_caption:
			case display_table_row:
				// Replaced elements and floats holders fit the span beside the floats and report
				// their width plus the float space on both sides; other blocks get the full width
				// and go around floats through the holder themselves.
				if(el->is_replaced() || el->is_floats_holder())
				{
					ret_width = el->render(line_ctx.left, line_ctx.top, line_ctx.width()) + line_ctx.left + (max_width - line_ctx.right);
				} else
				{
					ret_width = el->render(0, line_ctx.top, max_width);
				}
				break;
			default:
				ret_width = 0;
				break;
			}

			m_boxes.back()->add_element(el);

			// For an inline box the width used is its right edge plus the space right floats take.
			if(el->is_inline_box() && !el->skip())
			{
				ret_width = el->right() + (max_width - line_ctx.right);
			}
		}
		break;
	}

	return ret_width;
}

// Returns whether the list changed: adding a class already present or removing an absent one does
// nothing and returns false.
bool litehtml::html_tag::set_pseudo_class( const tchar_t* pclass, bool add )
{
	bool ret = false;
	if(add)
	{
		if(std::find(m_pseudo_classes.begin(), m_pseudo_classes.end(), pclass) == m_pseudo_classes.end())
		{
			m_pseudo_classes.push_back(pclass);
			ret = true;
		}
	} else
	{
		auto pi = std::find(m_pseudo_classes.begin(), m_pseudo_classes.end(), pclass);
		if(pi != m_pseudo_classes.end())
		{
			m_pseudo_classes.erase(pi);
			ret = true;
		}
	}
	return ret;
}

// pclass may hold several names separated by spaces. Adding skips names already present and
// removing drops every occurrence. When anything changed, the class attribute is rewritten from
// m_class_values through set_attr, which splits it again.
bool litehtml::html_tag::set_class( const tchar_t* pclass, bool add )
{
	string_vector classes;
	bool changed = false;

	split_string( pclass, classes, _t(" ") );

	if(add)
	{
		for( auto & _class : classes  )
		{
			if(std::find(m_class_values.begin(), m_class_values.end(), _class) == m_class_values.end())
			{
				m_class_values.push_back( std::move( _class ) );
				changed = true;
			}
		}
	} else
	{
		for( const auto & _class : classes )
		{
			auto end = std::remove(m_class_values.begin(), m_class_values.end(), _class);

			if(end != m_class_values.end())
			{
				m_class_values.erase(end, m_class_values.end());
				changed = true;
			}
		}
	}

	if( changed )
	{
		tstring class_string;
		join_string(class_string, m_class_values, _t(" "));
		set_attr(_t("class"), class_string.c_str());

		return true;
	}
	else
	{
		return false;
	}

}

int litehtml::html_tag::line_height() const
{
	return m_line_height;
}

bool litehtml::html_tag::is_replaced() const
{
	return false;
}

// Finishes the last box and drops it when it is empty. Returns the y where the next box starts:
// the bottom of the box now last, or the dropped box's top when none is left, or 0 when there were
// no boxes.
int litehtml::html_tag::finish_last_box(bool end_of_render)
{
	int line_top = 0;

	if(!m_boxes.empty())
	{
		m_boxes.back()->finish(end_of_render);

		if(m_boxes.back()->is_empty())
		{
			line_top = m_boxes.back()->top();
			m_boxes.pop_back();
		}

		if(!m_boxes.empty())
		{
			line_top = m_boxes.back()->bottom();
		}
	}
	return line_top;
}

// Starts a box for el below the last one and returns its top, cleared of floats as el requires. An
// inline box or floats holder wider than the free span moves down to the first y where it fits.
// Inline boxes open a line box and block-level elements a block box spanning the free span.
int litehtml::html_tag::new_box(const element::ptr &el, int max_width, line_context& line_ctx)
{
	line_ctx.top = get_cleared_top(el, finish_last_box());

	line_ctx.left = 0;
	line_ctx.right = max_width;
	line_ctx.fix_top();
	get_line_left_right(line_ctx.top, max_width, line_ctx.left, line_ctx.right);

	if(el->is_inline_box() || el->is_floats_holder())
	{
		if (el->width() > line_ctx.right - line_ctx.left)
		{
			line_ctx.top = find_next_line_top(line_ctx.top, el->width(), max_width);
			line_ctx.left = 0;
			line_ctx.right = max_width;
			line_ctx.fix_top();
			get_line_left_right(line_ctx.top, max_width, line_ctx.left, line_ctx.right);
		}
	}

	// An inside list marker leaves a gap of the font size, but only in the first box of the
	// element.
	int first_line_margin = 0;
	if(m_boxes.empty() && m_list_style_type != list_style_type_none && m_list_style_position == list_style_position_inside)
	{
		int sz_font = get_font_size();
		first_line_margin = sz_font;
	}

	if(el->is_inline_box())
	{
		int text_indent = 0;
		if(m_css_text_indent.val() != 0)
		{
			bool line_box_found = false;
			for(auto & box : m_boxes)
			{
				if(box->get_type() == box_line)
				{
					line_box_found = true;
					break;
				}
			}
			if(!line_box_found)
			{
				text_indent = m_css_text_indent.calc_percent(max_width);
			}
		}

		// The line box's left edge adds that gap and the text indent, the indent only while no
		// line box exists yet.
		font_metrics fm;
		get_font(&fm);
		m_boxes.emplace_back(std::unique_ptr<line_box>(new line_box(line_ctx.top, line_ctx.left + first_line_margin + text_indent, line_ctx.right, line_height(), fm, m_text_align)));
	} else
	{
		m_boxes.emplace_back(std::unique_ptr<block_box>(new block_box(line_ctx.top, line_ctx.left, line_ctx.right)));
	}

	return line_ctx.top;
}

// Moves line_top down to the float height that el's clear asks for. An element that floats without
// clear waits only for the tops of floats that clear its own side. A float height of 0 changes
// nothing.
int litehtml::html_tag::get_cleared_top(const element::ptr &el, int line_top) const
{
	switch(el->get_clear())
	{
	case clear_left:
		{
			int fh = get_left_floats_height();
			if(fh && fh > line_top)
			{
				line_top = fh;
			}
		}
		break;
	case clear_right:
		{
			int fh = get_right_floats_height();
			if(fh && fh > line_top)
			{
				line_top = fh;
			}
		}
		break;
	case clear_both:
		{
			int fh = get_floats_height();
			if(fh && fh > line_top)
			{
				line_top = fh;
			}
		}
		break;
	default:
		if(el->get_float() != float_none)
		{
			int fh = get_floats_height(el->get_float());
			if(fh && fh > line_top)
			{
				line_top = fh;
			}
		}
		break;
	}
	return line_top;
}

litehtml::style_display litehtml::html_tag::get_display() const
{
	return m_display;
}

litehtml::element_float litehtml::html_tag::get_float() const
{
	return m_float;
}

// These elements start a float context of their own: inline-blocks, table cells, the root, body,
// floats, absolute and fixed boxes, boxes whose overflow is not visible, and flex rows and items.
// Float lists are kept only on these.
bool litehtml::html_tag::is_floats_holder() const
{
	if(	m_display == display_inline_block || 
		m_display == display_table_cell || 
		!have_parent() ||
		is_body() || 
		m_float != float_none ||
		m_el_position == element_position_absolute ||
		m_el_position == element_position_fixed ||
		m_overflow > overflow_visible ||
		m_flex.row || m_flex.item)	// tessar: flex rows and their items hold their floats
	{
		return true;
	}
	return false;
}

// True when el is the first child that is not white space, passing over earlier inline children
// that hold only white space; any other child before it gives false.
bool litehtml::html_tag::is_first_child_inline(const element::ptr& el) const
{
	if(!m_children.empty())
	{
		for (const auto& this_el : m_children)
		{
			if (!this_el->is_white_space())
			{
				if (el == this_el)
				{
					return true;
				}
				if (this_el->get_display() == display_inline)
				{
					if (this_el->have_inline_child())
					{
						return false;
					}
				} else
				{
					return false;
				}
			}
		}
	}
	return false;
}

// The same test as is_first_child_inline, made from the last child backwards.
bool litehtml::html_tag::is_last_child_inline(const element::ptr& el)
{
	if(!m_children.empty())
	{
		for (auto this_el = m_children.rbegin(); this_el < m_children.rend(); ++this_el)
		{
			if (!(*this_el)->is_white_space())
			{
				if (el == (*this_el))
				{
					return true;
				}
				if ((*this_el)->get_display() == display_inline)
				{
					if ((*this_el)->have_inline_child())
					{
						return false;
					}
				} else
				{
					return false;
				}
			}
		}
	}
	return false;
}

litehtml::white_space litehtml::html_tag::get_white_space() const
{
	return m_white_space;
}

litehtml::vertical_align litehtml::html_tag::get_vertical_align() const
{
	return m_vertical_align;
}

litehtml::css_length litehtml::html_tag::get_css_left() const
{
	return m_css_offsets.left;
}

litehtml::css_length litehtml::html_tag::get_css_right() const
{
	return m_css_offsets.right;
}

litehtml::css_length litehtml::html_tag::get_css_top() const
{
	return m_css_offsets.top;
}

litehtml::css_length litehtml::html_tag::get_css_bottom() const
{
	return m_css_offsets.bottom;
}


litehtml::css_offsets litehtml::html_tag::get_css_offsets() const
{
	return m_css_offsets;
}

litehtml::element_clear litehtml::html_tag::get_clear() const
{
	return m_clear;
}

litehtml::css_length litehtml::html_tag::get_css_width() const
{
	return m_css_width;
}

litehtml::css_length litehtml::html_tag::get_css_height() const
{
	return m_css_height;
}

size_t litehtml::html_tag::get_children_count() const
{
	return m_children.size();
}

// idx is not checked and must be below get_children_count().
litehtml::element::ptr litehtml::html_tag::get_child( int idx ) const
{
	return m_children[idx];
}

void litehtml::html_tag::set_css_width( css_length& w )
{
	m_css_width = w;
}

// Moves all boxes down by the free space below the content: half of it for middle, all of it for
// bottom, none for any other value. Content 30 high in a height of 100 with middle moves down 35.
void litehtml::html_tag::apply_vertical_align()
{
	if(!m_boxes.empty())
	{
		int add = 0;
		int content_height	= m_boxes.back()->bottom();

		if(m_pos.height > content_height)
		{
			switch(m_vertical_align)
			{
			case va_middle:
				add = (m_pos.height - content_height) / 2;
				break;
			case va_bottom:
				add = m_pos.height - content_height;
				break;
			default:
				add = 0;
				break;
			}
		}

		if(add)
		{
			for(auto & box : m_boxes)
			{
				box->y_shift(add);
			}
		}
	}
}

// offsets is filled only for a non-static element and left untouched otherwise.
litehtml::element_position litehtml::html_tag::get_element_position(css_offsets* offsets) const
{
	if(offsets && m_el_position != element_position_static)
	{
		*offsets = m_css_offsets;
	}
	return m_el_position;
}

// pos is the content box, and the padding and border boxes are built outward from it to choose the
// clip and origin boxes. With an image of known size the scaled size is found, then its position
// as a share of the free space, so 50% centres: a 100-wide image in a 300-wide origin box at 50%
// starts 100 in.
void litehtml::html_tag::init_background_paint(position pos, background_paint &bg_paint, const background* bg)
{
	if(!bg) return;

	bg_paint = *bg;
	position content_box	= pos;
	position padding_box	= pos;
	padding_box += m_padding;
	position border_box		= padding_box;
	border_box += m_borders;

	switch(bg->m_clip)
	{
	case litehtml::background_box_padding:
		bg_paint.clip_box = padding_box;
		break;
	case litehtml::background_box_content:
		bg_paint.clip_box = content_box;
		break;
	default:
		bg_paint.clip_box = border_box;
		break;
	}

	switch(bg->m_origin)
	{
	case litehtml::background_box_border:
		bg_paint.origin_box = border_box;
		break;
	case litehtml::background_box_content:
		bg_paint.origin_box = content_box;
		break;
	default:
		bg_paint.origin_box = padding_box;
		break;
	}

	if(!bg_paint.image.empty())
	{
		get_document()->container()->get_image_size(bg_paint.image.c_str(), bg_paint.baseurl.c_str(), bg_paint.image_size);
		if(bg_paint.image_size.width && bg_paint.image_size.height)
		{
			litehtml::size img_new_sz = bg_paint.image_size;
			double img_ar_width		= (double) bg_paint.image_size.width / (double) bg_paint.image_size.height;
			double img_ar_height	= (double) bg_paint.image_size.height / (double) bg_paint.image_size.width;


			if(bg->m_position.width.is_predefined())
			{
				switch(bg->m_position.width.predef())
				{
				case litehtml::background_size_contain:
					// Contain fits the whole image: a 200x100 box and a 400x100 image give 200
					// wide and 50 high; cover, below, fills the box: the same pair gives 100 high
					// and 400 wide.
					if( (int) ((double) bg_paint.origin_box.width * img_ar_height) <= bg_paint.origin_box.height )
					{
						img_new_sz.width = bg_paint.origin_box.width;
						img_new_sz.height	= (int) ((double) bg_paint.origin_box.width * img_ar_height);
					} else
					{
						img_new_sz.height = bg_paint.origin_box.height;
						img_new_sz.width	= (int) ((double) bg_paint.origin_box.height * img_ar_width);
					}
					break;
				case litehtml::background_size_cover:
					if( (int) ((double) bg_paint.origin_box.width * img_ar_height) >= bg_paint.origin_box.height )
					{
						img_new_sz.width = bg_paint.origin_box.width;
						img_new_sz.height	= (int) ((double) bg_paint.origin_box.width * img_ar_height);
					} else
					{
						img_new_sz.height = bg_paint.origin_box.height;
						img_new_sz.width	= (int) ((double) bg_paint.origin_box.height * img_ar_width);
					}
					break;
					break;
				// An auto width with a given height keeps the image's ratio, and auto for both
				// leaves the image's own size.
				case litehtml::background_size_auto:
					if(!bg->m_position.height.is_predefined())
					{
						img_new_sz.height	= bg->m_position.height.calc_percent(bg_paint.origin_box.height);
						img_new_sz.width	= (int) ((double) img_new_sz.height * img_ar_width);
					}
					break;
				}
			} else
			{
				// A given width scales the height by the ratio unless a height is given too.
				img_new_sz.width = bg->m_position.width.calc_percent(bg_paint.origin_box.width);
				if(bg->m_position.height.is_predefined())
				{
					img_new_sz.height = (int) ((double) img_new_sz.width * img_ar_height);
				} else
				{
					img_new_sz.height = bg->m_position.height.calc_percent(bg_paint.origin_box.height);
				}
			}

			bg_paint.image_size = img_new_sz;
			bg_paint.position_x = bg_paint.origin_box.x + (int) bg->m_position.x.calc_percent(bg_paint.origin_box.width - bg_paint.image_size.width);
			bg_paint.position_y = bg_paint.origin_box.y + (int) bg->m_position.y.calc_percent(bg_paint.origin_box.height - bg_paint.image_size.height);
		}

	}
	bg_paint.border_radius	= m_css_borders.radius.calc_percents(border_box.width, border_box.height);
	bg_paint.border_box		= border_box;
	bg_paint.is_root		= !have_parent();
}

litehtml::visibility litehtml::html_tag::get_visibility() const
{
	return m_visibility;
}

// Builds a list_marker for the container. Bullet types get a square of the font size less two
// thirds of it (16 gives 6), centred on the first line. Types at or after list_style_type_armenian
// span the line and take their number from the list_index attribute.
void litehtml::html_tag::draw_list_marker( uint_ptr hdc, const position &pos )
{
	list_marker lm;

	const tchar_t* list_image = get_style_property(_t("list-style-image"), true, nullptr);
	size img_size;
	if(list_image)
	{
		css::parse_css_url(list_image, lm.image);
		lm.baseurl = get_style_property(_t("list-style-image-baseurl"), true, nullptr);
		get_document()->container()->get_image_size(lm.image.c_str(), lm.baseurl, img_size);
	} else
	{
		lm.baseurl = nullptr;
	}

	int ln_height	= line_height();
	int sz_font		= get_font_size();
	lm.pos.x		= pos.x;
	lm.pos.width = sz_font - sz_font * 2 / 3;
	lm.color = get_color(_t("color"), true, web_color(0, 0, 0));
	lm.marker_type = m_list_style_type;
	lm.font = get_font();

	// For the numbered types the marker spans pos vertically and takes its index from list_index.
	if (m_list_style_type >= list_style_type_armenian)
	{
		lm.pos.y = pos.y;
		lm.pos.height = pos.height;
		lm.index = html_int(get_attr(_t("list_index")), 0, INT_MIN, INT_MAX);	// tessar: within int
	}
	else
	{
		lm.pos.height = sz_font - sz_font * 2 / 3;
		lm.pos.y = pos.y + ln_height / 2 - lm.pos.height / 2;
		lm.index = -1;
	}

	// An image marker takes the image's size. It moves up so as not to pass below pos, and left by
	// the amount it is wider than the bullet.
	if(img_size.width && img_size.height)
	{
		if(lm.pos.y + img_size.height > pos.y + pos.height)
		{
			lm.pos.y = pos.y + pos.height - img_size.height;
		}
		if(img_size.width > lm.pos.width)
		{
			lm.pos.x -= img_size.width - lm.pos.width;
		}

		lm.pos.width	= img_size.width;
		lm.pos.height	= img_size.height;
	}

	// Outside markers sit left of the content: bullets by the font size, numbers in a box one
	// space wide that ends one space left of pos.
	if (m_list_style_position == list_style_position_outside)
	{
		if (m_list_style_type >= list_style_type_armenian)
		{
			auto tw_space = get_document()->container()->text_width(_t(" "), lm.font);
			lm.pos.x = pos.x - tw_space * 2;
			lm.pos.width = tw_space;
		}
		else
		{
			lm.pos.x -= sz_font;
		}
	}

	// Numbered text is drawn right-aligned in the marker box with a full stop; empty text falls
	// back to the container's draw_list_marker.
	if (m_list_style_type >= list_style_type_armenian)
	{
		auto marker_text = get_list_marker_text(lm.index);
		lm.pos.height = ln_height;
		if (marker_text.empty())
		{
			get_document()->container()->draw_list_marker(hdc, lm);
		}
		else
		{
			marker_text += _t(".");
			auto tw = get_document()->container()->text_width(marker_text.c_str(), lm.font);
			auto text_pos = lm.pos;
			text_pos.move_to(text_pos.right() - tw, text_pos.y);
			text_pos.width = tw;
			get_document()->container()->draw_text(hdc, marker_text.c_str(), lm.font, lm.color, text_pos);
		}
	}
	else
	{
		get_document()->container()->draw_list_marker(hdc, lm);
	}
}

// Decimal types use the number itself, and the leading-zero type pads one digit to two. The latin,
// greek and roman types go through num_cvt, and any other type gives empty text.
litehtml::tstring litehtml::html_tag::get_list_marker_text(int index)
{
	switch (m_list_style_type)
	{
	case litehtml::list_style_type_decimal:
		return t_to_string(index);
	case litehtml::list_style_type_decimal_leading_zero:
		{
			auto txt = t_to_string(index);
			if (txt.length() == 1)
			{
				txt = _t("0") + txt;
			}
			return txt;
		}
	case litehtml::list_style_type_lower_latin:
	case litehtml::list_style_type_lower_alpha:
		return num_cvt::to_latin_lower(index);
	case litehtml::list_style_type_lower_greek:
		return num_cvt::to_greek_lower(index);
	case litehtml::list_style_type_upper_alpha:
	case litehtml::list_style_type_upper_latin:
		return num_cvt::to_latin_upper(index);
	case litehtml::list_style_type_lower_roman:
		return num_cvt::to_roman_lower(index);
	case litehtml::list_style_type_upper_roman:
		return num_cvt::to_roman_upper(index);
    default:
        return _t("");
//	case litehtml::list_style_type_armenian:
//	case litehtml::list_style_type_georgian:
//	case litehtml::list_style_type_hebrew:
//	case litehtml::list_style_type_hiragana:
//	case litehtml::list_style_type_hiragana_iroha:
//	case litehtml::list_style_type_katakana:
//	case litehtml::list_style_type_katakana_iroha:
//  case litehtml::list_style_type_none:
//  case litehtml::list_style_type_circle:
//  case litehtml::list_style_type_disc:
//  case litehtml::list_style_type_square:
//  case litehtml::list_style_type_cjk_ideographic:
//      break;
    }
}

// Tables draw their children in grid order and other elements in list order.
void litehtml::html_tag::draw_children( uint_ptr hdc, int x, int y, const position* clip, draw_flag flag, int zindex )
{
	if (m_display == display_table || m_display == display_inline_table)
	{
		draw_children_table(hdc, x, y, clip, flag, zindex);
	}
	else
	{
		draw_children_box(hdc, x, y, clip, flag, zindex);
	}
}

// Rebuilds the positioned lists for this subtree: each non-static child is handed to
// add_positioned, which files it with the nearest positioned ancestor or the root. Each level
// clears its own list before its children are visited. Returns true when the subtree holds any
// absolute or fixed element.
bool litehtml::html_tag::fetch_positioned()
{
	bool ret = false;

	m_positioned.clear();

	litehtml::element_position el_pos;

	for(auto& el : m_children)
	{
		el_pos = el->get_element_position();
		if (el_pos != element_position_static)
		{
			add_positioned(el);
		}
		if (!ret && (el_pos == element_position_absolute || el_pos == element_position_fixed))
		{
			ret = true;
		}
		if(el->fetch_positioned())
		{
			ret = true;
		}
	}
	return ret;
}

int litehtml::html_tag::get_zindex() const
{
	return m_z_index;
}

// For each element filed here of the kinds rt selects, works out its box against the containing
// block: the window for fixed, this element for absolute. It is rendered again when its size
// changed, and then handles its own positioned elements. The list is sorted by z-index at the end,
// stably, so equal z-indices keep their order.
void litehtml::html_tag::render_positioned(render_type rt)
{
	position wnd_position;
	get_document()->container()->get_client_rect(wnd_position);

	element_position el_position;
	bool process;
	for (auto& el : m_positioned)
	{
		el_position = el->get_element_position();

		process = false;
		if(el->get_display() != display_none)
		{
			if(el_position == element_position_absolute)
			{
				if(rt != render_fixed_only)
				{
					process = true;
				}
			} else if(el_position == element_position_fixed)
			{
				if(rt != render_no_fixed)
				{
					process = true;
				}
			}
		}

		if(process)
		{
			int parent_height	= 0;
			int parent_width	= 0;
			int client_x		= 0;
			int client_y		= 0;
			// Fixed boxes take the window's client rectangle as their containing block.
			if(el_position == element_position_fixed)
			{
				parent_height	= wnd_position.height;
				parent_width	= wnd_position.width;
				client_x		= wnd_position.left();
				client_y		= wnd_position.top();
			} else
			{
				// tessar: the containing block is this positioned box's padding box (upstream
				// took the parent's outer box, its margins included)
				parent_height	= m_pos.height + m_padding.top + m_padding.bottom;
				parent_width	= m_pos.width + m_padding.left + m_padding.right;
			}

			css_length	css_left	= el->get_css_left();
			css_length	css_right	= el->get_css_right();
			css_length	css_top		= el->get_css_top();
			css_length	css_bottom	= el->get_css_bottom();

			bool need_render = false;

			css_length el_w = el->get_css_width();
			css_length el_h = el->get_css_height();

            int new_width = -1;
            int new_height = -1;
			// A percentage width is a share of the containing block; with border-box sizing the
			// padding and border come out of it, never going below 0. 50% of 400 with padding 20
			// and border 2 on each side gives 200 - 40 - 4 = 156.
			if(el_w.units() == css_units_percentage && parent_width)
			{
                new_width = el_w.calc_percent(parent_width);
				// tessar: a border box's padding and borders lie within its share
				auto tag = std::dynamic_pointer_cast<html_tag>(el);
				if(tag && tag->m_box_sizing == box_sizing_border_box)
				{
					new_width = std::max(0, new_width - el->m_padding.width() - el->m_borders.width());
				}
                if(el->m_pos.width != new_width)
				{
					need_render = true;
                    el->m_pos.width = new_width;
				}
			}

			if(el_h.units() == css_units_percentage && parent_height)
			{
                new_height = el_h.calc_percent(parent_height);
                if(el->m_pos.height != new_height)
				{
					need_render = true;
                    el->m_pos.height = new_height;
				}
			}

			bool cvt_x = false;
			bool cvt_y = false;

			// Left alone places the box by its left, right alone puts its right edge at the
			// containing width less right, and both stretch the width between them; top and bottom
			// work the same vertically.
			if(el_position == element_position_fixed)
			{
				if(!css_left.is_predefined() || !css_right.is_predefined())
				{
					if(!css_left.is_predefined() && css_right.is_predefined())
					{
						el->m_pos.x = css_left.calc_percent(parent_width) + el->content_margins_left();
					} else if(css_left.is_predefined() && !css_right.is_predefined())
					{
						el->m_pos.x = parent_width - css_right.calc_percent(parent_width) - el->m_pos.width - el->content_margins_right();
					} else
					{
						el->m_pos.x		= css_left.calc_percent(parent_width) + el->content_margins_left();
						el->m_pos.width	= parent_width - css_left.calc_percent(parent_width) - css_right.calc_percent(parent_width) - (el->content_margins_left() + el->content_margins_right());
						need_render = true;
					}
				}

				if(!css_top.is_predefined() || !css_bottom.is_predefined())
				{
					if(!css_top.is_predefined() && css_bottom.is_predefined())
					{
						el->m_pos.y = css_top.calc_percent(parent_height) + el->content_margins_top();
					} else if(css_top.is_predefined() && !css_bottom.is_predefined())
					{
						el->m_pos.y = parent_height - css_bottom.calc_percent(parent_height) - el->m_pos.height - el->content_margins_bottom();
					} else
					{
						el->m_pos.y			= css_top.calc_percent(parent_height) + el->content_margins_top();
						el->m_pos.height	= parent_height - css_top.calc_percent(parent_height) - css_bottom.calc_percent(parent_height) - (el->content_margins_top() + el->content_margins_bottom());
						need_render = true;
					}
				}
			} else 
			{
				// Absolute boxes are placed the same way against this element, less its padding,
				// so that their coordinates start at its content box. With both sides set and a
				// percentage size given, the box keeps that size and is centred in the stretched
				// space.
				if(!css_left.is_predefined() || !css_right.is_predefined())
				{
					if(!css_left.is_predefined() && css_right.is_predefined())
					{
						el->m_pos.x = css_left.calc_percent(parent_width) + el->content_margins_left() - m_padding.left;
					} else if(css_left.is_predefined() && !css_right.is_predefined())
					{
						el->m_pos.x = m_pos.width + m_padding.right - css_right.calc_percent(parent_width) - el->m_pos.width - el->content_margins_right();
					} else
					{
						el->m_pos.x		= css_left.calc_percent(parent_width) + el->content_margins_left() - m_padding.left;
						el->m_pos.width	= m_pos.width + m_padding.left + m_padding.right - css_left.calc_percent(parent_width) - css_right.calc_percent(parent_width) - (el->content_margins_left() + el->content_margins_right());
                        if (new_width != -1)
                        {
                            el->m_pos.x += (el->m_pos.width - new_width) / 2;
                            el->m_pos.width = new_width;
                        }
                        need_render = true;
					}
					cvt_x = true;
				}

				if(!css_top.is_predefined() || !css_bottom.is_predefined())
				{
					if(!css_top.is_predefined() && css_bottom.is_predefined())
					{
						el->m_pos.y = css_top.calc_percent(parent_height) + el->content_margins_top() - m_padding.top;
					} else if(css_top.is_predefined() && !css_bottom.is_predefined())
					{
						el->m_pos.y = m_pos.height + m_padding.bottom - css_bottom.calc_percent(parent_height) - el->m_pos.height - el->content_margins_bottom();
					} else
					{
						el->m_pos.y			= css_top.calc_percent(parent_height) + el->content_margins_top() - m_padding.top;
						el->m_pos.height	= m_pos.height + m_padding.top + m_padding.bottom - css_top.calc_percent(parent_height) - css_bottom.calc_percent(parent_height) - (el->content_margins_top() + el->content_margins_bottom());
                        if (new_height != -1)
                        {
                            el->m_pos.y += (el->m_pos.height - new_height) / 2;
                            el->m_pos.height = new_height;
                        }
                        need_render = true;
					}
					cvt_y = true;
				}
			}

			// el's position is relative to its own parent, so the positions of the elements
			// between el and this one are taken off.
			if(cvt_x || cvt_y)
			{
				int offset_x = 0;
				int offset_y = 0;
				element::ptr cur_el = el->parent();
				element::ptr this_el = shared_from_this();
				while(cur_el && cur_el != this_el)
				{
					offset_x += cur_el->m_pos.x;
					offset_y += cur_el->m_pos.y;
					cur_el = cur_el->parent();
				}
				if(cvt_x)	el->m_pos.x -= offset_x;
				if(cvt_y)	el->m_pos.y -= offset_y;
			}

			// m_pos is saved and restored around render, so the placement worked out here survives
			// while render lays out the content again.
			if(need_render)
			{
				position pos = el->m_pos;
				// tessar: a percentage width is a share of the containing block, not of the box's
				// own outer width (which made a bar of width:100% and padding overrun the screen)
				el->render(el->left(), el->top(), new_width != -1 ? parent_width : el->width(), true);
				el->m_pos = pos;
			}

			// A fixed box reports its redraw area to the document.
			if(el_position == element_position_fixed)
			{
				position fixed_pos;
				el->get_redraw_box(fixed_pos);
				get_document()->add_fixed_box(fixed_pos);
			}
		}

		el->render_positioned();
	}

	// The sort makes later drawing and hit-testing find children by z-index in order.
	if(!m_positioned.empty())
	{
		std::stable_sort(m_positioned.begin(), m_positioned.end(), [](const litehtml::element::ptr& Left, const litehtml::element::ptr& Right)
		{
			return (Left->get_zindex() < Right->get_zindex());
		});
	}
}

// Paints in stacking order: positioned children with negative z-index, lowest first as std::map
// orders them, then blocks, floats and inlines, then z-index 0, then positive z-indices in
// ascending order. The positioned layers are drawn only when with_positioned is set.
void litehtml::html_tag::draw_stacking_context( uint_ptr hdc, int x, int y, const position* clip, bool with_positioned )
{
	if(!is_visible()) return;

	std::map<int, bool> z_indexes;
	if(with_positioned)
	{
		for(const auto& idx : m_positioned)
		{
			z_indexes[idx->get_zindex()];
		}

        for(const auto& idx : z_indexes)
		{
			if(idx.first < 0)
			{
				draw_children(hdc, x, y, clip, draw_positioned, idx.first);
			}
		}
	}
	// The three flow layers are drawn in this order, so inline content lies over floats and floats
	// over blocks.
	draw_children(hdc, x, y, clip, draw_block, 0);
	draw_children(hdc, x, y, clip, draw_floats, 0);
	draw_children(hdc, x, y, clip, draw_inlines, 0);
	if(with_positioned)
	{
		for(auto& z_index : z_indexes)
		{
			if(z_index.first == 0)
			{
				draw_children(hdc, x, y, clip, draw_positioned, z_index.first);
			}
		}

		for(auto& z_index : z_indexes)
		{
			if(z_index.first > 0)
			{
				draw_children(hdc, x, y, clip, draw_positioned, z_index.first);
			}
		}
	}
}

litehtml::overflow litehtml::html_tag::get_overflow() const
{
	return m_overflow;
}

// Counts el's position from 1 among element children, text nodes skipped, or only among children
// with el's tag for of_type. With num, el matches when its index less off is a non-negative
// multiple of num; without num, when its index equals off. 2n+1 (num 2, off 1) matches positions
// 1, 3 and 5.
bool litehtml::html_tag::is_nth_child(const element::ptr& el, int num, int off, bool of_type) const
{
	int idx = 1;
	for(const auto& child : m_children)
	{
		if(child->get_display() != display_inline_text)
		{
			if( (!of_type) || (of_type && !t_strcmp(el->get_tagName(), child->get_tagName())) )
			{
				if(el == child)
				{
					if(num != 0)
					{
						if((idx - off) >= 0 && (idx - off) % num == 0)
						{
							return true;
						}

					} else if(idx == off)
					{
						return true;
					}
					return false;
				}
				idx++;
			}
			if(el == child) break;
		}
	}
	return false;
}

// The same count as is_nth_child, made from the last child backwards.
bool litehtml::html_tag::is_nth_last_child(const element::ptr& el, int num, int off, bool of_type) const
{
	int idx = 1;
	for(auto child = m_children.rbegin(); child != m_children.rend(); child++)
	{
		if((*child)->get_display() != display_inline_text)
		{
			if( !of_type || (of_type && !t_strcmp(el->get_tagName(), (*child)->get_tagName())) )
			{
				if(el == (*child))
				{
					if(num != 0)
					{
						if((idx - off) >= 0 && (idx - off) % num == 0)
						{
							return true;
						}

					} else if(idx == off)
					{
						return true;
					}
					return false;
				}
				idx++;
			}
			if(el == (*child)) break;
		}
	}
	return false;
}

// odd and even are named; any other text is split at spaces and n, with n kept as a token. The
// text before n becomes num and everything after it becomes off, so "3n+2" gives "3" and "+2", and
// a lone "4" gives num 0 and off 4.
void litehtml::html_tag::parse_nth_child_params( const tstring& param, int &num, int &off )
{
	if(param == _t("odd"))
	{
		num = 2;
		off = 1;
	} else if(param == _t("even"))
	{
		num = 2;
		off = 0;
	} else
	{
		// Both numbers are read and kept within a billion either way by html_int, with 0 for an
		// empty part.
		string_vector tokens;
		split_string(param, tokens, _t(" n"), _t("n"));

		tstring s_num;
		tstring s_off;

		tstring s_int;
		for(const auto& token : tokens)
		{
			if(token == _t("n"))
			{
				s_num = s_int;
				s_int.clear();
			} else
			{
				s_int += token;
			}
		}
		s_off = s_int;

		// tessar: within a billion either way, so that the matcher's index minus the offset
		// cannot overflow (upstream's atoi let :nth-child(2n-2147483648) do so)
		num = html_int(s_num.c_str(), 0, -1000000000, 1000000000);
		off = html_int(s_off.c_str(), 0, -1000000000, 1000000000);
	}
}

// Fixed and invisible elements add nothing. After the base class's measure, children are measured
// only when overflow is visible, so clipped content does not extend the document.
void litehtml::html_tag::calc_document_size( litehtml::size& sz, int x /*= 0*/, int y /*= 0*/ )
{
	if(is_visible() && m_el_position != element_position_fixed)
	{
		element::calc_document_size(sz, x, y);

		if(m_overflow == overflow_visible)
		{
			for(auto& el : m_children)
			{
				el->calc_document_size(sz, x + m_pos.x, y + m_pos.y);
			}
		}

		// root element (<html>) must to cover entire window
		if(!have_parent())
		{
			position client_pos;
			get_document()->container()->get_client_rect(client_pos);
			// The root's content grows to the larger of the document size and the window's client
			// size, less its content margins.
			m_pos.height = std::max(sz.height, client_pos.height) - content_margins_top() - content_margins_bottom();
			m_pos.width	 = std::max(sz.width, client_pos.width) - content_margins_left() - content_margins_right();
		}
	}
}


// Children add to the redraw area only when overflow is visible, and fixed children never do.
void litehtml::html_tag::get_redraw_box(litehtml::position& pos, int x /*= 0*/, int y /*= 0*/)
{
	if(is_visible())
	{
		element::get_redraw_box(pos, x, y);

		if(m_overflow == overflow_visible)
		{
			for(auto& el : m_children)
			{
				if(el->get_element_position() != element_position_fixed)
				{
					el->get_redraw_box(pos, x + m_pos.x, y + m_pos.y);
				}
			}
		}
	}
}

// Tests only the element child just before el, text nodes skipped. Returns it if it matches, and
// null otherwise or when el comes first.
litehtml::element::ptr litehtml::html_tag::find_adjacent_sibling( const element::ptr& el, const css_selector& selector, bool apply_pseudo /*= true*/, bool* is_pseudo /*= 0*/ )
{
	element::ptr ret;
	for(auto& e : m_children)
	{
		if(e->get_display() != display_inline_text)
		{
			if(e == el)
			{
				if(ret)
				{
					int res = ret->select(selector, apply_pseudo);
					if(res != select_no_match)
					{
						if(is_pseudo)
						{
							if(res & select_match_pseudo_class)
							{
								*is_pseudo = true;
							} else
							{
								*is_pseudo = false;
							}
						}
						return ret;
					}
				}
				return nullptr;
			} else
			{
				ret = e;
			}
		}
	}
	return nullptr;
}

// Looks for the first element child before el that matches, text nodes skipped, and returns it
// once el is reached; null when none precedes el.
litehtml::element::ptr litehtml::html_tag::find_sibling(const element::ptr& el, const css_selector& selector, bool apply_pseudo /*= true*/, bool* is_pseudo /*= 0*/)
{
	element::ptr ret = nullptr;
	for(auto& e : m_children)
	{
		if(e->get_display() != display_inline_text)
		{
			if(e == el)
			{
				return ret;
			} else if(!ret)
			{
				int res = e->select(selector, apply_pseudo);
				if(res != select_no_match)
				{
					if(is_pseudo)
					{
						if(res & select_match_pseudo_class)
						{
							*is_pseudo = true;
						} else
						{
							*is_pseudo = false;
						}
					}
					ret = e;
				}
			}
		}
	}
	return nullptr;
}

// True when at most one element child exists, counting only children with el's tag for of_type;
// the count stops at two.
bool litehtml::html_tag::is_only_child(const element::ptr& el, bool of_type) const
{
	int child_count = 0;
	for(const auto& child : m_children)
	{
		if(child->get_display() != display_inline_text)
		{
			if( !of_type || (of_type && !t_strcmp(el->get_tagName(), child->get_tagName())) )
			{
				child_count++;
			}
			if(child_count > 1) break;
		}
	}
	if(child_count > 1)
	{
		return false;
	}
	return true;
}

// When a box's top margin grows after its children were placed, the floats for which
// is_ancestor(parent) holds move by dy in the holder, and the line cache of each side that changed
// is dropped.
void litehtml::html_tag::update_floats(int dy, const element::ptr &parent)
{
	// tessar: up to the floats holder in a loop, not a recursion (see floats_answer)
	if(!is_floats_holder())
	{
		holder_offsets off;
		if(element::ptr holder = floats_answer(off))
		{
			holder->update_floats(dy, parent);
		}
		return;
	}
	if(is_floats_holder())
	{
		bool reset_cache = false;
		for(auto fb = m_floats_left.rbegin(); fb != m_floats_left.rend(); fb++)
		{
			if(fb->el->is_ancestor(parent))
			{
				reset_cache	= true;
				fb->pos.y	+= dy;
			}
		}
		if(reset_cache)
		{
			m_cache_line_left.invalidate();
		}
		reset_cache = false;
		for(auto fb = m_floats_right.rbegin(); fb != m_floats_right.rend(); fb++)
		{
			if(fb->el->is_ancestor(parent))
			{
				reset_cache	= true;
				fb->pos.y	+= dy;
			}
		}
		if(reset_cache)
		{
			m_cache_line_right.invalidate();
		}
	} else
	{
		element::ptr el_parent = this->parent();
		if (el_parent)
		{
			el_parent->update_floats(dy, parent);
		}
	}
}

// get_element_before and get_element_after put ::before first and ::after last, so only those ends
// are checked.
void litehtml::html_tag::remove_before_after()
{
	if(!m_children.empty())
	{
		if( !t_strcmp(m_children.front()->get_tagName(), _t("::before")) )
		{
			m_children.erase(m_children.begin());
		}
	}
	if(!m_children.empty())
	{
		if( !t_strcmp(m_children.back()->get_tagName(), _t("::after")) )
		{
			m_children.erase(m_children.end() - 1);
		}
	}
}

// Reuses an existing ::before child or inserts a new one at the front with this element as parent,
// so several rules add to one generated element.
litehtml::element::ptr litehtml::html_tag::get_element_before()
{
	if(!m_children.empty())
	{
		if( !t_strcmp(m_children.front()->get_tagName(), _t("::before")) )
		{
			return m_children.front();
		}
	}
	element::ptr el = std::make_shared<el_before>(get_document());
	el->parent(shared_from_this());
	m_children.insert(m_children.begin(), el);
	return el;
}

// Reuses an existing ::after child or appends a new one through appendChild.
litehtml::element::ptr litehtml::html_tag::get_element_after()
{
	if(!m_children.empty())
	{
		if( !t_strcmp(m_children.back()->get_tagName(), _t("::after")) )
		{
			return m_children.back();
		}
	}
	element::ptr el = std::make_shared<el_after>(get_document());
	appendChild(el);
	return el;
}

void litehtml::html_tag::add_style(const tstring& style, const tstring& baseurl)
{
	m_style.add(style.c_str(), baseurl.c_str(), this);
}

// True when any child is not white space, whatever its display.
bool litehtml::html_tag::have_inline_child() const
{
	if(!m_children.empty())
	{
		for(const auto& el : m_children)
		{
			if(!el->is_white_space())
			{
				return true;
			}
		}
	}
	return false;
}

// Resets styles before they are parsed again. Generated children are removed and descendants
// refreshed first. This element's properties are then cleared and rebuilt only from the rules
// apply_stylesheet recorded, matched again with the current pseudo classes. parse_own_styles adds
// the inline style attribute back.
void litehtml::html_tag::refresh_styles()
{
	remove_before_after();

	for (auto& el : m_children)
	{
		if(el->get_display() != display_inline_text)
		{
			el->refresh_styles();
		}
	}

	m_style.clear();

	for (auto& usel : m_used_styles)
	{
		usel->m_used = false;

		if(usel->m_selector->is_media_valid())
		{
			int apply = select(*usel->m_selector, false);

			if(apply != select_no_match)
			{
				if(apply & select_match_pseudo_class)
				{
					if(select(*usel->m_selector, true))
					{
						if(apply & select_match_with_after)
						{
							element::ptr el = get_element_after();
							if(el)
							{
								el->add_style(usel->m_selector->m_style, usel->m_selector->m_baseurl);
							}
						} else if(apply & select_match_with_before)
						{
							element::ptr el = get_element_before();
							if(el)
							{
								el->add_style(usel->m_selector->m_style, usel->m_selector->m_baseurl);
							}
						}
						else
						{
							add_style(usel->m_selector->m_style, usel->m_selector->m_baseurl);
							usel->m_used = true;
						}
					}
				} else if(apply & select_match_with_after)
				{
					element::ptr el = get_element_after();
					if(el)
					{
						el->add_style(usel->m_selector->m_style, usel->m_selector->m_baseurl);
					}
				} else if(apply & select_match_with_before)
				{
					element::ptr el = get_element_before();
					if(el)
					{
						el->add_style(usel->m_selector->m_style, usel->m_selector->m_baseurl);
					}
				} else
				{
					add_style(usel->m_selector->m_style, usel->m_selector->m_baseurl);
					usel->m_used = true;
				}
			}
		}
	}
}

// Hit-tests the children of one drawing layer in reverse order, so that a child drawn later wins.
// x and y are in the parent's coordinates and are made relative to this element; fixed children
// are tested with the client point.
litehtml::element::ptr litehtml::html_tag::get_child_by_point(int x, int y, int client_x, int client_y, draw_flag flag, int zindex)
{
	element::ptr ret = nullptr;

	// With overflow other than visible, a point outside m_pos hits nothing inside.
	if(m_overflow > overflow_visible)
	{
		if(!m_pos.is_point_inside(x, y))
		{
			return ret;
		}
	}

	position pos = m_pos;
	pos.x	= x - pos.x;
	pos.y	= y - pos.y;

	for(auto i = m_children.rbegin(); i != m_children.rend() && !ret; i++)
	{
		element::ptr el = (*i);

		if(el->is_visible() && el->get_display() != display_inline_text)
		{
			switch(flag)
			{
			case draw_positioned:
				if(el->is_positioned() && el->get_zindex() == zindex)
				{
					// A fixed child is tested at the client point, the coordinates it is drawn in.
					if(el->get_element_position() == element_position_fixed)
					{
						ret = el->get_element_by_point(client_x, client_y, client_x, client_y);
						if(!ret && (*i)->is_point_inside(client_x, client_y))
						{
							ret = (*i);
						}
					} else
					{
						ret = el->get_element_by_point(pos.x, pos.y, client_x, client_y);
						if(!ret && (*i)->is_point_inside(pos.x, pos.y))
						{
							ret = (*i);
						}
					}
					el = nullptr;
				}
				break;
			case draw_block:
				if(!el->is_inline_box() && el->get_float() == float_none && !el->is_positioned())
				{
					if(el->is_point_inside(pos.x, pos.y))
					{
						ret = el;
					}
				}
				break;
			case draw_floats:
				if(el->get_float() != float_none && !el->is_positioned())
				{
					ret = el->get_element_by_point(pos.x, pos.y, client_x, client_y);

					if(!ret && (*i)->is_point_inside(pos.x, pos.y))
					{
						ret = (*i);
					}
					el = nullptr;
				}
				break;
			case draw_inlines:
				if(el->is_inline_box() && el->get_float() == float_none && !el->is_positioned())
				{
					if(el->get_display() == display_inline_block)
					{
						ret = el->get_element_by_point(pos.x, pos.y, client_x, client_y);
						el = nullptr;
					}
					if(!ret && (*i)->is_point_inside(pos.x, pos.y))
					{
						ret = (*i);
					}
				}
				break;
			default:
				break;
			}

			// Children not claimed above are searched for the same layer, except floats and
			// inline-blocks, which were searched as contexts of their own.
			if(el && !el->is_positioned())
			{
				if(flag == draw_positioned)
				{
					element::ptr child = el->get_child_by_point(pos.x, pos.y, client_x, client_y, flag, zindex);
					if(child)
					{
						ret = child;
					}
				} else
				{
					if(	el->get_float() == float_none &&
						el->get_display() != display_inline_block)
					{
						element::ptr child = el->get_child_by_point(pos.x, pos.y, client_x, client_y, flag, zindex);
						if(child)
						{
							ret = child;
						}
					}
				}
			}
		}
	}

	return ret;
}

// Tests the layers in reverse painting order: positive z-index, z-index 0, inlines, floats,
// blocks, negative z-index, and at last this element itself.
litehtml::element::ptr litehtml::html_tag::get_element_by_point(int x, int y, int client_x, int client_y)
{
	if(!is_visible()) return nullptr;

	element::ptr ret;

	std::map<int, bool> z_indexes;

	for(const auto& i : m_positioned)
	{
		z_indexes[i->get_zindex()];
	}

	// Of the positive z-indices only the smallest is tried, and of the negative ones only the most
	// negative.
	for(const auto& zindex : z_indexes)
	{
		if(zindex.first > 0)
		{
			ret = get_child_by_point(x, y, client_x, client_y, draw_positioned, zindex.first);
            break;
		}
	}
	if(ret) return ret;

	for(const auto& z_index : z_indexes)
	{
		if(z_index.first == 0)
		{
			ret = get_child_by_point(x, y, client_x, client_y, draw_positioned, z_index.first);
            break;
		}
	}
	if(ret) return ret;

	ret = get_child_by_point(x, y, client_x, client_y, draw_inlines, 0);
	if(ret) return ret;

	ret = get_child_by_point(x, y, client_x, client_y, draw_floats, 0);
	if(ret) return ret;

	ret = get_child_by_point(x, y, client_x, client_y, draw_block, 0);
	if(ret) return ret;


	for(const auto& z_index : z_indexes)
	{
		if(z_index.first < 0)
		{
			ret = get_child_by_point(x, y, client_x, client_y, draw_positioned, z_index.first);
            break;
		}
	}
	if(ret) return ret;

	// A fixed element is tested at the client point, others at x and y.
	if(m_el_position == element_position_fixed)
	{
		if(is_point_inside(client_x, client_y))
		{
			ret = shared_from_this();
		}
	} else
	{
		if(is_point_inside(x, y))
		{
			ret = shared_from_this();
		}
	}

	return ret;
}

// With own_only, returns this element's background, or null when it has neither an image nor a
// colour with non-zero alpha.
const litehtml::background* litehtml::html_tag::get_background(bool own_only)
{
	if(own_only)
	{
		// return own background with check for empty one
		if(m_bg.m_image.empty() && !m_bg.m_color.alpha)
		{
			return nullptr;
		}
		return &m_bg;
	}

	// A root without a background of its own takes body's.
	if(m_bg.m_image.empty() && !m_bg.m_color.alpha)
	{
		// if this is root element (<html>) try to get background from body
		if (!have_parent())
		{
			for (const auto& el : m_children)
			{
				if( el->is_body() )
				{
					// return own body background
					return el->get_background(true);
				}
			}
		}
		return nullptr;
	}
	
	// Body returns null when its parent has no background of its own, since that parent then
	// paints body's.
	if(is_body())
	{
		element::ptr el_parent = parent();
		if (el_parent)
		{
			if (!el_parent->get_background(true))
			{
				// parent of body will draw background for body
				return nullptr;
			}
		}
	}

	return &m_bg;
}

// Lays this element out as a block box. It resolves its outlines against max_width and fixes its
// content width, then places every child through place_element or the flex layout. It then takes
// its height from the boxes, floats, CSS height and min-height, and its width from min-width.
// Returns the width the box needs, its outlines included.
int litehtml::html_tag::render_box(int x, int y, int max_width, bool second_pass /*= false*/)
{
	int parent_width = max_width;

	calc_outlines(parent_width);

	m_pos.clear();
	m_pos.move_to(x, y);

	m_pos.x += content_margins_left();
	m_pos.y += content_margins_top();

	int ret_width = 0;

	def_value<int>	block_width(0);

	if (m_display != display_table_cell && !m_css_width.is_predefined())
	{
		int w = calc_width(parent_width);
		
		// With border-box, a CSS width includes padding and border: width 200 with padding 10 and
		// border 1 on each side leaves 178 for the content.
		if (m_box_sizing == box_sizing_border_box)
		{
			w -= m_padding.width() + m_borders.width();
		}
		ret_width = max_width = block_width = w;
	}
	else
	{
		// A max_width of 0 is not reduced by the outlines.
		if (max_width)
		{
			max_width -= content_margins_left() + content_margins_right();
		}
	}

	// check for max-width (on the first pass only)
	if (!m_css_max_width.is_predefined() && !second_pass)
	{
		// max-width applies on the first pass only, converted against the parent's width and, with
		// border-box, less padding and border.
		int mw = get_document()->cvt_units(m_css_max_width, m_font_size, parent_width);
		if (m_box_sizing == box_sizing_border_box)
		{
			mw -= m_padding.left + m_borders.left + m_padding.right + m_borders.right;
		}
		if (max_width > mw)
		{
			max_width = mw;
		}
	}

	// Floats, boxes and line caches from an earlier render are cleared, because the children below
	// add them again.
	m_floats_left.clear();
	m_floats_right.clear();
	m_boxes.clear();
	m_cache_line_left.invalidate();
	m_cache_line_right.invalidate();

	element_position el_position;

	int block_height = 0;

	m_pos.height = 0;

	// The CSS height is set before the children are placed, so that replaced children can take a
	// percentage of it, and set again after, because the boxes overwrite m_pos.height.
	if (get_predefined_height(block_height))
	{
		m_pos.height = block_height;
	}

	// Runs of white space collapse here as in render_inline.
	white_space ws = get_white_space();
	bool skip_spaces = false;
	if (ws == white_space_normal ||
		ws == white_space_nowrap ||
		ws == white_space_pre_line)
	{
		skip_spaces = true;
	}

	bool was_space = false;

	// tessar: a flex row places its items itself (flex_layout.cpp)
	if (m_flex.row) ret_width = flex_layout::lay_out(*this, max_width); else
	for (const auto& el : m_children)
	{
		// we don't need to process absolute and fixed positioned element on the second pass
		if (second_pass)
		{
			el_position = el->get_element_position();
			if ((el_position == element_position_absolute || el_position == element_position_fixed)) continue;
		}

		// skip spaces to make rendering a bit faster
		if (skip_spaces)
		{
			if (el->is_white_space())
			{
				if (was_space)
				{
					el->skip(true);
					continue;
				}
				else
				{
					was_space = true;
				}
			}
			else
			{
				was_space = false;
			}
		}

		// place element into rendering flow
		int rw = place_element(el, max_width);
		if (rw > ret_width)
		{
			ret_width = rw;
		}
	}

	finish_last_box(true);

	// Inline boxes without a CSS width shrink to their content; other boxes take the full
	// max_width.
	if (block_width.is_default() && is_inline_box())
	{
		m_pos.width = ret_width;
	}
	else
	{
		m_pos.width = max_width;
	}
	calc_auto_margins(parent_width);

	if (!m_boxes.empty())
	{
		// A top margin that collapses with the first box may grow, and floats placed inside then
		// move down by the difference.
		if (collapse_top_margin())
		{
			int old_top = m_margins.top;
			m_margins.top = std::max(m_boxes.front()->top_margin(), m_margins.top);
			if (m_margins.top != old_top)
			{
				update_floats(m_margins.top - old_top, shared_from_this());
			}
		}
		// When the bottom margin collapses, the last box's bottom margin leaves the height and may
		// enlarge this element's margin.
		if (collapse_bottom_margin())
		{
			m_margins.bottom = std::max(m_boxes.back()->bottom_margin(), m_margins.bottom);
			m_pos.height = m_boxes.back()->bottom() - m_boxes.back()->bottom_margin();
		}
		else
		{
			m_pos.height = m_boxes.back()->bottom();
		}
	}

	// add the floats height to the block height
	if (is_floats_holder())
	{
		int floats_height = get_floats_height();
		if (floats_height > m_pos.height)
		{
			m_pos.height = floats_height;
		}
	}

	// calculate the final position

	m_pos.move_to(x, y);
	m_pos.x += content_margins_left();
	m_pos.y += content_margins_top();

	if (get_predefined_height(block_height))
	{
		m_pos.height = block_height;
	}

	// A percentage min-height needs a parent with a height of its own, and is 0 otherwise; other
	// units take the number as it is.
	int min_height = 0;
	if (!m_css_min_height.is_predefined() && m_css_min_height.units() == css_units_percentage)
	{
		element::ptr el_parent = parent();
		if (el_parent)
		{
			if (el_parent->get_predefined_height(block_height))
			{
				min_height = m_css_min_height.calc_percent(block_height);
			}
		}
	}
	else
	{
		min_height = (int)m_css_min_height.val();
	}
	if (min_height != 0 && m_box_sizing == box_sizing_border_box)
	{
		min_height -= m_padding.top + m_borders.top + m_padding.bottom + m_borders.bottom;
		if (min_height < 0) min_height = 0;
	}

	// A list item is at least as tall as its marker image.
	if (m_display == display_list_item)
	{
		const tchar_t* list_image = get_style_property(_t("list-style-image"), true, nullptr);
		if (list_image)
		{
			tstring url;
			css::parse_css_url(list_image, url);

			size sz;
			const tchar_t* list_image_baseurl = get_style_property(_t("list-style-image-baseurl"), true, nullptr);
			get_document()->container()->get_image_size(url.c_str(), list_image_baseurl, sz);
			if (min_height < sz.height)
			{
				min_height = sz.height;
			}
		}

	}

	if (min_height > m_pos.height)
	{
		m_pos.height = min_height;
	}
	m_pos.height = clamp_extent(m_pos.height);	// tessar: a box grows no larger than the extent

	// min-width also raises the width reported to the parent.
	int min_width = m_css_min_width.calc_percent(parent_width);

	if (min_width != 0 && m_box_sizing == box_sizing_border_box)
	{
		min_width -= m_padding.left + m_borders.left + m_padding.right + m_borders.right;
		if (min_width < 0) min_width = 0;
	}

	if (min_width != 0)
	{
		if (min_width > m_pos.width)
		{
			m_pos.width = min_width;
		}
		if (min_width > ret_width)
		{
			ret_width = min_width;
		}
	}

	// From here on ret_width is the outer width.
	ret_width += content_margins_left() + content_margins_right();

	// re-render with new width
	if (ret_width < max_width && !second_pass && have_parent())
	{
		// On the first pass only, and never for the root, shrink-to-fit boxes (inline-blocks, and
		// floats, tables, absolute and fixed boxes without a CSS width) that need less than
		// max_width render again at that width, and m_pos.width then leaves the outlines out of
		// it.
		if (m_display == display_inline_block ||
			(m_css_width.is_predefined() &&
			(m_float != float_none ||
			m_display == display_table ||
			m_el_position == element_position_absolute ||
			m_el_position == element_position_fixed
			))
			)
		{
			render(x, y, ret_width, true);
			m_pos.width = ret_width - (content_margins_left() + content_margins_right());
		}
	}

	// Relative shifts of left floats are applied once their holder's width is final.
	if (is_floats_holder() && !second_pass)
	{
		for (const auto& fb : m_floats_left)
		{
			fb.el->apply_relative_shift(fb.el->parent()->calc_width(m_pos.width));
		}
	}


	return ret_width;
}

// tessar: the tables around this one render its cells again in each of their own passes (for the
// least and the most width of their cells, then at the width they get): tables nested twenty
// deep were laid out 3^20 times. From its second render in a layout, a table's cells keep what
// they gave (cell_measures): a cell rendered at a width before in the layout gives the same
// answer again without a render; its content is laid out again only when it is kept, and not
// even then when its last render was at that width.
int litehtml::html_tag::measure_cell(table_cell* cell, int width)
{
	// Without cell_measures the cell is simply rendered at width. Data from an earlier layout is
	// reset first, and shown records the last width asked for, which render_table reuses.
	cell_measures* known = cell->measures.get();
	if (!known)
	{
		return cell->el->render(0, 0, width);
	}
	element* el = cell->el.get();
	const unsigned layout = get_document()->layout_number();
	if (known->layout != layout)
	{
		*known = cell_measures();
		known->layout = layout;
	}
	// A width already measured restores the cell's m_pos.width from the stored outer width and
	// returns the stored result; a new width is laid out and remembered.
	known->shown = width;
	for (const auto& measure : known->measured)
	{
		if (measure.width == width)
		{
			// the width the table compares, as that render left it
			el->m_pos.width = measure.outer_width - el->content_margins_left() - el->content_margins_right();
			return measure.result;
		}
	}
	const int result = lay_out_cell(cell, 0, width);
	known->measured.push_back({width, result, el->m_pos.width + el->content_margins_left() + el->content_margins_right()});
	return result;
}

// tessar: what render(x, 0, width) does to the cell, with its content left as its last render
// laid it out when that was at the same width in this layout: rendered again, it would come out
// the same
int litehtml::html_tag::lay_out_cell(table_cell* cell, int x, int width)
{
	// Without cell_measures the cell is simply rendered.
	cell_measures* known = cell->measures.get();
	element* el = cell->el.get();
	if (!known)
	{
		return el->render(x, 0, width);
	}
	const unsigned layout = get_document()->layout_number();
	if (known->layout != layout)
	{
		*known = cell_measures();
		known->layout = layout;
	}
	// If the content was last laid out at this width in this layout, it is restored instead of
	// rendered: the vertical-align shift is undone on the boxes, the saved position and outlines
	// are put back, and x moves from the saved x to the new one. Saved at x 0 and asked at x 120,
	// m_pos.x becomes the saved x plus 120.
	if (known->laid_out && known->width == width)
	{
		if (known->shift)
		{
			for (auto& box : static_cast<html_tag*>(el)->m_boxes)
			{
				box->y_shift(-known->shift);
			}
			known->shift = 0;
		}
		el->m_pos		= known->pos;
		el->m_margins	= known->margin;
		el->m_padding	= known->padding;
		el->m_borders	= known->border;
		el->m_pos.x		+= x - known->x;
		return known->result;
	}
	// Otherwise the cell is rendered and everything that restore needs is saved, with the shift
	// reset.
	const int result = el->render(x, 0, width);
	known->laid_out	= true;
	known->width	= width;
	known->x		= x;
	known->result	= result;
	known->pos		= el->m_pos;
	known->margin	= el->m_margins;
	known->padding	= el->m_padding;
	known->border	= el->m_borders;
	known->shift	= 0;
	return result;
}

// tessar: the cell's content aligned in its row; how far it moved is kept, to be undone before
// the content is used again as it was laid out
void litehtml::html_tag::align_cell(table_cell* cell)
{
	// The shift is measured on the first box's top before and after apply_vertical_align and added
	// to the kept shift, which lay_out_cell subtracts. Cells without measures, or that are not
	// html_tag, are not tracked.
	html_tag* tag = cell->measures ? dynamic_cast<html_tag*>(cell->el.get()) : nullptr;
	const int before = tag && !tag->m_boxes.empty() ? tag->m_boxes.front()->top() : 0;
	cell->el->apply_vertical_align();
	if (tag && !tag->m_boxes.empty())
	{
		cell->measures->shift += tag->m_boxes.front()->top() - before;
	}
}

int litehtml::html_tag::render_table(int x, int y, int max_width, bool /*second_pass = false*/)
{
	// Lays out a table. Each cell's minimum width (rendered at width 1) and maximum width
	// (rendered at the full width) go into column widths, and spanning cells spread their needs
	// over their columns. The grid chooses the table width and the column positions, then cells
	// render at their column widths, rows are sized and cells are placed and aligned. Captions are
	// placed above and the rows moved down by them. Returns max_table_width.
	if (!m_grid) return 0;

	m_grid->rendering(get_document()->layout_number());	// tessar: cells kept within a layout

	int parent_width = max_width;

	calc_outlines(parent_width);

	m_pos.clear();
	m_pos.move_to(x, y);

	m_pos.x += content_margins_left();
	m_pos.y += content_margins_top();

	def_value<int>	block_width(0);

	if (!m_css_width.is_predefined())
	{
		max_width = block_width = calc_width(parent_width) - m_padding.width() - m_borders.width();
	}
	else
	{
		if (max_width)
		{
			max_width -= content_margins_left() + content_margins_right();
		}
	}

	// Calculate table spacing
	int table_width_spacing = 0;
	// With separate borders there is one spacing before each column and one after the last, so 3
	// columns at spacing 2 take 8. With collapsed borders, touching borders overlap: the narrower
	// of each pair is subtracted, so the spacing is negative.
	if (m_border_collapse == border_collapse_separate)
	{
		table_width_spacing = clamp_extent((long long) m_border_spacing_x * (m_grid->cols_count() + 1));	// tessar: within the extent
	}
	else
	{
		table_width_spacing = 0;

		if (m_grid->cols_count())
		{
			table_width_spacing -= std::min(border_left(), m_grid->column(0).border_left);
			table_width_spacing -= std::min(border_right(), m_grid->column(m_grid->cols_count() - 1).border_right);
		}

		for (int col = 1; col < m_grid->cols_count(); col++)
		{
			table_width_spacing -= std::min(m_grid->column(col).border_left, m_grid->column(col - 1).border_right);
		}
	}


	// Calculate the minimum content width (MCW) of each cell: the formatted content may span any number of lines but may not overflow the cell box. 
	// If the specified 'width' (W) of the cell is greater than MCW, W is the minimum cell width. A value of 'auto' means that MCW is the minimum 
	// cell width.
	// 
	// Also, calculate the "maximum" cell width of each cell: formatting the content without breaking lines other than where explicit line breaks occur.

	if (m_grid->cols_count() == 1 && !block_width.is_default())
	{
		// With a single column of known width, each cell renders once at that width, which gives
		// both its minimum and its maximum.
		for (int row = 0; row < m_grid->rows_count(); row++)
		{
			table_cell* cell = m_grid->cell(0, row);
			if (cell && cell->el)
			{
				cell->min_width = cell->max_width = measure_cell(cell, max_width - table_width_spacing);	// tessar: rendered once a width
				cell->el->m_pos.width = cell->min_width - cell->el->content_margins_left() - cell->el->content_margins_right();
			}
		}
	}
	else
	{
		for (int row = 0; row < m_grid->rows_count(); row++)
		{
			for (int col = 0; col < m_grid->cols_count(); col++)
			{
				table_cell* cell = m_grid->cell(col, row);
				if (cell && cell->el)
				{
					// A column with a fixed, non-percentage width renders its cells at that width,
					// and each cell takes the larger of that width and what its content needed.
					if (!m_grid->column(col).css_width.is_predefined() && m_grid->column(col).css_width.units() != css_units_percentage)
					{
						int css_w = m_grid->column(col).css_width.calc_percent(block_width);
						int el_w = measure_cell(cell, css_w);	// tessar: rendered once a width
						cell->min_width = cell->max_width = std::max(css_w, el_w);
						cell->el->m_pos.width = cell->min_width - cell->el->content_margins_left() - cell->el->content_margins_right();
					}
					else
					{
						// calculate minimum content width
						cell->min_width = measure_cell(cell, 1);	// tessar: rendered once a width
						// calculate maximum content width
						cell->max_width = measure_cell(cell, max_width - table_width_spacing);	// tessar: rendered once a width
					}
				}
			}
		}
	}

	// For each column, determine a maximum and minimum column width from the cells that span only that column. 
	// The minimum is that required by the cell with the largest minimum cell width (or the column 'width', whichever is larger). 
	// The maximum is that required by the cell with the largest maximum cell width (or the column 'width', whichever is larger).

	for (int col = 0; col < m_grid->cols_count(); col++)
	{
		// Only cells that span one column fix the column widths here; spanning cells are handled
		// in the next loop.
		m_grid->column(col).max_width = 0;
		m_grid->column(col).min_width = 0;
		for (int row = 0; row < m_grid->rows_count(); row++)
		{
			if (m_grid->cell(col, row)->colspan <= 1)
			{
				m_grid->column(col).max_width = std::max(m_grid->column(col).max_width, m_grid->cell(col, row)->max_width);
				m_grid->column(col).min_width = std::max(m_grid->column(col).min_width, m_grid->cell(col, row)->min_width);
			}
		}
	}

	// For each cell that spans more than one column, increase the minimum widths of the columns it spans so that together, 
	// they are at least as wide as the cell. Do the same for the maximum widths. 
	// If possible, widen all spanned columns by approximately the same amount.

	for (int col = 0; col < m_grid->cols_count(); col++)
	{
		for (int row = 0; row < m_grid->rows_count(); row++)
		{
			if (m_grid->cell(col, row)->colspan > 1)
			{
				// A spanning cell wider than its columns together gives the shortfall to the grid
				// to spread over the columns it spans: columns of 50 and 60 under a cell that
				// needs 150 get 40 more between them.
				int max_total_width = m_grid->column(col).max_width;
				int min_total_width = m_grid->column(col).min_width;
				for (int col2 = col + 1; col2 < col + m_grid->cell(col, row)->colspan; col2++)
				{
					max_total_width += m_grid->column(col2).max_width;
					min_total_width += m_grid->column(col2).min_width;
				}
				if (min_total_width < m_grid->cell(col, row)->min_width)
				{
					m_grid->distribute_min_width(m_grid->cell(col, row)->min_width - min_total_width, col, col + m_grid->cell(col, row)->colspan - 1);
				}
				if (max_total_width < m_grid->cell(col, row)->max_width)
				{
					m_grid->distribute_max_width(m_grid->cell(col, row)->max_width - max_total_width, col, col + m_grid->cell(col, row)->colspan - 1);
				}
			}
		}
	}

	// If the 'table' or 'inline-table' element's 'width' property has a computed value (W) other than 'auto', the used width is the 
	// greater of W, CAPMIN, and the minimum width required by all the columns plus cell spacing or borders (MIN). 
	// If the used width is greater than MIN, the extra width should be distributed over the columns.
	//
	// If the 'table' or 'inline-table' element has 'width: auto', the used width is the greater of the table's containing block width, 
	// CAPMIN, and MIN. However, if either CAPMIN or the maximum width required by the columns plus cell spacing or borders (MAX) is 
	// less than that of the containing block, use max(MAX, CAPMIN).


	int table_width = 0;
	int min_table_width = 0;
	int max_table_width = 0;

	// With a CSS width the table aims at that width, and otherwise at the available width with the
	// auto flag. The spacing is left out for the grid and added back after.
	if (!block_width.is_default())
	{
		table_width = m_grid->calc_table_width(block_width - table_width_spacing, false, min_table_width, max_table_width);
	}
	else
	{
		table_width = m_grid->calc_table_width(max_width - table_width_spacing, true, min_table_width, max_table_width);
	}

	min_table_width += table_width_spacing;
	max_table_width += table_width_spacing;
	table_width += table_width_spacing;
	m_grid->calc_horizontal_positions(m_borders, m_border_collapse, m_border_spacing_x);

	bool row_span_found = false;

	// render cells with computed width
	for (int row = 0; row < m_grid->rows_count(); row++)
	{
		m_grid->row(row).height = 0;
		for (int col = 0; col < m_grid->cols_count(); col++)
		{
			table_cell* cell = m_grid->cell(col, row);
			if (cell->el)
			{
				int span_col = col + cell->colspan - 1;
				if (span_col >= m_grid->cols_count())
				{
					span_col = m_grid->cols_count() - 1;
				}
				int cell_width = m_grid->column(span_col).right - m_grid->column(col).left;

				// A cell whose width differs from its column width is laid out again at that
				// width, reusing a layout at that width when there was one. Otherwise its last
				// measured layout is restored through shown and moved to its column.
				if (cell->el->m_pos.width != cell_width - cell->el->content_margins_left() - cell->el->content_margins_right())
				{
					lay_out_cell(cell, m_grid->column(col).left, cell_width);	// tessar: rendered once a width
					cell->el->m_pos.width = cell_width - cell->el->content_margins_left() - cell->el->content_margins_right();
				}
				else
				{
					// tessar: the cell as the last measurement laid it out, which compared equal
					if (cell->measures)
					{
						lay_out_cell(cell, 0, cell->measures->shown);
					}
					cell->el->m_pos.width = cell_width - cell->el->content_margins_left() - cell->el->content_margins_right();
					cell->el->m_pos.x = m_grid->column(col).left + cell->el->content_margins_left();
				}

				// Row heights come from cells that span one row; spanning cells are fitted next by
				// growing the last row they span.
				if (cell->rowspan <= 1)
				{
					m_grid->row(row).height = std::max(m_grid->row(row).height, cell->el->height());
				}
				else
				{
					row_span_found = true;
				}

			}
		}
	}

	if (row_span_found)
	{
		for (int col = 0; col < m_grid->cols_count(); col++)
		{
			for (int row = 0; row < m_grid->rows_count(); row++)
			{
				table_cell* cell = m_grid->cell(col, row);
				if (cell->el)
				{
					int span_row = row + cell->rowspan - 1;
					if (span_row >= m_grid->rows_count())
					{
						span_row = m_grid->rows_count() - 1;
					}
					if (span_row != row)
					{
						// Rows of 30 and 40 under a spanning cell 100 high make the second row 30
						// taller.
						int h = 0;
						for (int i = row; i <= span_row; i++)
						{
							h += m_grid->row(i).height;
						}
						if (h < cell->el->height())
						{
							m_grid->row(span_row).height += cell->el->height() - h;
						}
					}
				}
			}
		}
	}

	// Calculate vertical table spacing
	int table_height_spacing = 0;
	if (m_border_collapse == border_collapse_separate)
	{
		table_height_spacing = clamp_extent((long long) m_border_spacing_y * (m_grid->rows_count() + 1));	// tessar: within the extent
	}
	else
	{
		table_height_spacing = 0;

		if (m_grid->rows_count())
		{
			table_height_spacing -= std::min(border_top(), m_grid->row(0).border_top);
			table_height_spacing -= std::min(border_bottom(), m_grid->row(m_grid->rows_count() - 1).border_bottom);
		}

		for (int row = 1; row < m_grid->rows_count(); row++)
		{
			table_height_spacing -= std::min(m_grid->row(row).border_top, m_grid->row(row - 1).border_bottom);
		}
	}


	// calculate block height
	int block_height = 0;
	// Padding and border are taken out of the element's given height.
	if (get_predefined_height(block_height))
	{
		block_height -= m_padding.height() + m_borders.height();
	}

	// calculate minimum height from m_css_min_height
	int min_height = 0;
	if (!m_css_min_height.is_predefined() && m_css_min_height.units() == css_units_percentage)
	{
		element::ptr el_parent = parent();
		if (el_parent)
		{
			int parent_height = 0;
			if (el_parent->get_predefined_height(parent_height))
			{
				min_height = m_css_min_height.calc_percent(parent_height);
			}
		}
	}
	else
	{
		min_height = (int)m_css_min_height.val();
	}

	// calc_rows_height gets the larger of the CSS height and min-height, less the spacing, to
	// spread over the rows.
	int minimum_table_height = std::max(block_height, min_height);

	m_grid->calc_rows_height(minimum_table_height - table_height_spacing, m_border_spacing_y);
	m_grid->calc_vertical_positions(m_borders, m_border_collapse, m_border_spacing_y);

	int table_height = 0;

	// place cells vertically
	for (int col = 0; col < m_grid->cols_count(); col++)
	{
		for (int row = 0; row < m_grid->rows_count(); row++)
		{
			table_cell* cell = m_grid->cell(col, row);
			if (cell->el)
			{
				int span_row = row + cell->rowspan - 1;
				if (span_row >= m_grid->rows_count())
				{
					span_row = m_grid->rows_count() - 1;
				}
				// Each cell reaches from the top of its first row to the bottom of its last, less
				// its outlines; align_cell then places its content in that height.
				cell->el->m_pos.y = m_grid->row(row).top + cell->el->content_margins_top();
				cell->el->m_pos.height = m_grid->row(span_row).bottom - m_grid->row(row).top - cell->el->content_margins_top() - cell->el->content_margins_bottom();
				table_height = std::max(table_height, m_grid->row(span_row).bottom);
				align_cell(cell);	// tessar: the shift it gives is kept
			}
		}
	}

	// With collapsed borders the last row's bottom border overlaps the table's; with separate
	// borders one spacing goes below the last row.
	if (m_border_collapse == border_collapse_collapse)
	{
		if (m_grid->rows_count())
		{
			table_height -= std::min(border_bottom(), m_grid->row(m_grid->rows_count() - 1).border_bottom);
		}
	}
	else
	{
		table_height += m_border_spacing_y;
	}

	m_pos.width = table_width;

	// Render table captions
	// Table border doesn't round the caption so we have to start caption in the border position
	int captions_height = -border_top();

	for (auto& caption : m_grid->captions())
	{
		caption->render(-border_left(), captions_height, table_width + border_left() + border_right());
		captions_height += caption->height();
	}

	if (captions_height)
	{
		// Add border height to get the top of cells
		captions_height += border_top();

		// Save caption height for draw_background
		m_grid->captions_height(captions_height);

		// Move table cells to the bottom side
		for (int row = 0; row < m_grid->rows_count(); row++)
		{
			m_grid->row(row).el_row->m_pos.y = captions_height;	// tessar: not once more for each render
			for (int col = 0; col < m_grid->cols_count(); col++)
			{
				table_cell* cell = m_grid->cell(col, row);
				if (cell->el)
				{
					// The cell positions were set from the grid above, so adding captions_height
					// here moves them once.
					cell->el->m_pos.y += captions_height;
				}
			}
		}
	}

	// The table's position is final only now, with the captions counted in its height.
	calc_auto_margins(parent_width);

	m_pos.move_to(x, y);
	m_pos.x += content_margins_left();
	m_pos.y += content_margins_top();
	m_pos.width = table_width;
	m_pos.height = table_height + captions_height;

	return max_table_width;
}

void litehtml::html_tag::draw_children_box(uint_ptr hdc, int x, int y, const position* clip, draw_flag flag, int zindex)
{
	// Draws the children of one layer: blocks, floats, inlines, or positioned children at zindex.
	// Floats, inline-blocks and positioned children draw their own stacking context and are not
	// entered further here; other children are entered for the same layer.
	position pos = m_pos;
	pos.x += x;
	pos.y += y;

	document::ptr doc = get_document();

	// Overflow other than visible clips all the children to pos with radii reduced by the borders
	// and the padding.
	if (m_overflow > overflow_visible)
	{
		position border_box = pos;
		border_box += m_padding;
		border_box += m_borders;

		border_radiuses bdr_radius = m_css_borders.radius.calc_percents(border_box.width, border_box.height);

		bdr_radius -= m_borders;
		bdr_radius -= m_padding;

		doc->container()->set_clip(pos, bdr_radius, true, true);
	}

	element::ptr el;
	for (auto& item : m_children)
	{
		el = item;
		if (el->is_visible())
		{
			switch (flag)
			{
			case draw_positioned:
				if (el->is_positioned() && el->get_zindex() == zindex)
				{
					if (el->get_element_position() == element_position_fixed)
					{
                        // Fixed children are drawn from the window's client origin, not from this
                        // element.
                        position browser_wnd;
                        doc->container()->get_client_rect(browser_wnd);

						el->draw(hdc, browser_wnd.x, browser_wnd.y, clip);
						el->draw_stacking_context(hdc, browser_wnd.x, browser_wnd.y, clip, true);
					}
					else
					{
						el->draw(hdc, pos.x, pos.y, clip);
						el->draw_stacking_context(hdc, pos.x, pos.y, clip, true);
					}
					el = nullptr;
				}
				break;
			case draw_block:
				if (!el->is_inline_box() && el->get_float() == float_none && !el->is_positioned())
				{
					el->draw(hdc, pos.x, pos.y, clip);
				}
				break;
			case draw_floats:
				if (el->get_float() != float_none && !el->is_positioned())
				{
					el->draw(hdc, pos.x, pos.y, clip);
					el->draw_stacking_context(hdc, pos.x, pos.y, clip, false);
					el = nullptr;
				}
				break;
			case draw_inlines:
				if (el->is_inline_box() && el->get_float() == float_none && !el->is_positioned())
				{
					el->draw(hdc, pos.x, pos.y, clip);
					if (el->get_display() == display_inline_block)
					{
						el->draw_stacking_context(hdc, pos.x, pos.y, clip, false);
						el = nullptr;
					}
				}
				break;
			default:
				break;
			}

			if (el)
			{
				if (flag == draw_positioned)
				{
					if (!el->is_positioned())
					{
						el->draw_children(hdc, pos.x, pos.y, clip, flag, zindex);
					}
				}
				else
				{
					if (el->get_float() == float_none &&
						el->get_display() != display_inline_block &&
						!el->is_positioned())
					{
						el->draw_children(hdc, pos.x, pos.y, clip, flag, zindex);
					}
				}
			}
		}
	}

	if (m_overflow > overflow_visible)
	{
		doc->container()->del_clip();
	}
}

void litehtml::html_tag::draw_children_table(uint_ptr hdc, int x, int y, const position* clip, draw_flag flag, int zindex)
{
	// Tables draw in grid order: on the block layer captions first, then each row's background
	// before its cells; cells and captions are entered for every layer.
	if (!m_grid) return;

	position pos = m_pos;
	pos.x += x;
	pos.y += y;
	for (auto& caption : m_grid->captions())
	{
        if (flag == draw_block)
        {
		    caption->draw(hdc, pos.x, pos.y, clip);
        }
		caption->draw_children(hdc, pos.x, pos.y, clip, flag, zindex);
	}
	for (int row = 0; row < m_grid->rows_count(); row++)
	{
		if (flag == draw_block)
		{
			m_grid->row(row).el_row->draw_background(hdc, pos.x, pos.y, clip);
		}
		for (int col = 0; col < m_grid->cols_count(); col++)
		{
			table_cell* cell = m_grid->cell(col, row);
			if (cell->el)
			{
				if (flag == draw_block)
				{
					cell->el->draw(hdc, pos.x, pos.y, clip);
				}
				cell->el->draw_children(hdc, pos.x, pos.y, clip, flag, zindex);
			}
		}
	}
}
