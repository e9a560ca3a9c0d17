/*
 * Turns CSS colour text into a web_color. from_string accepts three forms: '#' hex, rgb()/rgba()
 * lists, and names. A name is looked up case-insensitively in g_def_colors, then passed to the
 * document_container's resolve_color callback if there is one. Whatever string comes back is fed
 * to from_string again. is_color is a cheaper test that only looks at the first characters of a
 * value to decide whether it may be a colour.
 */
#include "html.h"
#include "web_color.h"
#include <cstring>

// Table of name and colour-string pairs. resolve_name scans it in order until it reaches the
// closing pair of nulls, so new entries must go before that pair. Names are compared
// case-insensitively, so the spelling case here does not matter.
litehtml::def_color litehtml::g_def_colors[] = 
{
	{_t("transparent"),_t("rgba(0, 0, 0, 0)")},
	{_t("AliceBlue"),_t("#F0F8FF")},
	{_t("AntiqueWhite"),_t("#FAEBD7")},
	{_t("Aqua"),_t("#00FFFF")},
	{_t("Aquamarine"),_t("#7FFFD4")},
	{_t("Azure"),_t("#F0FFFF")},
	{_t("Beige"),_t("#F5F5DC")},
	{_t("Bisque"),_t("#FFE4C4")},
	{_t("Black"),_t("#000000")},
	{_t("BlanchedAlmond"),_t("#FFEBCD")},
	{_t("Blue"),_t("#0000FF")},
	{_t("BlueViolet"),_t("#8A2BE2")},
	{_t("Brown"),_t("#A52A2A")},
	{_t("BurlyWood"),_t("#DEB887")},
	{_t("CadetBlue"),_t("#5F9EA0")},
	{_t("Chartreuse"),_t("#7FFF00")},
	{_t("Chocolate"),_t("#D2691E")},
	{_t("Coral"),_t("#FF7F50")},
	{_t("CornflowerBlue"),_t("#6495ED")},
	{_t("Cornsilk"),_t("#FFF8DC")},
	{_t("Crimson"),_t("#DC143C")},
	{_t("Cyan"),_t("#00FFFF")},
	{_t("DarkBlue"),_t("#00008B")},
	{_t("DarkCyan"),_t("#008B8B")},
	{_t("DarkGoldenRod"),_t("#B8860B")},
	{_t("DarkGray"),_t("#A9A9A9")},
	{_t("DarkGrey"),_t("#A9A9A9")},
	{_t("DarkGreen"),_t("#006400")},
	{_t("DarkKhaki"),_t("#BDB76B")},
	{_t("DarkMagenta"),_t("#8B008B")},
	{_t("DarkOliveGreen"),_t("#556B2F")},
	{_t("Darkorange"),_t("#FF8C00")},
	{_t("DarkOrchid"),_t("#9932CC")},
	{_t("DarkRed"),_t("#8B0000")},
	{_t("DarkSalmon"),_t("#E9967A")},
	{_t("DarkSeaGreen"),_t("#8FBC8F")},
	{_t("DarkSlateBlue"),_t("#483D8B")},
	{_t("DarkSlateGray"),_t("#2F4F4F")},
	{_t("DarkSlateGrey"),_t("#2F4F4F")},
	{_t("DarkTurquoise"),_t("#00CED1")},
	{_t("DarkViolet"),_t("#9400D3")},
	{_t("DeepPink"),_t("#FF1493")},
	{_t("DeepSkyBlue"),_t("#00BFFF")},
	{_t("DimGray"),_t("#696969")},
	{_t("DimGrey"),_t("#696969")},
	{_t("DodgerBlue"),_t("#1E90FF")},
	{_t("FireBrick"),_t("#B22222")},
	{_t("FloralWhite"),_t("#FFFAF0")},
	{_t("ForestGreen"),_t("#228B22")},
	{_t("Fuchsia"),_t("#FF00FF")},
	{_t("Gainsboro"),_t("#DCDCDC")},
	{_t("GhostWhite"),_t("#F8F8FF")},
	{_t("Gold"),_t("#FFD700")},
	{_t("GoldenRod"),_t("#DAA520")},
	{_t("Gray"),_t("#808080")},
	{_t("Grey"),_t("#808080")},
	{_t("Green"),_t("#008000")},
	{_t("GreenYellow"),_t("#ADFF2F")},
	{_t("HoneyDew"),_t("#F0FFF0")},
	{_t("HotPink"),_t("#FF69B4")},
	{_t("Ivory"),_t("#FFFFF0")},
	{_t("Khaki"),_t("#F0E68C")},
	{_t("Lavender"),_t("#E6E6FA")},
	{_t("LavenderBlush"),_t("#FFF0F5")},
	{_t("LawnGreen"),_t("#7CFC00")},
	{_t("LemonChiffon"),_t("#FFFACD")},
	{_t("LightBlue"),_t("#ADD8E6")},
	{_t("LightCoral"),_t("#F08080")},
	{_t("LightCyan"),_t("#E0FFFF")},
	{_t("LightGoldenRodYellow"),_t("#FAFAD2")},
	{_t("LightGray"),_t("#D3D3D3")},
	{_t("LightGrey"),_t("#D3D3D3")},
	{_t("LightGreen"),_t("#90EE90")},
	{_t("LightPink"),_t("#FFB6C1")},
	{_t("LightSalmon"),_t("#FFA07A")},
	{_t("LightSeaGreen"),_t("#20B2AA")},
	{_t("LightSkyBlue"),_t("#87CEFA")},
	{_t("LightSlateGray"),_t("#778899")},
	{_t("LightSlateGrey"),_t("#778899")},
	{_t("LightSteelBlue"),_t("#B0C4DE")},
	{_t("LightYellow"),_t("#FFFFE0")},
	{_t("Lime"),_t("#00FF00")},
	{_t("LimeGreen"),_t("#32CD32")},
	{_t("Linen"),_t("#FAF0E6")},
	{_t("Magenta"),_t("#FF00FF")},
	{_t("Maroon"),_t("#800000")},
	{_t("MediumAquaMarine"),_t("#66CDAA")},
	{_t("MediumBlue"),_t("#0000CD")},
	{_t("MediumOrchid"),_t("#BA55D3")},
	{_t("MediumPurple"),_t("#9370D8")},
	{_t("MediumSeaGreen"),_t("#3CB371")},
	{_t("MediumSlateBlue"),_t("#7B68EE")},
	{_t("MediumSpringGreen"),_t("#00FA9A")},
	{_t("MediumTurquoise"),_t("#48D1CC")},
	{_t("MediumVioletRed"),_t("#C71585")},
	{_t("MidnightBlue"),_t("#191970")},
	{_t("MintCream"),_t("#F5FFFA")},
	{_t("MistyRose"),_t("#FFE4E1")},
	{_t("Moccasin"),_t("#FFE4B5")},
	{_t("NavajoWhite"),_t("#FFDEAD")},
	{_t("Navy"),_t("#000080")},
	{_t("OldLace"),_t("#FDF5E6")},
	{_t("Olive"),_t("#808000")},
	{_t("OliveDrab"),_t("#6B8E23")},
	{_t("Orange"),_t("#FFA500")},
	{_t("OrangeRed"),_t("#FF4500")},
	{_t("Orchid"),_t("#DA70D6")},
	{_t("PaleGoldenRod"),_t("#EEE8AA")},
	{_t("PaleGreen"),_t("#98FB98")},
	{_t("PaleTurquoise"),_t("#AFEEEE")},
	{_t("PaleVioletRed"),_t("#D87093")},
	{_t("PapayaWhip"),_t("#FFEFD5")},
	{_t("PeachPuff"),_t("#FFDAB9")},
	{_t("Peru"),_t("#CD853F")},
	{_t("Pink"),_t("#FFC0CB")},
	{_t("Plum"),_t("#DDA0DD")},
	{_t("PowderBlue"),_t("#B0E0E6")},
	{_t("Purple"),_t("#800080")},
	{_t("Red"),_t("#FF0000")},
	{_t("RosyBrown"),_t("#BC8F8F")},
	{_t("RoyalBlue"),_t("#4169E1")},
	{_t("SaddleBrown"),_t("#8B4513")},
	{_t("Salmon"),_t("#FA8072")},
	{_t("SandyBrown"),_t("#F4A460")},
	{_t("SeaGreen"),_t("#2E8B57")},
	{_t("SeaShell"),_t("#FFF5EE")},
	{_t("Sienna"),_t("#A0522D")},
	{_t("Silver"),_t("#C0C0C0")},
	{_t("SkyBlue"),_t("#87CEEB")},
	{_t("SlateBlue"),_t("#6A5ACD")},
	{_t("SlateGray"),_t("#708090")},
	{_t("SlateGrey"),_t("#708090")},
	{_t("Snow"),_t("#FFFAFA")},
	{_t("SpringGreen"),_t("#00FF7F")},
	{_t("SteelBlue"),_t("#4682B4")},
	{_t("Tan"),_t("#D2B48C")},
	{_t("Teal"),_t("#008080")},
	{_t("Thistle"),_t("#D8BFD8")},
	{_t("Tomato"),_t("#FF6347")},
	{_t("Turquoise"),_t("#40E0D0")},
	{_t("Violet"),_t("#EE82EE")},
	{_t("Wheat"),_t("#F5DEB3")},
	{_t("White"),_t("#FFFFFF")},
	{_t("WhiteSmoke"),_t("#F5F5F5")},
	{_t("Yellow"),_t("#FFFF00")},
	{_t("YellowGreen"),_t("#9ACD32")},
	{nullptr,nullptr}
};


