// tessar: see selector_match.h
#include "html.h"
#include "selector_match.h"
#include "element.h"
#include "html_tag.h"

#include <cstdint>
#include <vector>

namespace
{
	using namespace litehtml;

	// The answers found during one match: for a part of the selector (the selector whose rightmost
	// compound it is) and an element, what the part answers there, and what the nearest of the
	// element and its ancestors that the part reaches answers. Open addressing over a table that
	// is reused from one match to the next: a new match only moves the epoch on.
	class answers
	{
		struct slot
		{
			const void*	key;
			const void*	el;
			unsigned	epoch;
			int			value;
		};
		std::vector<slot>	m_slots;
		unsigned			m_epoch = 0;
		size_t				m_used = 0;

		static size_t hash(const void* key, const void* el)
		{
			uint64_t h = (uint64_t) (uintptr_t) key * 0x9E3779B97F4A7C15ull;
			h ^= (uint64_t) (uintptr_t) el + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
			h ^= h >> 29;
			h *= 0xBF58476D1CE4E5B9ull;
			return (size_t) (h ^ (h >> 32));
		}

		size_t find_slot(const void* key, const void* el) const
		{
			const size_t mask = m_slots.size() - 1;
			size_t i = hash(key, el) & mask;
			while (m_slots[i].epoch == m_epoch && (m_slots[i].key != key || m_slots[i].el != el))
			{
				i = (i + 1) & mask;
			}
			return i;
		}

		void grow()
		{
			std::vector<slot> old;
			old.swap(m_slots);
			m_slots.assign(old.empty() ? 64 : old.size() * 2, slot{nullptr, nullptr, 0, 0});
			for (const slot& s : old)
			{
				if (s.epoch == m_epoch)
				{
					m_slots[find_slot(s.key, s.el)] = s;
				}
			}
		}

	public:
		void begin()
		{
			m_used = 0;
			if (++m_epoch == 0)
			{
				// after four billion matches: no slot may look current
				m_slots.assign(m_slots.size(), slot{nullptr, nullptr, 0, 0});
				m_epoch = 1;
			}
			if (m_slots.size() > 4096)
			{
				// a match that needed many answers does not keep the next ones sparse
				m_slots.assign(4096, slot{nullptr, nullptr, 0, 0});
			}
		}

		const int* find(const void* key, const void* el) const
		{
			if (m_slots.empty()) return nullptr;
			const slot& s = m_slots[find_slot(key, el)];
			return s.epoch == m_epoch ? &s.value : nullptr;
		}

		void put(const void* key, const void* el, int value)
		{
			if ((m_used + 1) * 2 > m_slots.size())
			{
				grow();
			}
			slot& s = m_slots[find_slot(key, el)];
			if (s.epoch != m_epoch)
			{
				m_used++;
			}
			s = slot{key, el, m_epoch, value};
		}
	};

	class matcher
	{
		bool		m_apply_pseudo;
		answers*	m_answers;	// none for selectors of two parts or fewer: nothing is tried twice

	public:
		matcher(bool apply_pseudo, answers* known) : m_apply_pseudo(apply_pseudo), m_answers(known) {}

		int match(const css_selector& sel, element* el);

	private:
		// What `sel` answers at `el`, found once.
		int remembered(const css_selector& sel, element* el)
		{
			if (!m_answers)
			{
				return match(sel, el);
			}
			const int* known = m_answers->find(&sel, el);
			if (known)
			{
				return *known;
			}
			const int res = match(sel, el);
			m_answers->put(&sel, el, res);
			return res;
		}

		// What `sel` answers at the nearest of `from` and its ancestors that it reaches. Every
		// element passed on the way keeps the answer, so that a later search from below stops at
		// the first of them.
		int nearest(const css_selector& sel, element* from)
		{
			const void* key = reinterpret_cast<const char*>(&sel) + 1;
			int res = select_no_match;
			element::ptr stop;
			for (element::ptr at = from->shared_from_this(); at; at = at->parent())
			{
				const int* known = m_answers ? m_answers->find(key, at.get()) : nullptr;
				if (known)
				{
					res = *known;
					stop = at;
					break;
				}
				res = remembered(sel, at.get());
				if (res != select_no_match)
				{
					stop = at->parent();
					break;
				}
			}
			if (m_answers)
			{
				for (element::ptr at = from->shared_from_this(); at && at != stop; at = at->parent())
				{
					m_answers->put(key, at.get(), res);
				}
			}
			return res;
		}
	};

	int matcher::match(const css_selector& sel, element* el)
	{
		int res = el->select(sel.m_right, m_apply_pseudo);
		if (res == select_no_match)
		{
			return select_no_match;
		}
		if (!sel.m_left)
		{
			return res;
		}
		element::ptr el_parent = el->parent();
		if (!el_parent)
		{
			return select_no_match;
		}
		const css_selector& left = *sel.m_left;
		switch (sel.m_combinator)
		{
		case combinator_descendant:
			{
				const int found = nearest(left, el_parent.get());
				if (found == select_no_match)
				{
					return select_no_match;
				}
				if (found & select_match_pseudo_class)
				{
					res |= select_match_pseudo_class;
				}
			}
			break;
		case combinator_child:
			{
				const int found = remembered(left, el_parent.get());
				if (found == select_no_match)
				{
					return select_no_match;
				}
				if (res != select_match_pseudo_class)
				{
					res |= found;
				}
			}
			break;
		case combinator_adjacent_sibling:
		case combinator_general_sibling:
			{
				// the siblings as the engine keeps them, elements of text left out; only tags
				// have children
				html_tag* holder = dynamic_cast<html_tag*>(el_parent.get());
				if (!holder)
				{
					return select_no_match;
				}
				const bool adjacent = sel.m_combinator == combinator_adjacent_sibling;
				element* before = nullptr;	// adjacent: the sibling before; else the first that fits
				int found = select_no_match;
				bool reached = false;
				for (const auto& e : holder->children())
				{
					if (e->get_display() == display_inline_text)
					{
						continue;
					}
					if (e.get() == el)
					{
						reached = true;
						break;
					}
					if (adjacent)
					{
						before = e.get();
					} else if (!before)
					{
						found = remembered(left, e.get());
						if (found != select_no_match)
						{
							before = e.get();
						}
					}
				}
				if (!reached || !before)
				{
					return select_no_match;
				}
				if (adjacent)
				{
					found = remembered(left, before);
					if (found == select_no_match)
					{
						return select_no_match;
					}
				}
				if (found & select_match_pseudo_class)
				{
					res |= select_match_pseudo_class;
				}
			}
			break;
		default:
			return select_no_match;
		}
		return res;
	}

