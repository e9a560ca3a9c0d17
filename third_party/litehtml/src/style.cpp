/*
 * Turns CSS declaration text into a map from property name to value plus an importance flag, with
 * shorthands expanded into the longhands the engine reads. parse cuts a declaration block into
 * declarations, and parse_property splits each into name, value and the !important marker.
 * add_property then substitutes var() references and picks a branch by name; some branches call
 * add_property again for the longhands they produce, so those pass through the chain a second
 * time. Most values are stored through add_parsed_property, which applies the allowed-value lists
 * in m_valid_values and the importance rule. combine merges another style's properties under that
 * same rule.
 */
#include "html.h"
#include "style.h"
#include "flex_layout.h"	// tessar: the flex shorthands
#ifndef WINCE
#include <locale>
#endif

// add_parsed_property consults this map: a property not listed here accepts any value, while a
// listed one whose value is not in its list is dropped entirely, neither stored nor replacing what
// is already held.
litehtml::string_map litehtml::style::m_valid_values =
{
	{ _t("white-space"), white_space_strings },
	// tessar: a display the engine cannot lay out (grid, ...) is dropped as CSS drops a
	// value it does not support, so that the element keeps the display the cascade gave it before
	// (upstream laid it out inline); inline-text is the engine's own, never a page's; flex and
	// inline-flex are read by flex_layout
	{ _t("display"), _t("none;block;inline;inline-block;inline-table;list-item;table;table-caption;table-cell;table-column;table-column-group;table-footer-group;table-header-group;table-row;table-row-group;flex;inline-flex;inherit;initial;unset") }
};

// Only the property map is copied; m_valid_values is static and shared by all styles.
litehtml::style::style( const style& val )
{
	m_properties = val.m_properties;
}

void litehtml::style::parse( const tchar_t* txt, const tchar_t* baseurl, const element* el )
{
	std::vector<tstring> properties;
	// Quote characters are passed so that a semicolon inside a quoted string, as in content:"a;b",
	// does not end the declaration.
	split_string(txt, properties, _t(";"), _t(""), _t("\"'"));

	for(const auto & property : properties)
	{
		parse_property(property, baseurl, el);
	}
}

void litehtml::style::parse_property( const tstring& txt, const tchar_t* baseurl, const element* el )
{
	tstring::size_type pos = txt.find_first_of(_t(':'));
	if(pos != tstring::npos)
	{
		tstring name = txt.substr(0, pos);
		tstring val	= txt.substr(pos + 1);

		// The name is lowercased so lookups by lowercase literals match, but the value keeps its
		// case, since URLs and font names may depend on it.
		trim(name); lcase(name);
		trim(val);

		// A declaration with no colon, an empty name or an empty value is skipped without error.
		if(!name.empty() && !val.empty())
		{
			string_vector vals;
			// For "color: red !important" the value "red !important" splits into "red " and
			// "important"; the first piece is trimmed to "red" and the second, lowercased so
			// "!IMPORTANT" also counts, sets the flag.
			split_string(val, vals, _t("!"));
			if(vals.size() == 1)
			{
				add_property(name.c_str(), val.c_str(), baseurl, false, el);
			} else if(vals.size() > 1)
			{
				trim(vals[0]);
				lcase(vals[1]);
				add_property(name.c_str(), vals[0].c_str(), baseurl, vals[1] == _t("important"), el);
			}
		}
	}
}

void litehtml::style::combine( const litehtml::style& src )
{
	// Each property goes through add_parsed_property, so an important value already held here
	// survives a non-important one from src, and src values are checked against the allowed-value
	// lists again.
	for(const auto& property : src.m_properties)
	{
		add_parsed_property(property.first, property.second.m_value, property.second.m_important);
	}
}

// Replaces each var(name) with the element's value for that name, looked up with inheritance on.
// With no element the string is left as it is.
void litehtml::style::subst_vars( tstring& str, const element* el )
{
	if (!el) return;

	while (1)
	{
		// Every pass searches from the start, so a substituted value that itself contains var( is
		// expanded on a later pass; assigning -1 to the size_t result compares it with npos.
		auto start = str.find(_t("var("));
		if (start == -1) break;
		// When "var(" directly follows a letter or digit, substitution stops for the whole string
		// rather than skipping that occurrence.
		if (start > 0 && isalnum(str[start - 1])) break;
		auto end = str.find(_t(")"), start + 4);
		if (end == -1) break;
		// Everything between "var(" and the first ")" is trimmed and used as the name; an unknown
		// name ends the loop, leaving that reference and any after it unchanged.
		auto name = str.substr(start + 4, end - start - 4);
		trim(name);
		auto val = el->get_style_property(name.c_str(), true);
		if (!val) break;
		// The whole "var(...)" text, parentheses included, is replaced: "1px solid var(--c)" with
		// --c set to "red" becomes "1px solid red".
		str.replace(start, end - start + 1, val);
	}
}

