/*
 * Replaced image element. parse_attributes records src and copies non-negative width and height
 * attributes into the style. parse_styles then asks the container to load the image. render sizes
 * the box from the container's natural image size, the CSS width and height, and the max limits,
 * and keeps the aspect ratio when only one side is fixed. draw paints the background, then the
 * image as a non-repeating background stretched over the content box, then the borders.
 */
#include "html.h"
#include "el_image.h"
#include "document.h"

litehtml::el_image::el_image(const std::shared_ptr<litehtml::document>& doc) : html_tag(doc)
{
	// An image is inline-block until its style says otherwise.
	m_display = display_inline_block;
}

litehtml::el_image::~el_image( void )
{

}

void litehtml::el_image::get_content_size( size& sz, int max_width )
{
	// The content size is the image's natural size as the container reports it; max_width is not
	// used.
	get_document()->container()->get_image_size(m_src.c_str(), 0, sz);
}

// Resolves max-height to pixels. A percentage needs a parent with a definite height. When the
// parent's height is not definite, image_height is returned, so the limit cannot shrink the image.
// With no parent, the percentage is taken of 0.
int litehtml::el_image::calc_max_height(int image_height)
{
	document::ptr doc = get_document();
	int percentSize = 0;
	if (m_css_max_height.units() == css_units_percentage)
	{
		auto el_parent = parent();
		if (el_parent)
		{
			if (!el_parent->get_predefined_height(percentSize))
			{
				return image_height;
			}
		}
	}
	return doc->cvt_units(m_css_max_height, m_font_size, percentSize);
}

int litehtml::el_image::line_height() const
{
	return height();
}

bool litehtml::el_image::is_replaced() const
{
	return true;
}

int litehtml::el_image::render( int x, int y, int max_width, bool second_pass )
{
	int parent_width = max_width;

	calc_outlines(parent_width);

	m_pos.move_to(x, y);

	document::ptr doc = get_document();

	litehtml::size sz;
	doc->container()->get_image_size(m_src.c_str(), 0, sz);

	m_pos.width		= sz.width;
	m_pos.height	= sz.height;

	// When both width and height are auto, the box starts at the natural size. max-width and
	// max-height each rescale the other side to keep the aspect ratio. Example: natural 400x200
	// with max-width 100 gives 100 wide and 100*200/400 = 50 high.
	if(m_css_height.is_predefined() && m_css_width.is_predefined())
	{
		m_pos.height	= sz.height;
		m_pos.width		= sz.width;

		// check for max-width
		if(!m_css_max_width.is_predefined())
		{
			int max_width = doc->cvt_units(m_css_max_width, m_font_size, parent_width);
			if(m_pos.width > max_width)
			{
				m_pos.width = max_width;
			}
			// A zero natural width would divide by zero, so the natural height is kept instead.
			if(sz.width)
			{
				m_pos.height = (int) ((float) m_pos.width * (float) sz.height / (float)sz.width);
			} else
			{
				m_pos.height = sz.height;
			}
		}

		// check for max-height
		if(!m_css_max_height.is_predefined())
		{
			int max_height = calc_max_height(sz.height);
			if(m_pos.height > max_height)
			{
				m_pos.height = max_height;
			}
			if(sz.height)
			{
				m_pos.width = (int) (m_pos.height * (float)sz.width / (float)sz.height);
			} else
			{
				m_pos.width = sz.width;
			}
		}
	} else if(!m_css_height.is_predefined() && m_css_width.is_predefined())
	{
		// With height set and width auto, height comes from the definite height or else the raw
		// CSS number. Width then follows the natural ratio. Example: natural 400x200 at height 100
		// gives width 100*400/200 = 200.
		if (!get_predefined_height(m_pos.height))
		{
			m_pos.height = (int)m_css_height.val();
		}

		// check for max-height
		if(!m_css_max_height.is_predefined())
		{
			int max_height = calc_max_height(sz.height);
			if(m_pos.height > max_height)
			{
				m_pos.height = max_height;
			}
		}

		if(sz.height)
		{
			m_pos.width = (int) (m_pos.height * (float)sz.width / (float)sz.height);
		} else
		{
			m_pos.width = sz.width;
		}
	} else if(m_css_height.is_predefined() && !m_css_width.is_predefined())
	{
		// With width set and height auto, width resolves against parent_width and is capped by
		// max-width. Height then follows the natural ratio.
		m_pos.width = (int) m_css_width.calc_percent(parent_width);

		// check for max-width
		if(!m_css_max_width.is_predefined())
		{
			int max_width = doc->cvt_units(m_css_max_width, m_font_size, parent_width);
			if(m_pos.width > max_width)
			{
				m_pos.width = max_width;
			}
		}

		if(sz.width)
		{
			m_pos.height = (int) ((float) m_pos.width * (float) sz.height / (float)sz.width);
		} else
		{
			m_pos.height = sz.height;
		}
	} else
	{
		// With both sides set, each side resolves and is capped on its own, so the natural ratio
		// is not kept.
		m_pos.width		= (int) m_css_width.calc_percent(parent_width);
		m_pos.height	= 0;
		if (!get_predefined_height(m_pos.height))
		{
			m_pos.height = (int)m_css_height.val();
		}

		// check for max-height
		if(!m_css_max_height.is_predefined())
		{
			int max_height = calc_max_height(sz.height);
			if(m_pos.height > max_height)
			{
				m_pos.height = max_height;
			}
		}

		// check for max-height
		if(!m_css_max_width.is_predefined())
		{
			int max_width = doc->cvt_units(m_css_max_width, m_font_size, parent_width);
			if(m_pos.width > max_width)
			{
				m_pos.width = max_width;
			}
		}
	}

	// Auto margins need the final width, so they are computed only after all sizing.
	calc_auto_margins(parent_width);

	// m_pos is moved from the margin edge to the content box, so draw can use it directly as the
	// image rectangle.
	m_pos.x	+= content_margins_left();
	m_pos.y += content_margins_top();

	// The returned width includes the left and right content margins, which is the full width the
	// image takes in its line.
	return m_pos.width + content_margins_left() + content_margins_right();
}

