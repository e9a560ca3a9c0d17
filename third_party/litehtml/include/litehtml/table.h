#ifndef LH_TABLE_H
#define LH_TABLE_H

namespace litehtml
{
	struct table_row
	{
		typedef std::vector<table_row>	vector;

		int				height;
		int				border_top;
		int				border_bottom;
		element::ptr	el_row;
		int				top;
		int				bottom;
		css_length		css_height;
		int				min_height;

		table_row()
		{
			min_height		= 0;
			top				= 0;
			bottom			= 0;
			border_bottom	= 0;
			border_top		= 0;
			height			= 0;
			el_row			= nullptr;
			css_height.predef(0);
		}

		table_row(int h, element::ptr& row)
		{
			min_height		= 0;
			height			= h;
			el_row			= row;
			border_bottom	= 0;
			border_top		= 0;
			top				= 0;
			bottom			= 0;
			if (row)
			{
				css_height = row->get_css_height();
			}
		}

		table_row(const table_row& val)
		{
			min_height = val.min_height;
			top = val.top;
			bottom = val.bottom;
			border_bottom = val.border_bottom;
			border_top = val.border_top;
			height = val.height;
			css_height = val.css_height;
			el_row = val.el_row;
		}

		table_row(table_row&& val) noexcept
		{
			min_height = val.min_height;
			top = val.top;
			bottom = val.bottom;
			border_bottom = val.border_bottom;
			border_top = val.border_top;
			height = val.height;
			css_height = val.css_height;
			el_row = std::move(val.el_row);
		}
	};

	struct table_column
	{
		typedef std::vector<table_column>	vector;
		
		int			min_width;
		int			max_width;
		int			width;
		css_length	css_width;
		int			border_left;
		int			border_right;
		int			left;
		int			right;

		table_column()
		{
			left			= 0;
			right			= 0;
			border_left		= 0;
			border_right	= 0;
			min_width		= 0;
			max_width		= 0;
			width			= 0;
			css_width.predef(0);
		}

		table_column(int min_w, int max_w)
		{
			left			= 0;
			right			= 0;
			border_left		= 0;
			border_right	= 0;
			max_width		= max_w;
			min_width		= min_w;
			width			= 0;
			css_width.predef(0);
		}

		table_column(const table_column& val)
		{
			left			= val.left;
			right			= val.right;
			border_left		= val.border_left;
			border_right	= val.border_right;
			max_width		= val.max_width;
			min_width		= val.min_width;
			width			= val.width;
			css_width		= val.css_width;
		}
	};

	class table_column_accessor
	{
	public:
		virtual int& get(table_column& col) = 0;

	protected:
		~table_column_accessor() = default;
	};

	class table_column_accessor_max_width final : public table_column_accessor
	{
	public:
		int& get(table_column& col) override;
	};

	class table_column_accessor_min_width final : public table_column_accessor
	{
	public:
		int& get(table_column& col) override;
	};

	class table_column_accessor_width final : public table_column_accessor
	{
	public:
		int& get(table_column& col) override;
	};

	// tessar: what a table's cell gave when rendered in one layout, so that the tables around the
	// table, which render it again in each of their own passes, have each cell rendered once a
	// width (html_tag::measure_cell)
	struct cell_measures
	{
		struct measure
		{
			int		width;
			int		result;
			int		outer_width;	// its box's width with margins, paddings and borders
		};
		unsigned				layout = 0;		// the layout all below belong to
		std::vector<measure>	measured;
		int						shown = 0;		// the width last measured
		// the last render: at what width and x, what it gave, the cell's own box then, and how
		// far its row's alignment has moved the content down since
		bool					laid_out = false;
		int						width = 0;
		int						x = 0;
		int						result = 0;
		position				pos;
		margins					margin;
		margins					padding;
		margins					border;
		int						shift = 0;
	};

	struct table_cell
	{
		element::ptr	el;
		int				colspan;
		int				rowspan;
		int				min_width;
		int				min_height;
		int				max_width;
		int				max_height;
		int				width;
		int				height;
		margins			borders;

		// tessar: what rendering the cell gave in the current layout, for a table rendered more
		// than once in it (html_tag::measure_cell); copies start without
		std::unique_ptr<cell_measures>	measures;

		table_cell()
		{
			min_width		= 0;
			min_height		= 0;
			max_width		= 0;
			max_height		= 0;
			width			= 0;
			height			= 0;
			colspan			= 1;
			rowspan			= 1;
			el				= nullptr;
		}

		table_cell(const table_cell& val)
		{
			el				= val.el;
			colspan			= val.colspan;
			rowspan			= val.rowspan;
			width			= val.width;
			height			= val.height;
			min_width		= val.min_width;
			min_height		= val.min_height;
			max_width		= val.max_width;
			max_height		= val.max_height;
			borders			= val.borders;
		}

		table_cell(table_cell&& val) noexcept
        {
			el = std::move(val.el);
			colspan = val.colspan;
			rowspan = val.rowspan;
			width = val.width;
			height = val.height;
			min_width = val.min_width;
			min_height = val.min_height;
			max_width = val.max_width;
			max_height = val.max_height;
			borders = val.borders;
		}
	};

	class table_grid
	{
	public:
		typedef std::vector< std::vector<table_cell> >	rows;
	private:
		int						m_rows_count;
		int						m_cols_count;
		rows					m_cells;
		table_column::vector	m_columns;
		table_row::vector		m_rows;
		elements_vector			m_captions;
		int						m_captions_height;
		// tessar: the layout the table was last rendered in, and how often in it
		unsigned				m_layout = 0;
		int						m_renders = 0;
	public:

		table_grid()
		{
			m_rows_count	= 0;
			m_cols_count	= 0;
			m_captions_height = 0;
		}

		void			clear();
		void			begin_row(element::ptr& row);
		void			add_cell(element::ptr& el);
		bool			is_rowspanned(int r, int c);
		bool			in_one_row_group(int first, int last) const;	// tessar: see table.cpp
		void			finish();
		table_cell*		cell(int t_col, int t_row);
		table_column&	column(int c)	{ return m_columns[c];	}
		table_row&		row(int r)		{ return m_rows[r];		}
		elements_vector& captions()		{ return m_captions; }

		int				rows_count() const	{ return m_rows_count;	}
		int				cols_count() const	{ return m_cols_count; }

		// tessar: a render of the table in `layout`; from the second in one layout, the cells
		// keep what they gave (cell_measures)
		void			rendering(unsigned layout);

		void			captions_height(int height) { m_captions_height = height; }
		int				captions_height() const { return m_captions_height; }

		void			distribute_max_width(int width, int start, int end);
		void			distribute_min_width(int width, int start, int end);
		void			distribute_width(int width, int start, int end);
		void			distribute_width(int width, int start, int end, table_column_accessor* acc);
		int				calc_table_width(int block_width, bool is_auto, int& min_table_width, int& max_table_width);
		void			calc_horizontal_positions(margins& table_borders, border_collapse bc, int bdr_space_x);
		void			calc_vertical_positions(margins& table_borders, border_collapse bc, int bdr_space_y);
		void			calc_rows_height(int blockHeight, int borderSpacingY);
	};
}

#endif  // LH_TABLE_H