void litehtml::style::add_property( const tchar_t* name, const tchar_t* _val, const tchar_t* baseurl, bool important, const element* el )
{
	if(!name || !_val)
	{
		return;
	}

	tstring val = _val;
	// Substitution runs before any shorthand is split, so the branches below see the resolved
	// tokens.
	subst_vars(val, el);

	// tessar: the flex shorthands are kept as their longhands
	if(flex_layout::expand_shorthand(name, val, [&](const tchar_t* n, const tstring& v) { add_parsed_property(n, v, important); }))
	{
		// The flex shorthands were fully stored through the callback with the same importance, so
		// nothing else is stored for this name.
		return;
	}

	// Add baseurl for background image 
	if(	!t_strcmp(name, _t("background-image")))
	{
		// The base URL is stored beside the image under the same importance, so both are kept or
		// replaced together.
		add_parsed_property(name, val, important);
		if(baseurl)
		{
			add_parsed_property(_t("background-image-baseurl"), baseurl, important);
		}
	} else

	// Parse border spacing properties 
	if(	!t_strcmp(name, _t("border-spacing")))
	{
		string_vector tokens;
		split_string(val, tokens, _t(" "));
		// One token sets both axes and two set x then y; any other count stores nothing.
		if(tokens.size() == 1)
		{
			add_parsed_property(_t("-litehtml-border-spacing-x"), tokens[0], important);
			add_parsed_property(_t("-litehtml-border-spacing-y"), tokens[0], important);
		} else if(tokens.size() == 2)
		{
			add_parsed_property(_t("-litehtml-border-spacing-x"), tokens[0], important);
			add_parsed_property(_t("-litehtml-border-spacing-y"), tokens[1], important);
		}
	} else

	// Parse borders shorthand properties 

	if(	!t_strcmp(name, _t("border")))
	{
		string_vector tokens;
		// The "(" quote keeps a bracketed group inside one token, so a color function with spaces
		// is not split.
		split_string(val, tokens, _t(" "), _t(""), _t("("));
		int idx;
		tstring str;
		for(const auto& token : tokens)
		{
			// Each token is classified independently: "1px solid red" sends 1px to the four
			// widths, solid to the four styles and red to the four colors. The longhands go back
			// through add_property, find no branch of their own and are stored by the final else.
			idx = value_index(token, border_style_strings, -1);
			if(idx >= 0)
			{
				add_property(_t("border-left-style"), token.c_str(), baseurl, important, el);
				add_property(_t("border-right-style"), token.c_str(), baseurl, important, el);
				add_property(_t("border-top-style"), token.c_str(), baseurl, important, el);
				add_property(_t("border-bottom-style"), token.c_str(), baseurl, important, el);
			} else
			{
				// A token counts as a width if it starts with a digit or a dot or is one of the
				// three width keywords; anything else not a style keyword is taken as a color.
				if (t_isdigit(token[0]) || token[0] == _t('.') ||
					value_in_list(token, _t("thin;medium;thick")))
				{
					add_property(_t("border-left-width"), token.c_str(), baseurl, important, el);
					add_property(_t("border-right-width"), token.c_str(), baseurl, important, el);
					add_property(_t("border-top-width"), token.c_str(), baseurl, important, el);
					add_property(_t("border-bottom-width"), token.c_str(), baseurl, important, el);
				} 
				else
				{
					add_property(_t("border-left-color"), token.c_str(), baseurl, important, el);
					add_property(_t("border-right-color"), token.c_str(), baseurl, important, el);
					add_property(_t("border-top-color"), token.c_str(), baseurl, important, el);
					add_property(_t("border-bottom-color"), token.c_str(), baseurl, important, el);
				}
			}
		}
	} else if(	!t_strcmp(name, _t("border-left"))	||
		!t_strcmp(name, _t("border-right"))	||
		!t_strcmp(name, _t("border-top"))	||
		!t_strcmp(name, _t("border-bottom")) )
	{
		string_vector tokens;
		split_string(val, tokens, _t(" "), _t(""), _t("("));
		int idx;
		tstring str;
		for(const auto& token : tokens)
		{
			idx = value_index(token, border_style_strings, -1);
			if(idx >= 0)
			{
				str = name;
				str += _t("-style");
				add_property(str.c_str(), token.c_str(), baseurl, important, el);
			} else
			{
				// Unlike the border branch above, a side is classified by web_color::is_color, and
				// whatever is neither a style nor a color becomes the width.
				if(web_color::is_color(token.c_str()))
				{
					str = name;
					str += _t("-color");
					add_property(str.c_str(), token.c_str(), baseurl, important, el);
				} else
				{
					str = name;
					str += _t("-width");
					add_property(str.c_str(), token.c_str(), baseurl, important, el);
				}
			}
		}
	} else 

	// Parse border radius shorthand properties 
	if(!t_strcmp(name, _t("border-bottom-left-radius")))
	{
		string_vector tokens;
		split_string(val, tokens, _t(" "));
		// One token gives a circular corner with x equal to y; two or more give x then y and any
		// further tokens are ignored.
		if(tokens.size() >= 2)
		{
			add_property(_t("border-bottom-left-radius-x"), tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-left-radius-y"), tokens[1].c_str(), baseurl, important, el);
		} else if(tokens.size() == 1)
		{
			add_property(_t("border-bottom-left-radius-x"), tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-left-radius-y"), tokens[0].c_str(), baseurl, important, el);
		}

	} else if(!t_strcmp(name, _t("border-bottom-right-radius")))
	{
		string_vector tokens;
		split_string(val, tokens, _t(" "));
		if(tokens.size() >= 2)
		{
			add_property(_t("border-bottom-right-radius-x"), tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-right-radius-y"), tokens[1].c_str(), baseurl, important, el);
		} else if(tokens.size() == 1)
		{
			add_property(_t("border-bottom-right-radius-x"), tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-right-radius-y"), tokens[0].c_str(), baseurl, important, el);
		}

	} else if(!t_strcmp(name, _t("border-top-right-radius")))
	{
		string_vector tokens;
		split_string(val, tokens, _t(" "));
		if(tokens.size() >= 2)
		{
			add_property(_t("border-top-right-radius-x"), tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-right-radius-y"), tokens[1].c_str(), baseurl, important, el);
		} else if(tokens.size() == 1)
		{
			add_property(_t("border-top-right-radius-x"), tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-right-radius-y"), tokens[0].c_str(), baseurl, important, el);
		}

	} else if(!t_strcmp(name, _t("border-top-left-radius")))
	{
		string_vector tokens;
		split_string(val, tokens, _t(" "));
		if(tokens.size() >= 2)
		{
			add_property(_t("border-top-left-radius-x"), tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-left-radius-y"), tokens[1].c_str(), baseurl, important, el);
		} else if(tokens.size() == 1)
		{
			add_property(_t("border-top-left-radius-x"), tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-left-radius-y"), tokens[0].c_str(), baseurl, important, el);
		}

	} else 

	// Parse border-radius shorthand properties 
	if(!t_strcmp(name, _t("border-radius")))
	{
		string_vector tokens;
		// The slash separates horizontal from vertical radii: "10px 20px / 5px" sends "10px 20px"
		// to border-radius-x and "5px" to border-radius-y, each then expanded per corner below.
		split_string(val, tokens, _t("/"));
		if(tokens.size() == 1)
		{
			add_property(_t("border-radius-x"), tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-radius-y"), tokens[0].c_str(), baseurl, important, el);
		} else if(tokens.size() >= 2)
		{
			add_property(_t("border-radius-x"), tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-radius-y"), tokens[1].c_str(), baseurl, important, el);
		}
	} else if(!t_strcmp(name, _t("border-radius-x")))
	{
		string_vector tokens;
		split_string(val, tokens, _t(" "));
		if(tokens.size() == 1)
		{
			// Corners are assigned clockwise from top-left: with two tokens, top-left and
			// bottom-right take the first and top-right and bottom-left the second; with three,
			// bottom-left repeats the second. More than four tokens store nothing.
			add_property(_t("border-top-left-radius-x"),		tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-right-radius-x"),		tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-right-radius-x"),	tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-left-radius-x"),	tokens[0].c_str(), baseurl, important, el);
		} else if(tokens.size() == 2)
		{
			add_property(_t("border-top-left-radius-x"),		tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-right-radius-x"),		tokens[1].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-right-radius-x"),	tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-left-radius-x"),	tokens[1].c_str(), baseurl, important, el);
		} else if(tokens.size() == 3)
		{
			add_property(_t("border-top-left-radius-x"),		tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-right-radius-x"),		tokens[1].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-right-radius-x"),	tokens[2].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-left-radius-x"),	tokens[1].c_str(), baseurl, important, el);
		} else if(tokens.size() == 4)
		{
			add_property(_t("border-top-left-radius-x"),		tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-right-radius-x"),		tokens[1].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-right-radius-x"),	tokens[2].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-left-radius-x"),	tokens[3].c_str(), baseurl, important, el);
		}
	} else if(!t_strcmp(name, _t("border-radius-y")))
	{
		string_vector tokens;
		split_string(val, tokens, _t(" "));
		if(tokens.size() == 1)
		{
			add_property(_t("border-top-left-radius-y"),		tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-right-radius-y"),		tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-right-radius-y"),	tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-left-radius-y"),	tokens[0].c_str(), baseurl, important, el);
		} else if(tokens.size() == 2)
		{
			add_property(_t("border-top-left-radius-y"),		tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-right-radius-y"),		tokens[1].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-right-radius-y"),	tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-left-radius-y"),	tokens[1].c_str(), baseurl, important, el);
		} else if(tokens.size() == 3)
		{
			add_property(_t("border-top-left-radius-y"),		tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-right-radius-y"),		tokens[1].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-right-radius-y"),	tokens[2].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-left-radius-y"),	tokens[1].c_str(), baseurl, important, el);
		} else if(tokens.size() == 4)
		{
			add_property(_t("border-top-left-radius-y"),		tokens[0].c_str(), baseurl, important, el);
			add_property(_t("border-top-right-radius-y"),		tokens[1].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-right-radius-y"),	tokens[2].c_str(), baseurl, important, el);
			add_property(_t("border-bottom-left-radius-y"),	tokens[3].c_str(), baseurl, important, el);
		}
	}
	else

	// Parse list-style shorthand properties 
	if(!t_strcmp(name, _t("list-style")))
	{
		// All four longhands are reset first, so "list-style: square" also clears an image set
		// earlier; the resets carry the shorthand's importance and so do not displace an earlier
		// important longhand.
		add_parsed_property(_t("list-style-type"),			_t("disc"),		important);
		add_parsed_property(_t("list-style-position"),		_t("outside"),	important);
		add_parsed_property(_t("list-style-image"),			_t(""),			important);
		add_parsed_property(_t("list-style-image-baseurl"),	_t(""),			important);

		string_vector tokens;
		split_string(val, tokens, _t(" "), _t(""), _t("("));
		for(const auto& token : tokens)
		{
			// A token matching neither keyword list is stored as list-style-image only when the
			// value as a whole begins with "url"; other tokens are dropped.
			int idx = value_index(token, list_style_type_strings, -1);
			if(idx >= 0)
			{
				add_parsed_property(_t("list-style-type"), token, important);
			} else
			{
				idx = value_index(token, list_style_position_strings, -1);
				if(idx >= 0)
				{
					add_parsed_property(_t("list-style-position"), token, important);
				} else if(!t_strncmp(val.c_str(), _t("url"), 3))
				{
					add_parsed_property(_t("list-style-image"), token, important);
					if(baseurl)
					{
						add_parsed_property(_t("list-style-image-baseurl"), baseurl, important);
					}
				}
			}
		}
	} else 

	// Add baseurl for background image 
	if(	!t_strcmp(name, _t("list-style-image")))
	{
		add_parsed_property(name, val, important);
		if(baseurl)
		{
			add_parsed_property(_t("list-style-image-baseurl"), baseurl, important);
		}
	} else
		
	// Parse background shorthand properties 
	if(!t_strcmp(name, _t("background")))
	{
		parse_short_background(val, baseurl, important);

	} else 
		
	// Parse margin and padding shorthand properties 
	if(!t_strcmp(name, _t("margin")) || !t_strcmp(name, _t("padding")))
	{
		string_vector tokens;
		split_string(val, tokens, _t(" "));
		// Tokens follow top, right, bottom, left: "margin: 1px 2px" gives top and bottom 1px and
		// right and left 2px, and with three tokens left copies right. Extra tokens past four are
		// ignored and these longhands are stored directly.
		if(tokens.size() >= 4)
		{
			add_parsed_property(tstring(name) + _t("-top"),		tokens[0], important);
			add_parsed_property(tstring(name) + _t("-right"),		tokens[1], important);
			add_parsed_property(tstring(name) + _t("-bottom"),	tokens[2], important);
			add_parsed_property(tstring(name) + _t("-left"),		tokens[3], important);
		} else if(tokens.size() == 3)
		{
			add_parsed_property(tstring(name) + _t("-top"),		tokens[0], important);
			add_parsed_property(tstring(name) + _t("-right"),		tokens[1], important);
			add_parsed_property(tstring(name) + _t("-left"),		tokens[1], important);
			add_parsed_property(tstring(name) + _t("-bottom"),	tokens[2], important);
		} else if(tokens.size() == 2)
		{
			add_parsed_property(tstring(name) + _t("-top"),		tokens[0], important);
			add_parsed_property(tstring(name) + _t("-bottom"),	tokens[0], important);
			add_parsed_property(tstring(name) + _t("-right"),		tokens[1], important);
			add_parsed_property(tstring(name) + _t("-left"),		tokens[1], important);
		} else if(tokens.size() == 1)
		{
			add_parsed_property(tstring(name) + _t("-top"),		tokens[0], important);
			add_parsed_property(tstring(name) + _t("-bottom"),	tokens[0], important);
			add_parsed_property(tstring(name) + _t("-right"),		tokens[0], important);
			add_parsed_property(tstring(name) + _t("-left"),		tokens[0], important);
		}
	} else 
		
		
	// Parse border-* shorthand properties 
	if(	!t_strcmp(name, _t("border-left")) || 
		!t_strcmp(name, _t("border-right")) ||
		!t_strcmp(name, _t("border-top"))  || 
		!t_strcmp(name, _t("border-bottom")))
	{
		parse_short_border(name, val, important);
	} else 
		
	// Parse border-width/style/color shorthand properties 
	if(	!t_strcmp(name, _t("border-width")) ||
		!t_strcmp(name, _t("border-style"))  ||
		!t_strcmp(name, _t("border-color")) )
	{
		string_vector nametokens;
		// "border-width" splits into "border" and "width", from which names like border-top-width
		// are rebuilt; tokens map to sides as in the margin branch.
		split_string(name, nametokens, _t("-"));

		string_vector tokens;
		split_string(val, tokens, _t(" "));
		if(tokens.size() >= 4)
		{
			add_parsed_property(nametokens[0] + _t("-top-")		+ nametokens[1],	tokens[0], important);
			add_parsed_property(nametokens[0] + _t("-right-")	+ nametokens[1],	tokens[1], important);
			add_parsed_property(nametokens[0] + _t("-bottom-")	+ nametokens[1],	tokens[2], important);
			add_parsed_property(nametokens[0] + _t("-left-")	+ nametokens[1],	tokens[3], important);
		} else if(tokens.size() == 3)
		{
			add_parsed_property(nametokens[0] + _t("-top-")		+ nametokens[1],	tokens[0], important);
			add_parsed_property(nametokens[0] + _t("-right-")	+ nametokens[1],	tokens[1], important);
			add_parsed_property(nametokens[0] + _t("-left-")	+ nametokens[1],	tokens[1], important);
			add_parsed_property(nametokens[0] + _t("-bottom-")	+ nametokens[1],	tokens[2], important);
		} else if(tokens.size() == 2)
		{
			add_parsed_property(nametokens[0] + _t("-top-")		+ nametokens[1],	tokens[0], important);
			add_parsed_property(nametokens[0] + _t("-bottom-")	+ nametokens[1],	tokens[0], important);
			add_parsed_property(nametokens[0] + _t("-right-")	+ nametokens[1],	tokens[1], important);
			add_parsed_property(nametokens[0] + _t("-left-")	+ nametokens[1],	tokens[1], important);
		} else if(tokens.size() == 1)
		{
			add_parsed_property(nametokens[0] + _t("-top-")		+ nametokens[1],	tokens[0], important);
			add_parsed_property(nametokens[0] + _t("-bottom-")	+ nametokens[1],	tokens[0], important);
			add_parsed_property(nametokens[0] + _t("-right-")	+ nametokens[1],	tokens[0], important);
			add_parsed_property(nametokens[0] + _t("-left-")	+ nametokens[1],	tokens[0], important);
		}
	} else 
		
	// Parse font shorthand properties 
	if(!t_strcmp(name, _t("font")))
	{
		parse_short_font(val, important);
	} else 
	{
		// Any name without a branch is stored as written, after var() substitution.
		add_parsed_property(name, val, important);
	}
}

void litehtml::style::parse_short_border( const tstring& prefix, const tstring& val, bool important )
{
	// Tokens are taken by position when there are three or more: width, style, color. With two, a
	// first token starting with a digit or a width keyword value makes them width and style,
	// otherwise style and color; one token or none stores nothing.
	string_vector tokens;
	split_string(val, tokens, _t(" "), _t(""), _t("("));
	if(tokens.size() >= 3)
	{
		add_parsed_property(prefix + _t("-width"),	tokens[0], important);
		add_parsed_property(prefix + _t("-style"),	tokens[1], important);
		add_parsed_property(prefix + _t("-color"),	tokens[2], important);
	} else if(tokens.size() == 2)
	{
		if(iswdigit(tokens[0][0]) || value_index(val, border_width_strings) >= 0)
		{
			add_parsed_property(prefix + _t("-width"),	tokens[0], important);
			add_parsed_property(prefix + _t("-style"),	tokens[1], important);
		} else
		{
			add_parsed_property(prefix + _t("-style"),	tokens[0], important);
			add_parsed_property(prefix + _t("-color"),	tokens[1], important);
		}
	}
}

void litehtml::style::parse_short_background( const tstring& val, const tchar_t* baseurl, bool important )
{
	// Every background longhand except background-position is reset before the tokens are read, so
	// an omitted part returns to its default under the shorthand's importance.
	add_parsed_property(_t("background-color"),			_t("transparent"),	important);
	add_parsed_property(_t("background-image"),			_t(""),				important);
	add_parsed_property(_t("background-image-baseurl"), _t(""),				important);
	add_parsed_property(_t("background-repeat"),		_t("repeat"),		important);
	add_parsed_property(_t("background-origin"),		_t("padding-box"),	important);
	add_parsed_property(_t("background-clip"),			_t("border-box"),	important);
	add_parsed_property(_t("background-attachment"),	_t("scroll"),		important);

	// "none" leaves only the resets, which already mean no image and a transparent color.
	if(val == _t("none"))
	{
		return;
	}

	string_vector tokens;
	split_string(val, tokens, _t(" "), _t(""), _t("("));
	bool origin_found = false;
	for(const auto& token : tokens)
	{
		if(token.substr(0, 3) == _t("url"))
		{
			add_parsed_property(_t("background-image"), token, important);
			if(baseurl)
			{
				add_parsed_property(_t("background-image-baseurl"), baseurl, important);
			}

		} else if( value_in_list(token, background_repeat_strings) )
		{
			add_parsed_property(_t("background-repeat"), token, important);
		} else if( value_in_list(token, background_attachment_strings) )
		{
			add_parsed_property(_t("background-attachment"), token, important);
		} else if( value_in_list(token, background_box_strings) )
		{
			// The first box keyword sets background-origin and any later one background-clip, so
			// "padding-box content-box" gives origin padding-box and clip content-box.
			if(!origin_found)
			{
				add_parsed_property(_t("background-origin"), token, important);
				origin_found = true;
			} else
			{
				add_parsed_property(_t("background-clip"), token, important);
			}
		} else if(	value_in_list(token, _t("left;right;top;bottom;center")) ||
					iswdigit(token[0]) ||
					token[0] == _t('-')	||
					token[0] == _t('.')	||
					token[0] == _t('+'))
		{
			// Position tokens accumulate: for "url(a.png) no-repeat 10px 20px red" the position
			// becomes "10px", then "10px 20px". Appending writes m_properties directly, keeping
			// the entry's importance flag and skipping the allowed-value check, and it extends
			// whatever background-position this style already holds.
			if(m_properties.find(_t("background-position")) != m_properties.end())
			{
				m_properties[_t("background-position")].m_value = m_properties[_t("background-position")].m_value + _t(" ") + token;
			} else
			{
				add_parsed_property(_t("background-position"), token, important);
			}
		} else if (web_color::is_color(token.c_str()))
		{
			// A token matching no earlier test and not a color is dropped.
			add_parsed_property(_t("background-color"), token, important);
		}
	}
}

void litehtml::style::parse_short_font( const tstring& val, bool important )
{
	// Size, style, variant, weight and line-height are reset first, so "font: 12px serif" also
	// returns an earlier bold weight to normal.
	add_parsed_property(_t("font-style"),	_t("normal"),	important);
	add_parsed_property(_t("font-variant"),	_t("normal"),	important);
	add_parsed_property(_t("font-weight"),	_t("normal"),	important);
	add_parsed_property(_t("font-size"),		_t("medium"),	important);
	add_parsed_property(_t("line-height"),	_t("normal"),	important);

	string_vector tokens;
	// The double-quote keeps a quoted family name such as "Times New Roman" in one token.
	split_string(val, tokens, _t(" "), _t(""), _t("\""));

	int idx;
	bool is_family = false;
	tstring font_family;
	for(const auto& token : tokens)
	{
		idx = value_index(token, font_style_strings);
		if(!is_family)
		{
			if(idx >= 0)
			{
				// The font-style keyword at index 0 sets weight, variant and style together; any
				// other font-style keyword sets only the style.
				if(idx == 0)
				{
					add_parsed_property(_t("font-weight"), token, important);
					add_parsed_property(_t("font-variant"), token, important);
					add_parsed_property(_t("font-style"), token, important);
				} else
				{
					add_parsed_property(_t("font-style"), token, important);
				}
			} else
			{
				if(value_in_list(token, font_weight_strings))
				{
					add_parsed_property(_t("font-weight"), token, important);
				} else
				{
					if(value_in_list(token, font_variant_strings))
					{
						add_parsed_property(_t("font-variant"), token, important);
					} else if( iswdigit(token[0]) )
					{
						// A token starting with a digit is the size, optionally followed by
						// "/line-height": "12px/1.5" gives size 12px and line-height 1.5.
						string_vector szlh;
						split_string(token, szlh, _t("/"));

						if(szlh.size() == 1)
						{
							add_parsed_property(_t("font-size"),	szlh[0], important);
						} else	if(szlh.size() >= 2)
						{
							add_parsed_property(_t("font-size"),	szlh[0], important);
							add_parsed_property(_t("line-height"),	szlh[1], important);
						}
					} else
					{
						// The first token fitting nothing above starts the family, and every later
						// token joins it whatever it is, with no separator: "12px Arial,
						// sans-serif" gives the family "Arial,sans-serif".
						is_family = true;
						font_family += token;
					}
				}
			}
		} else
		{
			font_family += token;
		}
	}
	// The family is stored even when no token reached it, so a font shorthand without a family
	// sets font-family to an empty string.
	add_parsed_property(_t("font-family"), font_family, important);
}

void litehtml::style::add_parsed_property( const tstring& name, const tstring& val, bool important )
{
	bool is_valid = true;
	auto vals = m_valid_values.find(name);
	if (vals != m_valid_values.end())
	{
		// An invalid value is simply ignored, so the value held before stays; this is how an
		// unsupported display keeps the one the cascade gave.
		if (!value_in_list(val, vals->second))
		{
			is_valid = false;
		}
	}

	if (is_valid)
	{
		auto prop = m_properties.find(name);
		if (prop != m_properties.end())
		{
			// A held important value is replaced only by another important one; a non-important
			// value is replaced by anything. Held red !important against new blue keeps red,
			// against new blue !important becomes blue; among equal importance the later
			// declaration wins.
			if (!prop->second.m_important || (important && prop->second.m_important))
			{
				prop->second.m_value = val;
				prop->second.m_important = important;
			}
		}
		else
		{
			m_properties[name] = property_value(val.c_str(), important);
		}
	}
}

void litehtml::style::remove_property( const tstring& name, bool important )
{
	auto prop = m_properties.find(name);
	if(prop != m_properties.end())
	{
		// Removal follows the same rule as replacement: an important entry is removed only by a
		// call with important set.
		if( !prop->second.m_important || (important && prop->second.m_important) )
		{
			m_properties.erase(prop);
		}
	}
}