void litehtml::el_image::parse_attributes()
{
	m_src = get_attr(_t("src"), _t(""));

	// tessar: a width or height that is negative or no number is no size, as HTML reads them
	// (upstream made width=-1 a negative width)
	const tchar_t* attr_height = get_attr(_t("height"));
	// The attribute string itself, not the parsed number, goes to the style, so the CSS parse
	// still reads any unit or percentage written in it.
	if(attr_height && html_non_negative_int(attr_height, -1, INT_MAX) >= 0)
	{
		m_style.add_property(_t("height"), attr_height, 0, false, this);
	}
	const tchar_t* attr_width = get_attr(_t("width"));
	if(attr_width && html_non_negative_int(attr_width, -1, INT_MAX) >= 0)
	{
		m_style.add_property(_t("width"), attr_width, 0, false, this);
	}
}

void litehtml::el_image::draw( uint_ptr hdc, int x, int y, const position* clip )
{
	// pos is the content box in the caller's coordinates. el_pos adds padding and borders for the
	// clip tests of the background and borders.
	position pos = m_pos;
	pos.x += x;
	pos.y += y;

	position el_pos = pos;
	el_pos += m_padding;
	el_pos += m_borders;

	// draw standard background here
	if (el_pos.does_intersect(clip))
	{
		const background* bg = get_background();
		if (bg)
		{
			background_paint bg_paint;
			init_background_paint(pos, bg_paint, bg);

			get_document()->container()->draw_background(hdc, bg_paint);
		}
	}

	// draw image as background
	if(pos.does_intersect(clip))
	{
		// A zero or negative content box draws no image. Otherwise the image is scaled exactly to
		// the box, anchored at its top-left corner.
		if (pos.width > 0 && pos.height > 0) {
			background_paint bg;
			bg.image				= m_src;
			bg.clip_box				= pos;
			bg.origin_box			= pos;
			bg.border_box			= pos;
			bg.border_box			+= m_padding;
			bg.border_box			+= m_borders;
			bg.repeat				= background_repeat_no_repeat;
			bg.image_size.width		= pos.width;
			bg.image_size.height	= pos.height;
			bg.border_radius		= m_css_borders.radius.calc_percents(bg.border_box.width, bg.border_box.height);
			bg.position_x			= pos.x;
			bg.position_y			= pos.y;
			get_document()->container()->draw_background(hdc, bg);
		}
	}

	// draw borders
	if (el_pos.does_intersect(clip))
	{
		position border_box = pos;
		border_box += m_padding;
		border_box += m_borders;

		borders bdr = m_css_borders;
		bdr.radius = m_css_borders.radius.calc_percents(border_box.width, border_box.height);

		// The last argument is true only when the image has no parent.
		get_document()->container()->draw_borders(hdc, bdr, border_box, !have_parent());
	}
}

void litehtml::el_image::parse_styles( bool is_reparse /*= false*/ )
{
	html_tag::parse_styles(is_reparse);

	// An empty src loads nothing. The last load_image argument is true only when both CSS width
	// and height are set.
	if(!m_src.empty())
	{
		if(!m_css_height.is_predefined() && !m_css_width.is_predefined())
		{
			get_document()->container()->load_image(m_src.c_str(), nullptr, true);
		} else
		{
			get_document()->container()->load_image(m_src.c_str(), nullptr, false);
		}
	}
}
