/*
 * Holds a colour as four bytes stored in blue, green, red, alpha order, with alpha defaulting to
 * fully opaque. def_color pairs a colour name with its rgb text, and g_def_colors is the table of
 * such pairs. The static helpers parse colour text, resolve names and test whether text is a
 * colour, taking a document_container pointer.
 */
#ifndef LH_WEB_COLOR_H
#define LH_WEB_COLOR_H

namespace litehtml
{
	struct def_color
	{
		const tchar_t*	name;
		const tchar_t*	rgb;
	};

	extern def_color g_def_colors[];

    class document_container;

	struct web_color
	{
		byte    blue;
		byte    green;
		byte    red;
		byte    alpha;

		// Arguments come in red, green, blue order even though the fields are stored blue first.
		web_color(byte r, byte g, byte b, byte a = 255)
		{
			blue	= b;
			green	= g;
			red		= r;
			alpha	= a;
		}

		// Defaults to opaque black.
		web_color()
		{
			blue	= 0;
			green	= 0;
			red		= 0;
			alpha	= 0xFF;
		}

		web_color(const web_color& val)
		{
			blue	= val.blue;
			green	= val.green;
			red		= val.red;
			alpha	= val.alpha;
		}

		web_color& operator=(const web_color& val)
		{
			blue	= val.blue;
			green	= val.green;
			red		= val.red;
			alpha	= val.alpha;
			return *this;
		}
        static web_color            from_string(const tchar_t* str, litehtml::document_container* callback);
		static litehtml::tstring    resolve_name(const tchar_t* name, litehtml::document_container* callback);
        static bool                 is_color(const tchar_t* str);
	};
}

#endif  // LH_WEB_COLOR_H
