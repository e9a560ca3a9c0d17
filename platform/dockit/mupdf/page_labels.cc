/*
 * Reads a PDF's page label ranges by walking the number tree under Root/PageLabels, and builds a
 * page's label from them. LabelWalker goes down through Kids and turns each key and dictionary
 * pair of a Nums array into a LabelRange. Each MuPDF call is wrapped in FzAttempt, so a broken
 * object drops only that pair or node. LoadPageLabels sorts the ranges by first page, and
 * FormatPageLabel depends on that order to binary-search the covering range before
 * FormatLabelNumber writes the number.
 */
#include "platform/dockit/mupdf/page_labels.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "platform/dockit/mupdf/fz_attempt.h"

namespace dockit {
namespace {

// Caps on the walk: nodes deeper than this or past the node count are not read, which bounds both
// recursion and work on a large or looping tree.
constexpr int kMaxTreeDepth = 64;
constexpr int kMaxTreeNodes = 100000;
// Beyond these, FormatLabelNumber writes decimal instead.
constexpr int64_t kMaxRoman = 4999;
constexpr int64_t kMaxLetterRepeat = 64;

// Greedy subtraction over values that include the subtractive pairs: 1994 takes m (994 left), cm
// (94), xc (4), iv, giving mcmxciv. Upper case shifts each letter, which works because the table
// holds only lowercase ASCII.
std::string Roman(int64_t number, bool upper) {
  static const struct {
    int value;
    const char* text;
  } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"},
                 {50, "l"},   {40, "xl"},  {10, "x"},  {9, "ix"},   {5, "v"},   {4, "iv"},
                 {1, "i"}};
  std::string text;
  for (const auto& digit : kDigits) {
    for (; number >= digit.value; number -= digit.value) text += digit.text;
  }
  if (upper) {
    for (char& c : text) c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// Ranges are kept in walk order; `visited` holds object numbers already read, and `nodes` counts
// both nodes and Nums pairs against kMaxTreeNodes.
struct LabelWalker {
  fz_context* ctx;
  std::set<int> visited;
  std::vector<LabelRange> ranges;
  int nodes = 0;

  // A pair needs an integer key and a dictionary; otherwise, or on a MuPDF error or a negative
  // key, it is dropped. A style that is not one of the five one-letter names leaves style 0, so
  // only the prefix shows.
  void ReadRange(pdf_obj* nums, int i) {
    int64_t first_page = -1;
    const char* style = nullptr;
    const char* prefix = nullptr;
    int64_t start = 1;
    bool ok = FzAttempt(ctx, [&] {
      pdf_obj* key = pdf_array_get(ctx, nums, i);
      pdf_obj* dict = pdf_array_get(ctx, nums, i + 1);
      if (!pdf_is_int(ctx, key) || !pdf_is_dict(ctx, dict)) return;
      first_page = pdf_to_int64(ctx, key);
      pdf_obj* s = pdf_dict_get(ctx, dict, PDF_NAME(S));
      if (pdf_is_name(ctx, s)) style = pdf_to_name(ctx, s);
      pdf_obj* p = pdf_dict_get(ctx, dict, PDF_NAME(P));
      if (pdf_is_string(ctx, p)) prefix = pdf_to_text_string(ctx, p);
      pdf_obj* st = pdf_dict_gets(ctx, dict, "St");
      if (pdf_is_int(ctx, st)) start = pdf_to_int64(ctx, st);
    });
    if (!ok || first_page < 0) return;
    LabelRange range;
    range.first_page = first_page;
    if (style != nullptr && std::string_view(style).size() == 1 &&
        std::string_view("DRrAa").find(style[0]) != std::string_view::npos) {
      range.style = style[0];
    }
    if (prefix != nullptr) range.prefix = prefix;
    range.start = start;
    ranges.push_back(std::move(range));
  }

  // Depth-first, with a node's Nums read before its Kids.
  void Walk(pdf_obj* node, int depth) {
    if (node == nullptr || depth > kMaxTreeDepth || ++nodes > kMaxTreeNodes) return;
    int number = 0;
    pdf_obj* nums = nullptr;
    pdf_obj* kids = nullptr;
    int nums_length = 0;
    int kids_length = 0;
    bool ok = FzAttempt(ctx, [&] {
      number = pdf_to_num(ctx, node);
      nums = pdf_dict_get(ctx, node, PDF_NAME(Nums));
      kids = pdf_dict_get(ctx, node, PDF_NAME(Kids));
      nums_length = pdf_array_len(ctx, nums);
      kids_length = pdf_array_len(ctx, kids);
    });
    if (!ok) return;
    // A node whose object number was seen before is skipped, so a loop of references ends; a
    // number of 0 is never recorded.
    if (number > 0 && !visited.insert(number).second) return;
    // Each pair also counts as a node, so one huge Nums array is cut too; an odd trailing entry is
    // ignored.
    for (int i = 0; i + 1 < nums_length && nodes <= kMaxTreeNodes; i += 2, ++nodes) {
      ReadRange(nums, i);
    }
    for (int i = 0; i < kids_length && nodes <= kMaxTreeNodes; ++i) {
      pdf_obj* kid = nullptr;
      if (FzAttempt(ctx, [&] { kid = pdf_array_get(ctx, kids, i); })) Walk(kid, depth + 1);
    }
  }
};

}  // namespace

std::string FormatLabelNumber(char style, int64_t number) {
  switch (style) {
    case 'D':
      return std::to_string(number);
    case 'R':
    case 'r':
      if (number < 1 || number > kMaxRoman) return std::to_string(number);
      return Roman(number, style == 'R');
    case 'A':
    case 'a': {
      // Letters repeat one letter per 26: 1 is a, 26 is z, 27 is aa, 53 is aaa, up to 64 repeats.
      if (number < 1 || (number - 1) / 26 + 1 > kMaxLetterRepeat) return std::to_string(number);
      char letter = static_cast<char>((style == 'A' ? 'A' : 'a') + (number - 1) % 26);
      return std::string(static_cast<size_t>((number - 1) / 26 + 1), letter);
    }
    // Style 0 gives an empty number, leaving just the prefix.
    default:
      return std::string();
  }
}

std::string FormatPageLabel(const std::vector<LabelRange>& ranges, int64_t page) {
  // upper_bound finds the first range starting after `page`; the one before it covers the page.
  // With ranges at 0 and 4 (start 1), page 6 gives 1 + (6 - 4) = 3.
  auto after = std::upper_bound(
      ranges.begin(), ranges.end(), page,
      [](int64_t value, const LabelRange& range) { return value < range.first_page; });
  if (after == ranges.begin()) return std::string();
  const LabelRange& range = *(after - 1);
  int64_t number = 0;
  // On int64 overflow the range's own start is shown.
  if (__builtin_add_overflow(range.start, page - range.first_page, &number)) number = range.start;
  return range.prefix + FormatLabelNumber(range.style, number);
}

std::vector<LabelRange> LoadPageLabels(fz_context* ctx, pdf_document* doc) {
  LabelWalker walker{ctx, {}, {}, 0};
  pdf_obj* root = nullptr;
  if (!FzAttempt(ctx, [&] { root = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/PageLabels"); })) {
    return {};
  }
  walker.Walk(root, 0);
  // Stable, so among ranges with the same first page FormatPageLabel uses the last one read.
  std::stable_sort(walker.ranges.begin(), walker.ranges.end(),
                   [](const LabelRange& a, const LabelRange& b) { return a.first_page < b.first_page; });
  return std::move(walker.ranges);
}

}  // namespace dockit
