#ifndef LH_SELECTOR_INDEX_H
#define LH_SELECTOR_INDEX_H

// tessar: the rules of a style sheet that may reach an element, without trying every rule of the
// sheet on every element. The engine tried each rule on each element, and a page of 10,000 rules
// over 10,000 elements took over a minute. As browsers do:
//  - the rules are kept by the rightmost compound's id, else one of its classes, else its tag,
//    else with the rules that name none of these: an element takes the rules of its id, of each
//    of its classes and of its tag, and those that name none, in the order of the sheet;
//  - the tags, ids and classes of the elements above the one being styled are kept in a counting
//    Bloom filter as the walk goes down and up the tree, and a rule whose parts to the left ask
//    for an ancestor with a tag, id or class that none of them has is left out without a look.
// Ids and classes are compared without regard to case (ASCII), tags as they are, as the engine's
// matching compares them. What is left out could not match; what is kept is matched as before.

#include "css_selector.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace litehtml
{
	class css;

	// What an element can be found by and offers to those below it.
	struct element_keys
	{
		const tstring&			tag;
		const tchar_t*			id;			// the id attribute, or null
		const string_vector&	classes;	// as the class attribute splits
	};

	// A counting Bloom filter of the tags, ids and classes of an element's ancestors.
	class ancestor_filter
	{
		static constexpr int bits = 12;
		std::vector<uint8_t>	m_counts;

	public:
		ancestor_filter() : m_counts(1u << bits, 0) {}

		void add(uint32_t hash);
		void remove(uint32_t hash);
		bool may_hold(uint32_t hash) const
		{
			const uint32_t mask = (1u << bits) - 1;
			return m_counts[hash & mask] && m_counts[(hash >> bits) & mask];
		}
	};

	class selector_index
	{
	public:
		// the most keys of ancestors a rule is checked against
		static constexpr int ancestor_keys = 4;

		// Over `selectors`, in the order given (the sheet's, sorted by specificity).
		explicit selector_index(const css_selector::vector& selectors);

		// The keys of an element as the filter and the buckets know them, into `out`.
		static void key_hashes(const element_keys& keys, std::vector<uint32_t>& out);

		// The positions (in that order) of the rules that may reach an element with the keys
		// `hashes` (sorted here) whose ancestors are in `above`, into `out`; `merge` is room for
		// the work.
		void candidates(std::vector<uint32_t>& hashes, const ancestor_filter& above, std::vector<int>& out, std::vector<int>& merge) const;

	private:
		std::unordered_map<uint32_t, std::vector<int>>	m_buckets;
		std::vector<int>								m_others;	// no id, class or tag
		std::vector<uint32_t>							m_ancestors;	// ancestor_keys a rule, 0 past the last
	};

	// One walk of the element tree that applies a sheet: the sheet's index, and the filter of what
	// the elements above the current one hold.
	class style_walk
	{
		const css&								m_sheet;
		std::shared_ptr<const selector_index>	m_index;
		ancestor_filter							m_above;
		std::vector<uint32_t>					m_entered;		// the keys added, element after element
		std::vector<size_t>						m_levels;		// where each element's keys begin
		std::vector<uint32_t>					m_keys;
		std::vector<int>						m_candidates;
		std::vector<int>						m_merge;

	public:
		explicit style_walk(const css& sheet);

		const css& sheet() const { return m_sheet; }

		// The rules of the sheet that may reach an element with `keys` below the elements entered.
		const std::vector<int>& candidates(const element_keys& keys);

		// An element the walk goes into (one above where it starts, or the one whose children come
		// next), and out of it again, the last first.
		void enter(const element_keys& keys);
		void leave();
	};
}

#endif  // LH_SELECTOR_INDEX_H
