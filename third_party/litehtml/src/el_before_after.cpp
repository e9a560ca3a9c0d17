/*
 * Builds the children of ::before and ::after pseudo-elements from the CSS content property.
 * add_style first applies the style, then scans content from left to right. Quoted strings go to
 * add_text, which splits them into text and space children and decodes backslash escapes through
 * convert_escape. A name followed by parentheses goes to add_function, which expands attr() from
 * the parent's attribute and url() into an inline-block image child. If the scan makes no
 * children, the children held before the call are put back.
 */
#include "html.h"
#include "el_before_after.h"
#include "el_text.h"
#include "el_space.h"
#include "el_image.h"
#include "utf8_strings.h"

litehtml::el_before_after_base::el_before_after_base(const std::shared_ptr<litehtml::document>& doc, bool before) : html_tag(doc)
{
	if(before)
	{
		m_tag = _t("::before");
	} else
	{
        m_tag = _t("::after");
	}
}

void litehtml::el_before_after_base::add_style(const tstring& style, const tstring& baseurl)
{
	html_tag::add_style(style, baseurl);

	// The old children are set aside and the list is emptied, so content is rebuilt from nothing
	// on each call. They come back only if the new scan adds no child.
	auto children = m_children;
	m_children.clear();

	tstring content = get_style_property(_t("content"), false, _t(""));
	if(!content.empty())
	{
		// A content value found in content_property_string gives idx >= 0 and adds no children, so
		// the saved children are restored.
		int idx = value_index(content, content_property_string);
		if(idx < 0)
		{
			tstring fnc;
			tstring::size_type i = 0;
			// Example: for "a" attr(title), the quote adds text a. The characters " attr" then
			// collect in fnc, and at "(" fnc is trimmed and lowercased to attr, with params title.
			while(i < content.length() && i != tstring::npos)
			{
				if(content.at(i) == _t('"'))
				{
					fnc.clear();
					i++;
					tstring::size_type pos = content.find(_t('"'), i);
					tstring txt;
					// An unclosed quote takes the rest of the string as text, and npos ends the
					// loop.
					if(pos == tstring::npos)
					{
						txt = content.substr(i);
						i = tstring::npos;
					} else
					{
						txt = content.substr(i, pos - i);
						i = pos + 1;
					}
					add_text(txt);
				} else if(content.at(i) == _t('('))
				{
					i++;
					litehtml::trim(fnc);
					litehtml::lcase(fnc);
					tstring::size_type pos = content.find(_t(')'), i);
					tstring params;
					if(pos == tstring::npos)
					{
						params = content.substr(i);
						i = tstring::npos;
					} else
					{
						params = content.substr(i, pos - i);
						i = pos + 1;
					}
					add_function(fnc, params);
					fnc.clear();
				} else
				{
					fnc += content.at(i);
					i++;
				}
			}
		}
	}

	if(m_children.empty())
	{
		m_children = children;
	}
}

void litehtml::el_before_after_base::add_text( const tstring& txt )
{
	tstring word;
	tstring esc;
	for(tstring::size_type i = 0; i < txt.length(); i++)
	{
		// A space or tab with no open escape ends the word and becomes its own el_space child.
		// With an escape open, that space or tab only ends the escape and is dropped. A second
		// backslash ends the open escape and starts a new one.
		if( (txt.at(i) == _t(' ')) || (txt.at(i) == _t('\t')) || (txt.at(i) == _t('\\') && !esc.empty()) )
		{
			if(esc.empty())
			{
				if(!word.empty())
				{
					element::ptr el = std::make_shared<el_text>(word.c_str(), get_document());
					appendChild(el);
					word.clear();
				}

				element::ptr el = std::make_shared<el_space>(txt.substr(i, 1).c_str(), get_document());
				appendChild(el);
			} else
			{
				word += convert_escape(esc.c_str() + 1);
				esc.clear();
				if(txt.at(i) == _t('\\'))
				{
					esc += txt.at(i);
				}
			}
		} else
		{
			// Once a backslash opens an escape, every later character joins it until a space, tab,
			// backslash or the end of the text. For example, "\41 x" yields one word: the
			// character with code 0x41 followed by x.
			if(!esc.empty() || txt.at(i) == _t('\\'))
			{
				esc += txt.at(i);
			} else
			{
				word += txt.at(i);
			}
		}
	}

	// An escape still open at the end of the text is decoded into the last word.
	if(!esc.empty())
	{
		word += convert_escape(esc.c_str() + 1);
	}
	if(!word.empty())
	{
		element::ptr el = std::make_shared<el_text>(word.c_str(), get_document());
		appendChild(el);
		word.clear();
	}
}

void litehtml::el_before_after_base::add_function( const tstring& fnc, const tstring& params )
{
	// attr(name) inserts the parent's attribute value as text, and url(...) appends an image
	// child. counter(...) and any unknown function name add nothing.
	int idx = value_index(fnc, _t("attr;counter;url"));
	switch(idx)
	{
	// attr
	case 0:
		{
			tstring p_name = params;
			trim(p_name);
			lcase(p_name);
			element::ptr el_parent = parent();
			if (el_parent)
			{
				const tchar_t* attr_value = el_parent->get_attr(p_name.c_str());
				if (attr_value)
				{
					add_text(attr_value);
				}
			}
		}
		break;
	// counter
	case 1:
		break;
	// url
	case 2:
		{
			tstring p_url = params;
			trim(p_url);
			// One leading quote and one trailing quote are stripped, each checked on its own, so
			// the two need not match.
			if(!p_url.empty())
			{
				if(p_url.at(0) == _t('\'') || p_url.at(0) == _t('\"'))
				{
					p_url.erase(0, 1);
				}
			}
			if(!p_url.empty())
			{
				if(p_url.at(p_url.length() - 1) == _t('\'') || p_url.at(p_url.length() - 1) == _t('\"'))
				{
					p_url.erase(p_url.length() - 1, 1);
				}
			}
			if(!p_url.empty())
			{
				// The image gets src and an inline-block style as attributes before
				// parse_attributes runs, so that call reads them into the element.
				element::ptr el = std::make_shared<el_image>(get_document());
				el->set_attr(_t("src"), p_url.c_str());
				el->set_attr(_t("style"), _t("display:inline-block"));
				el->set_tagName(_t("img"));
				appendChild(el);
				el->parse_attributes();
			}
		}
		break;
	}
}

litehtml::tstring litehtml::el_before_after_base::convert_escape( const tchar_t* txt )
{
    tchar_t* str_end;
	wchar_t u_str[2];
    // The escape text after the backslash is parsed as hexadecimal, and strtol stops at the first
    // non-hex character. The value is cast to wchar_t and converted to a one-character string.
    u_str[0] = (wchar_t) t_strtol(txt, &str_end, 16);
    u_str[1] = 0;
	return litehtml::tstring(litehtml_from_wchar(u_str));
}

// The pseudo-element applies no stylesheet rules itself; its style arrives through add_style.
void litehtml::el_before_after_base::apply_stylesheet( const litehtml::css& stylesheet )
{

}
