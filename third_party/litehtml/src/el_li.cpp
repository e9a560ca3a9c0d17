/*
 * List item. On its first render, when its list-style-type is at or past armenian in the enum, it
 * computes a list index once and stores it as the list_index attribute, then renders as a normal
 * tag. The index is the parent's start attribute, or 1, plus the number of li siblings before this
 * item.
 */
#include "html.h"
#include "el_li.h"
#include "document.h"

litehtml::el_li::el_li(const std::shared_ptr<litehtml::document>& doc) : litehtml::html_tag(doc)
{
}

int litehtml::el_li::render(int x, int y, int max_width, bool second_pass)
{
	if (m_list_style_type >= list_style_type_armenian && !m_index_initialized)
	{
		if (auto p = parent())
		{
			// tessar: the number counts on in 64 bits and is held within int (upstream's int
			// overflowed past start=2147483647)
			const long long start = html_int(p->get_attr(_t("start")), 1, INT_MIN, INT_MAX);
			long long val = start;
			// Only li siblings advance the count. Example: start=5 with two earlier li siblings
			// gives list_index 7.
			for (int i = 0, n = (int)p->get_children_count(); i < n; ++i)
			{
				auto child = p->get_child(i);
				if (child.get() == this)
				{
					set_attr(_t("list_index"), t_to_string((int) std::min<long long>(val, INT_MAX)).c_str());
					break;
				}
				else if (!t_strcmp(child->get_tagName(), _t("li")))
					++val;
			}
		}

		// The flag is set even without a parent, so the lookup is never repeated.
		m_index_initialized = true;
	}

	return html_tag::render(x, y, max_width, second_pass);
}
