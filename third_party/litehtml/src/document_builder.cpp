// tessar: see document_builder.h
#include "html.h"
#include "document_builder.h"
#include "gumbo.h"
#include "gumbo_arena.h"
#include "tree_maker.h"
#include <algorithm>
#include <cstdint>

litehtml::document_builder::document_builder(const char* text, std::size_t length, document_container* container,
											 context* ctx, css* user_styles)
	: m_text(text), m_length(length), m_user_styles(user_styles)
{
	m_doc = std::make_shared<document>(container, ctx);
	// The parser's tree lives in an arena released whole (gumbo_arena.h), never by
	// gumbo_destroy_output.
	m_arena = std::make_unique<gumbo_arena>(container);
	m_parse = gumbo_parse_start(m_arena->options(), m_text, m_length);
	m_made = m_parse == nullptr;
}

litehtml::document_builder::~document_builder()
{
	// An unfinished parse goes with its arena.
	m_maker.reset();
	m_arena.reset();
}

bool litehtml::document_builder::step(std::size_t bytes)
{
	m_last_step = 0;
	if (m_made)
	{
		return true;
	}
	std::size_t budget = bytes;
	if (auto* parse = static_cast<GumboParse*>(m_parse))
	{
		const std::size_t before = gumbo_parse_offset(parse);
		const bool read = gumbo_parse_step(parse, budget);
		m_last_step = gumbo_parse_offset(parse) - before;
		if (!read)
		{
			return false;
		}
		// All read: the end closes what is still open, and what is left of the slice makes
		// elements.
		GumboOutput* output = gumbo_parse_finish(parse);
		m_parse = nullptr;
		m_maker = std::make_unique<document::tree_maker>();
		m_doc->start_tree(*m_maker, output->root, m_root_elements, true, 1);
		budget -= std::min(budget, m_last_step);
		if (budget == 0)
		{
			return false;
		}
	}
	std::size_t left = budget;
	const bool done = m_doc->make_tree(*m_maker, left);
	m_last_step += budget - left;
	if (done)
	{
		m_maker.reset();
		m_arena.reset();
		m_made = true;
	}
	return done;
}

litehtml::document::ptr litehtml::document_builder::finish()
{
	while (!step(SIZE_MAX))
	{
	}
	if (!m_root_elements.empty())
	{
		m_doc->m_root = m_root_elements.back();
	}
	m_root_elements.clear();
	context* ctx = m_doc->m_context;
	return document::prepare(std::move(m_doc), ctx, m_user_styles);
}
