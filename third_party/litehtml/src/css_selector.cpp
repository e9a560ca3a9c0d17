/*
 * Parses CSS selector text into a chain of css_selector objects. Each holds its rightmost compound
 * selector in m_right, the combinator that joins it to the rest, and the rest in m_left, which is
 * parsed recursively. css_element_selector splits a compound selector into a tag and a list of
 * attribute conditions for classes, ids, attributes, pseudo-classes and pseudo-elements.
 * calc_specificity sums counts along the chain, and add_media_to_doc registers the selector's
 * media query with a document.
 */
#include "html.h"
#include "css_selector.h"
#include "document.h"

void litehtml::css_element_selector::parse( const tstring& txt )
{
	// The tag is whatever comes before the first '.', '#', '[' or ':'. For example, "div.a#b"
	// gives tag "div", a class condition "a" and an id condition "b".
	tstring::size_type el_end = txt.find_first_of(_t(".#[:"));
	m_tag = txt.substr(0, el_end);
	litehtml::lcase(m_tag);
	m_attrs.clear();
	while(el_end != tstring::npos)
	{
		if(txt[el_end] == _t('.'))
		{
			css_attribute_selector attribute;

			tstring::size_type pos = txt.find_first_of(_t(".#[:"), el_end + 1);
			attribute.val		= txt.substr(el_end + 1, pos - el_end - 1);
			// class_val holds the class text split on spaces; calc_specificity counts these
			// pieces.
			split_string( attribute.val, attribute.class_val, _t(" ") );
			attribute.condition	= select_equal;
			attribute.attribute	= _t("class");
			m_attrs.push_back(attribute);
			el_end = pos;
		} else if(txt[el_end] == _t(':'))
		{
			css_attribute_selector attribute;

			// A double colon always yields a pseudo-element; a single colon yields one only for
			// after and before.
			if(txt[el_end + 1] == _t(':'))
			{
				tstring::size_type pos = txt.find_first_of(_t(".#[:"), el_end + 2);
				attribute.val		= txt.substr(el_end + 2, pos - el_end - 2);
				attribute.condition	= select_pseudo_element;
				litehtml::lcase(attribute.val);
				attribute.attribute	= _t("pseudo-el");
				m_attrs.push_back(attribute);
				el_end = pos;
			} else
			{
				tstring::size_type pos = txt.find_first_of(_t(".#[:("), el_end + 1);
				// For a functional pseudo-class the value is extended past the bracket that
				// find_close_bracket locates, so the argument stays part of this single condition.
				if(pos != tstring::npos && txt.at(pos) == _t('('))
				{
					pos = find_close_bracket(txt, pos);
					if(pos != tstring::npos)
					{
						pos++;
					}
				}
				if(pos != tstring::npos)
				{
					attribute.val		= txt.substr(el_end + 1, pos - el_end - 1);
				} else
				{
					attribute.val		= txt.substr(el_end + 1);
				}
				litehtml::lcase(attribute.val);
				if(attribute.val == _t("after") || attribute.val == _t("before"))
				{
					attribute.condition	= select_pseudo_element;
				} else
				{
					attribute.condition	= select_pseudo_class;
				}
				attribute.attribute	= _t("pseudo");
				m_attrs.push_back(attribute);
				el_end = pos;
			}
		} else if(txt[el_end] == _t('#'))
		{
			css_attribute_selector attribute;

			tstring::size_type pos = txt.find_first_of(_t(".#[:"), el_end + 1);
			attribute.val		= txt.substr(el_end + 1, pos - el_end - 1);
			attribute.condition	= select_equal;
			attribute.attribute	= _t("id");
			m_attrs.push_back(attribute);
			el_end = pos;
		} else if(txt[el_end] == _t('['))
		{
			css_attribute_selector attribute;

			// The attribute name ends at ']' or at the first operator character. The operator sets
			// the condition: '|=' and '^=' both become a prefix match, and '~=' and '*=' both
			// become a substring match.
			tstring::size_type pos = txt.find_first_of(_t("]~=|$*^"), el_end + 1);
			tstring attr = txt.substr(el_end + 1, pos - el_end - 1);
			trim(attr);
			litehtml::lcase(attr);
			if(pos != tstring::npos)
			{
				if(txt[pos] == _t(']'))
				{
					attribute.condition = select_exists;
				} else if(txt[pos] == _t('='))
				{
					attribute.condition = select_equal;
					pos++;
				} else if(txt.substr(pos, 2) == _t("~="))
				{
					attribute.condition = select_contain_str;
					pos += 2;
				} else if(txt.substr(pos, 2) == _t("|="))
				{
					attribute.condition = select_start_str;
					pos += 2;
				} else if(txt.substr(pos, 2) == _t("^="))
				{
					attribute.condition = select_start_str;
					pos += 2;
				} else if(txt.substr(pos, 2) == _t("$="))
				{
					attribute.condition = select_end_str;
					pos += 2;
				} else if(txt.substr(pos, 2) == _t("*="))
				{
					attribute.condition = select_contain_str;
					pos += 2;
				} else
				{
					// Any other operator character is skipped and treated as a plain existence
					// test.
					attribute.condition = select_exists;
					pos += 1;
				}
				pos = txt.find_first_not_of(_t(" \t"), pos);
				if(pos != tstring::npos)
				{
					// A quoted value runs to the next double quote and is not trimmed; an unquoted
					// value runs to ']' and is trimmed.
					if(txt[pos] == _t('"'))
					{
						tstring::size_type pos2 = txt.find_first_of(_t('\"'), pos + 1);
						attribute.val = txt.substr(pos + 1, pos2 == tstring::npos ? pos2 : (pos2 - pos - 1));
						pos = pos2 == tstring::npos ? pos2 : (pos2 + 1);
					} else if(txt[pos] == _t(']'))
					{
						pos ++;
					} else
					{
						tstring::size_type pos2 = txt.find_first_of(_t(']'), pos + 1);
						attribute.val = txt.substr(pos, pos2 == tstring::npos ? pos2 : (pos2 - pos));
						trim(attribute.val);
						pos = pos2 == tstring::npos ? pos2 : (pos2 + 1);
					}
				}
			} else
			{
				attribute.condition = select_exists;
			}
			attribute.attribute	= attr;
			m_attrs.push_back(attribute);
			el_end = pos;
		} else
		{
			el_end++;
		}
		// Every branch leaves el_end at a delimiter or npos, so the search resumes from there.
		el_end = txt.find_first_of(_t(".#[:"), el_end);
	}
}


