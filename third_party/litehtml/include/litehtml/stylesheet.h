#ifndef LH_STYLESHEET_H
#define LH_STYLESHEET_H

#include "style.h"
#include "css_selector.h"

namespace litehtml
{
	class document_container;

	class css
	{
		css_selector::vector	m_selectors;
	public:
		css() = default;
		~css() = default;

		const css_selector::vector& selectors() const
		{
			return m_selectors;
		}

		void clear()
		{
			m_selectors.clear();
		}

		// tessar: `depth` counts the blocks and imports the sheet lies in (see parse_atrule)
		void	parse_stylesheet(const tchar_t* str, const tchar_t* baseurl, const std::shared_ptr <document>& doc, const media_query_list::ptr& media, int depth = 0);
		void	sort_selectors();
		static void	parse_css_url(const tstring& str, tstring& url);

	private:
		// tessar: rules and at-rules are read from one text by their ranges
		void	parse_rules(const tstring& text, tstring::size_type begin, tstring::size_type end, const tchar_t* baseurl, const std::shared_ptr<document>& doc, const media_query_list::ptr& media, int depth);
		void	parse_atrule(const tstring& text, tstring::size_type begin, tstring::size_type end, const tchar_t* baseurl, const std::shared_ptr<document>& doc, const media_query_list::ptr& media, int depth);
		void	add_selector(const css_selector::ptr& selector);
		bool	parse_selectors(const tstring& txt, const tstring& styles, const media_query_list::ptr& media, const tstring& baseurl);

	};

	inline void litehtml::css::add_selector( const css_selector::ptr& selector )
	{
		selector->m_order = (int) m_selectors.size();
		m_selectors.push_back(selector);
	}

}

#endif  // LH_STYLESHEET_H
