/*
 * Paragraph element that turns a legacy align attribute into text-align, then runs the generic
 * html_tag attribute parse.
 */
#include "html.h"
#include "el_para.h"
#include "document.h"

litehtml::el_para::el_para(const std::shared_ptr<litehtml::document>& doc) : litehtml::html_tag(doc)
{
}

void litehtml::el_para::parse_attributes()
{
	const tchar_t* str = get_attr(_t("align"));
	if(str)
	{
		m_style.add_property(_t("text-align"), str, nullptr, false, this);
	}

	html_tag::parse_attributes();
}
