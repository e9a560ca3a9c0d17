// tessar: see gumbo_arena.h
#include "html.h"
#include "gumbo_arena.h"
#include <cstdint>
#include <cstdlib>

namespace
{
	const std::size_t chunk_size = 64 * 1024;
	// A block larger than this has a chunk of its own, so that little of a chunk goes unused.
	const std::size_t largest_shared = chunk_size / 4;
	const std::size_t alignment = alignof(std::max_align_t);
}

litehtml::gumbo_arena::gumbo_arena(document_container* container) : m_container(container)
{
	m_options = kGumboDefaultOptions;
	m_options.allocator = &gumbo_arena::allocate;
	m_options.deallocator = &gumbo_arena::deallocate;
	m_options.userdata = this;
	m_options.max_errors = 0;
}

litehtml::gumbo_arena::~gumbo_arena()
{
	while (m_last)
	{
		chunk* previous = m_last->previous;
		std::free(m_last);
		m_last = previous;
	}
	if (m_container && m_held)
	{
		m_container->parser_memory_changed(-(long long) m_held);
	}
}

// A new chunk with room for `size` bytes after its header; null when the system has no memory.
char* litehtml::gumbo_arena::take_chunk(std::size_t size)
{
	if (size > SIZE_MAX - sizeof(chunk))
	{
		return nullptr;
	}
	auto* taken = static_cast<chunk*>(std::malloc(sizeof(chunk) + size));
	if (!taken)
	{
		return nullptr;
	}
	taken->previous = m_last;
	m_last = taken;
	m_held += sizeof(chunk) + size;
	if (m_container)
	{
		m_container->parser_memory_changed((long long) (sizeof(chunk) + size));
	}
	return reinterpret_cast<char*>(taken + 1);
}

void* litehtml::gumbo_arena::allocate(void* userdata, std::size_t size)
{
	auto* arena = static_cast<gumbo_arena*>(userdata);
	if (size > SIZE_MAX - alignment)
	{
		return nullptr;
	}
	// Every block, even an empty one, is a block of its own.
	size = size ? (size + alignment - 1) / alignment * alignment : alignment;
	if (size > largest_shared)
	{
		return arena->take_chunk(size);
	}
	if (size > arena->m_left)
	{
		char* space = arena->take_chunk(chunk_size);
		if (!space)
		{
			return nullptr;
		}
		arena->m_next = space;
		arena->m_left = chunk_size;
	}
	void* block = arena->m_next;
	arena->m_next += size;
	arena->m_left -= size;
	return block;
}

void litehtml::gumbo_arena::deallocate(void*, void*)
{
	// Released with the arena.
}
