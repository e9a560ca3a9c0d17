/*
 * Places elements into the boxes that layout stacks: a block_box holds a single block-level
 * element, and a line_box holds a run of inline elements laid left to right. Layout calls can_hold
 * to decide whether an element fits, add_element to place it horizontally, and finish once the box
 * is complete to align items, set their vertical positions and fix the height. y_shift and
 * new_width move or narrow a box afterwards. Each element's m_box points back to the box holding
 * it, and m_skip marks inline items that take no width.
 */
#include "html.h"
#include "box.h"
#include "html_tag.h"


litehtml::box_type litehtml::block_box::get_type() const
{
	return box_block;
}

int litehtml::block_box::height() const
{
	return m_element->height();
}

int litehtml::block_box::width() const
{
	return m_element->width();
}

// Replaces any earlier element; only can_hold keeps a second one from being offered.
void litehtml::block_box::add_element(const element::ptr &el)
{
	m_element = el;
	el->m_box = this;
}

// Applies only the element's relative shift, using the box width m_box_right - m_box_left as its
// reference.
void litehtml::block_box::finish(bool last_box)
{
	if(!m_element) return;
	m_element->apply_relative_shift(m_box_right - m_box_left);
}

// Refuses inline elements, and anything at all once the box is filled, so the caller must open a
// new box.
bool litehtml::block_box::can_hold(const element::ptr &el, white_space ws) const
{
	if(m_element || el->is_inline_box())
	{
		return false;
	}
	return true;
}

bool litehtml::block_box::is_empty() const
{
	if(m_element)
	{
		return false;
	}
	return true;
}

int litehtml::block_box::baseline() const
{
	if(m_element)
	{
		return m_element->get_base_line();
	}
	return 0;
}

void litehtml::block_box::get_elements( elements_vector& els )
{
	els.push_back(m_element);
}

// Reports the margin only when the element lets it collapse; otherwise reports 0, leaving the
// caller nothing to merge.
int litehtml::block_box::top_margin() const
{
	if(m_element && m_element->collapse_top_margin())
	{
		return m_element->m_margins.top;
	}
	return 0;
}

int litehtml::block_box::bottom_margin() const
{
	if(m_element && m_element->collapse_bottom_margin())
	{
		return m_element->m_margins.bottom;
	}
	return 0;
}

void litehtml::block_box::y_shift( int shift )
{
	m_box_top += shift;
	if(m_element)
	{
		m_element->m_pos.y += shift;
	}
}

// A block box has no items to reflow when the available width changes.
void litehtml::block_box::new_width( int left, int right, elements_vector& els )
{

}

//////////////////////////////////////////////////////////////////////////

litehtml::box_type litehtml::line_box::get_type() const
{
	return box_line;
}

int litehtml::line_box::height() const
{
	return m_height;
}

int litehtml::line_box::width() const
{
	return m_width;
}

// Leading white space and every break are added but marked m_skip, so they take no width. White
// space that follows a trailing space or break is marked skipped and not added at all, which
// collapses runs: items "a", " ", " " keep one space.
void litehtml::line_box::add_element(const element::ptr &el)
{
	el->m_skip	= false;
	el->m_box	= nullptr;
	bool add	= true;
	if( (m_items.empty() && el->is_white_space()) || el->is_break() )
	{
		el->m_skip = true;
	} else if(el->is_white_space())
	{
		if (have_last_space())
		{
			add = false;
			el->m_skip = true;
		}
	}

	if(add)
	{
		el->m_box = this;
		m_items.push_back(el);

		if(!el->m_skip)
		{
			int el_shift_left	= el->get_inline_shift_left();
			int el_shift_right	= el->get_inline_shift_right();

			// Items sit one after another from m_box_left; y is only provisional until finish sets
			// vertical positions.
			el->m_pos.x	= m_box_left + m_width + el_shift_left + el->content_margins_left();
			el->m_pos.y	= m_box_top + el->content_margins_top();
			// tessar: inline boxes one after another stop at the extent
			m_width		= add_extent(m_width, (long long) el->width() + el_shift_left + el_shift_right);
		}
	}
}

