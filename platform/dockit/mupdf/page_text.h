// The text of one page as the search sees it: characters in reading order with their quads, a
// blank closing every line.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <mupdf/fitz.h>

namespace dockit {

struct PageText {
  std::vector<int> runes;     // Unicode characters
  std::vector<fz_quad> quads; // one per rune, in page space
  std::vector<int> lines;     // one per rune: the number of its line on the page
};

// Extracts page `page` of `doc`; false when MuPDF cannot.
bool ExtractPageText(fz_context* ctx, fz_document* doc, int page, PageText* text);

// The query as folded runes, runs of white space made one blank, blanks at either end dropped.
std::vector<int> FoldQuery(const char* utf8);

// A hit [first, second) of `query` (from FoldQuery) inside runes [from, to) of `runes`: the first
// such hit, or with `backward` the last one. Case is ignored, a blank of the query matches any run
// of white space.
std::optional<std::pair<int, int>> FindInRunes(const std::vector<int>& runes,
                                               const std::vector<int>& query, int from, int to,
                                               bool backward);

}  // namespace dockit
