// Text too small to read, drawn as grey bars where its lines stand.
//
// A page drawn small (a preview, or the quick probe a viewer measures white margins on) shows text
// whose glyphs are a few pixels high: drawing each glyph costs as much as at full size and shows
// nothing legible. Such text is drawn as one bar a line, the height of the font and the length of
// the line, which puts the ink where the glyphs are at a small part of the cost.
#pragma once

#include <mupdf/fitz.h>

namespace dockit {

// Below this em size, in pixels of the drawing, text is drawn as bars.
inline constexpr float kLegibleEmPixels = 4.0f;

// Null when `text` drawn through `ctm` is legible (some span is at least kLegibleEmPixels to the
// em) or written vertically: it is then drawn as it is. Otherwise a new path, in device space, of
// one bar for each run of glyphs along a line; the caller owns it. Throws MuPDF errors.
fz_path* GreekedText(fz_context* ctx, const fz_text* text, fz_matrix ctm);

}  // namespace dockit
