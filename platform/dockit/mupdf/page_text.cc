/*
 * Turns a page's structured text into parallel arrays of runes, quads and line numbers, and
 * searches them for a folded query. ExtractPageText adds a blank after every line, so a query
 * whose words cross a line break still matches. FoldQuery lowercases the query and collapses its
 * white space. FindInRunes then tries MatchAt at each start, forward or backward, and returns the
 * first hit it meets.
 */
#include "platform/dockit/mupdf/page_text.h"

#include <algorithm>
#include <memory>

#include "platform/dockit/mupdf/fz_attempt.h"

namespace dockit {
namespace {

// The runes a query blank may match, U+2000 to U+200B included.
bool IsSpace(int rune) {
  return rune == ' ' || rune == '\t' || rune == '\n' || rune == '\r' || rune == 0xA0 ||
         rune == 0x2028 || rune == 0x2029 || (rune >= 0x2000 && rune <= 0x200B) || rune == 0x3000;
}

int Fold(int rune) { return fz_tolower(rune); }

// The end of a match of `query` starting at `at`, or -1.
int MatchAt(const std::vector<int>& runes, const std::vector<int>& query, int at, int to) {
  // A query blank needs at least one white-space rune and then takes the whole run; any other rune
  // must equal one folded page rune. Query "a b" on "A\n  b" matches from 0 to 5. Reading never
  // passes `to`.
  int pos = at;
  for (int q : query) {
    if (q == ' ') {
      if (pos >= to || !IsSpace(runes[pos])) return -1;
      while (pos < to && IsSpace(runes[pos])) ++pos;
    } else {
      if (pos >= to || Fold(runes[pos]) != q) return -1;
      ++pos;
    }
  }
  return pos;
}

struct StextPageDeleter {
  fz_context* ctx;
  void operator()(fz_stext_page* page) const { fz_drop_stext_page(ctx, page); }
};

}  // namespace

bool ExtractPageText(fz_context* ctx, fz_document* doc, int page, PageText* text) {
  fz_stext_page* raw = nullptr;
  if (!FzAttempt(ctx, [&] { raw = fz_new_stext_page_from_page_number(ctx, doc, page, nullptr); })) {
    return false;
  }
  // The stext page is dropped on every return from here; `*text` loses its earlier contents.
  std::unique_ptr<fz_stext_page, StextPageDeleter> stext(raw, StextPageDeleter{ctx});
  *text = PageText{};
  int line_number = 0;
  for (fz_stext_block* block = stext->first_block; block != nullptr; block = block->next) {
    if (block->type != FZ_STEXT_BLOCK_TEXT) continue;
    for (fz_stext_line* line = block->u.t.first_line; line != nullptr; line = line->next) {
      // A line without characters still gets its blank, with an all-zero quad.
      fz_quad last = fz_make_quad(0, 0, 0, 0, 0, 0, 0, 0);
      for (fz_stext_char* ch = line->first_char; ch != nullptr; ch = ch->next) {
        text->runes.push_back(ch->c);
        text->quads.push_back(ch->quad);
        text->lines.push_back(line_number);
        last = ch->quad;
      }
      // The line's closing blank takes no room on the page.
      last.ul = last.ur;
      last.ll = last.lr;
      text->runes.push_back(' ');
      text->quads.push_back(last);
      text->lines.push_back(line_number);
      ++line_number;
    }
  }
  return true;
}

std::vector<int> FoldQuery(const char* utf8) {
  std::vector<int> query;
  if (utf8 == nullptr) return query;
  while (*utf8 != '\0') {
    int rune = 0;
    utf8 += fz_chartorune(&rune, utf8);
    if (IsSpace(rune)) {
      // Leading blanks are dropped here and a trailing one below, so a query of only white space
      // is empty and finds nothing.
      if (!query.empty() && query.back() != ' ') query.push_back(' ');
    } else {
      query.push_back(Fold(rune));
    }
  }
  if (!query.empty() && query.back() == ' ') query.pop_back();
  return query;
}

std::optional<std::pair<int, int>> FindInRunes(const std::vector<int>& runes,
                                               const std::vector<int>& query, int from, int to,
                                               bool backward) {
  if (query.empty()) return std::nullopt;
  from = std::max(from, 0);
  // A match must also end before `to`.
  to = std::min<int64_t>(to, static_cast<int64_t>(runes.size()));
  if (from >= to) return std::nullopt;
  if (!backward) {
    for (int at = from; at < to; ++at) {
      int end = MatchAt(runes, query, at, to);
      if (end >= 0) return std::make_pair(at, end);
    }
  } else {
    // Starts are tried from the end, so the hit with the greatest start is returned.
    for (int at = to - 1; at >= from; --at) {
      int end = MatchAt(runes, query, at, to);
      if (end >= 0) return std::make_pair(at, end);
    }
  }
  return std::nullopt;
}

}  // namespace dockit