void litehtml::line_box::finish(bool last_box)
{
	// An empty line, or a last line holding nothing but a break, gets height 0 so it adds no
	// space.
	if( is_empty() || (!is_empty() && last_box && is_break_only()) )
	{
		m_height = 0;
		return;
	}

	// Trailing spaces and breaks are marked skipped and their width taken off, so alignment
	// ignores them.
	for(auto i = m_items.rbegin(); i != m_items.rend(); i++)
	{
		if((*i)->is_white_space() || (*i)->is_break())
		{
			if(!(*i)->m_skip)
			{
				(*i)->m_skip = true;
				m_width -= (*i)->width();
			}
		} else
		{
			break;
		}
	}

	int base_line	= m_font_metrics.base_line();
	int line_height = m_line_height;

	// Example: with a box width of 300 and a line width of 200, add_x is 100 for right alignment
	// and 50 for centring. A line wider than its box is not moved.
	int add_x = 0;
	switch(m_text_align)
	{
	case text_align_right:
		if(m_width < (m_box_right - m_box_left))
		{
			add_x = (m_box_right - m_box_left) - m_width;
		}
		break;
	case text_align_center:
		if(m_width < (m_box_right - m_box_left))
		{
			add_x = ((m_box_right - m_box_left) - m_width) / 2;
		}
		break;
	default:
		add_x = 0;
	}

	m_height = 0;
	// find line box baseline and line-height
	for(const auto& el : m_items)
	{
		// Baseline and line height grow to fit the largest text font on the line; m_height briefly
		// holds the tallest font height.
		if(el->get_display() == display_inline_text)
		{
			font_metrics fm;
			el->get_font(&fm);
			base_line	= std::max(base_line,	fm.base_line());
			line_height = std::max(line_height, el->line_height());
			m_height = std::max(m_height, fm.height);
		}
		el->m_pos.x += add_x;
	}

	// Spare line height is split evenly. For example, line_height 20 and font height 14 raise
	// base_line by 3.
	if(m_height)
	{
		base_line += (line_height - m_height) / 2;
	}

	m_height = line_height;

	// y1 and y2 record how far non-text items reach above 0 and below the line height, so the line
	// can grow to contain them.
	int y1	= 0;
	int y2	= m_height;

	for (const auto& el : m_items)
	{
		if(el->get_display() == display_inline_text)
		{
			font_metrics fm;
			el->get_font(&fm);
			// The baseline lies base_line above the bottom of the line, and the text top sits one
			// ascent above the baseline.
			el->m_pos.y = m_height - base_line - fm.ascent;
		} else
		{
			switch(el->get_vertical_align())
			{
			case va_super:
			case va_sub:
			case va_baseline:
				el->m_pos.y = m_height - base_line - el->height() + el->get_base_line() + el->content_margins_top();
				break;
			case va_top:
				el->m_pos.y = y1 + el->content_margins_top();
				break;
			case va_text_top:
				el->m_pos.y = m_height - base_line - m_font_metrics.ascent + el->content_margins_top();
				break;
			case va_middle:
				el->m_pos.y = m_height - base_line - m_font_metrics.x_height / 2 - el->height() / 2 + el->content_margins_top();
				break;
			case va_bottom:
				el->m_pos.y = y2 - el->height() + el->content_margins_top();
				break;
			case va_text_bottom:
				el->m_pos.y = m_height - base_line + m_font_metrics.descent - el->height() + el->content_margins_top();
				break;
			}
			y1 = std::min(y1, el->top());
			y2 = std::max(y2, el->bottom());
		}
	}

	// Shifts everything down by -y1 so the highest item starts at the box top, then moves items
	// into box coordinates. Top- and bottom-aligned items are placed again against the grown line.
	for (const auto& el : m_items)
	{
		el->m_pos.y -= y1;
		el->m_pos.y += m_box_top;
		if(el->get_display() != display_inline_text)
		{
			switch(el->get_vertical_align())
			{
			case va_top:
				el->m_pos.y = m_box_top + el->content_margins_top();
				break;
			case va_bottom:
				el->m_pos.y = m_box_top + (y2 - y1) - el->height() + el->content_margins_top();
				break;
			case va_baseline:
				//TODO: process vertical align "baseline"
				break;
			case va_middle:
				//TODO: process vertical align "middle"
				break;
			case va_sub:
				//TODO: process vertical align "sub"
				break;
			case va_super:
				//TODO: process vertical align "super"
				break;
			case va_text_bottom:
				//TODO: process vertical align "text-bottom"
				break;
			case va_text_top:
				//TODO: process vertical align "text-top"
				break;
			}
		}

		el->apply_relative_shift(m_box_right - m_box_left);
	}
	// The height spans every item, and the baseline is rebased by the same shift and by how far
	// the line grew past line_height.
	m_height = y2 - y1;
	m_baseline = (base_line - y1) - (m_height - line_height);
}

