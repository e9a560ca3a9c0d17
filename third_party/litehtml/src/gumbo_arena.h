#ifndef LH_GUMBO_ARENA_H
#define LH_GUMBO_ARENA_H

// tessar: the memory of one parse. The parser allocates from chunks that the arena releases whole
// when it goes, so the parser's tree is never walked to be freed (gumbo_destroy_output recurses
// as deep as the page nests, and a deep page exhausts the thread's stack). The parser gives back
// little before the end (a parse allocates about a fifth more than it holds at its peak), so
// nothing is reused. The container is told of every chunk taken and of their release.

#include <cstddef>
#include "gumbo.h"

namespace litehtml
{
	class document_container;

	class gumbo_arena
	{
	public:
		explicit gumbo_arena(document_container* container);
		~gumbo_arena();
		gumbo_arena(const gumbo_arena&) = delete;
		gumbo_arena& operator=(const gumbo_arena&) = delete;

		// kGumboDefaultOptions with this arena's allocator, keeping no parse errors (each holds a
		// copy of the open elements: a page of unclosed tags made their memory grow with its
		// square)
		const GumboOptions* options() const { return &m_options; }
		std::size_t held() const { return m_held; }

	private:
		// A chunk begins with the chunk taken before it.
		struct alignas(std::max_align_t) chunk
		{
			chunk* previous;
		};

		static void* allocate(void* arena, std::size_t size);
		static void deallocate(void* arena, void* block);
		char* take_chunk(std::size_t size);

		document_container*	m_container;
		GumboOptions		m_options;
		chunk*				m_last = nullptr;
		char*				m_next = nullptr;	// the free space of the chunk blocks are cut from
		std::size_t			m_left = 0;
		std::size_t			m_held = 0;
	};
}

#endif  // LH_GUMBO_ARENA_H
