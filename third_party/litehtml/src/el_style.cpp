/*
 * Style element. appendChild keeps every child in m_children. parse_attributes joins their text
 * into one stylesheet, which is added with no base URL and the element's media attribute.
 * Attributes live in the element's own map, with lowercased keys.
 */
#include "html.h"
#include "el_style.h"
#include "document.h"


litehtml::el_style::el_style(const std::shared_ptr<litehtml::document>& doc) : litehtml::element(doc)
{

}

void litehtml::el_style::parse_attributes()
{
	tstring text;

	for(auto& el : m_children)
	{
		el->get_text(text);
	}
	get_document()->add_stylesheet( text.c_str(), nullptr, get_attr(_t("media")) );
}

bool litehtml::el_style::appendChild(const ptr &el)
{
	m_children.push_back(el);
	return true;
}

const litehtml::tchar_t* litehtml::el_style::get_tagName() const
{
	return _t("style");
}

// tessar: a style element keeps its attributes, so that its media list holds
void litehtml::el_style::set_attr(const tchar_t* name, const tchar_t* val)
{
	if(name && val)
	{
		tstring key = name;
		lcase(key);
		m_attrs[key] = val;
	}
}

const litehtml::tchar_t* litehtml::el_style::get_attr(const tchar_t* name, const tchar_t* def) const
{
	// A null name gives def. Names are looked up exactly as given, while set_attr lowercases keys,
	// so only lowercase names can match.
	auto attr = name ? m_attrs.find(name) : m_attrs.end();
	return attr != m_attrs.end() ? attr->second.c_str() : def;
}
