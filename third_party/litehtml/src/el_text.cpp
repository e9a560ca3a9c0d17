/*
 * Text run leaf that has no style of its own. Inherited properties, font, line height, baseline
 * and white-space mode all come from the parent. parse_styles chooses the string to show:
 * transformed, collapsed to one space, a tab widened to four spaces, or a newline emptied. It
 * measures that string with the parent's font. draw renders the string in the parent's font and
 * color. Relative position and offsets come from the nearest relatively positioned inline
 * ancestor.
 */
#include "html.h"
#include "el_text.h"
#include "document.h"

litehtml::el_text::el_text(const tchar_t* text, const std::shared_ptr<litehtml::document>& doc) : element(doc)
{
	if(text)
	{
		m_text = text;
	}
	m_text_transform	= text_transform_none;
	m_use_transformed	= false;
	// Spaces are drawn until parse_styles reads the font metrics.
	m_draw_spaces		= true;
}

void litehtml::el_text::get_content_size( size& sz, int max_width )
{
	// The size is whatever parse_styles measured; max_width does not wrap the text.
	sz = m_size;
}

void litehtml::el_text::get_text( tstring& text )
{
	text += m_text;
}

const litehtml::tchar_t* litehtml::el_text::get_style_property( const tchar_t* name, bool inherited, const tchar_t* def /*= 0*/ ) const
{
	// A non-inherited property always gives def, since a text node holds no style. An inherited
	// one is asked of the parent, and gives def when there is no parent.
	if(inherited)
	{
		element::ptr el_parent = parent();
		if (el_parent)
		{
			return el_parent->get_style_property(name, inherited, def);
		}
	}
	return def;
}

void litehtml::el_text::parse_styles(bool is_reparse)
{
	m_text_transform	= (text_transform)	value_index(get_style_property(_t("text-transform"), true,	_t("none")),	text_transform_strings,	text_transform_none);
	// The transform works on a copy, so m_text keeps the source text.
	if(m_text_transform != text_transform_none)
	{
		m_transformed_text	= m_text;
		m_use_transformed = true;
		get_document()->container()->transform_text(m_transformed_text, m_text_transform);
	}

	// These cases replace any transform result. A run that is_white_space shows one space.
	// Otherwise a lone tab becomes four spaces, and a lone newline or carriage return becomes
	// empty.
	if(is_white_space())
	{
		m_transformed_text = _t(" ");
		m_use_transformed = true;
	} else
	{
		if(m_text == _t("\t"))
		{
			m_transformed_text = _t("    ");
			m_use_transformed = true;
		}
		if(m_text == _t("\n") || m_text == _t("\r"))
		{
			m_transformed_text = _t("");
			m_use_transformed = true;
		}
	}

	font_metrics fm;
	uint_ptr font = 0;
	// Without a parent, font stays 0 and fm keeps its constructed values.
	element::ptr el_parent = parent();
	if (el_parent)
	{
		font = el_parent->get_font(&fm);
	}
	// A break measures 0x0, so it takes no room on the line.
	if(is_break())
	{
		m_size.height	= 0;
		m_size.width	= 0;
	} else
	{
		m_size.height	= fm.height;
		m_size.width	= get_document()->container()->text_width(m_use_transformed ? m_transformed_text.c_str() : m_text.c_str(), font);
	}
	// draw later uses this value to decide whether white-space runs are painted.
	m_draw_spaces = fm.draw_spaces;
}

int litehtml::el_text::get_base_line()
{
	element::ptr el_parent = parent();
	if (el_parent)
	{
		return el_parent->get_base_line();
	}
	return 0;
}

void litehtml::el_text::draw( uint_ptr hdc, int x, int y, const position* clip )
{
	// White-space runs are skipped when the font metrics say spaces need not be drawn.
	if(is_white_space() && !m_draw_spaces)
	{
		return;
	}

	position pos = m_pos;
	pos.x	+= x;
	pos.y	+= y;

	// Text is drawn only when its box meets the clip rectangle and a parent is there to supply
	// font and color.
	if(pos.does_intersect(clip))
	{
		element::ptr el_parent = parent();
		if (el_parent)
		{
			document::ptr doc = get_document();

			uint_ptr font = el_parent->get_font();
			// tessar: looked up once for the words of one element that follow one another
			litehtml::web_color color = doc->text_color(el_parent.get());
			doc->container()->draw_text(hdc, m_use_transformed ? m_transformed_text.c_str() : m_text.c_str(), font, color, pos);
		}
	}
}

int litehtml::el_text::line_height() const
{
	element::ptr el_parent = parent();
	if (el_parent)
	{
		return el_parent->line_height();
	}
	return 0;
}

litehtml::uint_ptr litehtml::el_text::get_font( font_metrics* fm /*= 0*/ )
{
	element::ptr el_parent = parent();
	if (el_parent)
	{
		return el_parent->get_font(fm);
	}
	return 0;
}

litehtml::style_display litehtml::el_text::get_display() const
{
	return display_inline_text;
}

litehtml::white_space litehtml::el_text::get_white_space() const
{
	element::ptr el_parent = parent();
	if (el_parent) return el_parent->get_white_space();
	return white_space_normal;
}

// Walks up through inline ancestors only. The first relative one makes the text relative and fills
// offsets. Example: text in a relative span inside a b element is relative with the span's
// offsets. A non-inline ancestor ends the walk and gives static.
litehtml::element_position litehtml::el_text::get_element_position(css_offsets* offsets) const
{
	element::ptr p = parent();
	while(p && p->get_display() == display_inline)
	{
		if(p->get_element_position() == element_position_relative)
		{
			if(offsets)
			{
				*offsets = p->get_css_offsets();
			}
			return element_position_relative;
		}
		p = p->parent();
	}
	return element_position_static;
}

litehtml::css_offsets litehtml::el_text::get_css_offsets() const
{
	// Same walk as get_element_position; returns the relative ancestor's offsets, or empty offsets
	// when none is found.
	element::ptr p = parent();
	while(p && p->get_display() == display_inline)
	{
		if(p->get_element_position() == element_position_relative)
		{
			return p->get_css_offsets();
		}
		p = p->parent();
	}
	return {};
}
