/*
 * Declares the interface through which the engine reaches its host. document_container's pure
 * virtual methods make and delete fonts, measure and draw text, load and size images, draw
 * backgrounds, borders and list markers, report links and clicks, clip, and create elements; a few
 * methods have default bodies a host may leave alone. list_marker bundles what draw_list_marker
 * needs to paint one marker. The free functions are string helpers, ASCII-only character tests and
 * two rounding helpers.
 */
#ifndef LH_HTML_H
#define LH_HTML_H

#include <stdlib.h>
#include <string>
#include <ctype.h>
#include <vector>
#include <map>
#include <cstring>
#include <algorithm>
#include <sstream>
#include <functional>
#include "os_types.h"
#include "types.h"
#include "background.h"
#include "borders.h"
#include "html_tag.h"
#include "web_color.h"
#include "media_query.h"

namespace litehtml
{
	// Passed by const reference to draw_list_marker; image and baseurl matter for image markers,
	// while marker_type, color, index and font serve markers drawn as text or shapes, all placed
	// by pos.
	struct list_marker
	{
		tstring			image;
		const tchar_t*	baseurl;
		list_style_type	marker_type;
		web_color		color;
		position		pos;
		int				index;
		uint_ptr		font;
	};

	// call back interface to draw text, images and other elements
	class document_container
	{
	public:
		// Gives back an opaque handle that text_width, draw_text and delete_font take again, and
		// writes the font's metrics through fm.
		virtual litehtml::uint_ptr	create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic, unsigned int decoration, litehtml::font_metrics* fm) = 0;
		virtual void				delete_font(litehtml::uint_ptr hFont) = 0;
		virtual int					text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) = 0;
		virtual void				draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr hFont, litehtml::web_color color, const litehtml::position& pos) = 0;
		virtual int					pt_to_px(int pt) const = 0;
		virtual int					get_default_font_size() const = 0;
		virtual const litehtml::tchar_t*	get_default_font_name() const = 0;
		virtual void				draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) = 0;
		virtual void				load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) = 0;
		virtual void				get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) = 0;
		virtual void				draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) = 0;
		virtual void				draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos, bool root) = 0;

		virtual	void				set_caption(const litehtml::tchar_t* caption) = 0;
		virtual	void				set_base_url(const litehtml::tchar_t* base_url) = 0;
		virtual void				link(const std::shared_ptr<litehtml::document>& doc, const litehtml::element::ptr& el) = 0;
		virtual void				on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) = 0;
		virtual	void				set_cursor(const litehtml::tchar_t* cursor) = 0;
		virtual	void				transform_text(litehtml::tstring& text, litehtml::text_transform tt) = 0;
		virtual void				import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) = 0;
		virtual void				set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x, bool valid_y) = 0;
		virtual void				del_clip() = 0;
		virtual void				get_client_rect(litehtml::position& client) const = 0;
		virtual std::shared_ptr<litehtml::element>	create_element(const litehtml::tchar_t *tag_name,
																	 const litehtml::string_map &attributes,
																	 const std::shared_ptr<litehtml::document> &doc) = 0;

		virtual void				get_media_features(litehtml::media_features& media) const = 0;
		virtual void				get_language(litehtml::tstring& language, litehtml::tstring & culture) const = 0;
		// Unlike the pure methods above, this one and the three after it have bodies here, so a
		// host overrides them only when it needs them; the two tessar hooks do nothing by default.
		virtual litehtml::tstring resolve_color(const litehtml::tstring& /*color*/) const { return litehtml::tstring(); }
		virtual void				split_text(const char* text, const std::function<void(const tchar_t*)>& on_word, const std::function<void(const tchar_t*)>& on_space);
		// tessar: the HTML parser's memory while a document is parsed, `bytes` more than before
		// (fewer when negative); all of it is given back once the document's elements are made
		virtual void				parser_memory_changed(long long /*bytes*/) {}
		// tessar: a new document's elements once its style sheets are applied to them and before
		// their styles are parsed: the container may add declarations of its own (add_style)
		virtual void				style_sheets_applied(const std::shared_ptr<litehtml::element>& /*root*/) {}

	protected:
		// Protected and non-virtual: no one can delete a host's container through a
		// document_container pointer, so the concrete object stays in its owner's hands.
		~document_container() = default;
	};

	void trim(tstring &s);
	void lcase(tstring &s);
	int	 value_index(const tstring& val, const tstring& strings, int defValue = -1, tchar_t delim = _t(';'));
	bool value_in_list(const tstring& val, const tstring& strings, tchar_t delim = _t(';'));
	tstring::size_type find_close_bracket(const tstring &s, tstring::size_type off, tchar_t open_b = _t('('), tchar_t close_b = _t(')'));
	void split_string(const tstring& str, string_vector& tokens, const tstring& delims, const tstring& delims_preserve = _t(""), const tstring& quote = _t("\""));
	void join_string(tstring& str, const string_vector& tokens, const tstring& delims);
    double t_strtod(const tchar_t* string, tchar_t** endPtr);

	int t_strcasecmp(const tchar_t *s1, const tchar_t *s2);
	int t_strncasecmp(const tchar_t *s1, const tchar_t *s2, size_t n);
	
	// ASCII only: '0' to '9' give nonzero, every other code, non-ASCII digits included, gives 0.
	inline int t_isdigit(int c)
	{
		return (c >= '0' && c <= '9');
	}
	
	// Only 'A' to 'Z' are shifted, by 'a' - 'A' (32); every other value, non-ASCII letters
	// included, comes back unchanged.
	inline int t_tolower(int c)
	{
		return (c >= 'A' && c <= 'Z' ? c + 'a' - 'A' : c);
	}
	
	// Truncates toward zero, then adds one when the dropped fraction is at least 0.5: 2.5 gives 3,
	// 2.4 gives 2. For negatives the fraction is never positive, so -2.7 gives -2.
	inline int round_f(float val)
	{
		int int_val = (int) val;
		if(val - int_val >= 0.5)
		{
			int_val++;
		}
		return int_val;
	}

	// The same rounding for double: 7.5 gives 8, 7.49 gives 7, -1.5 gives -1.
	inline int round_d(double val)
	{
		int int_val = (int) val;
		if(val - int_val >= 0.5)
		{
			int_val++;
		}
		return int_val;
	}
}

#endif  // LH_HTML_H
