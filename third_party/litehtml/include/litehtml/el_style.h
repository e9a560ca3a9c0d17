#ifndef LH_EL_STYLE_H
#define LH_EL_STYLE_H

#include "html_tag.h"

namespace litehtml
{
	class el_style : public element
	{
		elements_vector		m_children;
		string_map			m_attrs;	// tessar: the media attribute is read from here
	public:
		explicit el_style(const std::shared_ptr<litehtml::document>& doc);

		void			parse_attributes() override;
		bool			appendChild(const ptr &el) override;
		const tchar_t*	get_tagName() const override;
		void			set_attr(const tchar_t* name, const tchar_t* val) override;
		const tchar_t*	get_attr(const tchar_t* name, const tchar_t* def = nullptr) const override;
	};
}

#endif  // LH_EL_STYLE_H
