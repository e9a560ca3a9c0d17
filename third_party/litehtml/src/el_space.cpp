/*
 * Whitespace text run. Under normal, nowrap and pre-line it counts as collapsible white space. A
 * lone newline under pre, pre-line or pre-wrap counts as a line break, so under pre-line a newline
 * is both.
 */
#include "html.h"
#include "document.h"
#include "el_space.h"

litehtml::el_space::el_space(const tchar_t* text, const std::shared_ptr<litehtml::document>& doc) : el_text(text, doc)
{
}

bool litehtml::el_space::is_white_space() const
{
	white_space ws = get_white_space();
	if(	ws == white_space_normal || 
		ws == white_space_nowrap ||
		ws == white_space_pre_line )
	{
		return true;
	}
	return false;
}

bool litehtml::el_space::is_break() const
{
	white_space ws = get_white_space();
	if(	ws == white_space_pre ||
		ws == white_space_pre_line ||
		ws == white_space_pre_wrap)
	{
		if(m_text == _t("\n"))
		{
			return true;
		}
	}
	return false;
}

bool litehtml::el_space::is_space() const
{
    return true;
}

