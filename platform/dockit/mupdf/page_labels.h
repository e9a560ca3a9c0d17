// Page labels of PDF documents (/Root/PageLabels), read by our own walk of the number tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <mupdf/pdf.h>

namespace dockit {

// One range of the number tree: from page `first_page` on, labels are `prefix` followed by the
// number `start` + (page - first_page) in `style` ('D', 'R', 'r', 'A', 'a', or 0 for none).
struct LabelRange {
  int64_t first_page = 0;
  char style = 0;
  std::string prefix;
  int64_t start = 1;
};

// The label of `page` under ranges sorted by first_page; an empty result when no range covers it.
std::string FormatPageLabel(const std::vector<LabelRange>& ranges, int64_t page);

// The number in one style: decimal, roman or letters. Numbers a style cannot show in a sensible
// length (roman above 4999, letters longer than 64, anything below 1 but decimal) come out decimal.
std::string FormatLabelNumber(char style, int64_t number);

// The document's label ranges, sorted; empty when it has none. Loops and repeated nodes in the
// tree are visited once.
std::vector<LabelRange> LoadPageLabels(fz_context* ctx, pdf_document* doc);

}  // namespace dockit