litehtml::web_color litehtml::web_color::from_string(const tchar_t* str, litehtml::document_container* callback)
{
	// A null or empty string gives opaque-looking black, the same result as an unresolvable name
	// at the end.
	if(!str || !str[0])
	{
		return web_color(0, 0, 0);
	}
	if(str[0] == _t('#'))
	{
		tstring red;
		tstring green;
		tstring blue;
		// Counts the characters after '#'. A three-digit form doubles each digit, so "#abc" gives
		// red "aa" = 170, green "bb" = 187 and blue "cc" = 204.
		if(t_strlen(str + 1) == 3)
		{
			red		+= str[1];
			red		+= str[1];
			green	+= str[2];
			green	+= str[2];
			blue	+= str[3];
			blue	+= str[3];
		} else if(t_strlen(str + 1) == 6)
		{
			red		+= str[1];
			red		+= str[2];
			green	+= str[3];
			green	+= str[4];
			blue	+= str[5];
			blue	+= str[6];
		}
		// The end pointer is ignored, so parsing stops at the first non-hex character and keeps
		// what was read. For example, "#1Ezz00" gives red 30 and green 0.
		tchar_t* sss = nullptr;
		web_color clr;
		clr.red		= (byte) t_strtol(red.c_str(),	&sss, 16);
		clr.green	= (byte) t_strtol(green.c_str(),	&sss, 16);
		clr.blue	= (byte) t_strtol(blue.c_str(),	&sss, 16);
		return clr;
	} else if(!t_strncmp(str, _t("rgb"), 3))
	{
		// Only three characters are compared, and case-sensitively, so both "rgb(" and "rgba("
		// reach this branch. Example: "rgba(10, 20, 30, 0.5)" is cut down to the text between the
		// first '(' and the last ')'.
		tstring s = str;

		tstring::size_type pos = s.find_first_of(_t('('));
		if(pos != tstring::npos)
		{
			s.erase(s.begin(), s.begin() + pos + 1);
		}
		pos = s.find_last_of(_t(')'));
		if(pos != tstring::npos)
		{
			s.erase(s.begin() + pos, s.end());
		}

		std::vector<tstring> tokens;
		// The channel list is split on commas, spaces and tabs, so "10,20,30" and "10 20 30" parse
		// alike.
		split_string(s, tokens, _t(", \t"));

		// Channels with no matching token keep the values web_color's default constructor gives
		// them.
		web_color clr;

		// tessar: each channel held within 0 to 255, the alpha within 0 to 1, as CSS clips them
		// (upstream wrapped a channel around and cast an alpha past 1 out of the byte's range)
		if(tokens.size() >= 1)	clr.red		= (byte) html_int(tokens[0].c_str(), 0, 0, 255);
		if(tokens.size() >= 2)	clr.green	= (byte) html_int(tokens[1].c_str(), 0, 0, 255);
		if(tokens.size() >= 3)	clr.blue	= (byte) html_int(tokens[2].c_str(), 0, 0, 255);
		if(tokens.size() >= 4)	clr.alpha	= (byte) (std::clamp(clamp_length(t_strtod(tokens[3].c_str(), nullptr)), 0.0, 1.0) * 255.0);

		return clr;
	} else
	{
		// The resolved string may be a hex form, an rgb form or another name, since it goes
		// through from_string again.
		tstring rgb = resolve_name(str, callback);
		if(!rgb.empty())
		{
			return from_string(rgb.c_str(), callback);
		}
	}
	return web_color(0, 0, 0);
}

litehtml::tstring litehtml::web_color::resolve_name(const tchar_t* name, litehtml::document_container* callback)
{
	// A linear search that depends on the null-name pair ending g_def_colors.
	for(int i=0; g_def_colors[i].name; i++)
	{
		if(!t_strcasecmp(name, g_def_colors[i].name))
		{
            return litehtml::tstring(g_def_colors[i].rgb);
		}
	}
    // The document container is consulted only when the built-in table has no match, so it cannot
    // override a standard name.
    if (callback)
    {
        litehtml::tstring clr = callback->resolve_color(name);
        return clr;
    }
    return litehtml::tstring();
}

bool litehtml::web_color::is_color(const tchar_t* str)
{
	// This prefix test is case-insensitive, unlike the one in from_string.
	if(!t_strncasecmp(str, _t("rgb"), 3) || str[0] == _t('#'))
	{
		return true;
	}
    // Any value that does not start with a digit or '.' counts as a colour without a table lookup,
    // so a word such as "solid" passes too. Lengths such as "10px" or ".5em" are rejected.
    if (!t_isdigit(str[0]) && str[0] != _t('.'))
	{
		return true;
	}
	return false;
}
