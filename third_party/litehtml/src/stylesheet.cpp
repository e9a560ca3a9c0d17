#include "html.h"
#include "stylesheet.h"
#include <algorithm>
#include "document.h"
#include "selector_index.h"	// tessar: sheets applied through an index


void litehtml::css::parse_stylesheet(const tchar_t* str, const tchar_t* baseurl, const std::shared_ptr<document>& doc, const media_query_list::ptr& media, int depth)	// tessar: depth of @media and imports
{
	tstring text = str;

	// remove comments
	tstring::size_type c_start = text.find(_t("/*"));
	while(c_start != tstring::npos)
	{
		tstring::size_type c_end = text.find(_t("*/"), c_start + 2);
		text.erase(c_start, c_end - c_start + 2);
		c_start = text.find(_t("/*"));
	}

	parse_rules(text, 0, text.length(), baseurl, doc, media, depth);
}

// tessar: the rules of text[begin, end). A block nested in an at-rule is read from the same
// text by its range: upstream copied each block for the level inside it (three copies a level,
// all held until the outermost returned), and a sheet nested 512 deep around 1 MB of rules made
// gigabytes
void litehtml::css::parse_rules(const tstring& text, tstring::size_type begin, tstring::size_type end, const tchar_t* baseurl, const std::shared_ptr<document>& doc, const media_query_list::ptr& media, int depth)
{
	auto within = [end](tstring::size_type at) { return at < end ? at : tstring::npos; };

	tstring::size_type pos = within(text.find_first_not_of(_t(" \n\r\t"), begin));
	while(pos != tstring::npos)
	{
		while(pos != tstring::npos && text[pos] == _t('@'))
		{
			tstring::size_type sPos = pos;
			pos = within(text.find_first_of(_t("{;"), pos));
			if(pos != tstring::npos && text[pos] == _t('{'))
			{
				pos = within(find_close_bracket(text, pos, _t('{'), _t('}')));
			}
			parse_atrule(text, sPos, pos != tstring::npos ? pos + 1 : end, baseurl, doc, media, depth);

			if(pos != tstring::npos)
			{
				pos = within(text.find_first_not_of(_t(" \n\r\t"), pos + 1));
			}
		}

		if(pos == tstring::npos)
		{
			break;
		}

		tstring::size_type style_start	= within(text.find(_t('{'), pos));	// tessar: within the block's range
		tstring::size_type style_end	= within(text.find(_t('}'), pos));
		if(style_start != tstring::npos && style_end != tstring::npos)
		{
			auto style = text.substr(style_start + 1, style_end - style_start - 1);

			parse_selectors(text.substr(pos, style_start - pos), style, media, baseurl ? baseurl : _t(""));

			if(media && doc)
			{
				doc->add_media_list(media);
			}

			pos = style_end + 1;
		} else
		{
			pos = tstring::npos;
		}

		if(pos != tstring::npos)
		{
			pos = within(text.find_first_not_of(_t(" \n\r\t"), pos));	// tessar: within the block's range
		}
	}
}

void litehtml::css::parse_css_url( const tstring& str, tstring& url )
{
	url = _t("");
	size_t pos1 = str.find(_t('('));
	size_t pos2 = str.find(_t(')'));
	if(pos1 != tstring::npos && pos2 != tstring::npos)
	{
		url = str.substr(pos1 + 1, pos2 - pos1 - 1);
		if(url.length())
		{
			if(url[0] == _t('\'') || url[0] == _t('"'))
			{
				url.erase(0, 1);
			}
		}
		if(url.length())
		{
			if(url[url.length() - 1] == _t('\'') || url[url.length() - 1] == _t('"'))
			{
				url.erase(url.length() - 1, 1);
			}
		}
	}
}

bool litehtml::css::parse_selectors( const tstring& txt, const tstring& styles, const media_query_list::ptr& media, const tstring& baseurl )
{
	tstring selector = txt;
	trim(selector);
	string_vector tokens;
	split_string(selector, tokens, _t(","));

	bool added_something = false;

	for(auto & token : tokens)
	{
		css_selector::ptr new_selector = std::make_shared<css_selector>(media, baseurl);
        new_selector->m_style = styles;
		trim(token);
		if(new_selector->parse(token))
		{
			new_selector->calc_specificity();
			add_selector(new_selector);
			added_something = true;
		}
	}

	return added_something;
}

void litehtml::css::sort_selectors()
{
	std::sort(m_selectors.begin(), m_selectors.end(),
		 [](const css_selector::ptr& v1, const css_selector::ptr& v2)
		 {
			 return (*v1) < (*v2);
		 }
	);
	m_index = nullptr;	// tessar: the rules changed
}

// tessar: see stylesheet.h
std::shared_ptr<const litehtml::selector_index> litehtml::css::index() const
{
	if (!m_index)
	{
		m_index = std::make_shared<const selector_index>(m_selectors);
	}
	return m_index;
}

// tessar: the at-rule text[begin, end); see parse_rules
void litehtml::css::parse_atrule(const tstring& text, tstring::size_type begin, tstring::size_type end, const tchar_t* baseurl, const std::shared_ptr<document>& doc, const media_query_list::ptr& media, int depth)
{
	// tessar: a rule nested past max_css_nesting (in @media blocks and imports) is dropped, as
	// one the engine cannot read
	if(depth >= max_css_nesting)
	{
		return;
	}
	if(text.compare(begin, 7, _t("@import")) == 0)
	{
		tstring::size_type sPos = begin + 7;
		tstring iStr;
		iStr = text.substr(sPos, end - sPos);
		if(!iStr.empty() && iStr[iStr.length() - 1] == _t(';'))	// tessar: `@import` with nothing after it read before the string
		{
			iStr.erase(iStr.length() - 1);
		}
		trim(iStr);
		string_vector tokens;
		split_string(iStr, tokens, _t(" "), _t(""), _t("(\""));
		if(!tokens.empty())
		{
			tstring url;
			parse_css_url(tokens.front(), url);
			if(url.empty())
			{
				url = tokens.front();
			}
			tokens.erase(tokens.begin());
			if(doc)
			{
				document_container* doc_cont = doc->container();
				if(doc_cont)
				{
					tstring css_text;
					tstring css_baseurl;
					if(baseurl)
					{
						css_baseurl = baseurl;
					}
					doc_cont->import_css(css_text, url, css_baseurl);
					if(!css_text.empty())
					{
						media_query_list::ptr new_media = media;
						if(!tokens.empty())
						{
							tstring media_str;
							for(auto iter = tokens.begin(); iter != tokens.end(); iter++)
							{
								if(iter != tokens.begin())
								{
									media_str += _t(" ");
								}
								media_str += (*iter);
							}
							new_media = media_query_list::create_from_string(media_str, doc);
							if(!new_media)
							{
								new_media = media;
							}
						}
						parse_stylesheet(css_text.c_str(), css_baseurl.c_str(), doc, new_media, depth + 1);	// tessar: one level deeper
					}
				}
			}
		}
	} else if(text.compare(begin, 6, _t("@media")) == 0)	// tessar: the block read by its range, not copied
	{
		tstring::size_type b1 = text.find_first_of(_t('{'), begin);
		tstring::size_type b2 = text.find_last_of(_t('}'), end - 1);
		if(b1 < end)
		{
			tstring media_type = text.substr(begin + 6, b1 - begin - 6);
			trim(media_type);
			media_query_list::ptr new_media = media_query_list::create_from_string(media_type, doc);

			parse_rules(text, b1 + 1, b2 != tstring::npos && b2 > b1 ? b2 : end, baseurl, doc, new_media, depth + 1);
		}
	}
}
