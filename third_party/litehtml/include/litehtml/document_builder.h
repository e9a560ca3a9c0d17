#ifndef LH_DOCUMENT_BUILDER_H
#define LH_DOCUMENT_BUILDER_H

// tessar: a document parsed and made in slices, so that a caller that must return often (a
// browser's event loop) builds a large page over many calls, each of about the same work. The
// text is parsed a slice at a time (gumbo's parse in slices), then the elements are made from the
// parser's tree a slice at a time, then the styles are applied in one piece (finish). What one
// slice does is counted in bytes of the text: bytes read by the parser, then the bytes of source
// of the nodes made (each node whole).
//
//   document_builder builder(text, length, container, context);
//   while (!builder.step(64 * 1024)) { /* back to the loop */ }
//   document::ptr doc = builder.finish();

#include <cstddef>
#include <memory>
#include "document.h"

namespace litehtml
{
	class gumbo_arena;

	class document_builder
	{
	public:
		// `text` (UTF-8, `length` bytes) must stay as it is and alive until the builder goes.
		document_builder(const char* text, std::size_t length, document_container* container,
						 context* ctx, css* user_styles = nullptr);
		~document_builder();
		document_builder(const document_builder&) = delete;
		document_builder& operator=(const document_builder&) = delete;

		// Parses, or makes the elements of, about `bytes` more of the text; true once every
		// element is made (the parser's memory is released then).
		bool step(std::size_t bytes);
		// What the last step parsed or made, in bytes of the text.
		std::size_t last_step_bytes() const { return m_last_step; }
		// Once step gave true: the document, its styles applied (createFromUTF8's result).
		document::ptr finish();

	private:
		const char*						m_text;
		std::size_t						m_length;
		css*							m_user_styles;
		document::ptr					m_doc;
		std::unique_ptr<gumbo_arena>	m_arena;
		void*							m_parse = nullptr;	// GumboParse, while it reads
		std::unique_ptr<document::tree_maker>	m_maker;	// while the elements are made
		elements_vector					m_root_elements;
		bool							m_made = false;
		std::size_t						m_last_step = 0;
	};
}

#endif  // LH_DOCUMENT_BUILDER_H
