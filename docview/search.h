// Text search with the hit highlighted.
#pragma once

class PagoraToPDF;

namespace docview {

// Searches `text` from `page` (or, in the scrolled modes, from the screen at `value`) forward or
// backward. `*hits` is -1 for a new search; otherwise the search continues past the current hit.
// On a hit: the hit replaces the search highlight, the renderer moves to it, `*outPosition` gets
// the hit's first row on the rendered page, `*hits` grows by one (a new search leaves 0), and the
// result is 1. Nothing found, a null text or null hits: 0, with nothing changed. A stop through
// PDFCloseSearch ends the search as "not found".
int findWord(PagoraToPDF& document, int page, const char* text, bool forward, double value,
             int ignored, int* hits, double* outPosition);

}  // namespace docview