// Under nowrap or pre, and for spaces under pre-wrap, any inline element that is not a break fits,
// so the line is never broken. Otherwise the element must end, including its inline shifts, at or
// before m_box_right.
bool litehtml::line_box::can_hold(const element::ptr &el, white_space ws) const
{
	if(!el->is_inline_box()) return false;

	if(el->is_break())
	{
		return false;
	}

	if(ws == white_space_nowrap || ws == white_space_pre || (ws == white_space_pre_wrap && el->is_space()))
	{
		return true;
	}

	if(m_box_left + m_width + el->width() + el->get_inline_shift_left() + el->get_inline_shift_right() > m_box_right)
	{
		return false;
	}

	return true;
}

// True when the last item is white space or a break; add_element uses this to collapse consecutive
// spaces.
bool litehtml::line_box::have_last_space()  const
{
	bool ret = false;
	for (auto i = m_items.rbegin(); i != m_items.rend() && !ret; i++)
	{
		if((*i)->is_white_space() || (*i)->is_break())
		{
			ret = true;
		} else
		{
			break;
		}
	}
	return ret;
}

// A line whose items are all skipped counts as empty, unless one of them is a break.
bool litehtml::line_box::is_empty() const
{
	if(m_items.empty()) return true;
	for (auto i = m_items.rbegin(); i != m_items.rend(); i++)
	{
		if(!(*i)->m_skip || (*i)->is_break())
		{
			return false;
		}
	}
	return true;
}

int litehtml::line_box::baseline() const
{
	return m_baseline;
}

// Items go at the front of els, ahead of anything it already holds.
void litehtml::line_box::get_elements( elements_vector& els )
{
	els.insert(els.begin(), m_items.begin(), m_items.end());
}

int litehtml::line_box::top_margin() const
{
	return 0;
}

int litehtml::line_box::bottom_margin() const
{
	return 0;
}

void litehtml::line_box::y_shift( int shift )
{
	m_box_top += shift;
	for (auto& el : m_items)
	{
		el->m_pos.y += shift;
	}
}

// True only when the first item is a break and every item is skipped.
bool litehtml::line_box::is_break_only() const
{
	if(m_items.empty()) return true;

	if(m_items.front()->is_break())
	{
		for (auto& el : m_items)
		{
			if(!el->m_skip)
			{
				return false;
			}
		}
		return true;
	}
	return false;
}

// Runs only when the left edge moves. Items after the first are measured against the new edges and
// moved by the difference. From the first item that no longer fits, all remaining items move to
// the front of els with m_box cleared, so the caller can place them again.
void litehtml::line_box::new_width( int left, int right, elements_vector& els )
{
	int add = left - m_box_left;
	if(add)
	{
		m_box_left	= left;
		m_box_right	= right;
		m_width = 0;
		auto remove_begin = m_items.end();
		for (auto i = m_items.begin() + 1; i != m_items.end(); i++)
		{
			element::ptr el = (*i);

			if(!el->m_skip)
			{
				if(m_box_left + m_width + el->width() + el->get_inline_shift_right() + el->get_inline_shift_left() > m_box_right)
				{
					remove_begin = i;
					break;
				} else
				{
					el->m_pos.x += add;
					m_width += el->width() + el->get_inline_shift_right() + el->get_inline_shift_left();
				}
			}
		}
		if(remove_begin != m_items.end())
		{
			els.insert(els.begin(), remove_begin, m_items.end());
			m_items.erase(remove_begin, m_items.end());

			for(const auto& el : els)
			{
				el->m_box = nullptr;
			}
		}
	}
}

