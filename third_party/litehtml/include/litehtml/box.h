/*
 * Declares the boxes that stack a block's content from the top down. Each box has a top, a left
 * and a right edge, and its bottom and right come from the height and width its subclass reports.
 * block_box holds a single element; line_box holds a row of elements together with its line
 * height, font metrics, baseline and text alignment. The pure virtual methods give both kinds one
 * interface: can_hold tests whether an element fits, and the others add elements, finish the box,
 * read its elements back, shift it down, or give it new edges.
 */
#ifndef LH_BOX_H
#define LH_BOX_H

#include "ranged_numbers.h"	// tessar: for clamp_extent

namespace litehtml
{
	class html_tag;

	enum box_type
	{
		box_block,
		box_line
	};

	class box
	{
	public:
		// unique_ptr, so a box::vector owns its boxes and frees them with it.
		typedef std::unique_ptr<litehtml::box>	ptr;
		typedef std::vector< box::ptr >			vector;
	protected:
		// Only the top is passed through clamp_extent; left and right are stored exactly as given.
		int		m_box_top;
		int		m_box_left;
		// The right limit the box was made with; right() does not read it.
		int		m_box_right;
	public:
		box(int top, int left, int right)
		{
			m_box_top	= clamp_extent(top);	// tessar: boxes one after another stop at the extent
			m_box_left	= left;
			m_box_right	= right;
		}
		virtual ~box() = default;

		// Derived from the subclass's size. A box at left 20 with width() 100 reports a right of
		// 120, whatever m_box_right holds.
		int		bottom() const	{ return m_box_top + height();	}
		int		top() const		{ return m_box_top;				}
		int		right() const	{ return m_box_left + width();	}
		int		left() const	{ return m_box_left;			}

		virtual litehtml::box_type	get_type() const = 0;
		virtual int					height() const = 0;
		virtual int					width() const = 0;
		virtual void				add_element(const element::ptr &el) = 0;
		virtual bool				can_hold(const element::ptr &el, white_space ws) const = 0;
		virtual void				finish(bool last_box = false) = 0;
		virtual bool				is_empty() const = 0;
		virtual int					baseline() const = 0;
		virtual void				get_elements(elements_vector& els) = 0;
		virtual int					top_margin() const = 0;
		virtual int					bottom_margin() const = 0;
		virtual void				y_shift(int shift) = 0;
		virtual void				new_width(int left, int right, elements_vector& els) = 0;
	};

	//////////////////////////////////////////////////////////////////////////

	class block_box : public box
	{
		// Null until add_element runs; the box's only element.
		element::ptr m_element;
	public:
		block_box(int top, int left, int right) : box(top, left, right)
		{
			m_element = nullptr;
		}

		litehtml::box_type	get_type() const override;
		int					height() const override;
		int					width() const override;
		void				add_element(const element::ptr &el) override;
		bool				can_hold(const element::ptr &el, white_space ws) const override;
		void				finish(bool last_box = false) override;
		bool				is_empty() const override;
		int					baseline() const override;
		void				get_elements(elements_vector& els) override;
		int					top_margin() const override;
		int					bottom_margin() const override;
		void				y_shift(int shift) override;
		void				new_width(int left, int right, elements_vector& els) override;
	};

	//////////////////////////////////////////////////////////////////////////

	class line_box : public box
	{
		elements_vector			m_items;
		int						m_height;
		int						m_width;
		int						m_line_height;
		font_metrics			m_font_metrics;
		int						m_baseline;
		text_align				m_text_align;
	public:
		// Starts empty, with height, width and baseline all 0; fm is copied into the box, so the
		// caller's metrics may change or go away afterwards.
		line_box(int top, int left, int right, int line_height, font_metrics& fm, text_align align) : box(top, left, right)
		{
			m_height		= 0;
			m_width			= 0;
			m_font_metrics	= fm;
			m_line_height	= line_height;
			m_baseline		= 0;
			m_text_align	= align;
		}

		litehtml::box_type	get_type() const override;
		int					height() const override;
		int					width() const override;
		void				add_element(const element::ptr &el) override;
		bool				can_hold(const element::ptr &el, white_space ws) const override;
		void				finish(bool last_box = false) override;
		bool				is_empty() const override;
		int					baseline() const override;
		void				get_elements(elements_vector& els) override;
		int					top_margin() const override;
		int					bottom_margin() const override;
		void				y_shift(int shift) override;
		void				new_width(int left, int right, elements_vector& els) override;

	private:
		bool						have_last_space() const;
		bool						is_break_only() const;
	};
}

#endif  // LH_BOX_H
