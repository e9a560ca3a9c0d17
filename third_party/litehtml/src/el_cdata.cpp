/*
 * CDATA node. It is marked m_skip at construction, appends every non-null set_data chunk to
 * m_text, and hands that text out through get_text.
 */
#include "html.h"
#include "el_cdata.h"

litehtml::el_cdata::el_cdata(const std::shared_ptr<litehtml::document>& doc) : litehtml::element(doc)
{
	m_skip = true;
}

void litehtml::el_cdata::get_text( tstring& text )
{
	text += m_text;
}

void litehtml::el_cdata::set_data( const tchar_t* data )
{
	if(data)
	{
		m_text += data;
	}
}