// tessar: whether a selector nests within max_css_nesting: as many compound selectors (the
// tokens that are no combinator), and its parentheses (functional pseudo-classes, whose
// arguments the matcher parses and matches in turn) as deep
static bool nests_within_bound(const litehtml::tstring& text, const litehtml::string_vector& tokens)
{
	int compounds = 0;
	for(const auto& token : tokens)
	{
		// Tokens made only of spaces, tabs and combinator characters are combinators and do not
		// count as compounds.
		if(token.find_first_not_of(_t(" \t>+~")) != litehtml::tstring::npos && ++compounds > litehtml::max_css_nesting)
		{
			return false;
		}
	}
	// Depth counts nested parentheses and ignores unmatched ')'. For example, "a(b(c))" reaches
	// depth 2.
	int depth = 0;
	for(litehtml::tchar_t c : text)
	{
		if(c == _t('(') && ++depth > litehtml::max_css_nesting)
		{
			return false;
		}
		if(c == _t(')') && depth > 0)
		{
			depth--;
		}
	}
	return true;
}

bool litehtml::css_selector::parse( const tstring& text )
{
	if(text.empty())
	{
		return false;
	}
	string_vector tokens;
	split_string(text, tokens, _t(""), _t(" \t>+~"), _t("(["));

	if(tokens.empty() || !nests_within_bound(text, tokens))	// tessar: see nests_within_bound
	{
		return false;
	}

	tstring left;
	// The last token is the rightmost compound.
	tstring right = tokens.back();
	tchar_t combinator = 0;

	tokens.pop_back();
	// Walks back over the combinator tokens. A '>', '+' or '~' replaces a space seen before it,
	// but not the other way round, so "a > b" yields the child combinator.
	while(!tokens.empty() && (tokens.back() == _t(" ") || tokens.back() == _t("\t") || tokens.back() == _t("+") || tokens.back() == _t("~") || tokens.back() == _t(">")))
	{
		if(combinator == _t(' ') || combinator == 0)
		{
			combinator = tokens.back()[0];
		}
		tokens.pop_back();
	}

	// Everything left of the combinator is joined back and parsed recursively into m_left. A
	// selector of n compounds therefore forms a chain n deep, which nests_within_bound limits.
	for(const auto & token : tokens)
	{
		left += token;
	}

	trim(left);
	trim(right);

	if(right.empty())
	{
		return false;
	}

	m_right.parse(right);

	switch(combinator)
	{
	case _t('>'):
		m_combinator	= combinator_child;
		break;
	case _t('+'):
		m_combinator	= combinator_adjacent_sibling;
		break;
	case _t('~'):
		m_combinator	= combinator_general_sibling;
		break;
	default:
		m_combinator	= combinator_descendant;
		break;
	}

	m_left = nullptr;

	if(!left.empty())
	{
		m_left = std::make_shared<css_selector>(media_query_list::ptr(nullptr), _t(""));
		// A failure anywhere in the left chain fails the whole selector.
		if(!m_left->parse(left))
		{
			return false;
		}
	}

	return true;
}

// Adds 1 to d for a named tag other than "*", 1 to b for each id, and to c one per class name or
// per other attribute or pseudo condition. The left chain's totals are then added, so "ul li.a.b"
// gives d 2 and c 2.
void litehtml::css_selector::calc_specificity()
{
	if(!m_right.m_tag.empty() && m_right.m_tag != _t("*"))
	{
		m_specificity.d = 1;
	}
	for(const auto& attr : m_right.m_attrs)
	{
		if(attr.attribute == _t("id"))
		{
			m_specificity.b++;
		} else
		{
			if(attr.attribute == _t("class"))
			{
				m_specificity.c += (int) attr.class_val.size();
			} else
			{
				m_specificity.c++;
			}
		}	
	}
	if(m_left)
	{
		m_left->calc_specificity();
		m_specificity += m_left->m_specificity;
	}
}

void litehtml::css_selector::add_media_to_doc( document* doc ) const
{
	// Does nothing without both a media query and a document.
	if(m_media_query && doc)
	{
		doc->add_media_list(m_media_query);
	}
}

