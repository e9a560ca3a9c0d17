#ifndef LH_STYLESHEET_H
#define LH_STYLESHEET_H

#include "style.h"
#include "css_selector.h"

namespace litehtml
{
	class document_container;
	class selector_index;	// tessar: the rules by id, class and tag

	class css
	{
		css_selector::vector	m_selectors;
		// tessar: the rules by the rightmost id, class or tag they name, made when first asked
		// for and dropped when the rules change (selector_index.h)
		mutable std::shared_ptr<const selector_index>	m_index;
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
			m_index = nullptr;	// tessar: the rules changed
		}

		// tessar: the index of the rules as they stand
		std::shared_ptr<const selector_index>	index() const;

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
		m_index = nullptr;	// tessar: the rules changed
	}

}

#endif  // LH_STYLESHEET_H