	// The matcher of a selector whose combinators are all descendant or child combinators: every
	// element it looks at is the element or one of its ancestors, so that the answers are kept in
	// arrays by the part of the selector and the distance up from the element, with no hashing.
	class path_matcher
	{
		static constexpr signed char unknown = -1;

		bool							m_apply_pseudo;
		std::vector<const css_selector*>	m_parts;	// [0] the whole selector, [p + 1] the left of [p]
		std::vector<element*>			m_path;		// [0] the element, [i + 1] the parent of [i]
		bool							m_top = false;	// the root is in the path
		std::vector<signed char>		m_answers;	// [i * parts + p]: what part p answers at [i]
		std::vector<signed char>		m_nearest;	// [i * parts + p]: the nearest from [i] up

		// The element i up from the first, null above the root.
		element* up(size_t i)
		{
			while (m_path.size() <= i && !m_top)
			{
				element::ptr el_parent = m_path.back()->parent();
				if (!el_parent)
				{
					m_top = true;
					break;
				}
				m_path.push_back(el_parent.get());
				m_answers.resize(m_path.size() * m_parts.size(), unknown);
				m_nearest.resize(m_path.size() * m_parts.size(), unknown);
			}
			return i < m_path.size() ? m_path[i] : nullptr;
		}

		int answer(size_t p, size_t i)
		{
			const size_t at = i * m_parts.size() + p;
			if (m_answers[at] == unknown)
			{
				// (the match may lengthen the path, and the table with it)
				const int res = match(p, i);
				m_answers[at] = (signed char) res;
			}
			return m_answers[at];
		}

		// What part p answers at the nearest of [i] and its ancestors that it reaches.
		int nearest(size_t p, size_t i)
		{
			const size_t parts = m_parts.size();
			int res = select_no_match;
			size_t at = i;
			for (; up(at); at++)
			{
				if (m_nearest[at * parts + p] != unknown)
				{
					res = m_nearest[at * parts + p];
					break;
				}
				res = answer(p, at);
				if (res != select_no_match)
				{
					at++;
					break;
				}
			}
			for (size_t j = i; j < at && j < m_path.size(); j++)
			{
				m_nearest[j * parts + p] = (signed char) res;
			}
			return res;
		}

		int match(size_t p, size_t i)
		{
			const css_selector& sel = *m_parts[p];
			int res = m_path[i]->select(sel.m_right, m_apply_pseudo);
			if (res == select_no_match || !sel.m_left)
			{
				return res;
			}
			if (!up(i + 1))
			{
				return select_no_match;
			}
			if (sel.m_combinator == combinator_descendant)
			{
				const int found = nearest(p + 1, i + 1);
				if (found == select_no_match)
				{
					return select_no_match;
				}
				if (found & select_match_pseudo_class)
				{
					res |= select_match_pseudo_class;
				}
			} else
			{
				const int found = answer(p + 1, i + 1);
				if (found == select_no_match)
				{
					return select_no_match;
				}
				if (res != select_match_pseudo_class)
				{
					res |= found;
				}
			}
			return res;
		}

	public:
		// False when the selector has a sibling combinator.
		bool start(const css_selector& selector, element& el, bool apply_pseudo)
		{
			m_parts.clear();
			for (const css_selector* part = &selector; part; part = part->m_left.get())
			{
				if (part->m_left && part->m_combinator != combinator_descendant && part->m_combinator != combinator_child)
				{
					return false;
				}
				m_parts.push_back(part);
			}
			m_apply_pseudo = apply_pseudo;
			m_path.assign(1, &el);
			m_top = false;
			m_answers.assign(m_parts.size(), unknown);
			m_nearest.assign(m_parts.size(), unknown);
			return true;
		}

		int match()
		{
			return match(0, 0);
		}
	};

	thread_local bool t_busy = false;
	thread_local answers t_answers;
	thread_local path_matcher t_path;
}

int litehtml::select_whole(element& el, const css_selector& selector, bool apply_pseudo)
{
	// a part can only be tried twice at one element when two parts lie left of the rightmost
	if (!selector.m_left || !selector.m_left->m_left)
	{
		return matcher(apply_pseudo, nullptr).match(selector, &el);
	}
	// the thread's tables serve one match at a time
	if (t_busy)
	{
		answers own;
		own.begin();
		return matcher(apply_pseudo, &own).match(selector, &el);
	}
	struct hold
	{
		hold() { t_busy = true; }
		~hold() { t_busy = false; }
	} held;
	if (t_path.start(selector, el, apply_pseudo))
	{
		return t_path.match();
	}
	t_answers.begin();
	return matcher(apply_pseudo, &t_answers).match(selector, &el);
}
