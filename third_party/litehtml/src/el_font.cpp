/*
 * Font element that maps the legacy color, face and size attributes onto CSS properties, then runs
 * the generic html_tag attribute parse.
 */
#include "html.h"
#include "el_font.h"


litehtml::el_font::el_font(const std::shared_ptr<litehtml::document>& doc) : html_tag(doc)
{

}

void litehtml::el_font::parse_attributes()
{
	const tchar_t* str = get_attr(_t("color"));
	if(str)
	{
		m_style.add_property(_t("color"), str, nullptr, false, this);
	}

	str = get_attr(_t("face"));
	if(str)
	{
		m_style.add_property(_t("font-face"), str, nullptr, false, this);
	}

	str = get_attr(_t("size"));
	if(str)
	{
		// The size is clamped onto six keywords. 1 or less gives x-small, 6 or more gives
		// xx-large, and 2 to 5 map one to one. For example, size=4 gives large, size=0 gives
		// x-small and size=9 gives xx-large.
		int sz = html_int(str, 0, INT_MIN, INT_MAX);	// tessar: within int (upstream: atoi)
		if(sz <= 1)
		{
			m_style.add_property(_t("font-size"), _t("x-small"), nullptr, false, this);
		} else if(sz >= 6)
		{
			m_style.add_property(_t("font-size"), _t("xx-large"), nullptr, false, this);
		} else
		{
			switch(sz)
			{
			case 2:
				m_style.add_property(_t("font-size"), _t("small"), nullptr, false, this);
				break;
			case 3:
				m_style.add_property(_t("font-size"), _t("medium"), nullptr, false, this);
				break;
			case 4:
				m_style.add_property(_t("font-size"), _t("large"), nullptr, false, this);
				break;
			case 5:
				m_style.add_property(_t("font-size"), _t("x-large"), nullptr, false, this);
				break;
			}
		}
	}

	html_tag::parse_attributes();
}
