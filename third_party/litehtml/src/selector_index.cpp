// tessar: see selector_index.h
#include "html.h"
#include "selector_index.h"
#include "stylesheet.h"

#include <algorithm>

namespace
{
	using namespace litehtml;

	enum key_kind : uint32_t
	{
		key_tag		= 0x811C9DC5u,	// the seeds keep a tag, an id and a class of one name apart
		key_id		= 0x050C5D1Fu,
		key_class	= 0x2F6B3A29u,
	};

	// FNV-1a over the name, folded to lower case (ASCII) for ids and classes; never 0, which
	// stands for no key.
	uint32_t key_hash(key_kind kind, const tchar_t* name)
	{
		uint32_t h = kind;
		for (const tchar_t* c = name; *c; c++)
		{
			const int ch = kind == key_tag ? (unsigned char) *c : t_tolower((unsigned char) *c);
			h = (h ^ (uint32_t) ch) * 16777619u;
		}
		return h ? h : 1;
	}

	bool names_tag(const css_element_selector& sel)
	{
		return !sel.m_tag.empty() && sel.m_tag != _t("*");
	}

	// The id the compound asks for (compared without regard to case), or null.
	const tstring* asked_id(const css_element_selector& sel)
	{
		for (const auto& attr : sel.m_attrs)
		{
			if (attr.condition == select_equal && attr.attribute == _t("id"))
			{
				return &attr.val;
			}
		}
		return nullptr;
	}

	// Adds the keys an element must have to match the compound: its ids, its classes (".a";
	// "[class=a]" matches any element with a class attribute), its tag.
	void compound_keys(const css_element_selector& sel, std::vector<uint32_t>& out)
	{
		for (const auto& attr : sel.m_attrs)
		{
			if (attr.condition != select_equal)
			{
				continue;
			}
			if (attr.attribute == _t("id"))
			{
				out.push_back(key_hash(key_id, attr.val.c_str()));
			} else if (attr.attribute == _t("class"))
			{
				for (const auto& name : attr.class_val)
				{
					out.push_back(key_hash(key_class, name.c_str()));
				}
			}
		}
		if (names_tag(sel))
		{
			out.push_back(key_hash(key_tag, sel.m_tag.c_str()));
		}
	}
}

void litehtml::ancestor_filter::add(uint32_t hash)
{
	const uint32_t mask = (1u << bits) - 1;
	for (uint32_t at : {hash & mask, (hash >> bits) & mask})
	{
		// a count that reached the top stays there: it can no longer say when it is back to 0
		if (m_counts[at] != 0xFF)
		{
			m_counts[at]++;
		}
	}
}

void litehtml::ancestor_filter::remove(uint32_t hash)
{
	const uint32_t mask = (1u << bits) - 1;
	for (uint32_t at : {hash & mask, (hash >> bits) & mask})
	{
		if (m_counts[at] != 0xFF && m_counts[at] != 0)
		{
			m_counts[at]--;
		}
	}
}

litehtml::selector_index::selector_index(const css_selector::vector& selectors)
{
	m_ancestors.assign(selectors.size() * ancestor_keys, 0);
	std::vector<uint32_t> keys;
	for (size_t pos = 0; pos < selectors.size(); pos++)
	{
		const css_selector& sel = *selectors[pos];
		const css_element_selector& right = sel.m_right;

		// the bucket: the rightmost id, else the first class, else the tag
		uint32_t bucket = 0;
		if (const tstring* id = asked_id(right))
		{
			bucket = key_hash(key_id, id->c_str());
		} else
		{
			for (const auto& attr : right.m_attrs)
			{
				if (attr.condition == select_equal && attr.attribute == _t("class") && !attr.class_val.empty())
				{
					bucket = key_hash(key_class, attr.class_val.front().c_str());
					break;
				}
			}
			if (!bucket && names_tag(right))
			{
				bucket = key_hash(key_tag, right.m_tag.c_str());
			}
		}
		if (bucket)
		{
			m_buckets[bucket].push_back((int) pos);
		} else
		{
			m_others.push_back((int) pos);
		}

		// the keys of the compounds that must match ancestors: those left of a descendant or
		// child combinator (left of a sibling combinator lies a sibling, whose ancestors are
		// the element's again)
		keys.clear();
		for (const css_selector* at = &sel; at->m_left && keys.size() < ancestor_keys; at = at->m_left.get())
		{
			if (at->m_combinator == combinator_descendant || at->m_combinator == combinator_child)
			{
				compound_keys(at->m_left->m_right, keys);
			}
		}
		for (size_t i = 0; i < keys.size() && i < ancestor_keys; i++)
		{
			m_ancestors[pos * ancestor_keys + i] = keys[i];
		}
	}
}

void litehtml::selector_index::key_hashes(const element_keys& keys, std::vector<uint32_t>& out)
{
	out.clear();
	out.push_back(key_hash(key_tag, keys.tag.c_str()));
	if (keys.id)
	{
		out.push_back(key_hash(key_id, keys.id));
	}
	for (const auto& name : keys.classes)
	{
		out.push_back(key_hash(key_class, name.c_str()));
	}
}

void litehtml::selector_index::candidates(std::vector<uint32_t>& hashes, const ancestor_filter& above, std::vector<int>& out, std::vector<int>& merge) const
{
	out.assign(m_others.begin(), m_others.end());
	// a class given twice, or two keys of one hash, takes its bucket once
	std::sort(hashes.begin(), hashes.end());
	hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
	for (uint32_t hash : hashes)
	{
		auto bucket = m_buckets.find(hash);
		if (bucket == m_buckets.end())
		{
			continue;
		}
		merge.resize(out.size() + bucket->second.size());
		std::merge(out.begin(), out.end(), bucket->second.begin(), bucket->second.end(), merge.begin());
		out.swap(merge);
	}
	// a rule is in one bucket only, and each bucket was taken once: no position twice
	out.erase(std::remove_if(out.begin(), out.end(), [&](int pos)
		{
			const uint32_t* asked = &m_ancestors[(size_t) pos * ancestor_keys];
			for (int i = 0; i < ancestor_keys && asked[i]; i++)
			{
				if (!above.may_hold(asked[i]))
				{
					return true;
				}
			}
			return false;
		}), out.end());
}

litehtml::style_walk::style_walk(const css& sheet) : m_sheet(sheet), m_index(sheet.index())
{
}

const std::vector<int>& litehtml::style_walk::candidates(const element_keys& keys)
{
	selector_index::key_hashes(keys, m_keys);
	m_index->candidates(m_keys, m_above, m_candidates, m_merge);
	return m_candidates;
}

void litehtml::style_walk::enter(const element_keys& keys)
{
	m_levels.push_back(m_entered.size());
	selector_index::key_hashes(keys, m_keys);
	for (uint32_t hash : m_keys)
	{
		m_above.add(hash);
		m_entered.push_back(hash);
	}
}

void litehtml::style_walk::leave()
{
	if (m_levels.empty())
	{
		return;
	}
	for (size_t i = m_levels.back(); i < m_entered.size(); i++)
	{
		m_above.remove(m_entered[i]);
	}
	m_entered.resize(m_levels.back());
	m_levels.pop_back();
}
